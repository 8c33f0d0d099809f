/*
 * Holds the values of a toggle and a slider and mirrors them onto other objects. Clicks go through
 * SetIsOn, which stores the value, updates the checkmark, runs onValueChanged and then calls the
 * listeners, in that order.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

namespace platform {

Toggle::ListenerId Toggle::add_listener(Listener listener) {
    // Ids only count up, so a removed listener's id is not handed to a later one.
    listeners_.emplace_back(next_id_, std::move(listener));
    return next_id_++;
}

void Toggle::remove_listener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Toggle::SetIsOn(bool on) {
    // Setting the current value again notifies nobody.
    if (on == isOn) {
        return;
    }
    isOn = on;
    if (Object* mark = checkmark.get()) {
        mark->set_active(isOn);
    }
    onValueChanged.Invoke();
    // A listener may change the listeners: call the ones present at the change.
    const auto current = listeners_;
    // A listener removed during this loop still gets its call, and one added waits for the next
    // change.
    for (const auto& [id, listener] : current) {
        listener(isOn);
    }
}

void Toggle::OnEnable() {
    // SetIsOn skips equal values, so the checkmark's starting state has to be applied here.
    if (Object* mark = checkmark.get()) {
        mark->set_active(isOn);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (interactable) {
        SetIsOn(!isOn);
    }
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.field("isOn", &Toggle::isOn)
        .field("interactable", &Toggle::interactable)
        .field("checkmark", &Toggle::checkmark)
        .field("onValueChanged", &Toggle::onValueChanged)
        .method("SetIsOn", &Toggle::SetIsOn);
}

REGISTER_COMPONENT(Toggle);

void Slider::SetValue(float value) {
    // std::clamp needs its bounds in order, and minValue may exceed maxValue.
    value_ = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (Image* image = fill.get()) {
        const float range = maxValue - minValue;
        // From 10 down to 0, a value of 4 fills -6 / -10 = 0.6; equal ends would divide by zero,
        // so they show empty.
        image->fillAmount = range != 0 ? (value_ - minValue) / range : 0.0f;
    }
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("fill", &Slider::fill)
        .method("SetValue", &Slider::SetValue);
}

REGISTER_COMPONENT(Slider);

} // namespace platform

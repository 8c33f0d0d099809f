// A switch and a slider of the user interface.
//
//   Toggle: a click flips isOn (when interactable) and tells its listeners; the optional
//           "checkmark" object is shown while on.
//   Slider: a value between minValue and maxValue; a "fill" image's fill amount follows it.
#pragma once

#include "platform/engine/action_list.h"
#include "platform/ui/ui.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Toggle : public Behaviour, public PointerHandler {
public:
    Toggle() = default;
    // Copies the configured fields; listeners added from code stay with the original.
    Toggle(const Toggle& other)
        : Behaviour(other), isOn(other.isOn), interactable(other.interactable),
          checkmark(other.checkmark), onValueChanged(other.onValueChanged) {}

    bool isOn = false;
    bool interactable = true;
    // Shown while the toggle is on; may be empty.
    Handle<Object> checkmark;
    // Calls made after each change, in scene data (their argument is the configured one).
    ActionList onValueChanged;

    using Listener = std::function<void(bool)>;
    using ListenerId = std::uint64_t;
    // Calls `listener` with the new value after each change; the id removes it again.
    ListenerId add_listener(Listener listener);
    void remove_listener(ListenerId id);

    // Sets the value; a change shows the checkmark and tells the listeners.
    void SetIsOn(bool on);

    void OnEnable() override;
    void OnPointerClick(const PointerEvent& event) override;
    static void Reflect(TypeBuilder<Toggle>& t);

private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId next_id_ = 1;
};

class Slider : public Behaviour {
public:
    float minValue = 0;
    float maxValue = 1;
    // Drawn as its fill amount; may be empty.
    Handle<Image> fill;

    float value() const { return value_; }
    // Sets the value, kept between minValue and maxValue.
    void SetValue(float value);

    void OnEnable() override { SetValue(value_); }
    static void Reflect(TypeBuilder<Slider>& t);

private:
    float value_ = 0;
};

} // namespace platform

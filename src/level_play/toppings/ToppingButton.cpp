/*
 * Turns a press on a strip button into either a pick or a scroll, and supplies the pictures for
 * the pick. The press sets mouseDown; Update() then waits until the pointer has moved far enough,
 * judges the direction once and clears the flag. A sideways pull calls
 * ToppingSelector::PickTopping(), which calls back GetRandomTopping() and then GetCookedTopping(),
 * in that order, because the second uses the index stored by the first.
 */
#include "level_play/toppings/ToppingButton.h"

#include "level_play/toppings/ToppingSelector.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

// A pull farther than this share of the screen width from the button decides the gesture.
constexpr float kPullDistance = 0.08f;

} // namespace

void ToppingButton::Reflect(TypeBuilder<ToppingButton>& t) {
    t.field("thisAnimator", &ToppingButton::thisAnimator)
        .field("thisButton", &ToppingButton::thisButton)
        .field("toppingImages", &ToppingButton::toppingImages)
        .field("toppings", &ToppingButton::toppings)
        .field("cookedToppings", &ToppingButton::cookedToppings)
        .method("PlayAnimation", &ToppingButton::PlayAnimation);
}
REGISTER_COMPONENT(ToppingButton);

std::string ToppingButton::GetRandomTopping() {
    if (toppings.empty()) {
        return "";
    }
    randomImage = ToppingSelector::RandomRange(0, static_cast<int>(toppings.size()));
    return toppings[randomImage];
}

std::string ToppingButton::GetCookedTopping() const {
    // cookedToppings may be shorter than toppings; a variant without a partner is logged and the
    // topping is carried with an empty baked look.
    if (randomImage < 0 || randomImage >= static_cast<int>(cookedToppings.size())) {
        log_error("ToppingButton", object().name + ": variant " + std::to_string(randomImage) +
                                       " has no baked look in cookedToppings");
        return "";
    }
    return cookedToppings[randomImage];
}

std::string ToppingButton::GetToppingAt(int index) const {
    if (index < 0 || index >= static_cast<int>(toppings.size())) {
        return "";
    }
    return toppings[index];
}

Image* ToppingButton::GetToppingImage() const {
    if (toppingImages.empty() || !toppingImages.front()) {
        return nullptr;
    }
    return toppingImages.front()->get_component<Image>();
}

void ToppingButton::PlayAnimation(const std::string& name) {
    if (Animator* animator = thisAnimator.get()) {
        animator->Play(name);
    }
}

Vector2 ToppingButton::ScreenPosition() const {
    if (const auto* rect = object().get_component<RectTransform>()) {
        const ui::Rect r = rect->rect();
        return {r.x + r.width * rect->pivot.x, r.y + r.height * rect->pivot.y};
    }
    return Vector2(transform().position());
}

void ToppingButton::OnPointerDown(const PointerEvent&) {
    mouseDown = true;
}

void ToppingButton::OnPointerClick(const PointerEvent&) {
    mouseDown = false;
}

void ToppingButton::Update() {
    const Input& input = world().system<Input>();
    const Vector2 pointer = input.pointer_position();
    if (const auto* rect = object().get_component<RectTransform>()) {
        mouseOver = rect->rect().contains(pointer);
    }
    if (!mouseDown) {
        return;
    }
    if (input.get_button_up("Fire1")) {
        mouseDown = false;
        return;
    }
    const Vector2 button = ScreenPosition();
    // On a screen 1000 pixels wide the pull must pass 80 pixels. Returning here also keeps a
    // zero-length vector out of the normalize below.
    if (glm::distance(pointer, button) <= kPullDistance * world().screen().width) {
        return;
    }
    // The angle between up and the way from the pointer back to the button: near 90 degrees
    // the finger pulled the topping sideways out of the strip, near 0 or 180 it scrolls it.
    const Vector2 back = glm::normalize(button - pointer);
    // A pull 200 pixels right and 100 up gives back.y of about -0.45 and 117 degrees, so it picks;
    // straight up gives 180 and is left to the strip. The clamp keeps rounding from pushing the
    // value outside the range of acos.
    const float angle = glm::degrees(std::acos(std::clamp(back.y, -1.0f, 1.0f)));
    if (angle > 45 && angle < 135) {
        if (ToppingSelector* selector = ToppingSelector::instance.get()) {
            // Locked before the pick, since a refused PickTopping() unlocks scrolling again.
            selector->UnlockLockScrolling(false);
            selector->PickTopping(this);
        }
    }
    mouseDown = false;
}

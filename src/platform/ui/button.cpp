/*
 * Turns pointer events into clicks: pointer down and up set the held state, and a click runs Press
 * if the button and the canvas groups above it allow that. Press makes no such check itself, so
 * calling it directly also fires a button that is not interactable.
 */
#include "platform/ui/ui.h"

namespace platform {

bool Button::is_interactable() const {
    if (!interactable) {
        return false;
    }
    // The walk starts at the button's own object, so a group beside the button counts too.
    for (const Object* o = &object(); o; o = o->parent()) {
        for (const auto* group : o->get_components<CanvasGroup>()) {
            if (group->enabled() && !group->interactable) {
                return false;
            }
        }
    }
    return true;
}

void Button::Press() {
    onClick.Invoke();
    // A listener may add listeners: call the ones present at the click.
    const auto current = listeners;
    for (const auto& listener : current) {
        listener();
    }
}

void Button::OnPointerDown(const PointerEvent&) {
    held_ = is_interactable();
}

void Button::OnPointerUp(const PointerEvent&) {
    held_ = false;
}

void Button::OnPointerClick(const PointerEvent&) {
    if (is_interactable()) {
        Press();
    }
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick)
        .field("interactable", &Button::interactable)
        .method("Press", &Button::Press);
}

REGISTER_COMPONENT(Button);

} // namespace platform

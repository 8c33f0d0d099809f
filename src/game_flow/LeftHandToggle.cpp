/*
 * Reads and flips the stored choice of side, counts the flips and moves the icon to match.
 */
#include "game_flow/LeftHandToggle.h"

#include "platform/engine/settings.h"
#include "platform/prefs/prefs.h"

namespace {

constexpr const char* kKey = "leftHanded";

} // namespace

bool LeftHandToggle::IsLeftHanded() {
    const bool fallback = platform::settings().get<bool>("controls.leftHanded", false);
    return platform::prefs::preferences().get_int(kKey, fallback ? 1 : 0) == 1;
}

void LeftHandToggle::Toggle(bool) {
    // Flips the state in effect, not just the stored one: with no stored key and a setting of
    // true, the first press stores 0.
    platform::prefs::preferences().set_int(kKey, IsLeftHanded() ? 0 : 1);
    // Raised after the store, so a control that sees the new number also reads the new side.
    ++revision_;
    ShowState();
}

void LeftHandToggle::ShowState() {
    if (platform::RectTransform* rect = icon.get()) {
        rect->anchoredPosition.x = IsLeftHanded() ? -iconShift : iconShift;
    }
}

void LeftHandToggle::Reflect(platform::TypeBuilder<LeftHandToggle>& t) {
    t.field("icon", &LeftHandToggle::icon)
        .field("iconShift", &LeftHandToggle::iconShift)
        .method("Toggle", &LeftHandToggle::Toggle);
}

REGISTER_COMPONENT(LeftHandToggle);

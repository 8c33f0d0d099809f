/*
 * Divides the screen's width by its height when the component wakes, then turns one of two objects
 * on and the other off; an empty handle is skipped.
 */
#include "game_flow/EndScreenPicker.h"

#include "platform/engine/world.h"

using namespace platform;

EndScreenPicker::Layout EndScreenPicker::LayoutFor(float aspect) {
    return aspect > 1.4f ? Layout::Wide : Layout::Square;
}

void EndScreenPicker::Awake() {
    const Screen& screen = world().screen();
    // Without a height the ratio falls back to 1, which avoids dividing by zero and picks Square.
    // A 1920 by 1080 screen gives about 1.78 and Wide, while 2048 by 1536 gives about 1.33 and
    // Square.
    const float aspect = screen.height > 0
                             ? static_cast<float>(screen.width) / static_cast<float>(screen.height)
                             : 1;
    const bool wide = LayoutFor(aspect) == Layout::Wide;
    if (Object* normal = normalEndScreen.get()) {
        normal->set_active(wide);
    }
    if (Object* square = iPadEndScreen.get()) {
        square->set_active(!wide);
    }
}

void EndScreenPicker::Reflect(TypeBuilder<EndScreenPicker>& t) {
    t.field("normalEndScreen", &EndScreenPicker::normalEndScreen)
        .field("iPadEndScreen", &EndScreenPicker::iPadEndScreen);
}

REGISTER_COMPONENT(EndScreenPicker);

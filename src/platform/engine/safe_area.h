// The screen's safe area on the desktop. A window has no notch, so its safe area is the whole
// window; the setting "screen.safeArea" ("left,bottom,right,top" in pixels) makes one up, so that
// a phone's notch and rounded corners can be seen and tested on the desktop.
#pragma once

#include "platform/engine/world.h"

#include <string_view>

namespace platform {

// Reads "left,bottom,right,top" in pixels ("" is no insets). Negative values become 0 and text
// that is not four numbers gives no insets; either is logged in one line naming the text.
ScreenInsets parse_safe_insets(std::string_view text);

// Keeps the screen's size and its wanted insets together as the window changes size.
class ScreenShape {
public:
    explicit ScreenShape(ScreenInsets wanted) : wanted_(wanted) {}

    // Gives `screen` a size of width x height pixels (negative sizes count as 0) and the wanted
    // insets. Insets that do not fit the window are shrunk by Screen::safe_area; the first time
    // that happens it is logged in one line.
    void apply(Screen& screen, int width, int height);

private:
    ScreenInsets wanted_;
    bool reported_ = false;
};

} // namespace platform

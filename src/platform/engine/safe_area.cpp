/*
 * Turns the wanted insets into the usable rectangle of the screen. parse_safe_insets() reads them
 * from text, ScreenShape::apply() stores them in a Screen with the window's size, and
 * Screen::safe_area() works out the rectangle from those fields at each call. The insets are
 * stored unshrunk, so a window that grows again gets them back in full.
 */
#include "platform/engine/safe_area.h"

#include "platform/engine/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace platform {
namespace {

constexpr std::string_view kModule = "screen";

// Shrinks two insets across a length so that together they take at most all of it.
void fit(float& a, float& b, float length) {
    const float sum = a + b;
    if (sum > length) {
        // Both sides shrink by the same factor: 300 and 100 across a length of 200 give a share of
        // 0.5 and become 150 and 50.
        const float share = sum > 0 ? std::max(length, 0.0f) / sum : 0;
        a *= share;
        b *= share;
    }
}

} // namespace

ScreenRect Screen::safe_area() const {
    const float w = static_cast<float>(std::max(width, 0));
    const float h = static_cast<float>(std::max(height, 0));
    ScreenInsets in{std::max(insets.left, 0.0f), std::max(insets.bottom, 0.0f),
                    std::max(insets.right, 0.0f), std::max(insets.top, 0.0f)};
    fit(in.left, in.right, w);
    fit(in.bottom, in.top, h);
    // Rounding in the shrink can leave a hair below zero.
    return {in.left, in.bottom, std::max(w - in.left - in.right, 0.0f),
            std::max(h - in.bottom - in.top, 0.0f)};
}

ScreenInsets parse_safe_insets(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    float values[4] = {0, 0, 0, 0};
    std::size_t count = 0;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    bool readable = true;
    while (readable && count < 4) {
        while (at < end && *at == ' ') {
            ++at;
        }
        // from_chars skips no leading blanks itself, hence the loops around it.
        const auto [next, error] = std::from_chars(at, end, values[count]);
        // from_chars also accepts "inf" and "nan", which would pass as numbers without the finite
        // check.
        readable = error == std::errc() && std::isfinite(values[count]);
        at = next;
        while (at < end && *at == ' ') {
            ++at;
        }
        ++count;
        if (count < 4) {
            readable = readable && at < end && *at == ',';
            ++at;
        }
    }
    const std::string quoted = "screen.safeArea \"" + std::string(text) + "\"";
    // Text left over after the fourth number is an error too, so "1,2,3,4x" gives no insets.
    if (!readable || at != end) {
        log_error(kModule, quoted + " is not four numbers left,bottom,right,top; using none");
        return {};
    }
    if (std::ranges::any_of(values, [](float v) { return v < 0; })) {
        log_error(kModule, quoted + " has negative insets; using 0 for them");
        // Only the negative ones change: "-5,0,10,0" becomes 0, 0, 10, 0.
        for (float& v : values) {
            v = std::max(v, 0.0f);
        }
    }
    return {values[0], values[1], values[2], values[3]};
}

void ScreenShape::apply(Screen& screen, int width, int height) {
    screen.width = std::max(width, 0);
    screen.height = std::max(height, 0);
    screen.insets = wanted_;
    const bool fits = wanted_.left + wanted_.right <= static_cast<float>(screen.width) &&
                      wanted_.bottom + wanted_.top <= static_cast<float>(screen.height);
    if (!fits && !reported_) {
        reported_ = true;
        log_warning(kModule, "the safe area's insets are larger than the " +
                                 std::to_string(screen.width) + " x " +
                                 std::to_string(screen.height) + " screen; they are shrunk to fit");
    }
}

} // namespace platform

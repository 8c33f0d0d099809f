/*
 * Checks how screen insets are read from text, fitted to a screen and kept while the window
 * changes size. The first and third count narrow the width, the second and fourth the height.
 */
#include "platform/engine/safe_area.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::LogCapture;

namespace {

TEST(SafeInsets, AreReadAsFourPixelCountsAndBadTextIsNamedOnce) {
    // A negative count becomes 0 and the others are kept; a wrong number of entries, a word or nan
    // discards all four.
    struct Case {
        const char* text;
        ScreenInsets insets;
        bool logged;
    } cases[] = {
        {"", {}, false},
        {"44,0,44,21", {44, 0, 44, 21}, false},
        {" 10 , 2.5 ,0, 3 ", {10, 2.5f, 0, 3}, false},
        {"-5,10,20,-1", {0, 10, 20, 0}, true},
        {"10,20,30", {}, true},
        {"10,20,30,40,50", {}, true},
        {"a,b,c,d", {}, true},
        {"nan,0,0,0", {}, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(parse_safe_insets(c.text), c.insets) << c.text;
        EXPECT_EQ(log.errors.size(), c.logged ? 1u : 0u) << c.text;
        if (c.logged) {
            EXPECT_NE(log.errors[0].find(c.text), std::string::npos) << log.errors[0];
        }
    }
}

TEST(SafeInsets, ThatDoNotFitTheScreenShrinkToItInProportion) {
    // Each axis shrinks on its own. With a width of 1, the insets 40 and 20 become 40/60 and
    // 20/60. With a height of 100, 300 and 100 become 75 and 25, while the width stays 10000.
    struct Case {
        Screen screen;
        ScreenRect safe;
    } cases[] = {
        {{1000, 500, 96, {40, 10, 20, 30}}, {40, 10, 940, 460}},
        {{1, 1, 96, {40, 10, 20, 30}}, {40.0f / 60, 0.25f, 0, 0}},
        {{0, 0, 96, {40, 10, 20, 30}}, {0, 0, 0, 0}},
        {{10000, 100, 96, {0, 300, 0, 100}}, {0, 75, 10000, 0}},
    };
    for (const Case& c : cases) {
        const ScreenRect safe = c.screen.safe_area();
        EXPECT_FLOAT_EQ(safe.x, c.safe.x);
        EXPECT_FLOAT_EQ(safe.y, c.safe.y);
        EXPECT_FLOAT_EQ(safe.width, c.safe.width);
        EXPECT_FLOAT_EQ(safe.height, c.safe.height);
    }
}

TEST(ScreenShapeTest, SaysOnceThatTheInsetsAreTooLargeHoweverOftenTheWindowShrinks) {
    ScreenShape shape({44, 0, 44, 21});
    Screen screen;
    LogCapture log;
    shape.apply(screen, 1280, 720);
    EXPECT_TRUE(log.lines.empty());
    for (int i = 0; i < 10; ++i) {
        shape.apply(screen, 1, 1);
    }
    // A negative width counts as 0, and the insets still do not fit, but the one line has been
    // logged already.
    shape.apply(screen, -5, 100);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(screen.width, 0);
    shape.apply(screen, 1280, 720);
    // The full insets are back: 1280 - 44 - 44 = 1192 and 720 - 21 = 699.
    EXPECT_EQ(screen.safe_area(), (ScreenRect{44, 0, 1192, 699}));
}

} // namespace

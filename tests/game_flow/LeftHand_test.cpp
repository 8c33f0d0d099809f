/*
 * Checks that the left-handed switch moves HUD controls to the opposite side and that new controls
 * honour the choice already made. The choice has two sources, a stored preference and a setting,
 * and the preference wins when it exists. Control() adds a fresh control to the fixture's canvas,
 * and the tests compare its resulting rectangle.
 */
#include "game_flow/LeftHandToggle.h"
#include "game_flow/MirrorForLeftHand.h"
#include "platform/engine/settings.h"
#include "platform/prefs/prefs.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

struct LeftHand : testing::Test {
    LeftHand() {
        prefs::set_preferences(nullptr);
        world->screen() = {1920, 1080};
        canvas = &world->create_object("HUD");
        canvas->add_component<Canvas>();
        toggle = world->create_object("Toggle").add_component<LeftHandToggle>();
    }
    ~LeftHand() override {
        // Settings are shared by the whole process, so the key is removed for the tests that
        // follow.
        settings().remove("controls.leftHanded");
        prefs::set_preferences(nullptr);
    }
    // A control in the top-right corner, 40 units in from both edges.
    RectTransform& Control() {
        Object& o = world->create_object("Hint", canvas);
        auto* rect = o.add_component<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
        rect->anchoredPosition = {-40, -40};
        rect->sizeDelta = {200, 200};
        o.add_component<MirrorForLeftHand>();
        return *rect;
    }
    TestWorld world{{"A"}, 0.1};
    Object* canvas = nullptr;
    LeftHandToggle* toggle = nullptr;
};

TEST_F(LeftHand, TheSwitchMirrorsControlsToTheOtherCornerAndBack) {
    RectTransform& hint = Control();
    // Right-handed, x is 1920 - 40 - 200 = 1680 and y is 1080 - 40 - 200 = 840. Mirroring keeps y
    // and the 40-unit margin, so x becomes 40.
    EXPECT_EQ(hint.rect(), (ui::Rect{1680, 840, 200, 200}));
    toggle->Toggle(true);
    world.frames(1);
    EXPECT_EQ(hint.rect(), (ui::Rect{40, 840, 200, 200}));
    EXPECT_EQ(prefs::preferences().get_int("leftHanded", -1), 1);
    // The same argument switches back: Toggle flips the current state and ignores the value
    // passed.
    toggle->Toggle(true);
    world.frames(1);
    EXPECT_EQ(hint.rect(), (ui::Rect{1680, 840, 200, 200}));
    // The anchor itself has to return, since an equal rectangle could also come from a different
    // anchor with another offset.
    EXPECT_EQ(hint.anchorMin, Vector2(1, 1));
    EXPECT_EQ(prefs::preferences().get_int("leftHanded", -1), 0);
}

TEST_F(LeftHand, AControlMadeWhileTheSettingIsOnStartsMirrored) {
    struct Case {
        const char* how;
        bool setting;
        int stored;
        float x;
    } cases[] = {{"nothing stored, setting off", false, -1, 1680},
                 {"nothing stored, setting on", true, -1, 40},
                 {"stored off wins over the setting", true, 0, 1680},
                 {"stored on", false, 1, 40}};
    for (const Case& c : cases) {
        // A new store for each case, or the value stored by one case would decide the next.
        prefs::set_preferences(nullptr);
        settings().set("controls.leftHanded", c.setting);
        // A stored value of -1 means that the key is left out altogether.
        if (c.stored >= 0) {
            prefs::preferences().set_int("leftHanded", c.stored);
        }
        // No frame runs in between, so the control must already be mirrored when it is made.
        EXPECT_EQ(Control().rect().x, c.x) << c.how;
    }
}

} // namespace

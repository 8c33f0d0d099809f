/*
 * Checks the small parts of a settings page: the version label, a switch whose slider follows its
 * toggle, an animator switch that reports a missing toggle, and a button that shows itself after a
 * delay. The tests build their objects in code and wire the fields by hand, then call the
 * component directly or step frames of 0.1 s to let it start.
 */
#include "common/media/VibrationManager.h"
#include "common/media/media_test_support.h"
#include "game_flow/GetVersionNumber.h"
#include "game_flow/ToggleHelpers.h"
#include "platform/ui/toggle.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

class SettingsHelpersTest : public testing::Test {
protected:
    // Declared before the world, so it is created first and destroyed last, and is still there
    // while the world's components are torn down.
    MediaServices services;
    TestWorld world{{"A"}, 0.1};
};

TEST_F(SettingsHelpersTest, TheVersionLabelShowsTheVersionOrHidesItself) {
    struct Case {
        std::string version;
        std::string text;
        bool shown;
    };
    for (const Case& c : {Case{"1.0", "Version number: 1.0", true}, Case{"", "", false}}) {
        Object& label = world->create_object("Label");
        auto* text = label.add_component<Text>();
        // The old text makes sure that Show writes the label in both cases, the hidden one
        // included.
        text->text = "old";
        auto* version = label.add_component<GetVersionNumber>();
        version->GameVersionText = text;
        version->Show(c.version);
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(label.active_self(), c.shown);
    }
    Object& built = world->create_object("Built");
    auto* text = built.add_component<Text>();
    built.add_component<GetVersionNumber>()->GameVersionText = text;
    world.frames(2);
    // Nobody calls Show here; the component fills the label once frames run. Comparing just the
    // beginning keeps the test valid for whatever version is built.
    EXPECT_EQ(text->text.rfind("Version number: ", 0), 0u) << "the build's own version";
}

TEST_F(SettingsHelpersTest, ASlidingSwitchFollowsItsToggleWithASelectionHaptic) {
    world->create_object("Vibration").add_component<VibrationManager>();
    Object& holder = world->create_object("Switch");
    auto* toggle = holder.add_component<Toggle>();
    auto* slider = holder.add_component<Slider>();
    auto* sliding = holder.add_component<QMToggile>();
    sliding->slider = slider;
    // The slider moves because the toggle's listener calls SetSliderVal, so this wiring is part of
    // what is tested.
    toggle->add_listener([sliding](bool) { sliding->SetSliderVal(); });
    toggle->OnPointerClick({});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    world.frames(2);
    toggle->OnPointerClick({});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(services.haptics->played.size(), 2u);
}

TEST_F(SettingsHelpersTest, AnAnimatorSwitchWithoutAToggleSaysSoOnce) {
    Object& bare = world->create_object("Bare");
    bare.add_component<ToggleAnimatorController>();
    // Capture has to begin before the first frame. The exact comparison over two frames also
    // catches a message printed once per frame.
    testing::internal::CaptureStdout();
    world.frames(2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Script does not work. Please add this script to the Toggle.\n");
}

TEST_F(SettingsHelpersTest, ADelayButtonHidesAtStartAndShowsItselfLater) {
    Object& holder = world->create_object("Delay");
    auto* button = holder.add_component<QMDelayButton>();
    world.frames(2);
    EXPECT_FALSE(holder.active_self());
    // The delay must run on although the object is already inactive. Half a second is five frames:
    // four leave it hidden, six show it.
    button->DelaySeconds(0.5f);
    world.frames(4);
    EXPECT_FALSE(holder.active_self());
    world.frames(2);
    EXPECT_TRUE(holder.active_self());
    button->Active(false);
    EXPECT_FALSE(holder.active_self());

    world->create_object("Second").add_component<QMDelayButton>();
    world.frames(1);
    // An inactive object is not found by name, so null here means hidden. That is why the first
    // button is reached through its reference.
    EXPECT_EQ(world->find_object("Second"), nullptr);
}

} // namespace

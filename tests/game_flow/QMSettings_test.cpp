/*
 * Checks the settings component that keeps the sound and haptics switches and opens the settings
 * pop-up. A switch is mirrored in four places: the component's field, the stored preference, the
 * off mark on screen and the manager that obeys it. make_settings() builds the managers, the
 * pop-up parts and the component in the order start-up needs, and the tests then compare those
 * places. MediaServices supplies the haptics recorder that the pop-up test reads.
 */
#include "common/media/VibrationManager.h"
#include "common/media/media_test_support.h"
#include "game_flow/QMSettings.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;
using Quillmoor::QMSettings;

namespace {

class QMSettingsTest : public testing::Test {
protected:
    QMSettings& make_settings(bool with_managers = true) {
        if (with_managers) {
            // Made before the settings component, so that its start-up finds managers to pass the
            // stored values to.
            audio = &make_audio_manager(world);
            vibration = world->create_object("Vibration").add_component<VibrationManager>();
        }
        Object& holder = world->create_object("Settings");
        // Keeps the component from starting until the four objects below are assigned to it.
        holder.set_active(false);
        auto* settings = holder.add_component<QMSettings>();
        popup = &world->create_object("Popup");
        popup->set_active(false);
        backdrop = &world->create_object("PopupBG");
        backdrop->set_active(false);
        sounds_off = &world->create_object("SoundsOff");
        haptics_off = &world->create_object("HapticsOff");
        settings->settingsPopup = popup;
        settings->settingsPopupBG = backdrop;
        settings->soundsToggleSwitchOff = sounds_off;
        settings->hapticsToggleSwitchOff = haptics_off;
        holder.set_active(true);
        world.frames(1);
        return *settings;
    }
    // A result of -1 means that the key was never stored, or that -1 itself was.
    int stored(const char* key) { return prefs::preferences().get_int(key, -1); }

    // Declared ahead of the world, so the services are still there while the world and its
    // managers are destroyed.
    MediaServices services;
    TestWorld world{{"A"}, 0.1};
    AudioManager* audio = nullptr;
    VibrationManager* vibration = nullptr;
    Object* popup = nullptr;
    Object* backdrop = nullptr;
    Object* sounds_off = nullptr;
    Object* haptics_off = nullptr;
};

TEST_F(QMSettingsTest, AFreshInstallationStoresBothOnAndShowsNoOffMark) {
    make_settings();
    EXPECT_EQ(stored("soundsOn"), 1);
    EXPECT_EQ(stored("hapticsOn"), 1);
    EXPECT_FALSE(sounds_off->active_self());
    EXPECT_FALSE(haptics_off->active_self());
    EXPECT_TRUE(audio->isSettingsOn);
    EXPECT_TRUE(vibration->isSettingsOn);
}

TEST_F(QMSettingsTest, EachSwitchFlipsWhateverItIsGivenAndIsStoredAtOnce) {
    QMSettings& settings = make_settings();
    // The switch is on at this point and true is passed, yet it turns off: the argument is ignored
    // and the state is flipped.
    settings.SetSounds(true);
    EXPECT_FALSE(settings.soundsOn);
    EXPECT_EQ(stored("soundsOn"), 0);
    EXPECT_TRUE(sounds_off->active_self());
    EXPECT_FALSE(audio->isSettingsOn);
    // Muting reaches the audio system as a whole and not just the manager's own flag.
    EXPECT_TRUE(world->system<AudioSystem>().muted()) << "every sound of the game";
    settings.SetHaptics(true);
    EXPECT_EQ(stored("hapticsOn"), 0);
    EXPECT_TRUE(haptics_off->active_self());
    EXPECT_FALSE(vibration->isSettingsOn);
    // Passing false turns the sounds back on, which confirms the flip from the other side.
    settings.SetSounds(false);
    EXPECT_TRUE(settings.soundsOn);
    EXPECT_FALSE(world->system<AudioSystem>().muted());
}

struct StoredSwitch {
    int value;
    bool on;
};

class QMSettingsStored : public QMSettingsTest, public testing::WithParamInterface<StoredSwitch> {};

TEST_P(QMSettingsStored, OnlyOneReadsAsOn) {
    // Stored before the component is made, because the values are read at its start.
    prefs::preferences().set_int("soundsOn", GetParam().value);
    prefs::preferences().set_int("hapticsOn", GetParam().value);
    QMSettings& settings = make_settings();
    EXPECT_EQ(settings.soundsOn, GetParam().on);
    EXPECT_EQ(settings.hapticsOn, GetParam().on);
    EXPECT_EQ(audio->isSettingsOn, GetParam().on);
    EXPECT_EQ(vibration->isSettingsOn, GetParam().on);
    // The mark is the inverse of the switch: it is visible while the sounds are off.
    EXPECT_EQ(sounds_off->active_self(), !GetParam().on);
}

// Besides the ordinary 1 and 0, the values 2 and -1 show that the test is for exactly 1 and not
// for non-zero or positive.
INSTANTIATE_TEST_SUITE_P(Values, QMSettingsStored,
                         testing::Values(StoredSwitch{1, true}, StoredSwitch{0, false},
                                         StoredSwitch{2, false}, StoredSwitch{-1, false}));

TEST_F(QMSettingsTest, WithoutManagersTheSwitchesAreStillStoredAndTakeEffectLater) {
    QMSettings& settings = make_settings(false);
    settings.SetSounds(true);
    EXPECT_EQ(stored("soundsOn"), 0);
    AudioManager& later = make_audio_manager(world);
    // A manager made afterwards starts with its own default of on, although 0 is stored; it
    // doesn't read the preference itself.
    EXPECT_TRUE(later.isSettingsOn);
    // Running Setup() again passes the stored choice to managers that now exist.
    settings.Setup();
    EXPECT_FALSE(later.isSettingsOn);
}

TEST_F(QMSettingsTest, ThePopupOpensAndClosesWithASelectionHapticEachWay) {
    QMSettings& settings = make_settings();
    settings.OpenSettingsPopup();
    EXPECT_TRUE(settings.isOpen);
    EXPECT_TRUE(popup->active_self());
    EXPECT_TRUE(backdrop->active_self());
    world.frames(2);
    settings.CloseSettingsPopup();
    EXPECT_FALSE(settings.isOpen);
    EXPECT_FALSE(popup->active_self()) << "no animator: hidden at once";
    EXPECT_FALSE(backdrop->active_self());
    // Two entries in all, one from opening and one from closing.
    EXPECT_EQ(
        services.haptics->played,
        (std::vector<haptics::Pattern>{haptics::Pattern::Selection, haptics::Pattern::Selection}));
}

TEST_F(QMSettingsTest, ASecondSettingsComponentRemovesItself) {
    QMSettings& settings = make_settings();
    world->create_object("Second").add_component<QMSettings>();
    // Removal takes effect during this frame, so the lookup comes after it. The first component
    // has to remain the shared instance.
    world.frames(1);
    EXPECT_EQ(world->find_object("Second"), nullptr);
    EXPECT_EQ(QMSettings::Instance.get(), &settings);
}

} // namespace

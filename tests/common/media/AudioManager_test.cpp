/*
 * Checks the audio manager's sources, its sound switch, delayed and random plays, and the three
 * bus volumes. Clips are written into a test world stepped in 0.01 s frames, so clip lengths and
 * delays turn directly into frame counts. The first fixture drives a manager through its play
 * calls. The second fills preferences and settings before a manager is made, then reads the
 * mixer's volumes.
 */
#include "common/media/AudioManager.h"
#include "common/media/MBSFX.h"
#include "media_test_support.h"
#include "platform/engine/settings.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

class AudioManagerTest : public testing::Test {
protected:
    // Members are built in the order declared: the services come before the world, and the world
    // before the manager and the clips that need it. Destruction runs the other way, so the
    // services outlive the world.
    MediaServices services;
    TestWorld world{{"A", "B"}, 0.01};
    AudioManager& manager = make_audio_manager(world);
    std::string pop = write_clip(world, "pop", 0.2);
    std::string grate = write_clip(world, "grate", 0.3);
};

TEST_F(AudioManagerTest, PlaysEffectsAndTheProgressSoundOnTheirOwnSources) {
    manager.Play(pop);
    manager.PlayProg(grate);
    EXPECT_TRUE(manager.IsPlaying());
    EXPECT_TRUE(manager.IsPlayingProg());
    EXPECT_EQ(manager._audioSoruceProgress->clip, grate);
    manager.Stop();
    EXPECT_FALSE(manager.IsPlayingProg());
    EXPECT_TRUE(manager.IsPlaying()) << "Stop ends only the progress sound";
    // 25 frames are 0.25 s, just past the 0.2 s of the clip.
    world.frames(25);
    EXPECT_FALSE(manager.IsPlaying());
}

TEST_F(AudioManagerTest, TheSoundSwitchSilencesEverySourceAndEveryPlay) {
    // A looping track never ends by itself, so the voice count of 0 below shows that the switch
    // also ends sound already running.
    manager._audioSoruceMusic->loop = true;
    manager._audioSoruceMusic->set_clip(grate);
    manager._audioSoruceMusic->Play();
    manager.SetSettings(false);
    for (AudioSource* s : {manager._audioSource.get(), manager._audioSoruceProgress.get(),
                           manager._audioSoruceMusic.get(), manager._audioSoruceAmb.get()}) {
        EXPECT_FALSE(s->enabled());
    }
    manager.Play(pop);
    manager.PlayProg(grate);
    manager.PlayRandom({pop, grate});
    EXPECT_FALSE(manager.IsPlaying());
    EXPECT_FALSE(manager.IsPlayingProg());
    EXPECT_EQ(world->system<AudioSystem>().voice_count(), 0u);
    manager.SetSettings(true);
    manager.Play(pop);
    EXPECT_TRUE(manager.IsPlaying());
}

// One blank entry voids the whole list, wherever it stands. The result therefore does not depend
// on which entry a random pick would hit.
TEST_F(AudioManagerTest, RandomListsWithABlankEntryOrNoEntryPlayNothing) {
    manager.PlayRandom({pop, "", grate});
    manager.PlayProgRandom({});
    manager.PlayProgRandom({grate, ""});
    EXPECT_FALSE(manager.IsPlaying());
    EXPECT_FALSE(manager.IsPlayingProg());
    manager.PlayProgRandom({grate});
    EXPECT_TRUE(manager.IsPlayingProg());
}

TEST_F(AudioManagerTest, ADelayedPlayWaitsGameTimeAndRechecksTheSwitch) {
    manager.PlayDelayed(pop, 0.5f);
    // The delay of 0.5 s is 50 frames: after 40 it is still silent, after 52 the clip sounds.
    world.frames(40);
    EXPECT_FALSE(manager.IsPlaying());
    world.frames(12);
    EXPECT_TRUE(manager.IsPlaying());

    // 0.3 s lets the first 0.2 s clip end, so it cannot be mistaken for the next one.
    world.frames(30);
    manager.PlayDelayed(pop, 0.2f);
    manager.SetSettings(false);
    manager.SetSettings(true);
    // Writing the flag directly leaves the sources enabled, so only a check of the flag when the
    // delay ends can stop this play. Without that check the clip would sound from about frame 20
    // to frame 40, and the test looks at frame 30.
    manager.isSettingsOn = false;
    world.frames(30);
    EXPECT_FALSE(manager.IsPlaying()) << "the switch was off when the delay ended";
}

TEST_F(AudioManagerTest, OneLivesForTheRunAndCarriesTheEffectsPlayer) {
    EXPECT_EQ(AudioManager::instance.get(), &manager);
    EXPECT_NE(manager.object().get_component<Common::MBSFX>(), nullptr);
    EXPECT_EQ(Common::MBSFX::Instance.get(), manager.object().get_component<Common::MBSFX>());
    // A second manager's object is gone after one frame, while the first stays the instance.
    world->create_object("Second").add_component<AudioManager>();
    world.frames(1);
    EXPECT_EQ(world->find_object("Second"), nullptr);
    // Scene B is index 1 in the world's list and holds no objects, so an Audio object found after
    // the load has been carried over from scene A.
    world.assets.write("scenes/B.json", R"({"objects": []})");
    world->load_scene_async(1);
    world.frames(2);
    EXPECT_EQ(AudioManager::instance.get(), &manager);
    EXPECT_NE(world->find_object("Audio"), nullptr);
}

TEST_F(AudioManagerTest, AHundredEffectsInOneFrameKeepTheMixerBounded) {
    for (int i = 0; i < 100; ++i) {
        manager.Play(pop);
    }
    world.frames(1);
    EXPECT_LE(world->system<AudioSystem>().voice_count(), 64u);
    world.frames(30);
    EXPECT_EQ(world->system<AudioSystem>().voice_count(), 0u) << "every voice ended";
}

} // namespace

namespace {

// The player's volumes: stored in the preferences, given for a run by settings.
class AudioVolumesTest : public testing::Test {
protected:
    // The settings are reached through a global function and not through the world, so values left
    // there could reach the next test.
    ~AudioVolumesTest() override {
        for (const std::string& key : keys) {
            platform::settings().remove(key);
        }
    }
    const std::vector<std::string> keys = {
        AudioManager::MusicVolumeKey, AudioManager::EffectsVolumeKey, AudioManager::VoiceVolumeKey};
    MediaServices services;
    TestWorld world{{"A"}, 0.01};
};

// The three buses take three routes: music has a setting of 0.5, which is also written to the
// preferences, effects use the stored 0.25, and voice has a stored 7.0, which gives 1.0.
TEST_F(AudioVolumesTest, StoredVolumesApplyAndASettingIsStoredOverThem) {
    prefs::preferences().set_float(AudioManager::EffectsVolumeKey, 0.25f);
    prefs::preferences().set_float(AudioManager::VoiceVolumeKey, 7.0f);
    platform::settings().set(AudioManager::MusicVolumeKey, 0.5);
    make_audio_manager(world);
    auto& audio = world->system<AudioSystem>();
    EXPECT_FLOAT_EQ(audio.bus_volume(AudioBus::Music), 0.5f);
    EXPECT_FLOAT_EQ(audio.bus_volume(AudioBus::Effects), 0.25f);
    EXPECT_FLOAT_EQ(audio.bus_volume(AudioBus::Voice), 1.0f) << "a stored value out of range";
    EXPECT_FLOAT_EQ(prefs::preferences().get_float(AudioManager::MusicVolumeKey), 0.5f);
}

TEST_F(AudioVolumesTest, ABadSettingIsReportedAndTheStoredVolumeKept) {
    // One value has the wrong type and one lies above the range. Each pass stores 0.75 again and
    // opens its own capture, so errors[0] belongs to the value under test.
    for (const platform::Json& bad : {platform::Json("loud"), platform::Json(1.5)}) {
        prefs::preferences().set_float(AudioManager::MusicVolumeKey, 0.75f);
        platform::settings().set(AudioManager::MusicVolumeKey, bad);
        LogCapture log;
        make_audio_manager(world).ApplyVolumes();
        ASSERT_FALSE(log.errors.empty());
        EXPECT_NE(log.errors[0].find("musicVolume"), std::string::npos) << log.errors[0];
        EXPECT_FLOAT_EQ(world->system<AudioSystem>().bus_volume(AudioBus::Music), 0.75f);
        EXPECT_FLOAT_EQ(prefs::preferences().get_float(AudioManager::MusicVolumeKey), 0.75f);
    }
}

} // namespace

/*
 * Checks the background music player, its fades, its track rotation and the mute switch of the
 * manager in front of it. The rotation index and the mute flag live in the preferences, so tests
 * set them before a player is made and read them back afterwards. With 0.1 s frames, a fade of one
 * second takes ten frames.
 */
#include "common/media/MBBGMusic.h"
#include "media_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;
using Common::BGMusicManager;
using Common::MBBGMusic;

namespace {

class MusicTest : public testing::Test {
protected:
    MusicTest() {
        // At 5 s, or 50 frames, a track is longer than any test here runs, so music stops only
        // through a call.
        for (int i = 0; i < 3; ++i) {
            tracks.push_back(write_clip(world, "track" + std::to_string(i), 5.0));
        }
    }
    MBBGMusic& make_player(const std::string& name = "Music", bool playOnStart = false) {
        Object& holder = world->create_object(name);
        // The object stays inactive until the tracks and the start flag are set, so that
        // activation finds them in place.
        holder.set_active(false);
        auto* music = holder.add_component<MBBGMusic>();
        music->_bgMusics = tracks;
        music->playOnStart = playOnStart;
        holder.set_active(true);
        return *music;
    }
    float volume(MBBGMusic& music) { return music._ac->volume; }

    MediaServices services;
    TestWorld world{{"A"}, 0.1};
    std::vector<std::string> tracks;
};

// The stored index names the track to play, and each play stores the following one, wrapping at
// the end: 2 plays tracks[2] and stores 0, then 0 plays tracks[0] and stores 1.
TEST_F(MusicTest, EachPlayStartsTheNextTrackAndTheRotationIsStored) {
    prefs::preferences().set_int("cmn_mbgameMusicMusic", 2);
    MBBGMusic& music = make_player();
    music.Play(1);
    EXPECT_EQ(music._ac->clip, tracks[2]);
    EXPECT_EQ(prefs::preferences().get_int("cmn_mbgameMusicMusic"), 0);
    world.frames(11);
    EXPECT_FLOAT_EQ(volume(music), MBBGMusic::MAX_VOLUME);
    EXPECT_TRUE(music._ac->isPlaying());

    music.Play(1);
    EXPECT_EQ(music._ac->clip, tracks[2]) << "a second play changes nothing";
    music.Stop(0.5f);
    // The flag falls as soon as Stop is called, while the source may sound on until the 0.5 s fade
    // is over.
    EXPECT_FALSE(music.IsPlaying);
    world.frames(8);
    EXPECT_FALSE(music._ac->isPlaying());
    // Stopping again must not disturb the rotation: the next play still takes tracks[0].
    music.Stop(0.5f);

    music.Play(0);
    EXPECT_EQ(music._ac->clip, tracks[0]);
    EXPECT_EQ(prefs::preferences().get_int("cmn_mbgameMusicMusic"), 1);
}

TEST_F(MusicTest, APlayDuringAFadeOutFadesTheNextTrackInFromWhereItWas) {
    MBBGMusic& music = make_player();
    music.Play(0.2f);
    world.frames(3);
    music.Stop(1.0f);
    world.frames(5);
    const float reached = volume(music);
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, MBBGMusic::MAX_VOLUME);
    music.Play(1.0f);
    EXPECT_EQ(music._ac->clip, tracks[1]);
    // The first step of the fade-in is one frame on from the volume reached.
    EXPECT_GE(volume(music), reached);
    // One 0.1 s frame of a 1 s fade covers at most a tenth of the distance left. From half of
    // MAX_VOLUME, for instance, the volume may rise to 0.55 of it. The small extra term allows for
    // float rounding.
    EXPECT_LE(volume(music), reached + (MBBGMusic::MAX_VOLUME - reached) * 0.1f + 1e-5f);
    world.frames(11);
    EXPECT_FLOAT_EQ(volume(music), MBBGMusic::MAX_VOLUME);
}

TEST_F(MusicTest, AStoredIndexBeyondAShrunkListStartsAtTheFirstTrack) {
    // An index past the end restarts at 0 and is not wrapped: 7 modulo 3 would give tracks[1].
    prefs::preferences().set_int("cmn_mbgameMusicMusic", 7);
    MBBGMusic& music = make_player();
    music.Play(0);
    EXPECT_EQ(music._ac->clip, tracks[0]);
}

TEST_F(MusicTest, TheMuteSwitchIsStoredAndStopsOrRestartsTheMusic) {
    BGMusicManager& manager = BGMusicManager::Instance();
    manager.Mute(false);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs::preferences().get_int("cmn_music_mute", -1), 0) << "stored with no player";
    EXPECT_FALSE(manager.IfCurrentPlaying());

    MBBGMusic& music = make_player();
    manager.Mute(true);
    manager.PlayCurrent();
    EXPECT_FALSE(music.IsPlaying) << "muted music does not start";
    manager.Mute(false);
    // Lifting the mute starts the music by itself, with no further play call.
    EXPECT_TRUE(manager.IfCurrentPlaying());
    manager.Mute(true);
    EXPECT_FALSE(music.IsPlaying);
    EXPECT_FLOAT_EQ(volume(music), 0.0f) << "a mute drops the volume at once";
    world.frames(2);
    EXPECT_FALSE(music._ac->isPlaying());

    manager.Mute(false);
    manager.StopCurrent();
    EXPECT_FALSE(manager.IfCurrentPlaying());
}

TEST_F(MusicTest, ANewerPlayerTakesOverWithOneErrorLine) {
    MBBGMusic& first = make_player("Menu");
    LogCapture log;
    MBBGMusic& second = make_player("Kitchen");
    EXPECT_EQ(MBBGMusic::Instance.get(), &second);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], testing::HasSubstr("MBBGMusic:There is exist one:Menu save new "
                                                  "onw:Kitchen"));
    world->destroy(second.object());
    world.frames(1);
    // The instance does not fall back to the older player, although that one still exists.
    EXPECT_EQ(MBBGMusic::Instance.get(), nullptr);
    EXPECT_NE(first.object().name, "");
}

TEST_F(MusicTest, PlayOnStartGoesThroughTheMuteSwitch) {
    prefs::preferences().set_int("cmn_music_mute", 1);
    MBBGMusic& muted = make_player("Music", true);
    world.frames(2);
    EXPECT_FALSE(muted.IsPlaying);
    prefs::preferences().set_int("cmn_music_mute", 0);
    // The first player still exists, so making another logs the takeover error, which this capture
    // collects.
    LogCapture log;
    MBBGMusic& playing = make_player("Other", true);
    world.frames(2);
    EXPECT_TRUE(playing.IsPlaying);
}

} // namespace

/*
 * Checks the AudioSource component from its fields and methods down to the mixed samples. Playback
 * runs on the frame clock: world.frames(n) advances it by n tenths of a second without a sound
 * device, and next_level() mixes one further frame to read the level. Because the clips have
 * constant levels, expected values are plain sums of level times volume. Later tests cover the
 * volumes of the buses, the limit on voices, and the tap that passes mixed blocks to a WAV file.
 */
#include "platform/audio/audio.h"
#include "platform/audio/audio_test_support.h"
#include "platform/audio/wav_writer.h"
#include "platform/engine/reflection.h"
#include "test_world.h"

#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::HasSubstr;
using testing::SizeIs;
using testing_support::LogCapture;
using testing_support::TestWorld;
using testing_support::wav_file;

namespace {

// A world ticking 0.1 s per frame with a half-second clip "audio/half.wav" at level 0.5.
class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() {
        world.assets.write("audio/half.wav", wav_file(0.5));
        // Two seconds long, so it outlasts the tests that need a sound still playing, and quiet
        // enough that three of them add up to 0.75 without clipping.
        world.assets.write("audio/quiet.wav", wav_file(2.0, 44100, 0.25f));
    }
    // Sets the clip after the component is added to an active object, so playback starts only when
    // a test calls Play. An empty name gives a source that can only play one-shots.
    AudioSource& source(const std::string& clip = "audio/half.wav") {
        Object& o = world->create_object("speaker");
        auto* s = o.add_component<AudioSource>();
        s->clip = clip;
        return *s;
    }
    AudioSystem& audio() { return world->system<AudioSystem>(); }
    // The left channel of the next mixed frame (the mix advances playback by one frame).
    float next_level() {
        std::array<float, 2> frame{};
        audio().mix(frame);
        return frame[0];
    }
    TestWorld world;
};

TEST_F(AudioSourceTest, RunsOnTheFrameClockInTests) {
    EXPECT_EQ(audio().output(), AudioOutput::Clock);
}

TEST_F(AudioSourceTest, PlaysForTheClipsLengthThenStops) {
    AudioSource& s = source();
    s.Play();
    world.frames(4);
    EXPECT_TRUE(s.isPlaying());
    // The tolerance also covers the rounding of 0.1 s ticks to whole sample frames.
    EXPECT_NEAR(s.time(), 0.4, 1e-3);
    world.frames(1);
    EXPECT_FALSE(s.isPlaying());
    // A clip that ran out reports position 0, the same as a stopped one, not its length.
    EXPECT_EQ(s.time(), 0.0);
}

TEST_F(AudioSourceTest, FollowsRealTimeNotTheTimeScale) {
    AudioSource& s = source();
    s.Play();
    // Game time stands still from here, yet five frames must still use up the half-second clip.
    world->time().set_time_scale(0);
    world.frames(5);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilItIsTurnedOff) {
    AudioSource& s = source();
    s.loop = true;
    s.Play();
    // 2.3 s is four full rounds of 0.5 s plus 0.3 s. Once the loop is off, the current round still
    // has 0.2 s to go, which the two frames below use up.
    world.frames(23);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3, 1e-3);
    s.loop = false;
    world.frames(2);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayGoesOn) {
    AudioSource& s = source();
    s.Play();
    world.frames(2);
    s.Pause();
    // A full second, twice the clip's length, so a position that moved while paused could not go
    // unnoticed.
    world.frames(10);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2, 1e-3);
    s.Play();
    world.frames(2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.4, 1e-3);
}

TEST_F(AudioSourceTest, StopRewindsToTheStart) {
    AudioSource& s = source();
    s.Play();
    world.frames(3);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    s.Play();
    world.frames(1);
    EXPECT_NEAR(s.time(), 0.1, 1e-3);
}

TEST_F(AudioSourceTest, TimeMovesThePlaybackOrTheNextStart) {
    AudioSource& s = source();
    // Nothing is playing yet, so the value is kept as the start of the next Play and reads back
    // unchanged.
    s.set_time(0.3);
    EXPECT_NEAR(s.time(), 0.3, 1e-9);
    s.Play();
    world.frames(1);
    EXPECT_NEAR(s.time(), 0.4, 1e-3);
    // Moves the running voice: 0.1 s plus three frames gives 0.4 s. Without the move the clip
    // would have ended by then.
    s.set_time(0.1);
    world.frames(3);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.4, 1e-3);
    // Past the end: the clip is over at the next frame.
    s.set_time(7);
    world.frames(1);
    EXPECT_FALSE(s.isPlaying());
    // The start set while stopped is used once.
    s.Play();
    world.frames(1);
    EXPECT_NEAR(s.time(), 0.1, 1e-3);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemAll) {
    AudioSource& s = source("audio/quiet.wav");
    s.PlayOneShot("audio/quiet.wav", 1);
    s.PlayOneShot("audio/quiet.wav", 1);
    EXPECT_TRUE(s.isPlaying());
    // Two one-shots at 0.25 add up to 0.5; the clip started by Play below is mixed on top of them
    // and makes it 0.75.
    EXPECT_NEAR(next_level(), 0.5, 0.01);
    s.Play();
    EXPECT_NEAR(next_level(), 0.75, 0.01);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(next_level(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsEndOnTheirOwn) {
    // No clip of its own, so isPlaying() depends on the one-shot alone.
    AudioSource& s = source("");
    s.PlayOneShot("audio/half.wav", 1);
    world.frames(4);
    EXPECT_TRUE(s.isPlaying());
    world.frames(1);
    EXPECT_FALSE(s.isPlaying());
}

// One row of the volume table: the source plays the 0.25 clip, and a one-shot of the 0.5 clip is
// added when its scale is not negative.
struct Level {
    const char* name;
    float volume;
    bool mute;
    float one_shot_scale; // < 0: no one-shot
    float expected;
};

class AudioSourceLevel : public AudioSourceTest, public testing::WithParamInterface<Level> {};

TEST_P(AudioSourceLevel, VolumeAndMuteScaleTheMix) {
    const Level& c = GetParam();
    AudioSource& s = source("audio/quiet.wav");
    s.Play();
    if (c.one_shot_scale >= 0) {
        s.PlayOneShot("audio/half.wav", c.one_shot_scale);
    }
    // Set after both sounds have started, so the fields must act on voices already playing and not
    // just on the next start.
    s.volume = c.volume;
    s.mute = c.mute;
    EXPECT_NEAR(next_level(), c.expected, 0.01);
    // Muted or at volume 0, the source still counts as playing.
    EXPECT_TRUE(s.isPlaying());
}

// In OneShotScaled the source volume applies to both sounds: 0.25 * 0.5 for the clip plus 0.5 *
// 0.5 * 0.5 for the one-shot. A volume of 3 counts as 1, so the level stays at 0.25.
INSTANTIATE_TEST_SUITE_P(Levels, AudioSourceLevel,
                         testing::Values(Level{"Full", 1, false, -1, 0.25f},
                                         Level{"Half", 0.5f, false, -1, 0.125f},
                                         Level{"Silent", 0, false, -1, 0},
                                         Level{"Muted", 1, true, 0.5f, 0},
                                         Level{"AboveOneIsOne", 3, false, -1, 0.25f},
                                         Level{"OneShotScaled", 0.5f, false, 0.5f, 0.125f + 0.125f},
                                         Level{"OneShotAdds", 1, false, 1, 0.75f}),
                         [](const testing::TestParamInfo<Level>& info) { return info.param.name; });

TEST_F(AudioSourceTest, StereoClipsKeepTheirSides) {
    const float levels[2] = {0.5f, -0.25f};
    world.assets.write("audio/stereo.wav", wav_file(0.5, 22050, 2, levels));
    AudioSource& s = source("audio/stereo.wav");
    s.Play();
    // Moves 0.1 s into the clip, away from its start, where conversion from 22050 could disturb
    // the level.
    world.frames(1);
    std::array<float, 2> frame{};
    audio().mix(frame);
    EXPECT_NEAR(frame[0], 0.5, 0.01);
    EXPECT_NEAR(frame[1], -0.25, 0.01);
}

TEST_F(AudioSourceTest, TwoLoudSoundsAreClipped) {
    world.assets.write("audio/loud.wav", wav_file(0.5, 44100, 0.75f));
    AudioSource& s = source("audio/loud.wav");
    s.Play();
    s.PlayOneShot("audio/loud.wav", 1);
    // The sum would be 1.5; the mix is limited to exactly 1.
    EXPECT_EQ(next_level(), 1.0f);
}

TEST_F(AudioSourceTest, PlaysOnAwakeWhenEnabled) {
    Object& o = world->create_object("speaker");
    // Inactive while the fields are set, since activation is what starts playback and the clip has
    // to be known by then.
    o.set_active(false);
    auto* s = o.add_component<AudioSource>();
    s->clip = "audio/half.wav";
    EXPECT_FALSE(s->isPlaying());
    o.set_active(true);
    EXPECT_TRUE(s->isPlaying());

    Object& quiet = world->create_object("quiet");
    quiet.set_active(false);
    auto* waiting = quiet.add_component<AudioSource>();
    waiting->clip = "audio/half.wav";
    waiting->playOnAwake = false;
    quiet.set_active(true);
    EXPECT_FALSE(waiting->isPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsEverything) {
    AudioSource& disabled = source();
    disabled.loop = true;
    disabled.Play();
    disabled.PlayOneShot("audio/quiet.wav", 1);
    // Ends the looping clip as well as the one-shot, neither of which would have finished by now.
    disabled.set_enabled(false);
    EXPECT_FALSE(disabled.isPlaying());
    // A disabled source does not start.
    disabled.Play();
    EXPECT_FALSE(disabled.isPlaying());

    AudioSource& destroyed = source();
    destroyed.Play();
    world->destroy(destroyed.object());
    // The destruction is given a frame to take effect before the mix is read. The first source is
    // already silent, so any level left would come from the destroyed one.
    world.frames(1);
    EXPECT_EQ(next_level(), 0.0f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    AudioSource& s = source();
    s.Play();
    s.set_clip("audio/quiet.wav");
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    // One second in, the old half-second clip would be over, so still playing shows that the new
    // one was started.
    world.frames(10);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, AMissingClipPlaysSilentlyForAMoment) {
    LogCapture log;
    AudioSource& s = source("audio/nowhere.wav");
    s.Play();
    // The second use of the missing path must not add another error to the one expected below.
    s.PlayOneShot("audio/nowhere.wav", 1);
    EXPECT_EQ(next_level(), 0.0f);
    world.frames(4);
    // The silent placeholder lasts long enough to be playing after four frames and is over after
    // the fifth, so code waiting for the sound to end goes on.
    EXPECT_TRUE(s.isPlaying());
    world.frames(1);
    EXPECT_FALSE(s.isPlaying());
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr("audio/nowhere.wav"));
}

TEST_F(AudioSourceTest, PlayWithoutAClipReportsOnce) {
    LogCapture log;
    AudioSource& s = source("");
    s.Play();
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    ASSERT_THAT(log.errors, SizeIs(1));
    // With no clip path to report, the message names the object instead.
    EXPECT_THAT(log.errors[0], HasSubstr("speaker"));
}

TEST_F(AudioSourceTest, CopiesKeepTheFieldsButNotThePlayback) {
    AudioSource& s = source();
    s.volume = 0.5f;
    // Keeps the copy from starting by itself, so that any playback seen on it would have been
    // carried over from the original.
    s.playOnAwake = false;
    s.Play();
    Object& copy = world->instantiate(s.object());
    auto* c = copy.get_component<AudioSource>();
    EXPECT_EQ(c->clip, "audio/half.wav");
    EXPECT_EQ(c->volume, 0.5f);
    EXPECT_FALSE(c->isPlaying());
    // Stopping the copy must not reach the original's voice, as it would if the copy had taken
    // over its handle.
    c->Stop();
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, ActionListsCallItsMethodsByName) {
    AudioSource& s = source();
    s.type()->find_method("Play")->call(s, {});
    EXPECT_TRUE(s.isPlaying());
    s.type()->find_method("Stop")->call(s, {});
    EXPECT_FALSE(s.isPlaying());
    // The arguments arrive as a JSON array in parameter order: the clip path, then the volume
    // scale.
    s.type()->find_method("PlayOneShot")->call(s, {Json::array({"audio/half.wav", 1}), {}});
    EXPECT_TRUE(s.isPlaying());
}

} // namespace

namespace {

TEST_F(AudioSourceTest, EachBusHasItsOwnVolumeAndTheMuteSilencesAll) {
    AudioSource& music = source("audio/quiet.wav");
    music.bus = AudioBus::Music;
    music.Play();
    // Stays on the default bus, which the Effects volume controls: setting that to 0 below leaves
    // only the music's 0.25 * 0.5 = 0.125.
    AudioSource& effect = source("audio/quiet.wav");
    effect.Play();
    audio().set_bus_volume(AudioBus::Music, 0.5f);
    EXPECT_NEAR(next_level(), 0.25f * 0.5f + 0.25f, 0.01);
    audio().set_bus_volume(AudioBus::Effects, 0);
    audio().set_bus_volume(AudioBus::Voice, 2);
    // Volumes above 1 are stored as 1, so the value read back differs from the one set.
    EXPECT_FLOAT_EQ(audio().bus_volume(AudioBus::Voice), 1.0f);
    EXPECT_NEAR(next_level(), 0.125f, 0.01);
    audio().set_muted(true);
    EXPECT_EQ(next_level(), 0.0f);
    EXPECT_TRUE(music.isPlaying()) << "muted sounds go on unheard";
    audio().set_muted(false);
    EXPECT_NEAR(next_level(), 0.125f, 0.01);
}

TEST_F(AudioSourceTest, TooManyVoicesEndTheOldestOneShotsFirst) {
    AudioSource& music = source("audio/quiet.wav");
    music.loop = true;
    // Started before the 200 one-shots, so if age alone decided, this voice would be the first to
    // go.
    music.Play();
    AudioSource& effects = source("");
    for (int i = 0; i < 200; ++i) {
        effects.PlayOneShot("audio/half.wav", 1);
    }
    EXPECT_EQ(audio().voice_count(), 64u);
    EXPECT_TRUE(music.isPlaying()) << "the looping voice is kept";
    // 0.6 s outlasts the half-second one-shots, leaving the looping voice alone.
    world.frames(6);
    EXPECT_EQ(audio().voice_count(), 1u);
}

TEST_F(AudioSourceTest, TheTapHearsEveryMixedSampleAndTheWavFileKeepsThem) {
    testing_support::TempDir dir;
    std::string error;
    auto wav = WavWriter::open(dir.path() / "run.wav", AudioSystem::rate, error);
    ASSERT_TRUE(wav) << error;
    // The lambda holds a reference to the local writer, so the tap is cleared before the writer is
    // finished and goes away.
    audio().set_tap([&](std::span<const float> block) { wav->write(block); });
    source().Play();
    world.frames(10);
    audio().set_tap({});
    // Ten frames of 0.1 s at 44100 per second; silence after the clip's end is counted too.
    EXPECT_EQ(wav->frames(), 44100u);
    ASSERT_TRUE(wav->finish());

    auto clip = AudioClip::load(dir.path() / "run.wav", AudioSystem::rate, "run.wav");
    ASSERT_FALSE(clip->is_placeholder());
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 1.0, 1e-3);
    // Left sample of frame 1000, about 0.02 s in. The clip ends near frame 22050, so frame 30000
    // below lies in the silence.
    EXPECT_NEAR(clip->samples()[2 * 1000], 0.5f, 0.01) << "the half-second clip";
    EXPECT_EQ(clip->samples()[2 * 30000], 0.0f) << "then silence";
}

TEST(WavWriter, AnUnwritablePathIsAnErrorNamingIt) {
    std::string error;
    // Failure is reported by a null writer and the text placed in `error`, not by an exception.
    EXPECT_EQ(WavWriter::open("/nonexistent-folder/run.wav", 44100, error), nullptr);
    EXPECT_THAT(error, HasSubstr("/nonexistent-folder/run.wav"));
}

} // namespace

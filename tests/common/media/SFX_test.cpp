/*
 * Checks the sound effect player, the helpers that reach it without being handed it, and the
 * policies that limit, chain or sustain plays. Results are read as voice counts, source states and
 * volume in a world stepped in 0.01 s frames. Policies that span several frames run their routines
 * on a host component. The mute switch is stored in the preferences and applies to each of these
 * routes.
 */
#include "common/media/MBSFX.h"
#include "common/media/SFXPlay.h"
#include "media_test_support.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;
using namespace Common;

namespace {

// Hosts the policies' routines, as a game component would.
class Host : public Behaviour {};

class SFXTest : public testing::Test {
protected:
    SFXTest() {
        Object& holder = world->create_object("SFX");
        sfx = holder.add_component<MBSFX>();
        host = holder.add_component<Host>();
    }
    bool one_shot_playing() { return sfx->_asForOneShot->isPlaying(); }
    bool loop_playing() { return sfx->_asForLooping->isPlaying(); }

    MediaServices services;
    TestWorld world{{"A"}, 0.01};
    std::string pop = write_clip(world, "pop", 0.3);
    std::string hum = write_clip(world, "hum", 0.4);
    MBSFX* sfx;
    Host* host;
};

// Tries the play routes one after another with the switch on, so that a voice count of 0 covers
// them together. The random list form returns nullopt when nothing was played.
TEST_F(SFXTest, TheMuteSwitchIsStoredStopsTheLoopAndSilencesEveryPlay) {
    sfx->PlayLoop(hum);
    EXPECT_TRUE(loop_playing());
    sfx->Mute(true);
    EXPECT_EQ(prefs::preferences().get_int(MBSFX::PPKEY), 1);
    EXPECT_FALSE(loop_playing());
    sfx->StopLoop();
    sfx->Play(pop);
    MBSFX_Helper::PlaySFX(pop);
    EXPECT_EQ(MBSFX_Helper::PlaySFX(std::vector<std::string>{pop}), std::nullopt);
    MBSFX_Helper::PlayOnlyIfNotPlaying(pop);
    SFXPlayOnlyOne once;
    once.Play(pop);
    SFXConstantly loop(hum, 0.5f);
    loop.StartOrContinue(*host);
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_EQ(world->system<AudioSystem>().voice_count(), 0u);

    // A new player reads the stored switch.
    Object& later = world->create_object("Later");
    EXPECT_TRUE(later.add_component<MBSFX>()->Mute());
    // The player made last becomes the instance.
    EXPECT_EQ(MBSFX::Instance.get(), later.get_component<MBSFX>());
}

TEST_F(SFXTest, OnlyOneRefusesUntilTheClipHasEndedInRealTimeEvenWhenTimeStops) {
    SFXPlayOnlyOne once;
    // With game time stopped, only real time can close the 0.3 s window. After 21 frames (0.21 s)
    // a play is refused, and after 33 (0.33 s) it is accepted. The count is 1 again because the
    // first voice has ended by then.
    world->time().set_time_scale(0);
    for (int i = 0; i < 100; ++i) {
        once.Play(pop);
    }
    world.frames(1);
    EXPECT_EQ(world->system<AudioSystem>().voice_count(), 1u);
    world.frames(20);
    once.Play(pop);
    EXPECT_EQ(world->system<AudioSystem>().voice_count(), 1u) << "still inside the 0.3 s window";
    world.frames(12);
    once.Play(std::vector<std::string>{pop});
    EXPECT_EQ(world->system<AudioSystem>().voice_count(), 1u);
    EXPECT_TRUE(one_shot_playing());
}

TEST_F(SFXTest, OnlyIfNotPlayingRemembersEachClipApart) {
    for (int i = 0; i < 100; ++i) {
        MBSFX_Helper::PlayOnlyIfNotPlaying(pop);
        MBSFX_Helper::PlayOnlyIfNotPlaying(hum);
    }
    EXPECT_EQ(world->system<AudioSystem>().voice_count(), 2u);
    // After 0.35 s pop (0.3 s) has ended and hum (0.4 s) has not. Pop is therefore played again
    // and hum refused, which makes two voices and not three.
    world.frames(35);
    MBSFX_Helper::PlayOnlyIfNotPlaying(pop);
    MBSFX_Helper::PlayOnlyIfNotPlaying(hum);
    EXPECT_EQ(world->system<AudioSystem>().voice_count(), 2u) << "pop again, hum still sounds";
}

// The clips fill 0.3 s and then 0.4 s. The checks fall at 0.01 s (one voice), 0.41 s (inside the
// second clip) and 0.81 s (past the total of 0.7 s).
TEST_F(SFXTest, ASequencePlaysItsClipsOneAfterAnother) {
    SFXPlayInSequnce sequence;
    MBSFX_Helper::PlaySFX({pop, hum}, *host, sequence);
    world.frames(1);
    EXPECT_EQ(world->system<AudioSystem>().voice_count(), 1u);
    world.frames(40);
    EXPECT_TRUE(one_shot_playing()) << "the second clip plays after the first one's 0.3 s";
    world.frames(40);
    EXPECT_FALSE(one_shot_playing());
}

TEST_F(SFXTest, PlayAndWaitWaitsTheClipLengthAlsoWhenMuted) {
    sfx->Mute(true);
    const RoutineHandle wait = host->start_routine(MBSFX_Helper::PlaySFXAndWait(*world, pop));
    bool ended = false;
    // The handle and the flag are passed as parameters and not captured. The lambda object is a
    // temporary that dies at the end of this statement, and captures would die with it while the
    // routine is still waiting.
    host->start_routine([](RoutineHandle h, bool& done) -> Routine {
        co_await wait_for(h);
        done = true;
    }(wait, ended));
    world.frames(25);
    EXPECT_FALSE(ended);
    world.frames(10);
    EXPECT_TRUE(ended);
}

TEST_F(SFXTest, AKeptAliveLoopFadesOutBetweenOneAndTwoIntervalsAfterTheLastCall) {
    SFXConstantly loop(hum, 0.5f);
    for (int i = 0; i < 200; ++i) {
        loop.StartOrContinue(*host);
        world.frames(1);
    }
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_TRUE(loop_playing());
    EXPECT_FLOAT_EQ(sfx->Volume(), 1.0f);
    // -1 means no fade was seen, which fails the lower bound below.
    int fade_started = -1;
    for (int i = 1; i <= 150 && fade_started < 0; ++i) {
        world.frames(1);
        if (sfx->Volume() < 1.0f) {
            fade_started = i;
        }
    }
    EXPECT_GE(fade_started, 50);
    // Two intervals of 0.5 s are 100 frames, with one more frame allowed.
    EXPECT_LE(fade_started, 101);
    world.frames(25);
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_FALSE(loop_playing());
}

TEST_F(SFXTest, AFlagLoopFadesInHoldsAndFadesOutWhenCleared) {
    SFXConstantlyWithFlag loop(*host, hum);
    loop.Set(true);
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_FLOAT_EQ(sfx->Volume(), 0.0f);
    world.frames(10);
    // Half volume after 0.1 s means that the default fade takes about 0.2 s. The tolerance is
    // slightly more than one frame's step of 0.05.
    EXPECT_NEAR(sfx->Volume(), 0.5f, 0.06f);
    world.frames(300);
    EXPECT_FLOAT_EQ(sfx->Volume(), 1.0f);
    EXPECT_TRUE(loop_playing()) << "the 0.4 s clip loops while the flag stays";
    // Setting a flag that is already set must not restart the fade: 0.1 s after the clear the
    // volume is again near half.
    loop.Set(true);
    loop.Set(false);
    world.frames(10);
    EXPECT_NEAR(sfx->Volume(), 0.5f, 0.06f);
    world.frames(15);
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_FALSE(loop_playing());
}

TEST_F(SFXTest, AFlagLoopMayStartAnywhereInTheClip) {
    // With both last arguments 0 the loop ends within 3 frames of the clear, far sooner than the
    // default fade of about 20 frames.
    SFXConstantlyWithFlag loop(*host, hum, true, 0, 0);
    loop.Set(true);
    const double start = sfx->_asForLooping->time();
    EXPECT_GE(start, 0.0);
    EXPECT_LE(start, 0.4);
    loop.Set(false);
    world.frames(3);
    EXPECT_FALSE(loop_playing());
}

} // namespace

/*
 * Checks that haptic requests reach the device as the right pattern and that requests coming too
 * close together are dropped. The services record the patterns played, and the tests compare the
 * last entry or the count. Frames last 0.05 s, so three of them (0.15 s) outlast the default quiet
 * time and one does not. Continuous mode sends pulses by itself, with the pattern chosen by
 * intensity.
 */
#include "common/media/VibrationManager.h"
#include "media_test_support.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;
using platform::haptics::Pattern;

namespace {

class VibrationTest : public testing::Test {
protected:
    VibrationTest() {
        vibration = world->create_object("Vibration").add_component<VibrationManager>();
    }
    const std::vector<Pattern>& played() { return services.haptics->played; }

    MediaServices services;
    TestWorld world{{"A"}, 0.05};
    VibrationManager* vibration;
};

TEST_F(VibrationTest, EachPresetPlaysItsPattern) {
    using Call = void (*)(VibrationManager&);
    // The lambdas capture nothing, so they convert to the plain function pointer type Call.
    const std::pair<Call, Pattern> cases[] = {
        {[](VibrationManager& v) { v.SelectionHaptic(); }, Pattern::Selection},
        {[](VibrationManager& v) { v.SuccessHaptic(); }, Pattern::Success},
        {[](VibrationManager& v) { v.WarningHaptic(); }, Pattern::Warning},
        {[](VibrationManager& v) { v.FailureHaptic(); }, Pattern::Failure},
        {[](VibrationManager& v) { v.LightImpactHaptic(); }, Pattern::LightImpact},
        {[](VibrationManager& v) { v.MediumImpactHaptic(); }, Pattern::MediumImpact},
        {[](VibrationManager& v) { v.HeavyImpactHaptic(); }, Pattern::HeavyImpact},
        {[](VibrationManager& v) { v.RigidImpactHaptic(); }, Pattern::RigidImpact},
        {[](VibrationManager& v) { v.SoftImpactHaptic(); }, Pattern::SoftImpact},
    };
    for (const auto& [call, pattern] : cases) {
        call(*vibration);
        ASSERT_FALSE(played().empty());
        EXPECT_EQ(played().back(), pattern);
        // Lets the quiet time pass, or the next preset in the table would be dropped.
        world.frames(3);
    }
    // Equal counts show that each preset played once and that none was dropped.
    EXPECT_EQ(played().size(), std::size(cases));
}

TEST_F(VibrationTest, RequestsInsideTheQuietTimeAreDropped) {
    vibration->LightImpactHaptic();
    vibration->HeavyImpactHaptic();
    EXPECT_EQ(played().size(), 1u) << "two in one frame";
    world.frames(1);
    vibration->LightImpactHaptic();
    EXPECT_EQ(played().size(), 1u) << "0.05 s after";
    world.frames(2);
    vibration->LightImpactHaptic();
    EXPECT_EQ(played().size(), 2u) << "0.15 s after";
}

// The quiet time is counted in game time: 20 frames with the scale at 0 are a full second, yet the
// next request is still dropped. Three frames at normal scale then end it.
TEST_F(VibrationTest, StoppedTimeKeepsTheQuietTimeGoing) {
    vibration->SelectionHaptic();
    world->time().set_time_scale(0);
    world.frames(20);
    vibration->SelectionHaptic();
    EXPECT_EQ(played().size(), 1u);
    world->time().set_time_scale(1);
    world.frames(3);
    vibration->SelectionHaptic();
    EXPECT_EQ(played().size(), 2u);
}

// The quiet time begun by the first pulse must run out even while the switch is off. Otherwise the
// request right after switching on again would be dropped and the count would stay at 1.
TEST_F(VibrationTest, TheSwitchSilencesEverythingWhileTheResetStillComes) {
    vibration->SelectionHaptic();
    vibration->SetSettings(false);
    world.frames(3);
    EXPECT_FALSE(vibration->isHapticOn);
    vibration->SelectionHaptic();
    vibration->StartContinuousHaptic(5, 0.1f);
    // 0.25 s is longer than two of the 0.1 s delays, so a continuous mode that had started would
    // have shown up in the count.
    world.frames(5);
    EXPECT_EQ(played().size(), 1u);
    vibration->SetSettings(true);
    vibration->SelectionHaptic();
    EXPECT_EQ(played().size(), 2u);
}

TEST_F(VibrationTest, ContinuousPulsesFollowTheIntensity) {
    // The first two values lie on either side of a limit: 0.5 still gives the light pattern, and
    // 0.51 already the medium one.
    const std::pair<float, Pattern> cases[] = {
        {0.5f, Pattern::LightImpact}, {0.51f, Pattern::MediumImpact}, {1.0f, Pattern::HeavyImpact}};
    vibration->StartContinuousHaptic(10, 0.1f);
    for (const auto& [intensity, pattern] : cases) {
        vibration->UpdateContinuousHaptic(intensity);
        // 0.15 s exceeds the 0.1 s delay, so at least one pulse with the new intensity has come
        // before the check.
        world.frames(3);
        ASSERT_FALSE(played().empty());
        EXPECT_EQ(played().back(), pattern) << intensity;
    }
    vibration->StopContinuousHaptic();
    const std::size_t before = played().size();
    // Ten frames would hold several pulses if the mode were still running.
    world.frames(10);
    EXPECT_EQ(played().size(), before);
    vibration->UpdateContinuousHaptic(0.2f);
    EXPECT_FLOAT_EQ(vibration->ContinuousIntensity, 1.0f) << "ignored while the mode is off";
}

TEST_F(VibrationTest, StartingContinuousModeSetsALastingQuietTime) {
    vibration->StartContinuousHaptic(1, 0.3f);
    vibration->StartContinuousHaptic(1, 0.9f);
    EXPECT_FLOAT_EQ(vibration->invokeDelay, 0.3f) << "a second start changes nothing";
    vibration->StopContinuousHaptic();
    // The delay given at the start stays in force after the mode has ended and is not set back.
    EXPECT_FLOAT_EQ(vibration->invokeDelay, 0.3f);
}

// The newcomer's object is gone after one frame, and the instance still points to the first
// manager.
TEST_F(VibrationTest, ASecondManagerRemovesItself) {
    world->create_object("Second").add_component<VibrationManager>();
    world.frames(1);
    EXPECT_EQ(world->find_object("Second"), nullptr);
    EXPECT_EQ(VibrationManager::instance.get(), vibration);
}

} // namespace

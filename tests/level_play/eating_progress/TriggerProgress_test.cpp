/*
 * Exercises a meter that fills while its collider touches one chosen target, by contact time, by
 * distance moved or by steps. Most tests build a tool, move it on and off the target, run a fixed
 * number of frames and compare the progress with a value worked out by hand. Completion is driven
 * by pointer presses and releases, and a recorder counts the actions it triggers. Later fixtures
 * add sounds and haptics, and a kneading setup in which taps and rubbing strokes count as steps.
 * Other tests cover bad settings and loading from a template.
 */
#include "common/media/VibrationManager.h"
#include "common/media/media_test_support.h"
#include "game_flow/MainCamera.h"
#include "level_play/dragging/Draggable.h"
#include "level_play/eating_progress/TriggerProgress.h"
#include "level_play/progress_test_support.h"
#include "platform/input/input.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using level_play_testing::ActionRecorder;
using level_play_testing::Bar;
using testing::HasSubstr;
using testing::SizeIs;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// A tool carrying a meter and a trigger, a target box at the origin, frames of 0.05 s.
class TriggerProgressTest : public testing::Test {
protected:
    TriggerProgressTest() {
        level_play_testing::copy_controllers(world);
        Object& target_object = world->create_object("Pizza");
        target = target_object.add_component<BoxCollider>();
        recorder = world->create_object("Recorder").add_component<ActionRecorder>();
    }

    // The tool starts away from the target, at `at`.
    TriggerProgress& make_meter(std::function<void(TriggerProgress&)> configure = {},
                                Vector3 at = {5, 0, 0}) {
        Object& tool = world->create_object("Spoon");
        // The tool is inactive while it is being set up, so the meter starts with its final
        // settings when it is activated below.
        tool.set_active(false);
        tool.transform().set_position(at);
        tool.add_component<BoxCollider>()->isTrigger = true;
        meter = tool.add_component<TriggerProgress>();
        meter->targetTrigger = target;
        meter->completeActions = recorder->calls();
        // Runs after the defaults are assigned, so a test can override them, even by clearing the
        // target.
        if (configure) {
            configure(*meter);
        }
        tool.set_active(true);
        world.frames(1);
        return *meter;
    }
    void move_tool(Vector3 to) { meter->transform().set_position(to); }
    // The tool stays on the target afterwards, so later calls to run frames go on filling the
    // meter until the tool is moved away.
    void touch(int frames) {
        move_tool({0, 0, 0});
        world.frames(frames);
    }
    void leave() {
        // The frame is needed for the meter to notice that contact has ended.
        move_tool({5, 0, 0});
        world.frames(1);
    }
    Input& input() { return world->system<Input>(); }
    void press() {
        input().inject_pointer_down();
        world.frames(1);
    }
    // Lifts the finger and takes the tool away within one frame.
    void release_away() {
        input().inject_pointer_up();
        leave();
    }

    // In time mode a frame of contact adds 0.05, so n frames give a progress of n * 0.05.
    TestWorld world{{"A"}, 0.05};
    BoxCollider* target = nullptr;
    ActionRecorder* recorder = nullptr;
    TriggerProgress* meter = nullptr;
};

TEST_F(TriggerProgressTest, TimeModeFillsInOneSecondOfContactAndCompletesOnRelease) {
    make_meter();
    press();
    touch(10);
    EXPECT_TRUE(meter->isProgressing);
    EXPECT_NEAR(meter->progress, 0.5f, 1e-4);
    leave();
    EXPECT_FALSE(meter->isProgressing);
    // Half a second away from the target must leave the 0.5 untouched; the next ten frames of
    // contact then complete the full second.
    world.frames(10);
    EXPECT_NEAR(meter->progress, 0.5f, 1e-4) << "nothing fills without contact";
    touch(10);
    EXPECT_NEAR(meter->progress, 1.0f, 1e-4);
    EXPECT_EQ(recorder->hits, 0) << "a full meter waits for the release";
    input().inject_pointer_up();
    world.frames(1);
    EXPECT_TRUE(meter->isFinished);
    EXPECT_FALSE(meter->isProgressing);
    EXPECT_EQ(recorder->hits, 1);
    world.frames(30);
    EXPECT_EQ(recorder->hits, 1) << "completion happens once";
}

TEST_F(TriggerProgressTest, MovementModeCountsDistanceMovedInContact) {
    // Each axis has its own weight: 0.1 per unit in x and 0.2 per unit in y. Moving in from x = 3
    // gives 3 * 0.1 = 0.3.
    make_meter([](TriggerProgress& m) { m.moveToProgress = {0.1f, 0.2f}; }, {3, 0, 0});
    touch(1);
    EXPECT_NEAR(meter->progress, 0.3f, 1e-5)
        << "the first contact frame counts the movement made away from the target";
    world.frames(3);
    EXPECT_NEAR(meter->progress, 0.3f, 1e-5) << "holding still adds nothing";
    move_tool({0.2f, -0.1f, 0});
    world.frames(1);
    EXPECT_NEAR(meter->progress, 0.3f + 0.02f + 0.02f, 1e-5);
    EXPECT_NEAR(meter->previousProgress, 0.3f, 1e-5);
    // This goes back along both axes and still adds, so distance counts whatever its direction:
    // 0.1 * 0.1 + 0.1 * 0.2 = 0.03, which makes 0.37.
    move_tool({0.1f, 0, 0});
    world.frames(1);
    EXPECT_NEAR(meter->progress, 0.34f + 0.01f + 0.02f, 1e-5);
}

TEST_F(TriggerProgressTest, MovementModeCountsOnlyTheHeldItemsMotion) {
    Draggable* spoon = nullptr;
    make_meter(
        [&](TriggerProgress& m) {
            m.moveToProgress = {0.1f, 0.1f};
            spoon = m.object().add_component<Draggable>();
        },
        {-3, 0, 0});
    // Flying home, not held, straight through the bowl.
    for (const float x : {-0.3f, 0.0f, 0.3f, 3.0f, 5.0f}) {
        // The path passes over the target at the origin and ends at x = 5, which is where the item
        // is picked up next.
        move_tool({x, 0, 0});
        world.frames(1);
    }
    EXPECT_FLOAT_EQ(meter->progress, 0) << "motion nobody made stirs nothing";
    ASSERT_TRUE(spoon->StartDragging(true));
    move_tool({0.4f, 0, 0});
    world.frames(1);
    // From x = 5 to 0.4 is 4.6 units, times 0.1 is 0.46. The last 0.4 units to the origin add 0.04
    // and make 0.5.
    EXPECT_NEAR(meter->progress, 0.46f, 1e-5) << "counted from where it was picked up";
    move_tool({0, 0, 0});
    world.frames(1);
    EXPECT_NEAR(meter->progress, 0.5f, 1e-5);
}

TEST_F(TriggerProgressTest, StepModeReachesFullOnTheContactThatLandsWithinTheThreshold) {
    struct Case {
        float step, threshold;
        int contacts_to_full;
    };
    // Four steps of 0.25 reach 1 exactly. Three steps of 0.3 make 0.9, which lies within 0.15 of
    // the maximum and is raised to it.
    for (const Case c : {Case{0.25f, 0.05f, 4}, Case{0.3f, 0.15f, 3}}) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", threshold " << c.threshold);
        TriggerProgress& m = make_meter([&](TriggerProgress& t) {
            t.stepProgress = c.step;
            t.stepThreshold = c.threshold;
            t.stepActions = recorder->calls();
            // Completion actions are cleared because they share the recorder, which must count
            // steps alone here.
            t.completeActions = {};
        });
        recorder->hits = 0;
        for (int contact = 1; contact < c.contacts_to_full; ++contact) {
            // Five frames of unbroken contact give one step; leaving is what allows the next one.
            touch(5);
            leave();
        }
        EXPECT_LT(m.progress, m.progressMax);
        EXPECT_EQ(recorder->hits, c.contacts_to_full - 1) << "one step per contact, however long";
        touch(1);
        EXPECT_EQ(m.progress, m.progressMax);
        leave();
        // Removes this case's tool so that it can't touch the target while the next case runs.
        world->destroy(m.object());
        world.frames(1);
    }
}

// "Nearly full" is a share of the meter's maximum: the oven's meter of 3 released at 2.5
// finishes, released at 0.9 it does not.
TEST_F(TriggerProgressTest, ReleaseNearlyFullCompletesOneSecondLater) {
    struct Case {
        float maximum;
        int contact_frames; // of 0.05 s
        bool completes;
    };
    for (const Case c :
         {Case{1, 17, true}, Case{1, 14, false}, Case{3, 50, true}, Case{3, 18, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "maximum " << c.maximum << ", released at " << c.contact_frames * 0.05);
        recorder->hits = 0;
        TriggerProgress& m = make_meter([&](TriggerProgress& t) { t.progressMax = c.maximum; });
        press();
        touch(c.contact_frames);
        release_away();
        // Together with the frame inside the release this makes 19 frames, or 0.95 s. The three
        // frames after it reach 1.1 s, past the one-second wait.
        world.frames(18);
        EXPECT_EQ(recorder->hits, 0);
        world.frames(3);
        EXPECT_EQ(recorder->hits, c.completes ? 1 : 0);
        EXPECT_EQ(m.isFinished, c.completes);
        world->destroy(m.object());
        world.frames(1);
    }
}

TEST_F(TriggerProgressTest, PressingAgainAsTheAutoFinishEndsKeepsTheMeterOpen) {
    make_meter();
    press();
    touch(17);
    release_away();
    // With the release frame, 20 frames or one second have passed, so the new press arrives just
    // as the wait runs out.
    world.frames(19);
    input().inject_pointer_down();
    world.frames(3);
    EXPECT_FALSE(meter->isFinished);
}

TEST_F(TriggerProgressTest, AutoCompleteFinishesTheFrameItIsFull) {
    make_meter([](TriggerProgress& m) { m.autoComplete = true; });
    // 19 frames make 0.95 and the twentieth fills the meter. The pointer is never pressed here, so
    // completion needs no release.
    touch(19);
    EXPECT_FALSE(meter->isFinished);
    world.frames(1);
    EXPECT_TRUE(meter->isFinished);
    EXPECT_EQ(recorder->hits, 1);
}

TEST_F(TriggerProgressTest, OverFullBouncesAndEmitsAParticleEachFrameBeyondTheOverkill) {
    Object& bouncer = world->create_object("Bouncer");
    auto* bounce = bouncer.add_component<Animator>();
    bounce->controller = "animations/meter.controller.json";
    Object& splash = world->create_object("Splash");
    // Kept inactive until play on awake is switched off; otherwise the effect could emit particles
    // of its own and spoil the count.
    splash.set_active(false);
    auto* effect = splash.add_component<ParticleSystem>();
    effect->playOnAwake = false;
    // The lifetime far exceeds the test, so no particle expires and the count equals the number
    // emitted.
    effect->startLifetime = {100, 100};
    splash.set_active(true);
    make_meter([&](TriggerProgress& m) {
        m.progressMaxAnimator = bounce;
        m.overkillEffect = effect;
        m.progressOverkill = 1.125f;
    });
    touch(19);
    EXPECT_EQ(bounce->GetCurrentStateName(), "Idle");
    world.frames(1);
    EXPECT_EQ(bounce->GetCurrentStateName(), "Bounce");
    EXPECT_EQ(effect->particleCount(), 0);
    world.frames(2);
    EXPECT_EQ(effect->particleCount(), 0) << "1.1 is below 1.125 times full";
    // The 23rd frame of contact makes 1.15, the first value past 1.125, and emits the first
    // particle. Four more frames bring the count to five.
    world.frames(1);
    EXPECT_EQ(effect->particleCount(), 1);
    EXPECT_GE(meter->splashSoundDelay, 0.2f);
    EXPECT_LE(meter->splashSoundDelay, 0.3f);
    world.frames(4);
    EXPECT_EQ(effect->particleCount(), 5);
    leave();
    world.frames(2);
    EXPECT_EQ(effect->particleCount(), 5) << "over-full effects run only in contact";
}

TEST_F(TriggerProgressTest, DisplaysAreHeldAtTheFilledFraction) {
    auto display = [&](const std::string& name) {
        Object& o = world->create_object(name);
        auto* a = o.add_component<Animator>();
        a->controller = "animations/meter.controller.json";
        return a;
    };
    Animator* primary = display("Sauce");
    Animator* extra = display("Level");
    make_meter([&](TriggerProgress& m) {
        m.progressMax = 2;
        m.progressAnimator = primary;
        m.progressAnimators = {extra};
    });
    touch(10);
    // Half a second against a maximum of 2 is a quarter. The display's animation moves it to x =
    // 10 at full, so a quarter puts it at 2.5.
    EXPECT_NEAR(primary->transform().position().x, 2.5f, 1e-3);
    EXPECT_NEAR(extra->transform().position().x, 2.5f, 1e-3);
    // 50 frames make 2.5, or 1.25 times the maximum. The primary display is capped at 1, while the
    // extra one receives the whole 1.25.
    touch(40);
    EXPECT_NEAR(primary->transform().position().x, 10, 1e-3) << "the primary display stops at full";
    EXPECT_EQ(extra->GetCurrentStateName(), "Progress");
    EXPECT_NEAR(extra->GetNormalizedTime(), 1.25f, 1e-3) << "further displays go on past full";
}

TEST_F(TriggerProgressTest, ADisabledTargetDoesNotStartContact) {
    make_meter();
    target->set_enabled(false);
    touch(5);
    EXPECT_EQ(meter->progress, 0);
}

TEST_F(TriggerProgressTest, OtherCollidersDoNotFillTheMeter) {
    // The plate lies well away from the real target, so the tool can touch it without touching the
    // pizza.
    Object& other = world->create_object("Plate");
    other.transform().set_position({20, 0, 0});
    other.add_component<BoxCollider>();
    make_meter();
    move_tool({20, 0, 0});
    world.frames(5);
    EXPECT_EQ(meter->progress, 0);
}

TEST_F(TriggerProgressTest, ATargetDestroyedInContactStopsTheMeterWithOneError) {
    LogCapture log;
    make_meter();
    touch(5);
    // Destroyed while the tool still overlaps it, so the meter has to notice the loss by itself
    // and end the contact.
    world->destroy(target->object());
    world.frames(5);
    const float stopped = meter->progress;
    world.frames(5);
    EXPECT_FALSE(meter->isProgressing);
    EXPECT_EQ(meter->progress, stopped);
    // Ten frames have run since the target went, so one error shows that the report is not
    // repeated on each frame. It names both the object and the field, which lets a scene's author
    // find the gap.
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr("Spoon"));
    EXPECT_THAT(log.errors[0], HasSubstr("targetTrigger"));
}

TEST_F(TriggerProgressTest, AMissingTargetIsReportedOnce) {
    LogCapture log;
    // The helper has already set the target, so it is cleared here before the meter starts.
    make_meter([](TriggerProgress& m) { m.targetTrigger.reset(); });
    touch(10);
    EXPECT_EQ(meter->progress, 0);
    EXPECT_THAT(log.errors, SizeIs(1));
}

TEST_F(TriggerProgressTest, ZeroProgressMaxCountsAsFullWithoutNaN) {
    LogCapture log;
    Object& level = world->create_object("Level");
    auto* display = level.add_component<Animator>();
    display->controller = "animations/meter.controller.json";
    Bar bar = level_play_testing::make_bar(*world);
    make_meter([&](TriggerProgress& m) {
        // Dividing the progress by this maximum would give NaN or infinity, so the filled fraction
        // is taken as 1: the display stands at x = 10 and the bar's scale stays a number.
        m.progressMax = 0;
        m.progressAnimators = {display};
        m.progressIcon = "sprites/ui/sauce.svg";
    });
    touch(3);
    EXPECT_FLOAT_EQ(display->transform().position().x, 10);
    EXPECT_FALSE(std::isnan(bar.fill->transform().local_scale().x));
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr("progressMax"));
    // Even with no range to fill, the meter still completes through the usual press and release.
    input().inject_pointer_down();
    world.frames(1);
    input().inject_pointer_up();
    world.frames(1);
    EXPECT_TRUE(meter->isFinished);
}

} // namespace

namespace {

// Loads a meter from JSON and checks that numbers, vectors, lists and references all arrive in the
// instantiated copy.
TEST(TriggerProgressDataTest, ReadsItsSettingsFromATemplate) {
    testing_support::LogCapture log;
    TestWorld world;
    world.assets.write_picture("sprites/ui/cheese.svg");
    world.assets.write("resources/tools/grater.json", R"({"objects": [
        {"id": "grater", "name": "Grater", "components": [
            {"type": "BoxCollider", "isTrigger": true},
            {"type": "TriggerProgress", "targetTrigger": {"ref": "pizza"},
             "progressMax": 2.5, "stepProgress": 0.5, "moveToProgress": [0.1, 0],
             "overkillEffect": {"ref": "crumbs"}, "progressIcon": "sprites/ui/cheese.svg",
             "progressLoopSound": ["audio/grate1.wav", "audio/grate2.wav"],
             "completeActions": [{"target": {"ref": "grater"}, "method": "StopProgress"}]}],
         "children": [
            {"id": "pizza", "name": "Pizza", "components": [{"type": "SphereCollider"}]},
            {"id": "crumbs", "name": "Crumbs", "components": [{"type": "ParticleSystem"}]}]}]})");
    auto grater = world->load_template("tools/grater");
    ASSERT_NE(grater, nullptr);
    Object& copy = world->instantiate(*grater);
    auto* meter = copy.get_component<TriggerProgress>();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->progressMax, 2.5f);
    EXPECT_EQ(meter->stepProgress, 0.5f);
    EXPECT_EQ(meter->moveToProgress, Vector2(0.1f, 0));
    // The reference must lead to the pizza inside this copy. The target is declared as a general
    // collider, so a sphere fits as well as a box.
    EXPECT_EQ(meter->targetTrigger.get(),
              copy.transform().find("Pizza")->object().get_component<Collider>());
    EXPECT_EQ(meter->overkillEffect->object().name, "Crumbs");
    EXPECT_EQ(meter->progressLoopSound.size(), 2u);
    EXPECT_EQ(meter->completeActions.calls.size(), 1u);
    EXPECT_TRUE(log.errors.empty());
}

} // namespace

namespace {

// The meter's sounds and haptics: a start sound and an impact on contact, a loop under it,
// a stop sound when contact ends.
class TriggerProgressFeedbackTest : public TriggerProgressTest {
protected:
    // The audio manager and the vibration manager are created before a test makes its meter, so
    // they exist when contact begins.
    TriggerProgressFeedbackTest() {
        audio = &testing_support::make_audio_manager(world);
        vibration = world->create_object("Vibration").add_component<VibrationManager>();
    }
    AudioSource& progress_source() { return *audio->_audioSoruceProgress; }
    testing_support::MediaServices services;
    // Clip lengths are chosen against the 0.05 s frame: the start sound lasts two frames, the loop
    // six and the stop sound four.
    std::string start = testing_support::write_clip(world, "start", 0.1);
    std::string loop = testing_support::write_clip(world, "loop", 0.3);
    std::string stop = testing_support::write_clip(world, "stop", 0.2);
    AudioManager* audio = nullptr;
    VibrationManager* vibration = nullptr;
};

TEST_F(TriggerProgressFeedbackTest, ContactStartsLoopsAndStopsItsSounds) {
    make_meter([&](TriggerProgress& m) {
        m.startProgressSound = start;
        m.progressLoopSound = {loop};
        m.stopProgressSound = stop;
        // Continuous pulses would add to the played patterns, and the test expects the single
        // impact of first contact.
        m.isContinuousVibration = false;
        // A large maximum keeps the meter far from full, so no over-full effects mix with the
        // sounds.
        m.progressMax = 10;
    });
    touch(1);
    EXPECT_EQ(progress_source().clip, start);
    EXPECT_EQ(services.haptics->played,
              std::vector<haptics::Pattern>{haptics::Pattern::LightImpact});
    // Five frames or 0.25 s of contact have passed by the end of this, well after the 0.1 s start
    // sound.
    touch(4);
    EXPECT_EQ(progress_source().clip, loop) << "the loop follows once the start sound ended";
    EXPECT_TRUE(audio->IsPlayingProg());
    leave();
    EXPECT_EQ(progress_source().clip, stop);
    // Half a second outlasts the 0.2 s stop sound, so anything still playing would have to be a
    // loop.
    world.frames(10);
    EXPECT_FALSE(audio->IsPlayingProg()) << "no loop without contact";
}

TEST_F(TriggerProgressFeedbackTest, ContinuousHapticsFollowTheFillAndEndWithTheContact) {
    make_meter([](TriggerProgress& m) { m.progressMax = 2; });
    vibration->StartContinuousHaptic(10, 0.1f);
    touch(10);
    // Ten frames give 0.5 of 2, a quarter. One frame adds 0.025 to the fraction, so the tolerance
    // allows the intensity to lag by a frame.
    EXPECT_NEAR(vibration->ContinuousIntensity, 0.25f, 0.03f);
    EXPECT_TRUE(services.haptics->played.size() >= 2u) << "pulses while filling";
    leave();
    EXPECT_FALSE(vibration->isContinuousHapticOn);
}

// Dough on the camera's axis that steps by an eighth, and a hand that rubs it; 1/60 s frames.
class KneadingTest : public testing::Test {
protected:
    KneadingTest() {
        world->screen() = {1280, 720};
        Object& cam = world->create_object("Camera");
        cam.transform().set_position({0, 0, -10});
        camera = cam.add_component<Camera>();
        cam.add_component<MainCamera>();
        Object& hand_object = world->create_object("Hand");
        hand_object.transform().set_position({6, 0, 0});
        hand = hand_object.add_component<BoxCollider>();
        hand->size = {1, 1, 0.5f};
        Object& dough = world->create_object("Dough");
        // As with the tools above, the dough is activated once its settings are complete.
        dough.set_active(false);
        dough.add_component<BoxCollider>()->size = {3, 2, 0.5f};
        dough.get_component<BoxCollider>()->isTrigger = true;
        meter = dough.add_component<TriggerProgress>();
        meter->targetTrigger = hand;
        meter->stepProgress = 0.125f;
        meter->stepThreshold = 0.05f;
        meter->pressCountsAsStep = true;
        // One unit of travel in contact is worth one step of 0.125.
        meter->rubStepDistance = 1;
        dough.set_active(true);
        world.frames(1);
    }
    Input& input() { return world->system<Input>(); }
    void tap(Vector3 at) {
        // The world point is projected through the camera, so the pointer lands on the screen
        // where that point is seen.
        input().inject_pointer_move(Vector2(camera->world_to_screen_point(at)));
        input().inject_pointer_down();
        // Press and release fall in separate frames, so that the meter can react to the press as a
        // step and to the release as a possible completion.
        world.frames(1);
        input().inject_pointer_up();
        world.frames(1);
    }
    void move_hand(Vector3 to) {
        hand->transform().set_position(to);
        world.frames(1);
    }

    TestWorld world{{"A"}, 1.0 / 60};
    Camera* camera = nullptr;
    BoxCollider* hand = nullptr;
    TriggerProgress* meter = nullptr;
};

TEST_F(KneadingTest, EightTapsOnTheDoughFillIt) {
    // Seven taps make 7 * 0.125 = 0.875, which is further from full than the threshold of 0.05, so
    // the meter must not be rounded up yet.
    for (int taps = 1; taps < 8; ++taps) {
        tap({0.5f, 0.2f, 0});
    }
    EXPECT_NEAR(meter->progress, 0.875f, 1e-4);
    EXPECT_FALSE(meter->isFinished);
    tap({0, 0, 0});
    EXPECT_EQ(meter->progress, meter->progressMax);
    EXPECT_TRUE(meter->isFinished) << "the release of the eighth tap completes it";
}

TEST_F(KneadingTest, ATapBesideTheDoughOrWithoutTheSwitchDoesNotCount) {
    // The dough reaches from x = -1.5 to 1.5 and the waiting hand from 5.5 to 6.5, so this tap
    // hits neither.
    tap({4, 0, 0});
    EXPECT_EQ(meter->progress, 0);
    meter->pressCountsAsStep = false;
    tap({0, 0, 0});
    EXPECT_EQ(meter->progress, 0);
}

TEST_F(KneadingTest, RubbingCountsOneStepPerUnitTravelledInContact) {
    // The hand travels six units to get here, yet the meter gains a single step: entering counts
    // as one pass, and the distance covered outside is not rubbing.
    move_hand({0, 0, 0});
    EXPECT_NEAR(meter->progress, 0.125f, 1e-4) << "the pass into the dough";
    // Back and forth over half a unit: 2.5 units of travel in contact.
    for (const float x : {0.5f, 0.0f, 0.5f, 0.0f, 0.5f}) {
        move_hand({x, 0, 0});
    }
    // 2.5 units give two whole steps, 0.125 + 2 * 0.125 = 0.375; the remaining half unit is not
    // enough for a third.
    EXPECT_NEAR(meter->progress, 0.375f, 1e-4);
    move_hand({6, 0, 0});
    // Re-entry adds one step and makes 0.5, although the hand has moved more than eleven units on
    // its way out and back.
    move_hand({0.2f, 0, 0});
    EXPECT_NEAR(meter->progress, 0.5f, 1e-4) << "a new pass counts, the way out does not";
}

TEST_F(KneadingTest, ATravellingMeterOverAStillTargetCountsItsStrokesToo) {
    move_hand({0, 0, 0});
    ASSERT_NEAR(meter->progress, 0.125f, 1e-4);
    // Four moves of half a unit add up to two units and two steps. The boxes overlap throughout,
    // so none of this counts as a new pass.
    for (const float x : {0.5f, 1.0f, 0.5f, 0.0f}) {
        meter->transform().set_position({x, 0, 0});
        world.frames(1);
    }
    EXPECT_NEAR(meter->progress, 0.375f, 1e-4) << "two units of the cutter's own travel";
}

} // namespace

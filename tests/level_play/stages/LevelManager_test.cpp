/*
 * Drives a LevelManager through small generated levels and checks when stages are won, what each
 * start or win sets off, and which calls are ignored. A test builds a level, completes goals
 * through the manager, steps the world in fixed frames and reads stageIndex, the camera, the
 * spawned objects or the recorded services. The delays only pass while frames run, so a check made
 * straight after a call sees the state before the advance. Preferences, the review service and the
 * analytics backend are set globally, so they have to be in place before the level is activated
 * and are cleared again where a test installs its own.
 */
#include "common/media/VibrationManager.h"
#include "common/media/media_test_support.h"
#include "game_flow/CameraController.h"
#include "game_flow/EventsManager.h"
#include "gate/MBRateUsHelper.h"
#include "level_play/stages/LevelManager.h"
#include "platform/backend/fake_backend.h"
#include "platform/prefs/prefs.h"
#include "platform/review/fake_review.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// A level with `stages` stages, each with the given goal count, a camera point and one
// object to spawn; frames of 0.1 s.
class LevelManagerTest : public testing::Test {
protected:
    // Clears the preferences before the level exists, so a value a test needs, such as
    // FIRST_SESSION_V2, has to be written after this call and not before it.
    void build(const std::vector<int>& goal_counts) {
        prefs::set_preferences(nullptr);
        build_level(goal_counts);
    }
    // The same level with "DebugStage" = `stage` stored.
    void build_with_debug_stage(const std::vector<int>& goal_counts, int stage) {
        // The store must hold the value before build_level runs, because the level picks its
        // starting stage while it is being activated there.
        prefs::set_preferences(std::make_unique<prefs::PreferencesStore>(""));
        prefs::preferences().set_int("DebugStage", stage);
        build_level(goal_counts);
    }
    // Point i lies at x = 20 * i and is turned 10 * i degrees about z, so the camera's place and
    // turn tell which stage it flew to: stage 1 gives x = 20 and 10 degrees. The spawn objects
    // begin inactive, so an active one shows that its stage brought it in.
    void build_level(const std::vector<int>& goal_counts) {
        Object& camera = world->create_object("Camera");
        camera.add_component<CameraController>();
        Object& holder = world->create_object("Level");
        // The holder stays inactive until the intro point and all the stages are filled in; an
        // active one could start the level with an empty stage list.
        holder.set_active(false);
        level = holder.add_component<LevelManager>();
        Object& intro = world->create_object("Intro");
        intro.transform().set_position({0, 5, -10});
        level->cameraIntroPoint = &intro.transform();
        for (std::size_t i = 0; i < goal_counts.size(); ++i) {
            Object& point = world->create_object("Point" + std::to_string(i));
            point.transform().set_position({20.0f * static_cast<float>(i), 0, -10});
            point.transform().set_euler_angles({0, 0, 10.0f * static_cast<float>(i)});
            Object& spawn = world->create_object("Spawn" + std::to_string(i));
            spawn.set_active(false);
            LevelManager::LevelStage stage;
            stage.stageName = "Stage " + std::to_string(i);
            stage.cameraPoint = &point.transform();
            stage.spawnObjects = {&spawn};
            stage.goals.assign(goal_counts[i], false);
            level->levelStages.push_back(stage);
            spawns.push_back(&spawn);
        }
        // Activating comes last, and the one frame after it is frame 1 for the timings in the
        // tests: the first stage has already begun when build returns.
        holder.set_active(true);
        world.frames(1);
    }
    // Completes every goal of the current stage and runs until the next stage is current.
    void win_current() {
        // Three frames are 0.3 s, enough for the win delay a stage has by default. A failed
        // assertion here leaves only this helper, and the calling test goes on with its next line.
        const int before = level->stageIndex;
        level->CompleteCurrentStage();
        world.frames(3);
        ASSERT_EQ(level->stageIndex, before + 1);
    }
    TestWorld world{{"A"}, 0.1};
    LevelManager* level = nullptr;
    std::vector<Object*> spawns;
};

TEST_F(LevelManagerTest, TwoGoalsWinOnlyWhenBothAreMetThenAdvanceAfterWinDelay) {
    build({2, 1});
    level->CompleteGoal(1);
    // Meeting goal 1 a second time must not stand in for goal 0, which a plain count of
    // completions would allow.
    level->CompleteGoal(1);
    world.frames(5);
    EXPECT_EQ(level->stageIndex, 0) << "goal 0 is still open";
    level->CompleteGoal(0);
    world.frames(1);
    EXPECT_EQ(level->stageIndex, 0) << "the advance waits for winDelay";
    world.frames(2);
    EXPECT_EQ(level->stageIndex, 1);
}

TEST_F(LevelManagerTest, CompletingTheCurrentStageMeetsAllItsGoalsAndNothingOnceWon) {
    build({3, 1});
    level->CompleteCurrentStage();
    EXPECT_EQ(level->levelStages[0].goals, std::vector<bool>({true, true, true}));
    EXPECT_FALSE(level->levelStages[1].goals[0]) << "only the current stage is completed";
    world.frames(3);
    EXPECT_EQ(level->stageIndex, 1);
    // Stage 1 is the last one, so this win moves stageIndex to 2, one past the end of levelStages.
    // The third call then finds no stage at that index and has to leave it alone.
    level->CompleteCurrentStage();
    world.frames(3);
    EXPECT_EQ(level->stageIndex, 2);
    level->CompleteCurrentStage();
    world.frames(3);
    EXPECT_EQ(level->stageIndex, 2) << "a won level has no current stage to complete";
}

TEST_F(LevelManagerTest, RepeatedCompletionRestartsTheWinDelay) {
    build({1, 1});
    // With a delay of 0.45 s the first completion alone would advance the level after 5 frames.
    // The second comes at 0.3 s and starts the wait again, so 0.6 s after the first the stage is
    // still 0, and it changes within 0.5 s of the second.
    level->levelStages[0].winDelay = 0.45f;
    level->CompleteGoal(0);
    world.frames(3);
    level->CompleteGoal(0);
    world.frames(3);
    EXPECT_EQ(level->stageIndex, 0);
    world.frames(2);
    EXPECT_EQ(level->stageIndex, 1);
}

TEST_F(LevelManagerTest, CompletionsThatDoNotCountAreIgnored) {
    // Stage 0 has no goals, so nothing can win it and the cases below share one level without
    // disturbing each other.
    build({0, 1, 1, 1, 1});
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"an empty goal list is never won", [&] { level->CompleteGoal(0); }},
        {"an index out of range", [&] { level->CompleteGoal(-1); }},
        {"another stage's check", [&] { level->CompleteGoalWithCheck(3, 0); }},
    };
    for (const auto& c : cases) {
        c.act();
        world.frames(5);
        EXPECT_EQ(level->stageIndex, 0) << c.what;
    }
    // Jumps to the last stage, which has one goal. The check for stage 3 still fails there, while
    // the one for stage 4 matches and wins, taking stageIndex to 5, the number of stages.
    level->SetStage(4);
    level->CompleteGoalWithCheck(3, 0);
    world.frames(5);
    EXPECT_EQ(level->stageIndex, 4);
    level->CompleteGoalWithCheck(4, 0);
    world.frames(3);
    EXPECT_EQ(level->stageIndex, 5) << "the last stage won: no stage is current";
    level->CompleteGoal(0);
    world.frames(3);
    EXPECT_EQ(level->stageIndex, 5);
}

TEST_F(LevelManagerTest, SpawnsComeInAfterTheStartDelayOneBySpawnDelay) {
    build({1});
    Object& second = world->create_object("Second");
    second.set_active(false);
    // Added after the level has begun but still within the start delay, so the stage finds it when
    // the spawning starts.
    level->levelStages[0].spawnObjects.push_back(&second);
    // The activation began in frame 1 (t = 0.1): first spawn at 1.1 s, the second 0.2 s later.
    world.frames(9);
    EXPECT_FALSE(spawns[0]->active_self());
    world.frames(1);
    EXPECT_TRUE(spawns[0]->active_self());
    EXPECT_FALSE(second.active_self());
    world.frames(2);
    EXPECT_TRUE(second.active_self());
}

// A stage chosen in the debug stage picker: the stage stored, where the level starts, and
// whether the stages before it were brought in.
struct DebugStageCase {
    // A stored value counts only from 1 to the last index. With four stages, 2 starts at stage 2,
    // while 4 and -1 lie outside the list and fall back to stage 0, as the stored 0 does.
    int stored;
    int starts;
    bool earlier_spawned;
};

class DebugStageTest : public LevelManagerTest,
                       public testing::WithParamInterface<DebugStageCase> {};

TEST_P(DebugStageTest, TheLevelStartsAtTheStoredStage) {
    const DebugStageCase c = GetParam();
    build_with_debug_stage({1, 1, 1, 1}, c.stored);
    EXPECT_EQ(level->stageIndex, c.starts);
    EXPECT_EQ(spawns[0]->active_self(), c.earlier_spawned);
    EXPECT_EQ(spawns[1]->active_self(), c.earlier_spawned);
    if (c.earlier_spawned) {
        // Point 1 is at x = 20 and the chosen stage's own point at x = 40. The tolerance of 1
        // leaves room for the flight to have begun in the frame that the build ran.
        EXPECT_NEAR(CameraController::instance->transform().position().x, 20, 1)
            << "the camera flies on from where the stage before left it";
        EXPECT_FALSE(spawns[2]->active_self()) << "the chosen stage spawns as it starts";
        world.frames(11);
        EXPECT_TRUE(spawns[2]->active_self());
    }
    // Drops the store again, so that the debug stage does not reach the tests that run after this
    // one.
    prefs::set_preferences(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Stages, DebugStageTest,
                         testing::Values(DebugStageCase{2, 2, true}, DebugStageCase{0, 0, false},
                                         DebugStageCase{4, 0, false},
                                         DebugStageCase{-1, 0, false}));

TEST_F(LevelManagerTest, CameraFliesFromTheIntroThenFromPointToPointTurningAfterTheFirst) {
    // The intro point is 5 above point 0 and otherwise at the same place, so y alone shows the
    // first flight.
    build({1, 1});
    Transform& camera = CameraController::instance->transform();
    world.frames(10);
    EXPECT_NEAR(camera.position().y, 0, 1e-3) << "stage 0 ends on its point";
    EXPECT_NEAR(camera.euler_angles().z, 0, 1e-3) << "the first stage gets no turn";
    win_current();
    world.frames(10);
    EXPECT_NEAR(camera.position().x, 20, 1e-3);
    EXPECT_NEAR(camera.euler_angles().z, 10, 1e-2);
}

TEST_F(LevelManagerTest, PreferencesWrittenOnTheWayThroughALevel) {
    // Twelve stages keep index 10 inside the level, so the milestones at 9 and 10 are not mixed up
    // with the end of the level.
    build(std::vector<int>(12, 1));
    prefs::preferences().set_int("FIRST_SESSION_V2", 1);
    for (int i = 0; i < 8; ++i) {
        win_current();
    }
    EXPECT_FALSE(prefs::preferences().has_key("ONBOARDINGFINISHED"));
    win_current(); // stage 8 won: the new index is 9
    EXPECT_EQ(prefs::preferences().get_int("ONBOARDINGFINISHED"), 1);
    EXPECT_EQ(prefs::preferences().get_int("FIRST_SESSION_V2"), 1);
    win_current(); // new index 10: the first session's review request
    EXPECT_EQ(prefs::preferences().get_int("FIRST_SESSION_V2"), 2);
}

TEST_F(LevelManagerTest, AStageOneGoalFromDonePreparesAReviewAndStageTenAsksForIt) {
    auto service = std::make_unique<review::FakeReview>();
    review::FakeReview& fake = *service;
    // The service now owns the fake, so the reference taken above is valid only until
    // set_service(nullptr) at the end of the test.
    review::set_service(std::move(service));
    world->create_object("RateUs").add_component<MBRateUsHelper>();
    std::vector<int> goals(12, 1);
    goals[0] = 2;
    build(goals);
    prefs::preferences().set_int("FIRST_SESSION_V2", 1);
    level->CompleteGoal(0);
    world.frames(1);
    // One of two goals is met, which leaves one to go and triggers the request. Answering it takes
    // it off the list, so the empty list checked later means that no second request came.
    ASSERT_EQ(fake.requests.size(), 1u);
    fake.answer_request(review::ReviewErrorCode::NoError);
    level->CompleteGoal(1);
    world.frames(3);
    // The level is at index 1 here and eight wins bring it to 9. The next win makes it 10, where
    // the prepared review is launched.
    for (int i = 1; i < 9; ++i) {
        win_current();
    }
    EXPECT_TRUE(fake.launches.empty());
    EXPECT_TRUE(fake.requests.empty()) << "stages of one goal are never one goal from done";
    win_current();
    EXPECT_EQ(fake.launches.size(), 1u);
    review::set_service(nullptr);
}

} // namespace

namespace {

// The level's milestones and its calls into the sound and haptics managers.
class LevelManagerServicesTest : public LevelManagerTest {
protected:
    // The backend takes ownership and the raw pointer stays behind for reading the events. It
    // dangles once the destructor has replaced the backend.
    LevelManagerServicesTest() {
        auto fake = std::make_unique<backend::FakeBackend>();
        analytics = fake.get();
        backend::set_backend(std::move(fake));
    }
    ~LevelManagerServicesTest() override { backend::set_backend(nullptr); }
    // "name phase" for each recorded event, the phase left out where there is none.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->events) {
            std::string line = e.name;
            for (const auto& p : e.parameters) {
                // Values are added in the order the event carries them, phase before goal, so
                // "goal_finish Stage 0 1" is goal 1 of the stage named "Stage 0".
                if (p.name == "phase" || p.name == "goal") {
                    line += " " + p.value;
                }
            }
            out.push_back(line);
        }
        return out;
    }
    testing_support::MediaServices services;
    backend::FakeBackend* analytics;
};

TEST_F(LevelManagerServicesTest, MilestonesAreRecordedInTheOrderTheyHappen) {
    // The events manager has to exist before the build, since level_start and the first
    // phase_start are recorded while the level is activated.
    world->create_object("Events").add_component<Quillmoor::EventsManager>();
    build({2, 1});
    // Stage 0 has goals 0 and 1 only, so this call must leave no goal_finish in the list below.
    level->CompleteGoal(5);
    win_current();
    win_current();
    EXPECT_EQ(events(), (std::vector<std::string>{
                            "level_start", "phase_start Stage 0", "goal_finish Stage 0 0",
                            "goal_finish Stage 0 1", "phase_finish Stage 0", "phase_start Stage 1",
                            "goal_finish Stage 1 0", "phase_finish Stage 1", "level_finish"}));
    level->CompleteGoal(0);
    level->CheckStageGoals();
    world.frames(5);
    EXPECT_EQ(analytics->events.size(), 9u) << "nothing more once the level is over";
    EXPECT_EQ(analytics->events[0].parameters[0].value, world->scene_name());
}

TEST_F(LevelManagerServicesTest, ReachingALastStageWithoutGoalsFinishesTheLevel) {
    world->create_object("Events").add_component<Quillmoor::EventsManager>();
    // The last stage has no goals, so it gets a phase_start but no phase_finish: level_finish
    // follows as soon as it is reached.
    build({1, 0});
    EXPECT_FALSE(level->IsPlayedThrough());
    win_current();
    EXPECT_TRUE(level->IsPlayedThrough()) << "the photo stage has nothing to win";
    EXPECT_EQ(events(), (std::vector<std::string>{"level_start", "phase_start Stage 0",
                                                  "goal_finish Stage 0 0", "phase_finish Stage 0",
                                                  "phase_start Stage 1", "level_finish"}));
}

TEST_F(LevelManagerServicesTest, WithoutAnEventsManagerNothingIsRecorded) {
    build({1});
    win_current();
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(LevelManagerServicesTest, StagesPlayTheirSoundAndAnAdvanceEndsContinuousHaptics) {
    AudioManager& audio = testing_support::make_audio_manager(world);
    auto* vibration = world->create_object("Vibration").add_component<VibrationManager>();
    const std::string chime = testing_support::write_clip(world, "chime", 0.5);
    build({1, 1});
    // Setting the sound after the build is early enough, because stage 1 has not started and its
    // sound is read when it does.
    level->levelStages[1].levelSound = chime;
    vibration->StartContinuousHaptic(5, 0.1f);
    win_current();
    EXPECT_FALSE(vibration->isContinuousHapticOn);
    EXPECT_TRUE(audio.IsPlaying());
}

} // namespace

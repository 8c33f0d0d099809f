#include "guidance/DebugScreen.h"
#include "guidance/InputSimulator.h"
#include "guidance/Skipper.h"
#include "platform/prefs/prefs.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

class SkipperTest : public testing::Test {
protected:
    SkipperTest() {
        simulator = world->create_object("Simulator").add_component<InputSimulator>();
        world.frames(1);
    }
    ~SkipperTest() override { Skipper::instance = nullptr; }

    SkipDragAction action(Vector3 from, Vector3 to, float hold = 0.1f) {
        SkipDragAction a;
        a.dragObject = &world->create_object("From");
        a.toObject = &world->create_object("To");
        a.fromPos = from;
        a.toPos = to;
        a.isAwake = true;
        a.holdTimeBeforeDragging = hold;
        a.holdTimeAfterDragging = hold;
        return a;
    }

    TestWorld world{{"A"}, 1.0 / 100.0};
    InputSimulator* simulator = nullptr;
};

TEST_F(SkipperTest, PointerGlidesFastThenSlowsAndHoldsWithinAccuracy) {
    SkipDragAction drag = action({0, 0, 0}, {200, 0, 0}, 0);
    simulator->TriggerMouseDrag(drag);
    EXPECT_TRUE(simulator->IsLocked());
    world.frames(1);
    ASSERT_TRUE(simulator->isDragging) << "a zero hold goes straight to the glide";
    world.frames(1);
    EXPECT_NEAR(simulator->GetMousePosition().x, 200 * 2 * 0.01f, 1e-3)
        << "400 px/s at the start of a 200 px glide";
    const float first = simulator->GetMousePosition().x;
    world.frames(1);
    EXPECT_LT(simulator->GetMousePosition().x - first, first) << "it slows as it closes in";
    for (int i = 0; i < 1000 && simulator->isDragging; ++i) {
        world.frames(1);
    }
    EXPECT_TRUE(simulator->isHoldingAfterDragging || simulator->IsFinished());
    EXPECT_LT(200 - simulator->GetMousePosition().x, 0.1f);
    SkipDragAction other = action({0, 0, 0}, {5, 5, 0});
    simulator->TriggerMouseDrag(other);
    EXPECT_NEAR(simulator->draggingDestination.x, 200, 1e-3) << "ignored while busy";
}

TEST_F(SkipperTest, GroupsRunInTurnAndRepeatsReplayTheListRegardlessOfDoneMarks) {
    Object& o = world->create_object("Skipper");
    Object& button = world->create_object("SkipButton");
    auto* skipper = o.add_component<Skipper>();
    skipper->skipButton = button.add_component<Button>();
    SkipperChild bowl;
    bowl.actions = {action({0, 0, 0}, {10, 0, 0})};
    bowl.repeatsCount = 3;
    SkipperChild board;
    board.skipName = "Board";
    board.actions = {action({0, 0, 0}, {10, 0, 0}), action({10, 0, 0}, {0, 0, 0})};
    skipper->skipperChildren = {bowl, board};
    skipper->Awake();
    ASSERT_EQ(Skipper::instance, &skipper->skipperChildren[0]);

    int drags = 0;
    bool wasDragging = false;
    Skipper::instance->Skip();
    for (int i = 0; i < 3000 && Skipper::instance; ++i) {
        if (simulator->isDragging && !wasDragging) {
            ++drags;
        }
        wasDragging = simulator->isDragging;
        if (Skipper::instance == &skipper->skipperChildren[1] && !simulator->IsLocked()) {
            Skipper::instance->Skip();
        }
        world.frames(1);
    }
    EXPECT_EQ(drags, 3 + 2) << "three rounds of the bowl, then both board drags";
    EXPECT_EQ(Skipper::instance, nullptr);
    EXPECT_FALSE(button.active_self()) << "after the last group the button stays hidden";
    EXPECT_FALSE(skipper->IsSkipping());
}

TEST(DebugScreenTest, StepsThroughTheStagesWrappingAtBothEnds) {
    testing_support::TempDir data;
    prefs::set_preferences(std::make_unique<prefs::PreferencesStore>(data.path() / "prefs.json"));
    TestWorld world{{"A"}};
    world.assets.write("scenes/A.json", R"({"objects":[]})");
    auto* screen = world->create_object("Debug").add_component<DebugScreen>();
    screen->stages = {0, 4, 9};
    world.frames(1);
    screen->Previous();
    EXPECT_EQ(screen->stageIndex, 2) << "back from the first entry is the last";
    EXPECT_EQ(prefs::preferences().get_int("DebugStage", -1), 9);
    screen->Next();
    EXPECT_EQ(screen->stageIndex, 0);
    EXPECT_EQ(prefs::preferences().get_int("DebugStageIndex", -1), 0);
    screen->Next();
    EXPECT_EQ(prefs::preferences().get_int("DebugStage", -1), 4);
    prefs::set_preferences(nullptr);
}

} // namespace

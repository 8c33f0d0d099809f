/*
 * Tests a cutting board that brings vegetables to its cutting point one by one, has their slices
 * swept into a bowl and runs its win actions after the last. The fixture makes the vegetables
 * first and then the board that lists them; the tests cut through SpawnCut or animation events,
 * clear through ClearBoard, and let simulated time pass. Results are read from positions, animator
 * states, cuttableIndex and a recorder. Frames last 0.01 s, which sets how finely the timings can
 * be checked.
 */
#include "level_play/grating_cutting/Cuttable.h"
#include "level_play/grating_cutting/CuttingManager.h"
#include "level_play/grating_cutting/cut_test_support.h"
#include "level_play/progress_test_support.h"
#include "platform/render/scene/sprite_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using level_play_testing::ActionRecorder;
using testing::HasSubstr;
using testing::SizeIs;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Positions and scales come out of animated float arithmetic, so they are compared within a
// thousandth of a unit.
bool near(Vector3 a, Vector3 b) {
    return glm::distance(a, b) < 1e-3f;
}

// A board drawn at order 5 with its cutting point at the origin turned 30 degrees, a bowl
// that collects the slices, and vegetables waiting at the side. The vegetables' fixture
// controller has "Jump" and a "Slice" state whose events cut at 0.1, 0.2 and 0.3 s.
class CuttingManagerTest : public testing::Test {
protected:
    CuttingManagerTest() {
        level_play_testing::copy_cut_controllers(world);
        recorder = world->create_object("Recorder").add_component<ActionRecorder>();
        Object& point = world->create_object("CutPoint");
        point.transform().set_euler_angles({0, 0, 30});
        cuttingPoint = &point.transform();
        bowl = &world->create_object("Bowl").transform();
        bowl->set_position({4, -2, 0});
    }

    Cuttable& make_vegetable(const std::string& name, Vector3 at) {
        Object& o = world->create_object(name);
        o.set_active(false);
        o.transform().set_position(at);
        o.add_component<SortingGroup>();
        o.add_component<Animator>()->controller = "animations/cut/vegetable.controller.json";
        auto* cuttable = o.add_component<Cuttable>();
        Object& edge = world->create_object("Edge", &o);
        // The edge decides where slices appear and, through its vertical scale of 0.8, how large
        // they are in all three directions.
        edge.transform().set_local_position({0.5f, 0, 0});
        edge.transform().set_local_scale({1, 0.8f, 1});
        Object& slice = world->create_object("Slice", &o);
        // This is the template and stays inactive; the slices that end up in cutList are active.
        slice.set_active(false);
        slice.add_component<Animator>()->controller = "animations/cut/slice.controller.json";
        cuttable->edge = &edge.transform();
        cuttable->spawnCut = &slice.transform();
        cuttable->cutCollectPoint = bowl;
        o.set_active(true);
        return *cuttable;
    }
    CuttingManager& make_board(std::vector<Handle<Cuttable>> cuttables) {
        Object& o = world->create_object("Board");
        o.set_active(false);
        o.add_component<SortingGroup>()->sortingOrder = 5;
        o.add_component<Animator>()->controller = "animations/cut/board.controller.json";
        manager = o.add_component<CuttingManager>();
        manager->cuttingPoint = cuttingPoint;
        manager->cuttables = std::move(cuttables);
        manager->completeActions = recorder->calls();
        o.set_active(true);
        // The first vegetable starts its jump in this frame, and bad scene data is reported by the
        // end of it, so a test that checks the log has to start capturing before make_board.
        world.frames(1);
        return *manager;
    }
    static std::string state_of(const Component& c) {
        return c.object().get_component<Animator>()->GetCurrentStateName();
    }
    static int order_of(const Component& c) {
        return c.object().get_component<SortingGroup>()->sortingOrder;
    }
    // Rounds because the quotient can fall just below a whole number, and a plain cast would then
    // lose a frame.
    void seconds(double s) { world.frames(static_cast<int>(std::lround(s / frame))); }

    static constexpr double frame = 0.01;
    TestWorld world{{"A"}, frame};
    Transform* cuttingPoint = nullptr;
    Transform* bowl = nullptr;
    CuttingManager* manager = nullptr;
    ActionRecorder* recorder = nullptr;
};

TEST_F(CuttingManagerTest, BringsEachVegetableInTurnAndCompletesOnceAfterTheLast) {
    Cuttable& tomato = make_vegetable("Tomato", {-5, 0, 0});
    Cuttable& pepper = make_vegetable("Pepper", {-8, 0, 0});
    make_board({&tomato, &pepper});
    EXPECT_EQ(state_of(tomato), "Jump");
    EXPECT_EQ(order_of(tomato), 6) << "drawn just above the board";
    EXPECT_EQ(order_of(pepper), 0);
    seconds(1);
    EXPECT_TRUE(near(tomato.transform().position(), {0, 0, 0}));
    EXPECT_NEAR(tomato.transform().euler_angles().z, 30, 1e-2);
    EXPECT_TRUE(near(pepper.transform().position(), {-8, 0, 0}));

    tomato.thisAnimator->Play("Slice");
    seconds(0.6);
    ASSERT_THAT(tomato.cutList, SizeIs(3));
    for (const auto& slice : tomato.cutList) {
        EXPECT_EQ(slice->parent(), &tomato.transform());
        EXPECT_TRUE(slice->object().active_self());
        // The edge offset of 0.5 turned by 30 degrees gives about (0.433, 0.25, 0).
        EXPECT_TRUE(near(slice->position(), {0.5f * std::cos(glm::radians(30.0f)),
                                             0.5f * std::sin(glm::radians(30.0f)), 0}))
            << "at the edge, which turned with the vegetable";
        EXPECT_TRUE(near(slice->local_scale(), {0.8f, 0.8f, 0.8f}))
            << "slices take the edge's vertical scale";
    }

    // The sweep and the advance run on separate times. After 0.4 s the first slice is still on its
    // way; by 1.05 s the index has moved on and the pepper jumps.
    manager->ClearBoard(&tomato);
    seconds(0.4);
    EXPECT_FALSE(near(tomato.cutList[0]->position(), bowl->position()));
    EXPECT_EQ(state_of(pepper), "Idle") << "the next vegetable waits for the sweep";
    seconds(0.65);
    EXPECT_EQ(manager->cuttableIndex, 1);
    EXPECT_EQ(state_of(pepper), "Jump");
    EXPECT_EQ(order_of(pepper), 6);
    seconds(1);
    EXPECT_TRUE(near(pepper.transform().position(), {0, 0, 0}));
    EXPECT_TRUE(near(tomato.cutList[0]->position(), bowl->position()));
    EXPECT_EQ(recorder->hits, 0);

    manager->ClearBoard(&pepper);
    seconds(1.05);
    EXPECT_TRUE(manager->isComplete);
    EXPECT_EQ(recorder->hits, 1);
    // The index stays on the last vegetable, so further advances neither run past the end of the
    // list nor repeat the win actions.
    manager->NextCuttable();
    manager->NextCuttable();
    EXPECT_EQ(recorder->hits, 1) << "completion happens once";
    EXPECT_EQ(manager->cuttableIndex, 1);
}

TEST_F(CuttingManagerTest, SlicesComeAtTheCutEventsAndReachTheBowlOneAfterAnother) {
    Cuttable& tomato = make_vegetable("Tomato", {0, 0, 0});
    make_board({&tomato});
    tomato.thisAnimator->Play("Slice");
    std::vector<double> cut_at;
    for (int i = 0; i < 50; ++i) {
        world.frames(1);
        // Records the time of each new slice in the frame it appears; the loop also copes with two
        // slices in one frame.
        while (cut_at.size() < tomato.cutList.size()) {
            cut_at.push_back(world->time().time());
        }
    }
    ASSERT_THAT(cut_at, SizeIs(3));
    EXPECT_NEAR(cut_at[1] - cut_at[0], 0.1, frame + 1e-6);
    EXPECT_NEAR(cut_at[2] - cut_at[1], 0.1, frame + 1e-6);

    tomato.RemoveCuts();
    const double swept = world->time().time();
    std::vector<double> arrived(3, -1);
    for (int i = 0; i < 100; ++i) {
        world.frames(1);
        for (std::size_t s = 0; s < 3; ++s) {
            // The initial -1 marks a slice that has not arrived, so just the first frame at the
            // bowl is recorded.
            if (arrived[s] < 0 && near(tomato.cutList[s]->position(), bowl->position())) {
                arrived[s] = world->time().time() - swept;
            }
        }
    }
    for (std::size_t s = 0; s < 3; ++s) {
        SCOPED_TRACE(testing::Message() << "slice " << s);
        // Slices set off 0.05 s apart and land at 0.60, 0.65 and 0.70 s. One frame of slack is
        // allowed because arrival is seen only at frame ends.
        EXPECT_NEAR(arrived[s], 0.6 + 0.05 * static_cast<double>(s), frame + 1e-6);
        EXPECT_EQ(state_of(*tomato.cutList[s]), "Jump");
        EXPECT_TRUE(tomato.cutList[s]->object().live()) << "slices stay in the scene";
    }
    EXPECT_THAT(tomato.cutList, SizeIs(3));
}

// The squash peaks after 0.1 s, a tenth wider and a tenth lower, and is over after 0.2 s.
TEST_F(CuttingManagerTest, EachCutSquashesTheVegetableAndItComesBackToItsSize) {
    Cuttable& tomato = make_vegetable("Tomato", {0, 0, 0});
    make_board({&tomato});
    tomato.SpawnCut();
    seconds(0.1);
    EXPECT_TRUE(near(tomato.transform().local_scale(), {1.1f, 0.9f, 1}));
    seconds(0.1);
    EXPECT_TRUE(near(tomato.transform().local_scale(), {1, 1, 1}));

    // The second cut comes while the vegetable is still deformed. If that passing size were taken
    // as the resting one, the scale would not return to 1.
    tomato.SpawnCut();
    seconds(0.05);
    tomato.SpawnCut();
    seconds(0.3);
    EXPECT_TRUE(near(tomato.transform().local_scale(), {1, 1, 1}))
        << "a cut during a squash still ends at the resting size";
}

TEST_F(CuttingManagerTest, SceneDataClearsByEventOrByNamingTheVegetable) {
    Cuttable& tomato = make_vegetable("Tomato", {0, 0, 0});
    Cuttable& pepper = make_vegetable("Pepper", {-8, 0, 0});
    make_board({&tomato, &pepper});
    tomato.SpawnCut();
    // The board's Clear animation fires an event that names no object, so the manager has to pick
    // the current vegetable itself.
    manager->object().get_component<Animator>()->Play("Clear");
    seconds(1.2);
    EXPECT_EQ(manager->cuttableIndex, 1)
        << "an event without an object clears the one on the board";
    EXPECT_FALSE(near(tomato.cutList[0]->position(), tomato.transform().position()));

    ActionList clear;
    // Scene data passes a plain Object handle and not a Cuttable, so the call has to find the
    // component on the object it is given.
    clear.calls.push_back({&manager->object(),
                           "CuttingManager",
                           "ClearBoard",
                           {{}, Handle<Object>(&pepper.object())}});
    pepper.SpawnCut();
    clear.Invoke();
    seconds(1.05);
    EXPECT_TRUE(manager->isComplete);
    EXPECT_EQ(recorder->hits, 1);
}

TEST_F(CuttingManagerTest, AnEmptyBoardLogsOnceAndCompletesOnceWhenAdvanced) {
    LogCapture log;
    make_board({});
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr("Board: cuttables is empty"));
    manager->NextCuttable();
    manager->ClearBoard(nullptr);
    manager->NextCuttable();
    // Longer than the 1.05 s a clear needs to advance, so a delayed second completion would show
    // up here.
    seconds(1.5);
    EXPECT_TRUE(manager->isComplete);
    EXPECT_EQ(recorder->hits, 1);
    EXPECT_EQ(manager->cuttableIndex, 0);
    EXPECT_THAT(log.errors, SizeIs(1));
}

TEST_F(CuttingManagerTest, BadSceneDataIsLoggedAndTheBoardGoesOn) {
    LogCapture log;
    Cuttable& tomato = make_vegetable("Tomato", {0, 0, 0});
    // The references are emptied after make_vegetable has activated the object, and the errors
    // still come, so the check runs later than activation.
    tomato.spawnCut.reset();
    tomato.cutCollectPoint.reset();
    Object& stone = world->create_object("Stone");
    make_board({nullptr, &tomato});
    EXPECT_THAT(log.errors, SizeIs(3));
    EXPECT_THAT(log.errors[0], HasSubstr("Tomato: spawnCut is missing"));
    EXPECT_THAT(log.errors[1], HasSubstr("Tomato: cutCollectPoint is missing"));
    EXPECT_THAT(log.errors[2], HasSubstr("Board: cuttables[0] is missing"));
    // Without a template or a bowl both calls do nothing and add no error: the next one logged,
    // the fourth, is about the stone.
    tomato.SpawnCut();
    tomato.RemoveCuts();
    EXPECT_THAT(tomato.cutList, SizeIs(0));

    ActionList clear;
    clear.calls.push_back(
        {&manager->object(), "CuttingManager", "ClearBoard", {{}, Handle<Object>(&stone)}});
    clear.Invoke();
    ASSERT_THAT(log.errors, SizeIs(4));
    EXPECT_THAT(log.errors[3], HasSubstr("'Stone', which is no Cuttable"));
    seconds(1.05);
    EXPECT_EQ(manager->cuttableIndex, 1) << "the board still moves on to the next vegetable";
    EXPECT_EQ(state_of(tomato), "Jump");
}

} // namespace

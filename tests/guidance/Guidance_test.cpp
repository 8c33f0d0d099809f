/*
 * Checks the recorded hints, the idle highlight, the recorder that makes the records, and the
 * knife's special replay. A shared fixture sets up one draggable item and a target; a record is a
 * list of points in fractions of the screen, with the playing time on its last entry. Replays drag
 * the real item under a doubled time scale, so the tests keep checking that the item is let go and
 * the scale is back at 1 afterwards. Timing is counted in frames of 1/60 s.
 */
#include "common/JsonHelper.h"
#include "game_flow/ThemeManager.h"
#include "guidance/HintManager.h"
#include "guidance/InputRecordReplayer.h"
#include "guidance/InputRecorder.h"
#include "level_play/dragging/drag_test_support.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "test_world.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// A camera on the drag plane z = 0, an item at (-3, 0) whose target is at (3, 0), and the
// level's record of dragging it there; frames of 1/60 s.
class GuidanceTest : public testing::Test {
public:
    GuidanceTest() {
        camera = level_play_testing::add_drag_camera(*world);

        Object& holder = world->create_object("FlourHolder");
        holder.transform().set_position({-3, 0, 0});
        Object& flour = world->create_object("Flour", &holder);
        flour.layer = "Draggable";
        flour.add_component<BoxCollider>()->size = {1, 1, 0.2f};
        sorting = flour.add_component<SortingGroup>();
        sorting->sortingOrder = 5;
        item = flour.add_component<Draggable>();
        item->holder = &holder.transform();
        item->sortingGroup = sorting;
        Object& target = world->create_object("FlourTarget");
        target.transform().set_position({3, 0, 0});
        item->targetTransform = &target.transform();
        world.frames(1);
    }
    ~GuidanceTest() override { world->time().set_time_scale(1); }

    Vector3 normalised(Vector3 p) {
        // A record stores fractions of the 1280 x 720 screen, so a pixel at (640, 360) becomes
        // (0.5, 0.5); depth is dropped.
        const Vector3 s = camera->world_to_screen_point(p);
        return {s.x / 1280.0f, s.y / 720.0f, 0};
    }
    void write_record(const std::string& name, const std::string& text) {
        world.assets.write("resources/InputRecords/Original/" + name + ".json", text);
    }
    void write_good_record() {
        // Two points are enough: the start with no time, and the target, whose entry carries the
        // one second the whole path takes.
        write_record("flour", Common::JsonHelper::ToJson(std::vector<RecordChunk>{
                                  {normalised({-3, 0, 0}), 0}, {normalised({3, 0, 0}), 1.0f}}));
    }
    InputRecordReplayer& make_replayer(const std::string& record = "flour",
                                       const std::string& folder = "") {
        Object& o = world->create_object("Hints");
        Object& button = world->create_object("HintButton");
        replayer = o.add_component<InputRecordReplayer>();
        replayer->recordFolder = folder;
        replayer->skipButton = button.add_component<Button>();
        InputRecordReplayer::PhaseRecordsActions phase;
        phase.name = "Add flour";
        phase.actions.push_back({record, item});
        replayer->phases = {phase};
        // A frame runs before the phase is chosen and the hints are unlocked, so the replayer has
        // its phases in place by then.
        world.frames(1);
        replayer->SetCurrentPhaseIndex(0);
        replayer->Unlock(true);
        return *replayer;
    }
    bool button_shown() const { return replayer->skipButton->object().active_self(); }
    float time_scale() { return world->time().time_scale(); }

    TestWorld world{{"A"}, 1.0 / 60.0};
    Camera* camera = nullptr;
    Draggable* item = nullptr;
    SortingGroup* sorting = nullptr;
    InputRecordReplayer* replayer = nullptr;
};

TEST_F(GuidanceTest, HintReplaysTheDragAtDoubleSpeedAndSnapsTheItem) {
    write_good_record();
    InputRecordReplayer& hints = make_replayer();
    EXPECT_TRUE(button_shown());
    hints.StartPlaying();
    EXPECT_TRUE(hints.IsPlaying());
    EXPECT_FALSE(button_shown()) << "the button hides while its hint plays";
    EXPECT_FLOAT_EQ(time_scale(), 2);
    EXPECT_TRUE(item->isDragging);
    EXPECT_FALSE(item->IsRealPlayerDragging);
    // A quarter of a real second is half the one-second record at double speed.
    world.frames(15);
    EXPECT_GT(item->transform().position().x, -2.5f);
    EXPECT_LT(item->transform().position().x, 2.5f);
    // The half of the record that is left takes fifteen frames; the other fifteen let the item
    // settle on its target.
    world.frames(30);
    EXPECT_TRUE(item->IsSnapped());
    EXPECT_FALSE(hints.IsPlaying());
    EXPECT_TRUE(hints.IsFinished());
    EXPECT_FLOAT_EQ(time_scale(), 1);
    EXPECT_FALSE(button_shown()) << "nothing is left to hint in the stage";
    world.frames(60);
    EXPECT_FALSE(Draggable::previousDraggable) << "no item stays locked";
}

// Each case ends the replay another way, and all must reach the same state: normal speed, no drag,
// nothing locked and the item not snapped.
TEST_F(GuidanceTest, ReplayEndsCleanlyHoweverItIsInterrupted) {
    struct Case {
        const char* what;
        std::function<void(GuidanceTest&)> interrupt;
    };
    const Case cases[] = {
        {"a child's press",
         [](GuidanceTest& t) {
             t.world->system<Input>().inject_pointer_move({1200, 40});
             t.world->system<Input>().inject_pointer_down();
             t.world.frames(1);
             t.world->system<Input>().inject_pointer_up();
         }},
        {"the stage is won", [](GuidanceTest& t) { t.replayer->SetCurrentPhaseIndex(1); }},
        {"a fill completes", [](GuidanceTest&) { InputRecordReplayer::StopRunningReplay(); }},
    };
    for (const Case& c : cases) {
        write_good_record();
        InputRecordReplayer& hints = make_replayer();
        hints.StartPlaying();
        // Ten frames at double speed play a third of the one-second record, leaving the item well
        // short of the target.
        world.frames(10);
        c.interrupt(*this);
        world.frames(2);
        EXPECT_FALSE(hints.IsPlaying()) << c.what;
        EXPECT_FLOAT_EQ(time_scale(), 1) << c.what;
        EXPECT_FALSE(item->isDragging) << c.what;
        world.frames(60);
        EXPECT_FALSE(Draggable::previousDraggable) << c.what;
        EXPECT_FALSE(item->IsSnapped()) << c.what << ": let go far from the target, it flew home";
        // Destroyed so that the next case starts with one replayer; the item has flown home and
        // can be reused.
        world->destroy(hints.object());
        world.frames(1);
    }
}

TEST_F(GuidanceTest, APressOfTheButtonDuringItsReplayChangesNothing) {
    write_good_record();
    InputRecordReplayer& hints = make_replayer();
    hints.StartPlaying();
    world.frames(15);
    // Noted at half the record. A restart would put the item back near -3 and fail the comparison
    // below.
    const float x = item->transform().position().x;
    hints.StartPlaying();
    world.frames(1);
    EXPECT_GT(item->transform().position().x, x) << "the path goes on, it does not restart";
    world.frames(40);
    EXPECT_TRUE(item->IsSnapped());
    // A second start that took the doubled speed for the normal one would leave 2 here.
    EXPECT_FLOAT_EQ(time_scale(), 1);
}

TEST_F(GuidanceTest, LeavingTheSceneMidReplayPutsTimeBackToItsPace) {
    write_good_record();
    InputRecordReplayer& hints = make_replayer();
    hints.StartPlaying();
    world.frames(5);
    // The object goes away in the middle of the record, so it is its removal that has to set the
    // scale back.
    world->destroy(hints.object());
    world.frames(1);
    EXPECT_FLOAT_EQ(time_scale(), 1);
}

TEST_F(GuidanceTest, TheLevelsRecordFolderIsReadWhateverItsTileOnTheMapIsCalled) {
    // The map's tile of the Original level is "Italy"; its records are in "Original".
    ThemeManager::instance().currentLevelName = "Italy";
    write_good_record();
    make_replayer("flour", "Original");
    // The name is put back before the check, as the manager is shared and would carry "Italy" into
    // later tests.
    ThemeManager::instance().currentLevelName = "Original";
    EXPECT_TRUE(button_shown());
}

TEST_F(GuidanceTest, ARecordThatCannotBePlayedIsNotOffered) {
    LogCapture log;
    // The file is readable but holds a single point, which gives no path to drag along.
    write_record("flour", R"({"Items":[{"mousePosition":{"x":0.2,"y":0.2,"z":0},"duration":1}]})");
    InputRecordReplayer& hints = make_replayer();
    EXPECT_FALSE(button_shown());
    // The error is there before any press, so the record is examined when the button would be
    // offered, not when it is used.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("InputRecords/Original/flour"), std::string::npos);
    hints.StartPlaying();
    world.frames(5);
    EXPECT_FALSE(hints.IsPlaying());
    EXPECT_FALSE(item->isDragging);
    EXPECT_FLOAT_EQ(time_scale(), 1);

    // A second capture starts at zero, so the error for the missing file is counted apart from the
    // one above.
    LogCapture missing;
    world->destroy(hints.object());
    world.frames(1);
    make_replayer("no-such-record");
    EXPECT_FALSE(button_shown());
    EXPECT_EQ(missing.errors.size(), 1u) << "the missing file is named once";
}

TEST_F(GuidanceTest, ButtonHidesWhileTheChildDragsAndReturnsAfter) {
    write_good_record();
    make_replayer();
    // Input takes pixels, unlike the records, so the item's position is projected but not divided
    // by the screen size.
    world->system<Input>().inject_pointer_move(Vector2(camera->world_to_screen_point({-3, 0, 0})));
    world->system<Input>().inject_pointer_down();
    world.frames(1);
    EXPECT_TRUE(item->IsRealPlayerDragging);
    EXPECT_FALSE(button_shown());
    world->system<Input>().inject_pointer_up();
    world.frames(1);
    EXPECT_TRUE(button_shown()) << "released far from the target: the drag is still to do";
}

class HintManagerTest : public GuidanceTest {
protected:
    HintManagerTest() {
        Object& o = world->create_object("HintManager");
        Object& overlay = world->create_object("Overlay");
        auto* sprite = overlay.add_component<SpriteRenderer>();
        sprite->sortingOrder = 20;
        sprite->color = Color{0, 0, 0, 1};
        hints = o.add_component<HintManager>();
        hints->effectRenderer = sprite;
        hints->Phases = {HintManager::Phase{{item}}};
        // Static, so a value left by an earlier test would reach this one.
        HintManager::CurrentPhase = 0;
        // Called by hand because the renderer and the phases were filled in after the component
        // was added.
        hints->Awake();
        world.frames(1);
    }
    HintManager* hints = nullptr;
};

TEST_F(HintManagerTest, IdleSecondsDarkenAndLiftTheNextItemUntilAPress) {
    // 230 frames are about 3.8 s and 250 about 4.2 s, on either side of the four-second wait.
    world.frames(60 * 4 - 10);
    EXPECT_FALSE(hints->IsHighlighted) << "not before four idle seconds";
    world.frames(20);
    ASSERT_TRUE(hints->IsHighlighted);
    EXPECT_EQ(hints->HighlightedObject.get(), item);
    // The overlay is at 20, so the item goes from 5 to one above it; the press below must give it
    // its 5 back.
    EXPECT_EQ(sorting->sortingOrder, 21) << "above the darkness";
    EXPECT_NEAR(hints->effectRenderer->color.a, 0.5f, 1e-4);
    world->system<Input>().inject_pointer_move({1200, 40});
    world->system<Input>().inject_pointer_down();
    world.frames(1);
    EXPECT_FALSE(hints->IsHighlighted);
    EXPECT_EQ(sorting->sortingOrder, 5);
    EXPECT_FLOAT_EQ(hints->waited, 0) << "the next highlight is four seconds away";
    world.frames(10);
    EXPECT_FLOAT_EQ(hints->effectRenderer->color.a, 0);
}

TEST_F(HintManagerTest, NoHighlightDuringAReplayOrOnceTheStageHasNothingLeft) {
    write_good_record();
    InputRecordReplayer& replay = make_replayer();
    replay.StartPlaying();
    EXPECT_FALSE(hints->CanHighlight) << "the replayed drag refuses it";
    // Thirty frames play the record and twenty are left for the snap.
    world.frames(50);
    EXPECT_TRUE(item->IsSnapped());
    EXPECT_TRUE(hints->Phases[0].Objects.empty()) << "the snapped item is no longer pointed at";
    // Five idle seconds, one more than a highlight needs, and still none, because the stage's list
    // is empty.
    world.frames(60 * 5);
    EXPECT_FALSE(hints->IsHighlighted);
}

// Recording follows the flag, and the file is written in the frame after the flag is cleared, so
// each test clears it and runs one frame before it looks at the file.
class InputRecorderTest : public GuidanceTest {
protected:
    InputRecorderTest() {
        recorder = world->create_object("Recorder").add_component<InputRecorder>();
        recorder->recording = true;
        world.frames(1);
    }
    Input& input() { return world->system<Input>(); }
    std::vector<RecordChunk> written() {
        std::ifstream in(recorder->RecordPath("Original"));
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        return Common::JsonHelper::FromJson<RecordChunk>(text);
    }
    InputRecorder* recorder = nullptr;
};

TEST_F(InputRecorderTest, AHeldPointerIsSampledEveryFewHundredthsOfTheScreen) {
    input().inject_pointer_move({128, 360});
    input().inject_pointer_down();
    // Three seconds at rest must add time to the record but no points.
    world.frames(180);
    // Steps of 8 pixels are 0.00625 of the width. A gap of 0.05 is 64 pixels or eight steps, so
    // the 512 pixels travelled hold at most eight gaps, nine samples with the first.
    for (int x = 128; x <= 640; x += 8) {
        input().inject_pointer_move({static_cast<float>(x), 360});
        world.frames(1);
    }
    input().inject_pointer_up();
    world.frames(1);
    recorder->recording = false;
    world.frames(1);
    const auto samples = written();
    ASSERT_GE(samples.size(), 8u);
    EXPECT_NEAR(samples[0].mousePosition.x, 0.1f, 1e-4);
    EXPECT_NEAR(samples[0].mousePosition.y, 0.5f, 1e-4);
    for (std::size_t i = 1; i < samples.size(); ++i) {
        EXPECT_GE(samples[i].mousePosition.x - samples[i - 1].mousePosition.x, 0.05f - 1e-4);
        EXPECT_EQ(samples[i - 1].duration, 0);
    }
    // 180 frames at rest and 65 moves of one frame each give 3 + 1.08 s.
    EXPECT_NEAR(samples.back().duration, 3 + 65 / 60.0f, 0.05f) << "held time only";
}

TEST_F(InputRecorderTest, TwoPressesMakeOnePathAndAddTheirTimes) {
    // Each press lasts one second and is followed by half a second released. The total must be 2;
    // counting the pauses would give at least 2.5.
    for (const float x : {128.0f, 1024.0f}) {
        input().inject_pointer_move({x, 360});
        input().inject_pointer_down();
        world.frames(60);
        input().inject_pointer_up();
        world.frames(30);
    }
    recorder->recording = false;
    world.frames(1);
    const auto samples = written();
    ASSERT_EQ(samples.size(), 2u) << "the path jumps from the first release to the second press";
    EXPECT_NEAR(samples[1].mousePosition.x, 0.8f, 1e-4);
    EXPECT_NEAR(samples[1].duration, 2, 0.05f);
}

TEST_F(InputRecorderTest, ARecordingWithoutAPressWritesNothing) {
    world.frames(30);
    recorder->recording = false;
    world.frames(1);
    // With no point sampled there is no file at all, not an empty one.
    EXPECT_FALSE(std::filesystem::exists(recorder->RecordPath("Original")));
}

} // namespace

namespace {

// The knife's stage: the knife (the fixture's item) is carried to the cutting point at the
// origin and saws there; one vegetable lies on the board, the other waits beside it.
class KnifeTest : public GuidanceTest {
public:
    // Built without make_replayer, so that the knife, the cutting point and the vegetables are set
    // before the replayer's first frame. No record named 8-knife is written here, yet the button
    // is expected to appear.
    KnifeTest() {
        Object& o = world->create_object("Hints");
        replayer = o.add_component<InputRecordReplayer>();
        replayer->skipButton = world->create_object("HintButton").add_component<Button>();
        replayer->knifeDraggable = item;
        replayer->knifeTargetA = &world->create_object("CutPoint").transform();
        item->object().add_component<BoxCollider>();
        replayer->cuttable1 = vegetable("Tomato", {0, 0, 0});
        replayer->cuttable2 = vegetable("Pepper", {5, 0, 0});
        InputRecordReplayer::PhaseRecordsActions phase;
        phase.name = "knife";
        phase.actions.push_back({"8-knife", item});
        replayer->phases = {phase};
        world.frames(1);
        replayer->SetCurrentPhaseIndex(0);
        replayer->Unlock(true);
    }
    TriggerProgress* vegetable(const std::string& name, Vector3 at) {
        Object& o = world->create_object(name);
        o.transform().set_position(at);
        auto* meter = o.add_component<TriggerProgress>();
        // The meter watches the knife's own collider, so a vegetable gains progress from where the
        // knife is.
        meter->targetTrigger = item->object().get_component<BoxCollider>();
        meter->stepProgress = 0.25f;
        meter->autoComplete = true;
        meter->itMakesTheSkipperStop = true;
        return meter;
    }
};

TEST_F(KnifeTest, TheKnifeSawsOnTheBoardAndCutsOnlyTheVegetableLyingThere) {
    ASSERT_TRUE(button_shown());
    replayer->skipButton->Press();
    EXPECT_TRUE(replayer->IsPlaying());
    // 150 frames are 2.5 s, enough to reach the board and finish the first vegetable.
    world.frames(150);
    EXPECT_TRUE(item->isDragging) << "the knife is held while it cuts";
    EXPECT_LT(glm::distance(item->transform().position(), Vector3(0, 0, 0)), 1.2f)
        << "on the board, within a stroke of the cutting point";
    EXPECT_TRUE(replayer->cuttable1->isFinished);
    EXPECT_EQ(replayer->cuttable2->progress, 0) << "the vegetable beside the board waits";
    EXPECT_TRUE(replayer->IsPlaying()) << "a vegetable is left: the knife stays";

    // The board brings the next vegetable; the knife cuts it and lets go.
    replayer->cuttable2->transform().set_position({0, 0, 0});
    world.frames(120);
    EXPECT_TRUE(replayer->cuttable2->isFinished);
    EXPECT_FALSE(replayer->IsPlaying());
    EXPECT_FALSE(item->isDragging);
    EXPECT_FLOAT_EQ(time_scale(), 1);
    EXPECT_FALSE(button_shown()) << "all is cut";
}

TEST_F(KnifeTest, AChildsPressEndsTheKnifeAndItCutsNoMore) {
    replayer->skipButton->Press();
    // After 1.5 s a press far from the knife takes it away. How much is cut by then does not
    // matter: the progress is read after the release and must not change during the next second.
    world.frames(90);
    world->system<Input>().inject_pointer_move({1200, 40});
    world->system<Input>().inject_pointer_down();
    world.frames(1);
    world->system<Input>().inject_pointer_up();
    world.frames(2);
    EXPECT_FALSE(replayer->IsPlaying());
    EXPECT_FALSE(item->isDragging);
    const float cut = replayer->cuttable1->progress;
    world.frames(60);
    EXPECT_EQ(replayer->cuttable1->progress, cut);
}

} // namespace

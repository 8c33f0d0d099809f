/*
 * Tests a sauce ladle that fills by dipping into a bowl and spends its sauce on the spill areas of
 * a pizza until the stage is won. The fixture builds the whole stage from a Stage value; a test
 * calls make once, then moves the ladle with move_to, paint or dip_until_full and lifts the finger
 * with release. The ladle and the bowl each have a shown level that trails a target level, and
 * both are checked. Waits are counted in frames of 0.05 s, so 20 frames make the second between a
 * release and the automatic completion.
 */
#include "level_play/pouring/FillAndSpill.h"
#include "level_play/progress_test_support.h"
#include "platform/input/input.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using level_play_testing::ActionRecorder;
using testing::HasSubstr;
using testing::SizeIs;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// What a sauce stage is built from.
struct Stage {
    int areas = 20;
    float toolLevel = 1;
    float sourceLevel = 1;
    float toolMax = 1;
    float sourceMax = 1;
    // False leaves spillAreaHolder null, even though the holder object itself is still created.
    bool holder = true;
    // Left empty, the stage does not show the progress bar.
    std::string icon;
};

// A bowl of sauce at x = -10, a pizza whose spill areas stand 2 apart in a column at x = 10, and
// a ladle at the origin; frames of 0.05 s.
class FillAndSpillTest : public testing::Test {
protected:
    static constexpr Vector3 kHome{0, 0, 0};
    // The bowl's box spans x = -11 to -9, so the ladle is well inside it but half a unit off its
    // centre. That offset makes the pull towards the centre measurable.
    static constexpr Vector3 kInBowl{-9.5f, 0, 0};

    FillAndSpillTest() {
        level_play_testing::copy_controllers(world);
        // Copying a directory creates the target but not its parents, so `animations` has to exist
        // before this line.
        std::filesystem::copy(PIZZERIA_SOURCE_DIR "/tests/level_play/pouring/fixtures/fill",
                              world.assets.path() / "animations" / "fill");
        recorder = world->create_object("Recorder").add_component<ActionRecorder>();
    }

    // An object whose x shows the level it displays: 0 empty, 10 full.
    Animator* level_display(Object& parent) {
        Object& display = world->create_object("Level", &parent);
        auto* animator = display.add_component<Animator>();
        animator->controller = "animations/fill/level.controller.json";
        return animator;
    }

    FillAndSpill& make(const Stage& stage) {
        Object& bowl = world->create_object("Bowl");
        bowl.transform().set_position({-10, 0, 0});
        bowl_collider = bowl.add_component<BoxCollider>();
        bowl_collider->size = {2, 2, 2};
        bowl_collider->isTrigger = true;
        source_display = level_display(bowl);
        rim = world->create_object("Rim", &bowl).add_component<SpriteRenderer>();

        Object& pizza = world->create_object("Pizza");
        pizza.transform().set_position({10, 0, 0});
        Object& holder = world->create_object("SauceAreas", &pizza);
        for (int i = 0; i < stage.areas; ++i) {
            Object& area = world->create_object("Area" + std::to_string(i), &holder);
            area.transform().set_local_position({0, 2.0f * static_cast<float>(i), 0});
            area.add_component<BoxCollider>()->isTrigger = true;
            areas.push_back(area.add_component<FillArea>());
        }

        Object& ladle = world->create_object("Ladle");
        // The ladle is activated only after its fields are set, since missing or zero values are
        // reported when it starts.
        ladle.set_active(false);
        auto* box = ladle.add_component<BoxCollider>();
        box->size = {0.5f, 0.5f, 0.5f};
        box->isTrigger = true;
        group = ladle.add_component<SortingGroup>();
        group->sortingOrder = 3;
        tool = ladle.add_component<Draggable>();
        tool->sortingGroup = group;
        tool_display = level_display(ladle);
        Object& dip = world->create_object("Dip", &ladle);
        dip_animator = dip.add_component<Animator>();
        dip_animator->controller = "animations/fill/dip.controller.json";
        Object& effect = world->create_object("Splash", &ladle);
        spill_effect = effect.add_component<ParticleSystem>();
        spill_effect->playOnAwake = false;
        spill_effect->looping = false;
        spill_effect->duration = 0.05f;
        // With no steady emission and no looping, particles come from the burst alone, so a
        // particle count above 0 means that the effect was played.
        spill_effect->emissionRate = 0;
        spill_effect->bursts = {{0, 1}};

        fill = ladle.add_component<FillAndSpill>();
        fill->fillSource = bowl_collider;
        fill->fillSourceAnimator = source_display;
        fill->fillSourceValue = stage.sourceLevel;
        fill->fillSourceMax = stage.sourceMax;
        fill->dipAnimator = dip_animator;
        fill->fillAnimator = tool_display;
        fill->fillValue = stage.toolLevel;
        fill->fillMax = stage.toolMax;
        fill->fillDraggable = tool;
        fill->sourceFront = rim;
        fill->spillEffect = spill_effect;
        fill->spillAreaHolder = stage.holder ? &holder.transform() : nullptr;
        fill->progressIcon = stage.icon;
        fill->winActions = recorder->calls();
        ladle.set_active(true);
        world.frames(1);
        return *fill;
    }

    void move_to(Vector3 at, int frames = 1) {
        fill->transform().set_position(at);
        world.frames(frames);
    }
    Vector3 area_position(int i) const { return areas[i]->transform().position(); }
    // Touches areas first .. first + count - 1, one a frame.
    void paint(int count, int first = 0) {
        for (int i = first; i < first + count; ++i) {
            move_to(area_position(i));
        }
    }
    // Paints the first `count` areas, dipping again whenever the tool runs dry.
    void paint_with_dips(int count) {
        // A full ladle is good for ten areas at the default spill step, so this goes in batches of
        // ten. For 15 it paints areas 0 to 9, dips, and paints 10 to 14. It expects the ladle to
        // be full at the start.
        for (int first = 0; first < count; first += 10) {
            if (first > 0) {
                dip_until_full();
            }
            paint(std::min(10, count - first), first);
        }
    }
    // Dips until the tool comes back up and the dip has ended.
    void dip_until_full() {
        move_to(kInBowl);
        // Filling from empty at 0.2 a second takes 5 s, or 100 frames. The cap of 400 lets a dip
        // that never ends fail an assertion instead of hanging the test.
        for (int i = 0; i < 400 && fill->isFilling; ++i) {
            world.frames(1);
        }
    }
    Input& input() { return world->system<Input>(); }
    // Presses and lifts the finger, one frame each.
    void release() {
        input().inject_pointer_down();
        world.frames(1);
        input().inject_pointer_up();
        world.frames(1);
    }
    int painted() const {
        int n = 0;
        for (const FillArea* area : areas) {
            n += area->filled ? 1 : 0;
        }
        return n;
    }
    // Reads the level from the display's x position, which runs from 0 to 10, so the result is a
    // share from 0 to 1.
    static float shown(const Animator* display) {
        return display->object().transform().local_position().x / 10;
    }

    TestWorld world{{"A"}, 0.05};
    ActionRecorder* recorder = nullptr;
    BoxCollider* bowl_collider = nullptr;
    Animator* source_display = nullptr;
    SpriteRenderer* rim = nullptr;
    std::vector<FillArea*> areas;
    SortingGroup* group = nullptr;
    Draggable* tool = nullptr;
    Animator* tool_display = nullptr;
    Animator* dip_animator = nullptr;
    ParticleSystem* spill_effect = nullptr;
    FillAndSpill* fill = nullptr;
};

// A level of 0.5 out of 2 shows as 0.25, and 1 out of 2 as 0.5. No frame runs after SetSourceFill
// and SetFill, so the displays must be updated inside those calls.
TEST_F(FillAndSpillTest, LevelsAreShownAsAFractionOfTheirMaximum) {
    make({.toolLevel = 0.5f, .sourceLevel = 1, .toolMax = 2, .sourceMax = 2});
    EXPECT_EQ(fill->spillsToWin, 20);
    EXPECT_FLOAT_EQ(fill->fillValue, 0.5f);
    EXPECT_NEAR(shown(tool_display), 0.25f, 1e-5);
    EXPECT_NEAR(shown(source_display), 0.5f, 1e-5);

    fill->SetSourceFill(3);
    EXPECT_FLOAT_EQ(fill->fillSourceValue, 2) << "the shown level stays within the maximum";
    EXPECT_FLOAT_EQ(fill->fillSourceTargetValue, 3) << "the target is taken as given";
    EXPECT_NEAR(shown(source_display), 1, 1e-5) << "a set level is drawn at once";
    fill->SetFill(-1);
    EXPECT_FLOAT_EQ(fill->fillValue, 0);
    EXPECT_NEAR(shown(tool_display), 0, 1e-5);
}

// The two methods start from different values. ChangeFill builds on the target, so 0.5 and 0.3 add
// up to 0.8. ChangeSourceFill builds on the shown level, so two changes of -0.3 without a frame
// between them give 0.7 and not 0.4.
TEST_F(FillAndSpillTest, ChangeFillAddsToTheTargetAndChangeSourceFillToTheShownLevel) {
    make({.toolLevel = 0, .sourceLevel = 1});
    fill->ChangeFill(0.5f);
    fill->ChangeFill(0.3f);
    EXPECT_FLOAT_EQ(fill->fillTargetValue, 0.8f);
    fill->ChangeFill(5);
    EXPECT_FLOAT_EQ(fill->fillTargetValue, 1) << "within the maximum";
    fill->ChangeSourceFill(-0.3f);
    fill->ChangeSourceFill(-0.3f);
    EXPECT_FLOAT_EQ(fill->fillSourceTargetValue, 0.7f) << "both changes start from the shown 1";

    // Four frames are 0.2 s, so each shown level has moved 0.2 towards its target.
    world.frames(4);
    EXPECT_NEAR(fill->fillValue, 0.2f, 1e-5) << "shown levels move 1 unit a second";
    EXPECT_NEAR(fill->fillSourceValue, 0.8f, 1e-5);
    EXPECT_NEAR(shown(tool_display), 0.2f, 1e-5);
    EXPECT_NEAR(shown(source_display), 0.8f, 1e-5);
}

TEST_F(FillAndSpillTest, AnInactiveDisplayIsLeftAloneUntilItComesBack) {
    make({.toolLevel = 0});
    tool_display->object().set_active(false);
    fill->SetFill(0.6f);
    world.frames(1);
    EXPECT_NEAR(shown(tool_display), 0, 1e-5);
    tool_display->object().set_active(true);
    // No level is set after the display returns, so the running update alone has to bring it up to
    // date.
    world.frames(1);
    EXPECT_NEAR(shown(tool_display), 0.6f, 1e-5);
}

TEST_F(FillAndSpillTest, DippingPoursFromTheSourceUntilTheToolIsFullThenLetsItRise) {
    make({.toolLevel = 0, .sourceLevel = 1});
    move_to(kInBowl);
    EXPECT_TRUE(fill->isFilling);
    EXPECT_TRUE(tool->isBlockingInput);
    EXPECT_EQ(rim->sortingOrder, 4) << "the rim is drawn over the tool";
    EXPECT_EQ(dip_animator->GetCurrentStateName(), "Down");
    // Together with the frame in move_to this makes ten frames, or 0.5 s, which pours 0.1. The
    // source's shown level may trail by about two frames' flow of 0.01 each, hence the wider
    // tolerance.
    world.frames(9);
    EXPECT_NEAR(fill->fillTargetValue, 0.1f, 1e-4) << "0.2 a second";
    EXPECT_NEAR(fill->fillSourceValue, 0.9f, 0.021f);
    EXPECT_LT(fill->transform().position().x, kInBowl.x) << "the holder is pulled into the bowl";
    EXPECT_GT(dip_animator->GetNormalizedTime(), 1) << "asked for every frame, Down runs on";

    dip_until_full();
    EXPECT_FLOAT_EQ(fill->fillTargetValue, 1);
    EXPECT_EQ(dip_animator->GetCurrentStateName(), "Up");
    EXPECT_FALSE(tool->isBlockingInput);
    EXPECT_EQ(rim->sortingOrder, 2) << "the rim goes back under the tool";
    // The ladle is still in the bowl from here on, so a new dip would show as a drop in the
    // source.
    const float source_left = fill->fillSourceTargetValue;
    world.frames(10);
    EXPECT_FALSE(fill->isFilling) << "a full tool starts no new dip while it stays";
    EXPECT_FLOAT_EQ(fill->fillSourceTargetValue, source_left);
}

TEST_F(FillAndSpillTest, LettingGoDuringADipEndsTheDragOnceTheToolRises) {
    // The lock is static and could still be held from an earlier test, which would affect the drag
    // started below.
    Draggable::previousDraggable.reset();
    make({.toolLevel = 0});
    input().inject_pointer_down();
    world.frames(1);
    ASSERT_TRUE(tool->StartDragging(true));
    move_to(kInBowl, 3);
    ASSERT_TRUE(tool->isBlockingInput);
    // The finger lifts while the dip blocks input, so the drag cannot end right away. It has to be
    // ended after the dip, or the lock would keep other items from being dragged.
    input().inject_pointer_up();
    world.frames(3);
    EXPECT_TRUE(tool->isDragging) << "the dip runs on";
    dip_until_full();
    world.frames(1);
    EXPECT_FALSE(tool->isDragging);
    EXPECT_FALSE(Draggable::previousDraggable) << "the one-item lock is free again";
}

TEST_F(FillAndSpillTest, LeavingTheSourceEndsTheDipAndGivesTheToolBack) {
    make({.toolLevel = 0});
    move_to(kInBowl, 5);
    ASSERT_TRUE(tool->isBlockingInput);
    move_to(kHome);
    EXPECT_FALSE(fill->isFilling);
    EXPECT_FALSE(tool->isBlockingInput);
    // A dip that is cut short keeps what it has poured so far; the five frames after it must add
    // nothing.
    const float held = fill->fillTargetValue;
    EXPECT_GT(held, 0);
    world.frames(5);
    EXPECT_FLOAT_EQ(fill->fillTargetValue, held);
}

// Each area costs 0.1, so ten use up the full level of 1 and the last two touches find the ladle
// empty. After a dip the other ten areas bring spillsToWin from 10 to 0, which completes the stage
// without a release.
TEST_F(FillAndSpillTest, AFullToolPaintsTenAreasAndThenNoMore) {
    make({.toolLevel = 1});
    paint(12);
    EXPECT_EQ(painted(), 10);
    EXPECT_FALSE(areas[10]->filled);
    EXPECT_FALSE(areas[11]->filled);
    EXPECT_EQ(fill->spillsToWin, 10);
    EXPECT_FLOAT_EQ(fill->fillTargetValue, 0);
    EXPECT_EQ(fill->sauceParent.get(), areas[0]->object().parent());
    EXPECT_GT(spill_effect->particleCount(), 0) << "each painted area splashes";
    EXPECT_EQ(recorder->hits, 0);

    dip_until_full();
    paint(10, 10);
    EXPECT_EQ(painted(), 20) << "a second dip paints the rest";
    EXPECT_TRUE(fill->isComplete);
    EXPECT_EQ(recorder->hits, 1);
}

// sauceParent is set by touching an area, whether or not there is sauce to paint it with.
TEST_F(FillAndSpillTest, AnEmptyToolPaintsNothingButRemembersThePizza) {
    make({.toolLevel = 0});
    paint(3);
    EXPECT_EQ(painted(), 0);
    EXPECT_EQ(dip_animator->GetCurrentStateName(), "Empty") << "the empty tool shakes";
    EXPECT_EQ(fill->spillsToWin, 20);
    EXPECT_EQ(spill_effect->particleCount(), 0);
    EXPECT_EQ(fill->sauceParent.get(), areas[0]->object().parent());
}

TEST_F(FillAndSpillTest, AnAreaIsPaintedOnlyOnce) {
    make({.toolLevel = 1});
    paint(1);
    EXPECT_TRUE(areas[0]->filled);
    // Painting removes the area's collider, so a later pass cannot touch it again. That keeps both
    // the counter and the sauce from being charged twice.
    EXPECT_EQ(areas[0]->object().get_component<Collider>(), nullptr);
    move_to(kHome);
    paint(1);
    EXPECT_EQ(fill->spillsToWin, 19);
    EXPECT_FLOAT_EQ(fill->fillTargetValue, 0.9f);
}

// Five areas are left, few enough for the stage to finish by itself. The wait would end in the
// twentieth frame after release, and the press arrives in that frame. The finger stays down for
// the 30 frames after it, so no new wait starts.
TEST_F(FillAndSpillTest, APressInTheFrameTheWaitEndsKeepsTheStageOpen) {
    make({.toolLevel = 1});
    paint_with_dips(15);
    release();
    world.frames(19);
    input().inject_pointer_down();
    world.frames(1);
    world.frames(30);
    EXPECT_FALSE(fill->isComplete);
    EXPECT_EQ(painted(), 15);
}

// Three painted areas leave the ladle at 0.7, and the missing 0.3 takes 30 frames to pour. The
// stage completes after about 23 frames in the bowl, so it is completion that ends the dip and not
// a full ladle.
TEST_F(FillAndSpillTest, CompletingDuringADipEndsItAndHappensOnce) {
    make({.areas = 8, .toolLevel = 1});
    paint(3);
    move_to(kInBowl);
    ASSERT_TRUE(tool->isBlockingInput);
    release();
    world.frames(20);
    ASSERT_TRUE(fill->isComplete);
    EXPECT_EQ(painted(), 8) << "the areas left are painted";
    EXPECT_FALSE(fill->isFilling);
    EXPECT_FALSE(tool->isBlockingInput);
    EXPECT_EQ(dip_animator->GetCurrentStateName(), "Up");
    EXPECT_EQ(recorder->hits, 1);

    const float source_left = fill->fillSourceTargetValue;
    // Leaving and coming back makes a new contact with the bowl, which would start a dip if the
    // stage were still open.
    move_to(kHome);
    move_to(kInBowl, 10);
    EXPECT_FALSE(tool->isBlockingInput) << "a finished stage does not dip";
    EXPECT_FLOAT_EQ(fill->fillSourceTargetValue, source_left);
    release();
    world.frames(30);
    EXPECT_EQ(recorder->hits, 1);
}

TEST_F(FillAndSpillTest, TheProgressBarShowsTheShareOfAreasPaintedAndCompletes) {
    const auto bar = level_play_testing::make_bar(*world);
    make({.areas = 8, .toolLevel = 1, .icon = "sprites/common/sauce.svg"});
    paint(3);
    EXPECT_TRUE(bar.bar->isShown);
    EXPECT_EQ(bar.icon->sprite, "sprites/common/sauce.svg");
    // Three of eight areas are 0.375.
    EXPECT_NEAR(bar.fill->transform().local_scale().x, 0.375f, 1e-4);
    release();
    world.frames(20);
    ASSERT_TRUE(fill->isComplete);
    EXPECT_EQ(bar.bar->progressAnimator->GetCurrentStateName(), "Complete");
}

// All eight areas are painted, so the stage is won by the last touch, and the bar must not play
// its completion either.
TEST_F(FillAndSpillTest, WithoutAnIconTheBarStaysHidden) {
    const auto bar = level_play_testing::make_bar(*world);
    make({.areas = 8, .toolLevel = 1});
    paint(8);
    ASSERT_TRUE(fill->isComplete);
    EXPECT_FALSE(bar.bar->isShown);
    EXPECT_NE(bar.bar->progressAnimator->GetCurrentStateName(), "Complete");
}

// The source stops at 0 but does not limit the pour, so a player cannot get stuck with an empty
// bowl.
TEST_F(FillAndSpillTest, ADipFromAnEmptySourceStillFillsTheTool) {
    make({.toolLevel = 0, .sourceLevel = 0});
    dip_until_full();
    EXPECT_FLOAT_EQ(fill->fillTargetValue, 1);
    EXPECT_FLOAT_EQ(fill->fillSourceValue, 0);
    EXPECT_FLOAT_EQ(shown(source_display), 0);
    paint(10);
    EXPECT_EQ(painted(), 10);
}

// A maximum of 0 would make the shown share a division by zero, so both displays must read 0 and
// the level must stay finite. A single error covers both zero maximums.
TEST_F(FillAndSpillTest, LevelsWithoutAMaximumAreReportedAndShowEmpty) {
    LogCapture log;
    make({.toolLevel = 0.5f, .sourceLevel = 0.5f, .toolMax = 0, .sourceMax = 0});
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr("Ladle"));
    EXPECT_THAT(log.errors[0], HasSubstr("fillMax"));
    EXPECT_FLOAT_EQ(shown(tool_display), 0);
    EXPECT_FLOAT_EQ(shown(source_display), 0);
    move_to(kInBowl, 3);
    EXPECT_EQ(dip_animator->GetCurrentStateName(), "Up") << "a tool that holds nothing is full";
    EXPECT_TRUE(std::isfinite(fill->fillSourceValue));
    EXPECT_FLOAT_EQ(shown(source_display), 0);
}

// The counter starts at 0 because the holder has no areas, so one touch on an area elsewhere is
// enough to win. The share painted cannot be computed from zero areas, and the bar has to show
// full.
TEST_F(FillAndSpillTest, AnAreaOutsideAnEmptyHolderCompletesTheStageWithAFullBar) {
    LogCapture log;
    const auto bar = level_play_testing::make_bar(*world);
    Object& stray = world->create_object("StrayArea");
    stray.transform().set_position({20, 0, 0});
    stray.add_component<BoxCollider>()->isTrigger = true;
    stray.add_component<FillArea>();
    make({.areas = 0, .toolLevel = 1, .icon = "sprites/common/sauce.svg"});
    ASSERT_THAT(log.errors, SizeIs(1));
    move_to({20, 0, 0});
    EXPECT_TRUE(fill->isComplete);
    EXPECT_EQ(recorder->hits, 1);
    EXPECT_EQ(bar.bar->progressAnimator->GetCurrentStateName(), "Complete");
    EXPECT_FLOAT_EQ(bar.fill->transform().local_scale().x, 1);
}

// A full tool paints one area per spill step of its sauce, even where the steps do not add up
// exactly in floating point.
class SpillStepTest : public FillAndSpillTest,
                      public testing::WithParamInterface<std::pair<float, int>> {};

TEST_P(SpillStepTest, AFullToolPaintsOneAreaPerStepOfItsSauce) {
    const auto [step, areas_per_dip] = GetParam();
    make({.toolLevel = 1});
    // The step is changed after make, so it has to be read when an area is painted and not stored
    // at start.
    fill->spillStep = step;
    // The two extra areas show that a rounding remainder in the ladle does not paint one area too
    // many.
    paint(areas_per_dip + 2);
    EXPECT_EQ(painted(), areas_per_dip);
    EXPECT_NEAR(fill->fillTargetValue, 0, 1e-4);
}

// The counts are the full level divided by the step. Neither 0.1 nor 0.2 is exact in binary, while
// 0.25 is, so both kinds are covered.
INSTANTIATE_TEST_SUITE_P(Steps, SpillStepTest,
                         testing::Values(std::pair{0.1f, 10}, std::pair{0.2f, 5},
                                         std::pair{0.25f, 4}));

// Releases after painting some areas: with fewer than UnitsToOverlook left, the stage completes
// exactly 1 s later.
struct ReleaseCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int areas;
    int painted;
    bool completes;
    // Equals `areas` where completion paints the rest, and `painted` where it does not.
    int painted_after;
};

class AutoCompleteTest : public FillAndSpillTest,
                         public testing::WithParamInterface<ReleaseCase> {};

// Release returns at the end of the frame in which the finger lifts, so the second is up after 20
// more frames: 19 must not complete the stage and the next one may.
TEST_P(AutoCompleteTest, CompletesOneSecondAfterAReleaseWhenFewAreasAreLeft) {
    const ReleaseCase& c = GetParam();
    make({.areas = c.areas, .toolLevel = 1});
    paint_with_dips(c.painted);
    release();
    world.frames(19);
    EXPECT_FALSE(fill->isComplete) << "not before the second is up";
    world.frames(1);
    EXPECT_EQ(fill->isComplete, c.completes);
    EXPECT_EQ(recorder->hits, c.completes ? 1 : 0);
    EXPECT_EQ(painted(), c.painted_after);
}

// The limit lies between 5 and 6 areas left. In the last case no area was ever touched: the stage
// completes, but its four areas stay unpainted.
INSTANTIATE_TEST_SUITE_P(
    Releases, AutoCompleteTest,
    testing::Values(ReleaseCase{"FiveOfTwentyLeftPaintsTheRest", 20, 15, true, 20},
                    ReleaseCase{"SixOfTwentyLeftWaits", 20, 14, false, 14},
                    ReleaseCase{"FewerThanSixAreasBeforeAnyPouring", 4, 0, true, 0}),
    [](const testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

// A holder that is missing or holds no areas: one error, and any release completes the stage.
class EmptyHolderTest : public FillAndSpillTest, public testing::WithParamInterface<bool> {};

// With no areas to count, spillsToWin is 0. That is already below the limit for automatic
// completion, so a release is enough and the player is not left in a stage that cannot be won.
TEST_P(EmptyHolderTest, IsReportedAndAReleaseCompletesTheStage) {
    LogCapture log;
    make({.areas = 0, .holder = GetParam()});
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr("Ladle"));
    EXPECT_THAT(log.errors[0], HasSubstr("spillAreaHolder"));
    EXPECT_EQ(fill->spillsToWin, 0);
    release();
    world.frames(20);
    EXPECT_TRUE(fill->isComplete);
    EXPECT_EQ(recorder->hits, 1);
}

INSTANTIATE_TEST_SUITE_P(Holders, EmptyHolderTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "EmptyHolder" : "NoHolder";
                         });

} // namespace

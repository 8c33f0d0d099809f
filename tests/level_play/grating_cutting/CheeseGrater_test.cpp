/*
 * Tests how a grater covers cheese areas on contact, counts down to a win and finishes by itself
 * after a release. The fixture builds a pizza and a grater in a small world, scripts the chance
 * draws, and moves the grater in and out of contact. A test calls make_pizza before rub or
 * release, then reads the result from the areas, the grater's counter, the progress bar and the
 * recorder that counts win actions. Time passes through world.frames, so waits are checked to the
 * frame.
 */
#include "level_play/grating_cutting/CheeseArea.h"
#include "level_play/grating_cutting/CheeseGrater.h"
#include "level_play/grating_cutting/cut_test_support.h"
#include "level_play/progress_test_support.h"
#include "platform/input/input.h"

#include <algorithm>
#include <deque>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using level_play_testing::ActionRecorder;
using testing::HasSubstr;
using testing::SizeIs;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// A pizza of cheese areas 2 units apart along x, and a grater that rubs one of them per
// contact; the chance draws come from a script. Frames of 0.1 s.
class CheeseGraterTest : public testing::Test {
protected:
    CheeseGraterTest() {
        level_play_testing::copy_controllers(world);
        level_play_testing::copy_cut_controllers(world);
        recorder = world->create_object("Recorder").add_component<ActionRecorder>();
        // drawChance is static and this lambda holds the fixture's `this`, so the destructor has
        // to put the default back. With the script empty it returns 1, which is above the 0.7
        // threshold.
        CheeseGrater::drawChance = [this] {
            ++draws_made;
            if (draws.empty()) {
                return 1.0f;
            }
            const float draw = draws.front();
            draws.pop_front();
            return draw;
        };
    }
    ~CheeseGraterTest() override { CheeseGrater::drawChance = CheeseGrater::RandomChance; }

    // `count` areas below a holder, and the grater; pass 0 for a grater without a holder.
    void make_pizza(int count, const std::string& icon = "") {
        Object* holder_object = nullptr;
        if (count > 0) {
            holder_object = &world->create_object("Cheese");
            for (int i = 0; i < count; ++i) {
                areas.push_back(&make_area("Area" + std::to_string(i), holder_object, i));
            }
        }
        Object& tool = world->create_object("Grater");
        // The tool is inactive until its fields are set, and parked 10 units above the row of
        // areas so that its first active frame makes no contact.
        tool.set_active(false);
        tool.transform().set_position(away);
        tool.add_component<BoxCollider>()->isTrigger = true;
        auto* animator = tool.add_component<Animator>();
        animator->controller = "animations/cut/grater.controller.json";
        effect = tool.add_component<ParticleSystem>();
        effect->playOnAwake = false;
        grater = tool.add_component<CheeseGrater>();
        grater->graterAnimator = animator;
        grater->graterEffect = effect;
        if (holder_object) {
            grater->cheeseAreaHolder = &holder_object->transform();
        }
        grater->progressIcon = icon;
        grater->winActions = recorder->calls();
        tool.set_active(true);
        world.frames(1);
    }
    CheeseArea& make_area(const std::string& name, Object* parent, int slot) {
        Object& o = world->create_object(name, parent);
        o.set_active(false);
        o.transform().set_position({2.0f * static_cast<float>(slot), 0, 0});
        o.add_component<BoxCollider>();
        auto* cheese = o.add_component<ParticleSystem>();
        cheese->playOnAwake = false;
        auto* area = o.add_component<CheeseArea>();
        area->cheese = cheese;
        o.set_active(true);
        return *area;
    }
    // One contact with whatever lies at `slot`, then the grater leaves.
    void rub(int slot, float draw = 1.0f) {
        // A contact that draws nothing leaves its value in the queue, and the next draw would then
        // take that one instead of its own.
        draws.push_back(draw);
        grater->transform().set_position({2.0f * static_cast<float>(slot), 0, 0});
        world.frames(1);
        // Leaving for a frame ends the contact, so a second rub on the same slot counts as a new
        // one.
        grater->transform().set_position(away);
        world.frames(1);
    }
    // The finger goes down, and lifts a frame later.
    void release() {
        world->system<Input>().inject_pointer_down();
        world.frames(1);
        world->system<Input>().inject_pointer_up();
        world.frames(1);
    }
    int covered() const {
        return static_cast<int>(
            std::count_if(areas.begin(), areas.end(), [](CheeseArea* a) { return a->cheesedUp; }));
    }

    TestWorld world{{"A"}, 0.1};
    const Vector3 away{0, 10, 0};
    std::deque<float> draws;
    int draws_made = 0;
    std::vector<CheeseArea*> areas;
    CheeseGrater* grater = nullptr;
    ParticleSystem* effect = nullptr;
    ActionRecorder* recorder = nullptr;
};

TEST_F(CheeseGraterTest, AContactGratesOnlyWhenTheDrawIsAboveSevenTenths) {
    make_pizza(12);
    EXPECT_EQ(grater->gratesToWin, 11);
    struct Case {
        float draw;
        bool grates;
    };
    int slot = 0;
    for (const Case c : {Case{0.0f, false}, Case{0.5f, false}, Case{0.7f, false},
                         Case{0.7001f, true}, Case{1.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw);
        const int before = grater->gratesToWin;
        rub(slot, c.draw);
        EXPECT_EQ(areas[slot]->cheesedUp, c.grates);
        EXPECT_EQ(areas[slot]->cheese->isPlaying(), c.grates);
        EXPECT_EQ(grater->gratesToWin, before - (c.grates ? 1 : 0));
        ++slot;
    }
    EXPECT_EQ(draws_made, 5) << "one draw per contact";
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(grater->graterAnimator->GetCurrentStateName(), "On");
}

// The crust at x = 20 is slot 10, far past the areas at 0, 2 and 4.
TEST_F(CheeseGraterTest, ContactsWithOtherCollidersDrawNothing) {
    make_pizza(3);
    world->create_object("Crust").transform().set_position({20, 0, 0});
    world->find_object("Crust")->add_component<BoxCollider>();
    rub(10);
    EXPECT_EQ(draws_made, 0);
    EXPECT_EQ(grater->gratesToWin, 2);
}

// The counter goes from 3 to 0 over the three rubs on slot 2, which cover areas 2, 0 and 1. The
// last area can still be covered after that, which takes it to -1. The effect is stopped by hand
// before the final rub so that a restart would show.
TEST_F(CheeseGraterTest, AContactOnACoveredAreaCoversTheFirstUncoveredOne) {
    make_pizza(4);
    rub(2);
    rub(2);
    EXPECT_TRUE(areas[0]->cheesedUp) << "the first uncovered child of the holder, in order";
    rub(2);
    EXPECT_TRUE(areas[1]->cheesedUp);
    EXPECT_FALSE(areas[3]->cheesedUp);
    EXPECT_EQ(grater->gratesToWin, 0);
    rub(3);
    EXPECT_EQ(covered(), 4);
    EXPECT_EQ(grater->gratesToWin, -1);
    effect->Stop();
    rub(3);
    EXPECT_EQ(grater->gratesToWin, -1) << "with every area covered a contact does nothing";
    EXPECT_FALSE(effect->isPlaying());
}

TEST_F(CheeseGraterTest, TwelveAreasNeedElevenGratesAndFillTheBarOnTheWay) {
    level_play_testing::Bar bar = level_play_testing::make_bar(*world);
    make_pizza(12, "sprites/cheese_icon.svg");
    for (int i = 0; i < 10; ++i) {
        rub(i);
        // The bar divides by the 12 areas and not by the 11 grates needed: after the first rub 10
        // are left and it shows 1 - 10/12, about 0.17; after the tenth it shows 1 - 1/12, about
        // 0.92.
        EXPECT_NEAR(bar.bar->progressAnimator->GetNormalizedTime(1),
                    1.0f - static_cast<float>(grater->gratesToWin) / 12.0f, 1e-4);
    }
    EXPECT_TRUE(bar.bar->isShown);
    EXPECT_EQ(bar.icon->sprite, "sprites/cheese_icon.svg");
    EXPECT_EQ(grater->cheeseParent.get(), world->find_object("Cheese"));
    EXPECT_FALSE(grater->isComplete);
    EXPECT_EQ(recorder->hits, 0);
    rub(10);
    EXPECT_TRUE(grater->isComplete);
    EXPECT_EQ(recorder->hits, 1);
    EXPECT_FALSE(bar.bar->isShown) << "completion hands the bar its completion";
    rub(11);
    EXPECT_EQ(recorder->hits, 1) << "completion happens once";
}

// Four grates leave 7 to go and the rest gets covered; three leave 8 and nothing happens. The
// second is up in the tenth frame after release returns.
TEST_F(CheeseGraterTest, ReleasingWithFewerThanEightGratesLeftCoversTheRestASecondLater) {
    struct Case {
        int grates;
        bool completes;
    };
    for (const Case c : {Case{4, true}, Case{3, false}}) {
        SCOPED_TRACE(testing::Message() << 11 - c.grates << " grates still needed");
        areas.clear();
        make_pizza(12);
        for (int i = 0; i < c.grates; ++i) {
            rub(i);
        }
        release();
        world.frames(9);
        EXPECT_FALSE(grater->isComplete) << "not before the second has passed";
        world.frames(1);
        EXPECT_EQ(grater->isComplete, c.completes);
        EXPECT_EQ(covered(), c.completes ? 12 : c.grates);
        EXPECT_EQ(recorder->hits, c.completes ? 1 : 0);
        // The old pizza has to go, or the next round's areas would share their slots with it.
        world->destroy(grater->object());
        world->destroy(*world->find_object("Cheese"));
        world.frames(1);
        recorder->hits = 0;
    }
}

// Seven grates are left, so the release alone would finish the stage in the tenth frame. The press
// lands in that very frame and the finger then stays down.
TEST_F(CheeseGraterTest, APressAsTheSecondEndsKeepsTheGratingOpen) {
    make_pizza(12);
    for (int i = 0; i < 4; ++i) {
        rub(i);
    }
    release();
    world.frames(9);
    world->system<Input>().inject_pointer_down();
    world.frames(1);
    EXPECT_FALSE(grater->isComplete);
    world.frames(20);
    EXPECT_FALSE(grater->isComplete) << "only a release starts the wait";
}

// With no areas the counter starts at -1, so the stray one takes it to -2. It never lands on 0,
// and the stage stays open.
TEST_F(CheeseGraterTest, AGraterWithoutAreasLogsOnceAndStillGratesAStrayArea) {
    level_play_testing::Bar bar = level_play_testing::make_bar(*world);
    LogCapture log;
    make_pizza(0, "sprites/cheese_icon.svg");
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr("Grater: cheeseAreaHolder is missing"));
    CheeseArea& stray = make_area("Stray", nullptr, 0);
    rub(0);
    EXPECT_TRUE(stray.cheesedUp);
    EXPECT_EQ(grater->gratesToWin, -2);
    EXPECT_FALSE(grater->isComplete);
    EXPECT_TRUE(bar.bar->isShown) << "the bar shows, but there is no share of no areas to fill";
    EXPECT_THAT(log.errors, SizeIs(1));
}

} // namespace

#include "guidance/OnBoarding.h"
#include "level_play/stages/LevelManager.h"
#include "platform/prefs/prefs.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// A level at a chosen stage, two items with their destinations, and the hand.
class OnBoardingTest : public testing::Test {
protected:
    OnBoardingTest() {
        prefs::set_preferences(nullptr);
        level = world->create_object("Level").add_component<LevelManager>();
        for (int i = 0; i < 2; ++i) {
            Object& item = world->create_object("Item" + std::to_string(i));
            item.transform().set_position({static_cast<float>(i), 0, 0});
            items.push_back(item.add_component<Draggable>());
            targets.push_back(&world->create_object("Target" + std::to_string(i)).transform());
        }
        world.frames(1);
    }
    ~OnBoardingTest() override { prefs::set_preferences(nullptr); }

    OnBoarding& make_hand(int stage) {
        level->stageIndex = stage;
        Object& hand = world->create_object("Hand");
        auto* onboarding = hand.add_component<OnBoarding>();
        for (int i = 0; i < 2; ++i) {
            onboarding->targetsList.push_back(items[i]);
            onboarding->snipTargetsList.push_back(targets[i]);
        }
        world.frames(1);
        return *onboarding;
    }

    TestWorld world{{"A"}, 1.0 / 60.0};
    LevelManager* level = nullptr;
    std::vector<Draggable*> items;
    std::vector<Transform*> targets;
};

TEST_F(OnBoardingTest, ShowsUntilAnyItemIsPickedUp) {
    OnBoarding& hand = make_hand(0);
    EXPECT_TRUE(hand.object().active_self());
    EXPECT_NEAR(hand.transform().position().x, -1, 1e-4) << "one unit left of the item";
    world.frames(90);
    EXPECT_TRUE(hand.object().active_self()) << "it repeats while nobody acts";
    items[1]->StartDragging(true);
    world.frames(1);
    EXPECT_FALSE(hand.object().active_self()) << "another item than the shown one dismisses it";
    level->stageIndex = 1;
    items[1]->StopDragging();
    hand.ShowCurrentOnboarding();
    EXPECT_TRUE(hand.object().active_self()) << "the next stage shows it again";
}

TEST_F(OnBoardingTest, NoHandOnceFinishedOrWithoutAnEntry) {
    struct Case {
        const char* what;
        int stored;
        int stage;
    };
    for (const Case c : {Case{"finished", 1, 0}, Case{"a stage without entry", 0, 5}}) {
        prefs::preferences().set_int("ONBOARDINGFINISHED", c.stored);
        OnBoarding& hand = make_hand(c.stage);
        EXPECT_FALSE(hand.object().active_self()) << c.what;
        hand.ShowCurrentOnboarding();
        EXPECT_FALSE(hand.object().active_self()) << c.what;
        world->destroy(hand.object());
        OnBoarding::Instance.reset();
        world.frames(1);
    }
    prefs::preferences().set_int("ONBOARDINGFINISHED", 7);
    EXPECT_TRUE(make_hand(0).object().active_self()) << "only 1 means finished";
}

TEST_F(OnBoardingTest, PastTheNinthStageTheFlagIsStored) {
    OnBoarding& hand = make_hand(0);
    level->stageIndex = 9;
    hand.ShowCurrentOnboarding();
    EXPECT_EQ(prefs::preferences().get_int("ONBOARDINGFINISHED", 0), 1);
    EXPECT_FALSE(hand.object().active_self());
}

} // namespace

#include "common/JsonHelper.h"
#include "guidance/HintManager.h"
#include "guidance/InputRecordReplayer.h"
#include "level_play/progress_test_support.h"
#include "level_play/toppings/toppings_test_support.h"

#include <gtest/gtest.h>

using namespace platform;
using level_play_testing::ActionRecorder;

namespace {

// The topping stage with its hint: a record of one pull from the strip onto the pizza, replayed
// for two toppings, then the done button. The order card asks for the first and the last
// button (the last one is scrolled out of sight); frames of 1/60 s on a 1280 x 720 screen.
class ToppingHintTest : public level_play_testing::ToppingStageTest {
protected:
    ToppingHintTest() {
        build();
        recorder = world->create_object("Recorder").add_component<ActionRecorder>();
        selector->completeActions = recorder->calls();
        // Goals from the last picture: button 2, a gap, then button 1... so the card asks for 2
        // and 0 and 1; 0.3 takes the gap once.
        draws = {0.99f, 0.3f};
        world.frames(1);
        const Vector2 strip = centre_of(buttons[1]->object());
        const Vector2 pizza_point = screen_of({0, 0, 0});
        world.assets.write("resources/InputRecords/Original/topping.json",
                           Common::JsonHelper::ToJson(std::vector<RecordChunk>{
                               {{strip.x / 1280, strip.y / 720, 0}, 0},
                               {{0.4f, 0.5f, 0}, 0},
                               {{pizza_point.x / 1280, pizza_point.y / 720, 0}, 0.6f}}));
        Object& hints = world->create_object("Hints");
        replayer = hints.add_component<InputRecordReplayer>();
        replayer->skipButton = world->create_object("HintButton").add_component<Button>();
        InputRecordReplayer::PhaseRecordsActions phase;
        phase.name = "Add toppings";
        phase.actions = {{"topping", carrier}, {"topping", carrier}};
        replayer->phases = {phase};
        world.frames(1);
        replayer->SetCurrentPhaseIndex(0);
        replayer->Unlock(true);
    }
    ~ToppingHintTest() override { world->time().set_time_scale(1); }

    // The picture that follows the hand, in screen pixels.
    Vector2 picture_at() { return centre_of(selector->toppingImage->object()); }

    ActionRecorder* recorder = nullptr;
    InputRecordReplayer* replayer = nullptr;
};

TEST_F(ToppingHintTest, TheHintCarriesWantedToppingsFromTheStripOntoThePizzaThenPressesDone) {
    ASSERT_TRUE(replayer->skipButton->object().active_self()) << "the stage has a hint";
    replayer->skipButton->Press();
    world.frames(2);
    EXPECT_TRUE(replayer->IsPlaying());
    EXPECT_EQ(world->time().time_scale(), 2);
    ASSERT_TRUE(selector->currentTopping);
    const ToppingButton* first = selector->currentTopping.get();
    EXPECT_TRUE(first == buttons[0] || first == buttons[1]) << "a wanted topping in sight";
    world.frames(6);
    const auto hand = replayer->GetMousePosition();
    ASSERT_TRUE(hand);
    EXPECT_NEAR(picture_at().x, hand->x, 1) << "the picture follows the hand, not the mouse";
    EXPECT_NEAR(picture_at().y, hand->y, 1);

    world.frames(240);
    ASSERT_EQ(placed().size(), 2u);
    EXPECT_NE(placed()[0]->get_component<QMTopping>()->currentTopping.get(),
              placed()[1]->get_component<QMTopping>()->currentTopping.get())
        << "the second hint takes the next wanted topping";
    EXPECT_GT(
        glm::distance(placed()[0]->transform().position(), placed()[1]->transform().position()),
        0.2f)
        << "side by side, not one on the other";
    EXPECT_EQ(recorder->hits, 1) << "the hand pressed the done button";
    EXPECT_FALSE(replayer->IsPlaying());
    EXPECT_EQ(world->time().time_scale(), 1);
    EXPECT_FALSE(selector->currentTopping);
    EXPECT_FALSE(carrier->isDragging);
    EXPECT_FALSE(replayer->skipButton->object().active_self()) << "the stage is won";
}

TEST_F(ToppingHintTest, AChildsPressMidReplayPutsTheToppingBackAndStopsTheHint) {
    replayer->skipButton->Press();
    world.frames(8);
    ASSERT_TRUE(selector->currentTopping);
    input().inject_pointer_move(screen_of({3, 3, 0}));
    input().inject_pointer_down();
    world.frames(1);
    input().inject_pointer_up();
    world.frames(30);
    EXPECT_FALSE(replayer->IsPlaying());
    EXPECT_EQ(world->time().time_scale(), 1);
    EXPECT_FALSE(selector->currentTopping);
    EXPECT_FALSE(selector->toppingImage->object().active_self());
    EXPECT_TRUE(placed().empty());
    EXPECT_EQ(recorder->hits, 0);
    EXPECT_FALSE(carrier->isDragging);
    EXPECT_TRUE(replayer->skipButton->object().active_self()) << "the hint is offered again";
}

TEST_F(ToppingHintTest, TheIdleHighlightBouncesTheToppingToTake) {
    auto* hints = replayer->object().add_component<HintManager>();
    HintManager::Phase phase;
    phase.Objects = {carrier};
    hints->Phases = {phase};
    HintManager::CurrentPhase = 0;
    carrier->object().set_active(true);
    world.frames(5 * 60);
    ASSERT_TRUE(hints->IsHighlighted);
    const ToppingButton* next = selector->NextHintTopping();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->thisAnimator->GetCurrentStateName(), "Bounce");
}

} // namespace

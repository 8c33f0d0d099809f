/*
 * Plays the topping stage through injected input: a sideways pull takes a topping from the strip,
 * the carrier follows the pointer, and a release over the pizza places it. The checks follow the
 * state that selector, strip, carrier and drop trigger share: while something is carried the strip
 * is locked and the trigger is on, and a release has to undo both whether or not a topping was
 * placed. Random choices come from the queued draws, which must be set before the step that uses
 * them. The last test runs the same path on a stage loaded from a scene file.
 */
#include "level_play/progress_test_support.h"
#include "level_play/toppings/ToppingArea.h"
#include "level_play/toppings/toppings_test_support.h"

#include <gmock/gmock.h>

using namespace platform;
using level_play_testing::ActionRecorder;
using level_play_testing::StageOptions;
using testing_support::LogCapture;

namespace {

// The fixture does not build the stage by itself. Each test calls build, so it can first queue
// draws, capture the log or choose the number of buttons, variants and goals.
class ToppingSelectorTest : public level_play_testing::ToppingStageTest {};

TEST_F(ToppingSelectorTest, OnlyAPullWithin45DegreesOfSidewaysTakesAToppingOut) {
    struct Case {
        const char* name;
        Vector2 by;
        bool picks;
    };
    // 8% of 1280 pixels is 102.4. Angles are measured from the horizontal.
    const Case cases[] = {
        {"right", {150, 0}, true},
        {"left", {-150, 0}, true},
        {"40 degrees up", {115, 96}, true},
        {"50 degrees down", {-96, -115}, false},
        {"up", {0, 150}, false},
        {"down", {0, -150}, false},
    };
    build();
    // A strip that does not move, so the button stays where the pull started.
    scroll->vertical = false;
    world.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer is still down after the pull, so the checks that follow see the carrying
        // state, and the release further down has to bring everything back for the next case.
        pull(1, c.by);
        EXPECT_EQ(selector->currentTopping.get() == buttons[1], c.picks);
        EXPECT_FALSE(buttons[1]->mouseDown) << "one press decides once";
        EXPECT_EQ(scroll->enabled(), !c.picks) << "carrying locks the strip";
        EXPECT_EQ(carrier->isDragging, c.picks);
        EXPECT_EQ(trigger->enabled(), c.picks);
        EXPECT_EQ(selector->toppingImage->object().active_self(), c.picks);
        if (c.picks) {
            EXPECT_THAT(buttons[1]->toppings, testing::Contains(selector->toppingImage->sprite));
        }
        release();
        EXPECT_FALSE(selector->currentTopping);
        EXPECT_TRUE(scroll->enabled());
        world.frames(30);
    }
}

TEST_F(ToppingSelectorTest, AVerticalPullScrollsTheStripAndPicksNothing) {
    build();
    world.frames(1);
    const Vector2 before = scroll->content->anchoredPosition;
    // The pull is about 300 pixels long, but the strip carries the button along vertically. What
    // separates finger and button is mainly the 30 pixels sideways, which is below the limit of
    // 102.4.
    pull(1, {30, 300}, 10);
    EXPECT_NE(scroll->content->anchoredPosition, before);
    EXPECT_FALSE(selector->currentTopping) << "the button moves along with the finger";
    EXPECT_TRUE(scroll->enabled());
    release();
    EXPECT_FALSE(buttons[1]->mouseDown);
    EXPECT_FALSE(selector->currentTopping);
}

TEST_F(ToppingSelectorTest, APullShorterThanEightPercentOfTheScreenWaits) {
    build();
    world.frames(1);
    // 90 pixels are below the limit of 102.4, so the press stays undecided. The same press, moved
    // on to 110 pixels from the button's centre, then picks the topping.
    pull(0, {90, 0});
    EXPECT_TRUE(buttons[0]->mouseDown);
    EXPECT_FALSE(selector->currentTopping);
    input().inject_pointer_move(centre_of(buttons[0]->object()) + Vector2(110, 0));
    world.frames(1);
    EXPECT_EQ(selector->currentTopping.get(), buttons[0]);
}

TEST_F(ToppingSelectorTest, ReleasedOverThePizzaPlacesTheCarriedVariant) {
    build();
    world.frames(1);
    // A draw is scaled by the number of variants and rounded down: 0.5 * 3 = 1.5 gives variant 1.
    // The plain and the baked picture must both come from that same variant.
    draws = {0.5f}; // variant 1 of 3
    pull(2, {200, 0});
    EXPECT_EQ(floatingAnimator->GetCurrentStateName(), "Intro");
    carry_to({0.5f, 0.5f, 0});
    EXPECT_TRUE(selector->canDropTopping);
    release();

    // An assertion rather than an expectation, because the next line reads the first element.
    ASSERT_EQ(placed().size(), 1u);
    Object& topping = *placed()[0];
    EXPECT_EQ(art_of(topping)->sprite, variant(2, 1));
    auto* q = topping.get_component<QMTopping>();
    EXPECT_EQ(q->toppingSprite, variant(2, 1));
    EXPECT_EQ(q->cookedToppingSprite, baked(2, 1));
    EXPECT_EQ(q->currentTopping.get(), buttons[2]);
    const Vector3 at = topping.transform().position();
    EXPECT_NEAR(at.x, 0.5f, 0.1f);
    EXPECT_NEAR(at.y, 0.5f, 0.1f);
    EXPECT_NEAR(at.z, -0.01f, 1e-4f) << "just in front of the pizza";
    EXPECT_TRUE(topping.active_self());
    ASSERT_EQ(registry->animators.size(), 1u);
    EXPECT_EQ(registry->animators[0]->object().name, "Art");

    EXPECT_FALSE(selector->currentTopping);
    EXPECT_FALSE(selector->canDropTopping);
    EXPECT_FALSE(trigger->enabled());
    EXPECT_TRUE(scroll->enabled());
    EXPECT_FALSE(selector->toppingImage->object().active_self());
    // The baked renderer and the button's animation change only when the next frame runs, so they
    // are checked after it.
    world.frames(1);
    EXPECT_EQ(q->cookedSpriteRenderer->sprite, baked(2, 1)) << "the baked look is set at start";
    EXPECT_EQ(buttons[2]->thisAnimator->GetCurrentStateName(), "Bounce");
}

TEST_F(ToppingSelectorTest, ReleasedAwayFromThePizzaPlacesNothing) {
    build();
    world.frames(1);
    pull(0, {200, 0});
    // This spot is off the pizza, so the release must end the carrying just as a drop does, but
    // without adding a topping or an animator.
    carry_to({6, 3, 0});
    EXPECT_FALSE(selector->canDropTopping);
    release();
    EXPECT_TRUE(placed().empty());
    EXPECT_FALSE(selector->currentTopping);
    EXPECT_FALSE(trigger->enabled());
    EXPECT_TRUE(scroll->enabled());
    world.frames(1);
    EXPECT_EQ(buttons[0]->thisAnimator->GetCurrentStateName(), "Bounce");
    EXPECT_TRUE(registry->animators.empty());
}

TEST_F(ToppingSelectorTest, EachDropDrawsAboveThePreviousAndLaterOnesHintTheDoneButton) {
    build();
    // The counter ends at 11 after three drops, so it starts from 8. It is 9 after the first drop,
    // which gives no hint yet, and 10 after the second, which is past the limit of 9 and does.
    selector->numOfToppingsBeforeHighlight = 9;
    world.frames(1);
    const Vector3 spots[] = {{-0.6f, 0, 0}, {0, 0.6f, 0}, {0.6f, 0, 0}};
    const char* hint_after[] = {"Idle", "Hint", "Hint"};
    for (int i = 0; i < 3; ++i) {
        drop(i % 3, spots[i]);
        world.frames(1);
        EXPECT_EQ(doneAnimator->GetCurrentStateName(), hint_after[i]) << "drop " << i;
    }
    std::vector<int> orders;
    for (Object* topping : placed()) {
        orders.push_back(art_of(*topping)->sortingOrder);
    }
    // Each topping takes the counter's value as its sorting order before the counter moves on, so
    // later ones cover earlier ones.
    EXPECT_THAT(orders, testing::ElementsAre(8, 9, 10));
    EXPECT_EQ(selector->droppingsCounter, 11);
}

TEST_F(ToppingSelectorTest, APlacedToppingPickedUpAgainKeepsItsVariant) {
    build();
    world.frames(1);
    draws = {0.0f}; // variant 0
    drop(1, {0.5f, 0, 0});
    ASSERT_EQ(placed().size(), 1u);
    Object* first = placed()[0];
    // The handle turns false when the object is destroyed, while the plain pointer would dangle
    // after the pick.
    Handle<Object> first_handle(first);

    // 0.99 * 3 = 2.97 would give variant 2. Picking up the placed topping must not use a draw, so
    // variant 0 has to come from what the topping itself remembers.
    draws = {0.99f}; // a pick from the button would now draw variant 2
    input().inject_pointer_move(screen_of(first->transform().position()));
    input().inject_pointer_down();
    world.frames(1);
    EXPECT_FALSE(first_handle) << "the placed topping goes";
    EXPECT_TRUE(registry->animators.empty() || !registry->animators[0])
        << "its animator leaves the registry";
    EXPECT_EQ(selector->currentTopping.get(), buttons[1]);
    EXPECT_EQ(selector->toppingImage->sprite, variant(1, 0));
    EXPECT_EQ(selector->toppingCooked, baked(1, 0));
    EXPECT_TRUE(selector->canDropTopping) << "the finger is over the pizza already";
    EXPECT_TRUE(carrier->isDragging);

    carry_to({-0.5f, 0.3f, 0});
    release();
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_EQ(art_of(*placed()[0])->sprite, variant(1, 0));
    // The first drop took order 8. Picking the topping up and placing it again counts as a new
    // drop, so it gets 9.
    EXPECT_EQ(art_of(*placed()[0])->sortingOrder, 9) << "it lands on top of everything";
    EXPECT_EQ(registry->animators.size(), 1u);

    drop(1, {0.5f, 0, 0});
    EXPECT_EQ(art_of(*placed()[1])->sprite, variant(1, 2)) << "a button draws a new variant";
}

TEST_F(ToppingSelectorTest, AQuickTapOnAPlacedToppingLeavesItWhereItWas) {
    build();
    world.frames(1);
    // With 0 the press and the release arrive in the same frame, and with 1 a frame runs between
    // them. Both must end with the topping back in its place.
    for (const int held_frames : {0, 1}) {
        SCOPED_TRACE(held_frames);
        drop(1, {0.5f, 0, 0});
        drop(2, {-1.2f, 0.8f, 0}); // the carrier's last place is far from the first topping
        // Two toppings were just dropped and new ones go to the end of the list, so the one before
        // the last is the first of this round. Once tapped it is placed anew and becomes the last,
        // which is why the position afterwards is read from the back.
        Object* tapped = placed()[placed().size() - 2];
        const Vector3 before = tapped->transform().position();
        // Pressed off its centre, still on it.
        input().inject_pointer_move(screen_of(before + Vector3(0.2f, 0.1f, 0)));
        input().inject_pointer_down();
        if (held_frames > 0) {
            world.frames(held_frames);
        }
        input().inject_pointer_up();
        world.frames(1);
        ASSERT_FALSE(selector->currentTopping);
        const Vector3 after = placed().back()->transform().position();
        EXPECT_NEAR(after.x, before.x, 1e-5);
        EXPECT_NEAR(after.y, before.y, 1e-5);
        EXPECT_NEAR(after.z, before.z, 1e-5);
    }
}

TEST_F(ToppingSelectorTest, TheOrderCardShowsConsecutiveButtonsWithUpToThreeRandomGaps) {
    struct Case {
        const char* name;
        int buttons;
        int goals;
        std::deque<float> draws; // start of the run, then one draw per gap chance
        std::vector<int> card;   // button shown by each goal image, first to last
    };
    // The card is filled from the last image to the first. The first draw times the number of
    // buttons gives the start: 0.4 * 5 = 2, so the images show 2, 3, 4 from the back. A draw of
    // 0.1 skips a button and 0.9 does not. In the last case the skips lead to 1, 3 and 5, then the
    // limit is reached and the run wraps on to 0 and 1.
    const Case cases[] = {
        {"no gaps", 5, 3, {0.4f, 0.9f, 0.9f, 0.9f}, {4, 3, 2}},
        {"wraps around the strip", 5, 3, {0.8f, 0.9f, 0.9f, 0.9f}, {1, 0, 4}},
        {"a gap before the last image", 5, 3, {0.0f, 0.1f, 0.9f, 0.9f}, {3, 2, 1}},
        {"at most three gaps", 6, 5, {0.0f, 0.1f, 0.1f, 0.1f}, {1, 0, 5, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes through a copy of the list of roots, because destroying objects while walking the
        // world's own list could invalidate the loop.
        for (const auto& root : std::vector(world->roots())) {
            world->destroy(*root);
        }
        world.frames(1);
        // The old pointers belong to the stage just destroyed. They have to go before build makes
        // the buttons of the next case.
        buttons.clear();
        draws = c.draws;
        build({.buttons = c.buttons, .goals = c.goals});
        world.frames(1);
        std::vector<int> card;
        for (const Handle<Image>& goal : selector->goalImages) {
            // The card shows a button's first variant. If no button matches, -1 stays and the
            // comparison fails with a readable list.
            int shown = -1;
            for (int b = 0; b < c.buttons; ++b) {
                if (goal->sprite == variant(b, 0)) {
                    shown = b;
                }
            }
            card.push_back(shown);
        }
        EXPECT_EQ(card, c.card);
    }
}

TEST_F(ToppingSelectorTest, TheCharacterCheersForAToppingOnTheOrderCard) {
    // One goal image showing button 0: start 0, no gap.
    draws = {0.0f, 0.9f};
    build({.buttons = 3, .goals = 1});
    world.frames(1);
    // Button 1 is not on the card, so the drop counts as placed but brings no cheer. Button 0 is
    // the one shown.
    drop(1, {0.5f, 0, 0});
    world.frames(1);
    EXPECT_EQ(characterAnimator->GetCurrentStateName(), "Idle");
    drop(0, {-0.5f, 0, 0});
    world.frames(1);
    EXPECT_EQ(characterAnimator->GetCurrentStateName(), "Good");
}

TEST_F(ToppingSelectorTest, TheDoneButtonCompletesTheStageOnceEvenWithNoToppingPlaced) {
    build();
    auto* recorder = world->create_object("Recorder").add_component<ActionRecorder>();
    selector->completeActions = recorder->calls();
    Object& slot_object = world->create_object("Slot");
    slot_object.add_component<SphereCollider>();
    auto* full = slot_object.add_component<ToppingArea>();
    auto* empty = world->create_object("EmptySlot").add_component<ToppingArea>();
    empty->object().add_component<SphereCollider>();
    Handle<Object> empty_handle(&empty->object());
    // The selector gathers the slots in this frame, so both must have been created before it.
    world.frames(1);
    EXPECT_EQ(selector->toppingAreas.size(), 2u) << "every slot in the scene when none are set";
    full->ShowTopping(variant(0, 0), baked(0, 0));

    Object& done = selector->completeButton->object();
    // The second click hits the same spot after the button was switched off. If the stage
    // completed again, the recorder would count 2.
    for (int click = 0; click < 2; ++click) {
        input().inject_pointer_move(centre_of(done));
        input().inject_pointer_down();
        world.frames(1);
        input().inject_pointer_up();
        world.frames(2);
    }
    EXPECT_EQ(recorder->hits, 1) << "the button is no longer interactable";
    EXPECT_FALSE(selector->completeButton->interactable);
    EXPECT_FALSE(empty_handle) << "slots that hold nothing go";
    EXPECT_TRUE(full->object().live());
    EXPECT_EQ(doneAnimator->GetCurrentStateName(), "Complete");
    EXPECT_EQ(selector->thisAnimator->GetCurrentStateName(), "Outro");
    EXPECT_EQ(characterAnimator->GetCurrentStateName(), "Outro");

    pull(0, {200, 0});
    EXPECT_FALSE(selector->currentTopping) << "a completed stage takes no more toppings";
    EXPECT_TRUE(scroll->enabled());
    release();
    // With a button set, the slot would normally be picked by this press, so the refusal comes
    // from the completed stage and not from a missing button.
    full->originalToppingButton = buttons[0];
    input().inject_pointer_move(screen_of(slot_object.transform().position()));
    input().inject_pointer_down();
    world.frames(1);
    EXPECT_FALSE(selector->currentTopping);
    EXPECT_TRUE(full->hasTopping) << "a refused pick leaves the slot's topping in place";
}

TEST_F(ToppingSelectorTest, AButtonWithoutPicturesCarriesNothing) {
    // Has to be created before the stage is built and used, or errors logged earlier would be
    // missed.
    LogCapture log;
    build({.buttons = 3, .variants = 0, .goals = 3});
    world.frames(1);
    pull(0, {200, 0});
    EXPECT_FALSE(selector->currentTopping);
    EXPECT_FALSE(carrier->isDragging);
    EXPECT_FALSE(trigger->enabled());
    EXPECT_TRUE(scroll->enabled()) << "the strip scrolls again";
    EXPECT_FALSE(selector->toppingImage->object().active_self());
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("Button t0")));
    // Carrying on and releasing after the failed pick must be harmless: no topping appears,
    // although the pointer is over the pizza.
    carry_to({0, 0, 0});
    release();
    EXPECT_TRUE(placed().empty());
}

TEST_F(ToppingSelectorTest, AnOrderCardLongerThanTheStripRepeatsToppingsAndSaysSo) {
    LogCapture log;
    // Starts at button 0 with no gaps. Two buttons cannot fill four images, so the run goes 0, 1,
    // 0, 1 from the last image to the first, which reads 1, 0, 1, 0 from the front.
    draws = {0.0f, 0.9f, 0.9f, 0.9f};
    build({.buttons = 2, .goals = 4});
    world.frames(1);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], testing::HasSubstr("order card has 4 pictures"));
    std::vector<std::string> card;
    for (const Handle<Image>& goal : selector->goalImages) {
        card.push_back(goal->sprite);
    }
    EXPECT_THAT(card,
                testing::ElementsAre(variant(1, 0), variant(0, 0), variant(1, 0), variant(0, 0)));
}

TEST_F(ToppingSelectorTest, ALetGoOutsideTheWindowPlacesNothing) {
    build();
    world.frames(1);
    pull(0, {200, 0});
    carry_to({0, 0, 0});
    ASSERT_TRUE(selector->canDropTopping);
    // x = -40 lies left of the window. The move and the release fall into one frame, so the
    // earlier permission to drop over the pizza must not be used any more.
    input().inject_pointer_move({-40, 360});
    input().inject_pointer_up();
    world.frames(1);
    EXPECT_TRUE(placed().empty());
    EXPECT_FALSE(selector->currentTopping);
    EXPECT_FALSE(selector->canDropTopping);
    EXPECT_FALSE(trigger->enabled());
    EXPECT_TRUE(scroll->enabled());

    // Shows that the aborted carry left nothing behind that would block the next pick or drop.
    drop(1, {0.5f, 0, 0});
    EXPECT_EQ(placed().size(), 1u) << "the next topping drops normally";
}

TEST_F(ToppingSelectorTest, UnlockLockScrollingSwitchesTheStripAndTheCanvasGivesTheScale) {
    build();
    world.frames(1);
    selector->UnlockLockScrolling(false);
    EXPECT_FALSE(scroll->enabled());
    selector->UnlockLockScrolling(true);
    EXPECT_TRUE(scroll->enabled());
    EXPECT_FLOAT_EQ(selector->GetCanvasScrollFactor(), 1280.0f / 1920.0f);
}

} // namespace

namespace {

// The stage read from a scene file: one olive button, one goal, the pizza and the carrier.
TEST(ToppingStageScene, AStageFromAFilePlacesAToppingAndCompletes) {
    testing_support::TestWorld world{{"A"}, 1.0 / 60.0};
    world->screen() = {1280, 720};
    world->system<ui::UiSystem>();
    const std::filesystem::path fixtures =
        PIZZERIA_SOURCE_DIR "/tests/level_play/toppings/fixtures/toppings";
    // The folders must exist before the copies, and the scene is stored as A.json to match the
    // scene name given to the world. All files are in place before open_scene reads them.
    std::filesystem::create_directories(world.assets.path() / "scenes");
    std::filesystem::create_directories(world.assets.path() / "animations" / "toppings");
    std::filesystem::copy(fixtures / "stage.json", world.assets.path() / "scenes" / "A.json");
    world.assets.write_picture("sprites/original/olive.svg");
    world.assets.write_picture("sprites/original/olive_baked.svg");
    std::filesystem::copy(fixtures / "topping.controller.json",
                          world.assets.path() / "animations" / "toppings");
    // A static that outlives each test's world, so a draggable left from an earlier test is
    // cleared before the scene opens.
    Draggable::previousDraggable.reset();
    world->open_scene(0);
    world.frames(1);
    ToppingSelector* selector = ToppingSelector::instance.get();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->goalImages[0]->sprite, "sprites/original/olive.svg");

    Input& input = world->system<Input>();
    const Vector2 olive =
        world->find_object("Olive")->get_component<RectTransform>()->rect().center();
    input.inject_pointer_move(olive);
    input.inject_pointer_down();
    world.frames(1);
    // Five steps of 40 pixels with a frame after each make a level pull of 200 pixels, past the
    // 102.4 that a pick needs on a screen 1280 wide.
    for (int s = 1; s <= 5; ++s) {
        input.inject_pointer_move(olive + Vector2(40.0f * s, 0));
        world.frames(1);
    }
    ASSERT_TRUE(selector->currentTopping);
    input.inject_pointer_move(
        Vector2(Camera::main(*world)->world_to_screen_point({0.3f, 0.2f, 0})));
    // Keeps the pointer over the pizza for a third of a second at 60 frames per second before
    // letting go, so the carried topping is there when it is released.
    world.frames(20);
    input.inject_pointer_up();
    world.frames(1);
    Object* placed = world->find_object("Toppings");
    ASSERT_EQ(placed->children().size(), 1u);
    EXPECT_EQ(placed->children()[0]->get_component<QMTopping>()->toppingSprite,
              "sprites/original/olive.svg");

    // Presses the button directly instead of clicking it. The actions run within the call, so the
    // recorder is read without another frame.
    selector->completeButton->Press();
    EXPECT_EQ(world->find_object("Recorder")->get_component<ActionRecorder>()->hits, 1);
}

} // namespace

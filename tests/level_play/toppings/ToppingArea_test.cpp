/*
 * Checks one topping slot: the pictures it shows, its collider size, its drawing order and how a
 * press hands its topping back to the selector. The fixture adds the slot to the shared topping
 * stage, and the tests either call its methods directly or press on it through injected input.
 * ToppingArea::maxLayer is static and grows as slots are emptied, so it is set back for each test.
 * The last tests cover the picker that finds a slot under the pointer and the rule that a second
 * pizza gives way to the first.
 */
#include "level_play/toppings/AccurateToppingHolder.h"
#include "level_play/toppings/ToppingArea.h"
#include "level_play/toppings/toppings_test_support.h"

#include <gmock/gmock.h>

using namespace platform;

namespace {

// The topping stage with one slot at (3, 2) on the "DropToppings" layer, its five renderers
// below it.
class ToppingAreaTest : public level_play_testing::ToppingStageTest {
protected:
    ToppingAreaTest() {
        // Starting from 1 makes the sorting orders predictable: the first HideTopping gives 2 and
        // the next gives 3, whatever earlier tests did.
        ToppingArea::maxLayer = 1;
        build();
        Object& o = world->create_object("Slot");
        o.layer = "DropToppings";
        o.transform().set_position({3, 2, 0});
        o.add_component<SphereCollider>();
        slot = o.add_component<ToppingArea>();
        slot->thisAnimator = animator_on(o);
        // Every renderer begins with a leftover picture, so the empty sprites seen after the first
        // frame prove that the slot cleared them itself.
        for (auto* renderer :
             {&slot->toppingRenderer, &slot->toppingCookedRenderer,
              &slot->toppingCookedLessRenderer, &slot->previousRenderer, &slot->shadowRenderer}) {
            auto* r = world->create_object("Renderer", &o).add_component<SpriteRenderer>();
            r->sprite = "sprites/leftover.svg";
            *renderer = r;
        }
        world.frames(1);
    }
    // The three pictures that change together on ShowTopping come first, then the baked one and
    // the previous one. The expected lists in the tests follow this order.
    std::vector<std::string> sprites() const {
        return {slot->toppingRenderer->sprite, slot->toppingCookedLessRenderer->sprite,
                slot->shadowRenderer->sprite, slot->toppingCookedRenderer->sprite,
                slot->previousRenderer->sprite};
    }
    // Leaves the pointer down, so the caller has to release it before pressing again.
    void press_slot() {
        input().inject_pointer_move(screen_of({3, 2, 0}));
        input().inject_pointer_down();
        world.frames(1);
    }

    ToppingArea* slot = nullptr;
};

TEST_F(ToppingAreaTest, StartsEmptyOnTheToppingsLayer) {
    EXPECT_THAT(sprites(), testing::Each(""));
    EXPECT_EQ(slot->toppingRenderer->sortingLayerName, "Toppings");
    EXPECT_EQ(slot->shadowRenderer->sortingLayerName, "Toppings");
    EXPECT_EQ(slot->theCollider.get(), slot->object().get_component<SphereCollider>());
}

TEST_F(ToppingAreaTest, ShowToppingKeepsThePreviousPictureAndTurnsTheSlot) {
    // Turns add up: -20 degrees reads as 340, and 19 more make 359. The draws must be queued
    // before ShowTopping uses them.
    draws = {0.0f, 0.999f}; // -20 degrees, then +19
    slot->ShowTopping("a.svg", "a-baked.svg");
    EXPECT_THAT(sprites(), testing::ElementsAre("a.svg", "a.svg", "a.svg", "a-baked.svg", ""));
    EXPECT_NEAR(slot->transform().local_euler_angles().z, 340, 1e-3);
    slot->ShowTopping("b.svg", "b-baked.svg");
    EXPECT_THAT(sprites(), testing::ElementsAre("b.svg", "b.svg", "b.svg", "b-baked.svg", "a.svg"));
    EXPECT_NEAR(slot->transform().local_euler_angles().z, 359, 1e-3);
    EXPECT_TRUE(slot->hasTopping);
    EXPECT_FLOAT_EQ(slot->theCollider->radius, 0.5f);
    world.frames(1);
    EXPECT_EQ(slot->thisAnimator->GetCurrentStateName(), "Intro");
}

TEST_F(ToppingAreaTest, HideToppingEmptiesTheSlotAndPutsItOnTop) {
    slot->originalToppingButton = buttons[0];
    slot->ShowTopping("a.svg", "a-baked.svg");
    // The radius tells the state of the slot: 0.5 while it holds a topping and 0.2 once it is
    // emptied.
    slot->HideTopping();
    EXPECT_THAT(sprites(), testing::ElementsAre("", "", "a.svg", "", ""))
        << "the shadow stays until the selector unmarks the slot";
    EXPECT_FALSE(slot->hasTopping);
    EXPECT_FLOAT_EQ(slot->theCollider->radius, 0.2f);
    EXPECT_FALSE(slot->originalToppingButton);
    EXPECT_EQ(slot->toppingRenderer->sortingOrder, 2);
    // Hiding a slot that is already empty still takes the next layer, so the order rises from 2 to
    // 3.
    slot->HideTopping();
    EXPECT_EQ(slot->toppingRenderer->sortingOrder, 3);
}

TEST_F(ToppingAreaTest, APressOnASlotFromAButtonPicksThatToppingAgain) {
    press_slot();
    EXPECT_FALSE(selector->currentTopping) << "a slot with no button picks nothing";
    input().inject_pointer_up();
    world.frames(1);

    slot->ShowTopping(variant(2, 0), baked(2, 0));
    // The button is what makes the slot pickable. With it, the press passes the topping to the
    // selector, empties the slot and starts the carrying.
    slot->originalToppingButton = buttons[2];
    press_slot();
    EXPECT_EQ(selector->currentTopping.get(), buttons[2]);
    EXPECT_FALSE(slot->hasTopping);
    EXPECT_TRUE(carrier->isDragging);

    carry_to({6, -3, 0});
    release();
    EXPECT_FLOAT_EQ(slot->theCollider->radius, 0) << "an empty slot shrinks away on release";
    slot->ShowTopping("a.svg", "a-baked.svg");
    // A second carry ends away from the slot, and since the slot holds a topping this time, the
    // release leaves its radius at 0.5.
    drop(0, {6, -3, 0});
    EXPECT_FLOAT_EQ(slot->theCollider->radius, 0.5f);
}

TEST_F(ToppingAreaTest, MaskToppingCutsTheBakedLookAndRemovesTheSlot) {
    slot->MaskTopping();
    EXPECT_EQ(slot->toppingCookedRenderer->maskInteraction,
              SpriteMaskInteraction::VisibleInsideMask);
    // The object is fetched before the frame because the slot component is gone after it, and the
    // pointer to it must not be used then.
    Object& o = slot->object();
    world.frames(1);
    EXPECT_EQ(o.get_component<ToppingArea>(), nullptr);
    EXPECT_TRUE(o.live());
}

TEST_F(ToppingAreaTest, ThePrecisePickerFindsTheSlotUnderTheHeldPointer) {
    auto* picker = world->create_object("Picker").add_component<AccurateToppingHolder>();
    world.frames(1);
    input().inject_pointer_move(screen_of({-6, 3, 0}));
    input().inject_pointer_down();
    world.frames(2);
    EXPECT_TRUE(picker->isDragging);
    EXPECT_EQ(picker->getToppingArea(), nullptr);
    // Only 0.4 to the right of the slot's centre, so the picker finds it without an exact hit.
    input().inject_pointer_move(screen_of({3.4f, 2, 0}));
    world.frames(1);
    EXPECT_EQ(picker->getToppingArea(), slot);
    input().inject_pointer_move(screen_of({-6, 3, 0}));
    world.frames(1);
    EXPECT_EQ(picker->getToppingArea(), slot) << "the last slot hit is kept while held";
    input().inject_pointer_up();
    world.frames(1);
    EXPECT_FALSE(picker->isDragging);
    EXPECT_EQ(picker->getToppingArea(), nullptr);
}

// The first pizza keeps the instance. The later one loses its component, but its object and
// whatever else is on it stay.
TEST_F(ToppingAreaTest, ASecondPizzaRemovesItsOwnComponent) {
    Object& other = world->create_object("OtherPizza");
    other.add_component<PizzaToppingCollider>();
    world.frames(1);
    EXPECT_EQ(PizzaToppingCollider::instance.get(), pizza);
    EXPECT_EQ(other.get_component<PizzaToppingCollider>(), nullptr);
    EXPECT_TRUE(other.live());
}

} // namespace

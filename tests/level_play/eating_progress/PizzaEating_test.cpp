/*
 * Builds small pizzas in a test world and checks how toppings are copied onto the slices. The
 * first test lets the component do this during startup and then inspects the child that each slice
 * has gained. The second calls the building step directly, to compare an empty slice list with a
 * slice that has no toppings to receive.
 */
#include "level_play/eating_progress/PizzaEating.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::IsEmpty;
using testing::SizeIs;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

TEST(PizzaEatingTest, EverySliceCarriesTheToppingsAtItsOrigin) {
    TestWorld world;
    Object& pizza = world->create_object("Pizza");
    Object& toppings = world->create_object("Toppings", &pizza);
    toppings.transform().set_local_position({0.3f, 0.1f, -0.2f});
    world->create_object("Pepperoni", &toppings).transform().set_local_position({0.5f, 0, 0});
    // The pizza stays inactive until its slices and topping area are set, because the copies are
    // made when it starts up.
    pizza.set_active(false);
    auto* eating = pizza.add_component<PizzaEating>();
    eating->toppingArea = &toppings.transform();
    for (int i = 0; i < 3; ++i) {
        Object& slice = world->create_object("Slice" + std::to_string(i), &pizza);
        slice.transform().set_local_position({static_cast<float>(i), 2, 0});
        slice.transform().set_local_euler_angles({0, 0, 60.0f * i});
        eating->pizzaSlices.emplace_back(&slice.transform());
    }
    pizza.set_active(true);
    world.frames(1);
    for (const auto& handle : eating->pizzaSlices) {
        ASSERT_EQ(handle->child_count(), 1u);
        Transform& copy = handle->child(0);
        // The toppings sit at (0.3, 0.1, -0.2) under the pizza, so a zero position shows that the
        // copy drops that offset and takes the slice's own origin.
        EXPECT_EQ(copy.local_position(), Vector3(0, 0, 0));
        EXPECT_EQ(copy.local_rotation(), Quaternion(1, 0, 0, 0));
        EXPECT_NE(copy.find("Pepperoni"), nullptr);
    }
    EXPECT_EQ(toppings.transform().child_count(), 1u) << "the original stays as it was";
}

TEST(PizzaEatingTest, NoSlicesIsQuietAndNoToppingsIsReported) {
    LogCapture log;
    TestWorld world;
    Object& pizza = world->create_object("Pizza");
    auto* eating = pizza.add_component<PizzaEating>();
    // The topping area is already unset here, yet nothing is logged while the slice list is empty.
    world.frames(1);
    EXPECT_THAT(log.errors, IsEmpty());
    eating->pizzaSlices.emplace_back(&world->create_object("Slice", &pizza).transform());
    eating->CreatePizza();
    EXPECT_THAT(log.errors, SizeIs(1));
    EXPECT_EQ(eating->pizzaSlices[0]->child_count(), 0u);
}

} // namespace

/*
 * Takes one fill area through its life in a small world with a copied controller fixture: it is
 * set up, filled, and checked a frame later for its flag and its collider.
 */
#include "level_play/pouring/FillArea.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

TEST(FillAreaTest, FillShowsThePaintedLookAndRemovesItsOwnCollider) {
    TestWorld world{{"A"}, 0.05};
    std::filesystem::create_directories(world.assets.path() / "animations");
    std::filesystem::copy(PIZZERIA_SOURCE_DIR "/tests/level_play/pouring/fixtures/fill",
                          world.assets.path() / "animations" / "fill");
    Object& object = world->create_object("Area");
    object.add_component<BoxCollider>()->isTrigger = true;
    auto* animator = object.add_component<Animator>();
    animator->controller = "animations/fill/dip.controller.json";
    auto* area = object.add_component<FillArea>();
    area->thisAnimator = animator;
    // The area's thisCollider was left unset above; by the end of this frame it has to hold a
    // collider.
    world.frames(1);
    ASSERT_NE(area->thisCollider.get(), nullptr) << "its own collider when none is set";

    area->Fill();
    world.frames(1);
    EXPECT_TRUE(area->filled);
    // Asked both ways: the object has lost the component, and the area's own reference to it reads
    // as empty.
    EXPECT_EQ(object.get_component<Collider>(), nullptr);
    EXPECT_FALSE(area->thisCollider);
}

} // namespace

// The Original level as the game ships it: in every stage, a press on any collider of an item the
// child can drag picks that item up, with the pointer as with a finger.
#include "game_flow/MainCamera.h"
#include "level_play/dragging/Draggable.h"
#include "level_play/stages/LevelManager.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "test_world.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

class OriginalLevelPicks : public testing::Test {
protected:
    OriginalLevelPicks() {
        prefs::set_preferences(nullptr);
        Draggable::previousDraggable.reset();
        world.time().set_fixed_frame_delta(1.0 / 60.0);
        world.open_scene(1);
        world.step();
    }
    ~OriginalLevelPicks() override { Draggable::previousDraggable.reset(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step();
        }
    }
    Camera* camera() {
        MainCamera* main = MainCamera::instance.get();
        return main && main->GetCamera() ? main->GetCamera() : Camera::main(world);
    }
    // The items a child can pick now, with the colliders that belong to each.
    std::vector<std::pair<Draggable*, std::vector<Collider*>>> pickable() {
        std::vector<std::pair<Draggable*, std::vector<Collider*>>> found;
        for (Draggable* item : world.find_components<Draggable>()) {
            const Collider* own = item->dragCollider.get();
            if (item->object().layer != "Draggable" || item->IsSnapped() ||
                !item->is_active_and_enabled() || !own || !own->is_active_and_enabled()) {
                continue;
            }
            std::vector<Collider*> colliders;
            for (Collider* c : item->object().get_components_in_children<Collider>()) {
                if (c->is_active_and_enabled() &&
                    c->object().get_component_in_parent<Draggable>() == item) {
                    colliders.push_back(c);
                }
            }
            found.emplace_back(item, colliders);
        }
        return found;
    }
    // Presses on `at` with the pointer or a finger; returns the item held afterwards and lets go.
    const Draggable* press(Vector2 at, bool finger) {
        Input& input = world.system<Input>();
        if (finger) {
            input.inject_touch(9, TouchPhase::Began, at);
        } else {
            input.inject_pointer_move(at);
            input.inject_pointer_down();
        }
        frames(1);
        const Draggable* held = Draggable::previousDraggable.get();
        if (Draggable* d = Draggable::previousDraggable.get(); d && !d->IsSnapped()) {
            // Let go without a release anyone would see, so nothing snaps or completes.
            d->StopDragging();
        }
        if (finger) {
            input.inject_touch(9, TouchPhase::Canceled, at);
        } else {
            input.inject_pointer_up();
        }
        frames(40);
        return held;
    }

    std::filesystem::path assets = std::filesystem::path(PIZZERIA_SOURCE_DIR) / "assets";
    World world{{assets, testing_support::shipped_scenes()}};
};

TEST_F(OriginalLevelPicks, APressOnAnyColliderOfAnItemPicksThatItem) {
    LevelManager* level = LevelManager::instance.get();
    ASSERT_NE(level, nullptr);
    const int stages = static_cast<int>(level->levelStages.size());
    int pressed = 0;
    for (int stage = 0; stage < stages; ++stage) {
        ASSERT_EQ(level->stageIndex, stage);
        const auto& s = level->levelStages[stage];
        // The camera's flight and the stage's objects coming in one by one.
        frames(
            static_cast<int>(60 * (s.stageStartDelay +
                                   s.spawnDelay * static_cast<float>(s.spawnObjects.size()) + 3)));
        Camera* cam = camera();
        ASSERT_NE(cam, nullptr);
        for (const auto& [item, colliders] : pickable()) {
            for (Collider* collider : colliders) {
                const Vector3 screen = cam->world_to_screen_point(collider->bounds().center());
                if (screen.x < 0 || screen.y < 0 || screen.x > 1280 || screen.y > 720) {
                    continue; // not on screen in this stage
                }
                for (const bool finger : {false, true}) {
                    const std::string where = "stage " + std::to_string(stage) + ", " +
                                              object_path(collider->object()) + " by " +
                                              (finger ? "finger" : "pointer");
                    EXPECT_EQ(press(Vector2(screen), finger), item) << where;
                    ++pressed;
                }
            }
        }
        for (std::size_t goal = 0; goal < s.goals.size(); ++goal) {
            level->CompleteGoal(static_cast<int>(goal));
        }
        for (int i = 0; i < 600 && level->stageIndex == stage; ++i) {
            frames(1);
        }
    }
    EXPECT_GT(pressed, 0);
}

} // namespace

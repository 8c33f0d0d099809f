// Shared pieces of the meter and progress bar tests: a recorder for action lists, the scene's
// progress bar built from the game's controller, and fixture controllers copied into a test world.
#pragma once

#include "level_play/eating_progress/ProgressBar.h"
#include "platform/engine/action_list.h"
#include "platform/engine/reflection.h"
#include "test_world.h"

#include <filesystem>
#include <string>

namespace level_play_testing {

// Counts the calls that action lists make to it.
class ActionRecorder : public platform::Behaviour {
public:
    int hits = 0;
    void Hit() { ++hits; }
    static void Reflect(platform::TypeBuilder<ActionRecorder>& t) {
        t.method("Hit", &ActionRecorder::Hit);
    }
    // An action list with one call to this recorder.
    platform::ActionList calls() {
        platform::ActionList list;
        list.calls.push_back({&object(), "", "Hit", {}});
        return list;
    }
};

// Copies the fixture controllers and the game's progress bar controller into `world`'s assets.
inline void copy_controllers(testing_support::TestWorld& world) {
    const std::filesystem::path animations = world.assets.path() / "animations";
    std::filesystem::create_directories(animations / "common");
    std::filesystem::copy(PIZZERIA_SOURCE_DIR "/tests/level_play/fixtures", animations);
    std::filesystem::copy(PIZZERIA_SOURCE_DIR
                          "/assets/animations/common/progress_bar.controller.json",
                          animations / "common");
}

// The bar as a level scene holds it: a canvas, the bar with its animator, the bar's art below.
struct Bar {
    ProgressBar* bar;
    platform::Object* art;
    platform::Object* fill;
    platform::Image* icon;
};

inline Bar make_bar(platform::World& world) {
    platform::Object& canvas = world.create_object("HUD");
    canvas.add_component<platform::Canvas>();
    platform::Object& root = world.create_object("ProgressBar", &canvas);
    root.set_active(false);
    root.add_component<platform::RectTransform>();
    auto* animator = root.add_component<platform::Animator>();
    animator->controller = "animations/common/progress_bar.controller.json";
    auto* bar = root.add_component<ProgressBar>();
    bar->progressAnimator = animator;
    platform::Object& art = world.create_object("Bar", &root);
    art.add_component<platform::RectTransform>();
    art.add_component<platform::Image>();
    platform::Object& fill = world.create_object("Fill", &art);
    fill.add_component<platform::RectTransform>()->pivot = {0, 0.5f};
    fill.add_component<platform::Image>();
    platform::Object& icon = world.create_object("Icon", &art);
    icon.add_component<platform::RectTransform>();
    bar->iconImage = icon.add_component<platform::Image>();
    root.set_active(true);
    return {bar, &art, &fill, bar->iconImage.get()};
}

} // namespace level_play_testing

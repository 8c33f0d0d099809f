// Shared by the dragging and guidance tests: the camera every drag is seen through.
#pragma once

#include "game_flow/MainCamera.h"
#include "level_play/dragging/Draggable.h"
#include "platform/engine/world.h"

namespace level_play_testing {

// A 1280x720 screen and the main camera at z = -10 looking at the drag plane z = 0, with no
// item left held by an earlier test.
inline platform::Camera* add_drag_camera(platform::World& world) {
    world.screen() = {1280, 720};
    platform::Object& cam = world.create_object("Camera");
    cam.transform().set_position({0, 0, -10});
    platform::Camera* camera = cam.add_component<platform::Camera>();
    cam.add_component<MainCamera>();
    Draggable::previousDraggable.reset();
    return camera;
}

} // namespace level_play_testing

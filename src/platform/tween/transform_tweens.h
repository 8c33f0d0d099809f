// Tweens of transforms and colours, on the world's tween service.
#pragma once

#include "platform/engine/animatable.h"
#include "platform/engine/object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

#include <functional>
#include <string>

namespace platform::tween {

// Options shared by the tweens below.
struct TweenOptions {
    Ease ease = Ease::OutQuad;
    float delay = 0;
    int loops = 1;
    LoopType loop_type = LoopType::Restart;
    TimeMode time_mode = TimeMode::Scaled;
    // Cancel by this id with world.tweens().cancel(id).
    std::string id;
    std::function<void()> on_complete;
};

// Moves the transform's world position to `to` over `duration` seconds.
TweenHandle move(Transform& transform, const Vector3& to, float duration,
                 TweenOptions options = {});
// Moves the local position.
TweenHandle move_local(Transform& transform, const Vector3& to, float duration,
                       TweenOptions options = {});
// Turns the world rotation to Euler angles `to` (degrees) along the shortest way.
TweenHandle rotate(Transform& transform, const Vector3& to, float duration,
                   TweenOptions options = {});
// Turns the local rotation to Euler angles `to` along the shortest way.
TweenHandle rotate_local(Transform& transform, const Vector3& to, float duration,
                         TweenOptions options = {});
// Scales the local scale to `to`.
TweenHandle scale(Transform& transform, const Vector3& to, float duration,
                  TweenOptions options = {});
// Moves the world position through every point of `path` in order.
TweenHandle move_path(Transform& transform, std::vector<Vector3> path, float duration,
                      TweenOptions options = {});
// Fades or tints a sprite renderer or UI image (any Animatable component) to `to`.
TweenHandle color(Component& target, const Color& to, float duration, TweenOptions options = {});

} // namespace platform::tween

/*
 * Each function reads a start value from its target, builds a callback that blends from there to
 * the goal, and hands it to a shared helper that starts the tween in the target's world. Start
 * values are taken at the call, so changes made during a delay are overwritten once the tween
 * applies.
 */
#include "platform/tween/transform_tweens.h"

#include "platform/engine/world.h"

namespace platform::tween {
namespace {

template <class Target>
TweenHandle run(Target& target, float duration, TweenOptions& options,
                std::function<void(float)> apply) {
    TweenSettings settings;
    auto weak = target.weak_from_this();
    // The callbacks hold plain references or pointers to the target. This weak pointer reports
    // when it is gone without keeping it alive.
    settings.alive = [weak] { return !weak.expired(); };
    settings.apply = std::move(apply);
    settings.duration = duration;
    settings.delay = options.delay;
    settings.ease = options.ease;
    settings.loops = options.loops;
    settings.loop_type = options.loop_type;
    settings.time_mode = options.time_mode;
    settings.id = std::move(options.id);
    settings.on_complete = std::move(options.on_complete);
    return target.world().tweens().start(std::move(settings));
}

} // namespace

TweenHandle move(Transform& t, const Vector3& to, float duration, TweenOptions options) {
    const Vector3 from = t.position();
    // From 2 to 10, k = 0.25 gives 4; a curve that overshoots to k = 1.1 gives 10.8.
    return run(t, duration, options,
               [&t, from, to](float k) { t.set_position(from + (to - from) * k); });
}

TweenHandle move_local(Transform& t, const Vector3& to, float duration, TweenOptions options) {
    const Vector3 from = t.local_position();
    return run(t, duration, options,
               [&t, from, to](float k) { t.set_local_position(from + (to - from) * k); });
}

TweenHandle rotate(Transform& t, const Vector3& to, float duration, TweenOptions options) {
    const Quaternion from = t.rotation();
    const Quaternion target = euler_to_quaternion(to);
    // slerp takes the shorter arc, so a turn from 0 to 270 degrees about one axis goes 90 degrees
    // backwards.
    return run(t, duration, options,
               [&t, from, target](float k) { t.set_rotation(glm::slerp(from, target, k)); });
}

TweenHandle rotate_local(Transform& t, const Vector3& to, float duration, TweenOptions options) {
    const Quaternion from = t.local_rotation();
    const Quaternion target = euler_to_quaternion(to);
    return run(t, duration, options,
               [&t, from, target](float k) { t.set_local_rotation(glm::slerp(from, target, k)); });
}

TweenHandle scale(Transform& t, const Vector3& to, float duration, TweenOptions options) {
    const Vector3 from = t.local_scale();
    return run(t, duration, options,
               [&t, from, to](float k) { t.set_local_scale(from + (to - from) * k); });
}

TweenHandle move_path(Transform& t, std::vector<Vector3> path, float duration,
                      TweenOptions options) {
    // The current position becomes the first point, so `path` should list only the points still
    // ahead.
    path.insert(path.begin(), t.position());
    return run(t, duration, options,
               [&t, path = std::move(path)](float k) { t.set_position(spline_point(path, k)); });
}

TweenHandle color(Component& target, const Color& to, float duration, TweenOptions options) {
    auto* animatable = dynamic_cast<Animatable*>(&target);
    // A component without an animatable colour starts nothing, so `on_complete` is dropped with
    // the options.
    if (!animatable) {
        return {};
    }
    const Color from = animatable->animated_color();
    return run(target, duration, options, [animatable, from, to](float k) {
        animatable->set_animated_color(lerp(from, to, k));
    });
}

} // namespace platform::tween

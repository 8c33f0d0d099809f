/*
 * Moves, turns, scales, recolours and fades scene and interface components over time, as routines
 * for the frame scheduler. The animating functions build a small setup function and hand it, with
 * a component handle, to one shared coroutine, which creates the value sequence from Animators at
 * its first step and then writes one value per frame. Starting values are read at one of two
 * moments: when the function is called, if it passes the start on as an argument, or else at the
 * first step. This matters for a routine queued behind another. Destroying a component quietly
 * ends its animation.
 */
#include "common/animation/ComponentsAnimationsExtention.h"

#include "platform/engine/world.h"
#include "platform/render/scene/camera.h"
#include "platform/ui/detail/layout.h"

#include <algorithm>
#include <utility>

namespace Common {
namespace {

using platform::Color;
using platform::Handle;
using platform::Quaternion;
using platform::RectTransform;
using platform::Routine;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;
using CAE = ComponentsAnimationsExtention;

// The shared step pattern. At the first step `make(target)` reads what it needs and returns the
// inner value sequence with the function that writes its values; then every step advances the
// inner sequence and writes its value, until it ends or the target is destroyed.
template <class C, class Make> Routine Drive(Handle<C> target, Make make) {
    // A target destroyed between the call and the first step ends the routine before `make` reads
    // anything.
    if (!target) {
        co_return;
    }
    // `make` runs exactly once. It returns a pair: the sequence, owned by this coroutine from here
    // on, and the writer.
    auto [inner, write] = make(*target);
    for (;;) {
        // The handle is resolved anew each frame, since the target can go away during the wait
        // below. It is checked before the inner sequence is stepped, so the clock taken from the
        // target's world is not read once the target is gone.
        C* alive = target.get();
        if (!alive || !inner->Step()) {
            co_return;
        }
        // The exact end value is written here like any other and followed by one more wait; the
        // step after it ends the routine. Even a duration of 0 therefore writes once and takes a
        // frame.
        write(*alive, inner->Current());
        co_await platform::next_frame();
    }
}

// Lets the functions take plain references without a coroutine keeping one across frames.
template <class C> Handle<C> HandleOf(C& c) {
    return Handle<C>(&c);
}

// The clock of the component's own world. It is asked for inside the setup functions, so at the
// first step, when the target is known to exist.
const platform::Time& TimeOf(const platform::Component& c) {
    return c.world().time();
}

// Eases a number from `start` to `end` and hands each value to `write(target, copy, value)`,
// where `copy` is whatever `read(target)` took at the first step.
template <class C, class Read, class Write>
Routine DriveNumber(C& target, float start, float end, float duration, EaseFunction ease, Read read,
                    Write write) {
    // The setup function holds copies of all arguments, because the caller's are gone when the
    // first step runs. `copy` is read once and passed to every write, so whatever it holds is put
    // back each frame and changes made to it from elsewhere are overwritten.
    return Drive(HandleOf(target), [=](C& t) {
        auto copy = read(t);
        auto inner = Animators::AnimateNumber(TimeOf(t), start, end, duration, ease);
        return std::pair(std::move(inner), [copy, write](C& x, float v) { write(x, copy, v); });
    });
}

// The same, with the start read at the first step by `first(target)`.
template <class C, class First, class Read, class Write>
Routine DriveNumberFromFirstStep(C& target, float end, float duration, EaseFunction ease,
                                 First first, Read read, Write write) {
    // Differs from DriveNumber only in when the start is read. Queued behind another animation of
    // the same target, it continues from where that one left off.
    return Drive(HandleOf(target), [=](C& t) {
        auto copy = read(t);
        auto inner = Animators::AnimateNumber(TimeOf(t), first(t), end, duration, ease);
        return std::pair(std::move(inner), [copy, write](C& x, float v) { write(x, copy, v); });
    });
}

// `set` chooses the property, so position, local position and scale share this code. All three
// components are written, none is kept from the target.
Routine DriveVector(Transform& t, Vector3 start, Vector3 end, float duration, EaseFunction ease,
                    void (Transform::*set)(const Vector3&)) {
    return Drive(HandleOf(t), [=](Transform& x) {
        return std::pair(Animators::AnimateVecotor(TimeOf(x), start, end, duration, ease),
                         [set](Transform& y, const Vector3& v) { (y.*set)(v); });
    });
}

// Alpha moves, red, green and blue copied at the first step. `get` and `set` reach the colour.
template <class C, class Get, class Set>
Routine DriveAlpha(C& target, float from, float end_a, float duration, EaseFunction ease, Get get,
                   Set set) {
    // The start colour takes its alpha from `from`, not from the target. The whole colour is
    // written each frame, so a change of red, green or blue during the fade is overwritten.
    return Drive(HandleOf(target), [=](C& t) {
        Color start = get(t);
        start.a = from;
        return std::pair(Animators::AnimateColorA(TimeOf(t), start, end_a, duration, ease),
                         [set](C& x, const Color& c) { set(x, c); });
    });
}

// These three functions give FadeColor one way to reach the colour of different component types.
// They return a reference, so the same function serves for reading and for writing.
Color& ImageColor(platform::Image& i) {
    return i.color;
}
Color& SpriteColor(platform::SpriteRenderer& s) {
    return s.color;
}
Color& LabelColor(platform::Text& l) {
    return l.color;
}

template <class C>
Routine FadeColor(C& target, float from, float end_a, float duration, EaseFunction ease,
                  Color& (*colour)(C&)) {
    // Wraps the one accessor in a reader and a writer, the two functions DriveAlpha expects.
    return DriveAlpha(
        target, from, end_a, duration, std::move(ease), [colour](C& t) { return colour(t); },
        [colour](C& t, const Color& c) { colour(t) = c; });
}

Routine TurnTo(Transform& t, Vector3 to, float duration, EaseFunction ease, bool local) {
    // A number is eased from 0 to 1 and used as the share of the turn. The starting rotation is
    // read at the first step, in the same space, local or world, as the one written later.
    return Drive(HandleOf(t), [=](Transform& x) {
        const Quaternion from = local ? x.local_rotation() : x.rotation();
        const Quaternion target = platform::euler_to_quaternion(to);
        auto inner = Animators::AnimateNumber(TimeOf(x), 0, 1, duration, ease);
        return std::pair(std::move(inner), [=](Transform& y, float v) {
            // From 1 on the target itself is used, so the turn ends exactly on it. The clamp holds
            // the rotation at `from` for curves that dip below 0, so overshooting curves do not
            // turn past either end. glm::slerp takes the shorter way round: three quarters of a
            // turn are reached by a quarter turn the other way.
            const Quaternion q =
                v >= 1 ? target : glm::slerp(from, target, std::clamp(v, 0.0f, 1.0f));
            if (local) {
                y.set_local_rotation(q);
            } else {
                y.set_rotation(q);
            }
        });
    });
}

// The screen edges an element leaves past: the whole screen, or the main camera's view.
struct Edges {
    // In pixels, with y growing upwards: `top` is the larger value.
    float left, bottom, right, top;
};

Edges ScreenEdges(platform::World& world) {
    return {0, 0, static_cast<float>(world.screen().width),
            static_cast<float>(world.screen().height)};
}

Edges CameraEdges(platform::World& world) {
    const platform::Camera* camera = platform::Camera::main(world);
    if (!camera) {
        // Without a main camera the whole screen stands in, so the element still gets a place to
        // go.
        return ScreenEdges(world);
    }
    const auto r = camera->pixel_rect();
    // The rectangle has an origin and a size, while Edges needs positions: x = 100 with a width of
    // 800 gives a right edge of 900.
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

Routine OutOfScreen(RectTransform& rt, CAE::ScreenEdge edge, bool canvas, float duration,
                    EaseFunction ease) {
    // The goal is worked out at the call, not at the first step. A later change of the screen, the
    // camera's view or the element's size is not followed.
    const float target = CAE::OutOfScreenEnd(rt, edge, canvas);
    return edge == CAE::ScreenEdge::Left || edge == CAE::ScreenEdge::Right
               ? CAE::AnimPositionX(rt, target, duration, std::move(ease))
               : CAE::AnimPositionY(rt, target, duration, std::move(ease));
}

} // namespace

// ---- Transforms: positions ----

Routine CAE::AnimPosition(Transform& t, Vector3 end, float duration, EaseFunction ease_func) {
    // The position is read now. Queued behind another move, the routine would still start from
    // where the transform stood at this call.
    return AnimPosition(t, t.position(), end, duration, std::move(ease_func));
}

Routine CAE::AnimPosition(Transform& t, Vector3 start, Vector3 end, float duration,
                          EaseFunction ease_func) {
    return DriveVector(t, start, end, duration, std::move(ease_func), &Transform::set_position);
}

Routine CAE::AnimLocalPosition(Transform& t, Vector3 end, float duration, EaseFunction ease_func) {
    // Reads the start at the call, as AnimPosition does; AnimLocalPositionY is the one that waits
    // for the first step.
    return AnimLocalPosition(t, t.local_position(), end, duration, std::move(ease_func));
}

Routine CAE::AnimLocalPosition(Transform& t, Vector3 start, Vector3 end, float duration,
                               EaseFunction ease_func) {
    return DriveVector(t, start, end, duration, std::move(ease_func),
                       &Transform::set_local_position);
}

Routine CAE::AnimPositionX(Transform& t, float end, float duration, EaseFunction ease_func) {
    return AnimPositionX(t, t.position().x, end, duration, std::move(ease_func));
}

Routine CAE::AnimPositionX(Transform& t, float start, float end, float duration,
                           EaseFunction ease_func) {
    // x starts from the argument, while y and z are read at the first step and written back every
    // frame. A routine moving y of the same transform at the same time would have its values
    // overwritten, or overwrite these.
    return DriveNumber(
        t, start, end, duration, std::move(ease_func), [](Transform& x) { return x.position(); },
        [](Transform& x, Vector3 p, float v) {
            x.set_position({v, p.y, p.z});
        });
}

Routine CAE::AnimPositionY(Transform& t, float end, float duration, EaseFunction ease_func) {
    // Only the starting y is read here; x and z follow at the first step.
    return AnimPositionY(t, t.position().y, end, duration, std::move(ease_func));
}

Routine CAE::AnimPositionY(Transform& t, float start, float end, float duration,
                           EaseFunction ease_func) {
    return DriveNumber(
        t, start, end, duration, std::move(ease_func), [](Transform& x) { return x.position(); },
        [](Transform& x, Vector3 p, float v) {
            x.set_position({p.x, v, p.z});
        });
}

Routine CAE::AnimLocalPositionX(Transform& t, float end, float duration, EaseFunction ease_func) {
    return AnimLocalPositionX(t, t.local_position().x, end, duration, std::move(ease_func));
}

Routine CAE::AnimLocalPositionX(Transform& t, float start, float end, float duration,
                                EaseFunction ease_func) {
    // The same split as in AnimPositionX, in the parent's space: the start is given, y and z come
    // from the first step.
    return DriveNumber(
        t, start, end, duration, std::move(ease_func),
        [](Transform& x) { return x.local_position(); },
        [](Transform& x, Vector3 p, float v) {
            x.set_local_position({v, p.y, p.z});
        });
}

Routine CAE::AnimLocalPositionY(Transform& t, float end, float duration, EaseFunction ease_func) {
    // Both the starting y and the x and z to keep are read at the first step, so this can be
    // queued behind another local move.
    return DriveNumberFromFirstStep(
        t, end, duration, std::move(ease_func), [](Transform& x) { return x.local_position().y; },
        [](Transform& x) { return x.local_position(); },
        [](Transform& x, Vector3 p, float v) {
            x.set_local_position({p.x, v, p.z});
        });
}

Routine CAE::AnimLocalEulerX(Transform& t, float end, float duration, EaseFunction ease_func) {
    // The angles are taken once and y and z are written back from that copy; reading them back
    // each frame could return another set of angles for the same rotation. The angle is eased as a
    // plain number: from 350 to 10 it runs down through 180, where ActLocalEulerAngles would take
    // the shorter way.
    return DriveNumberFromFirstStep(
        t, end, duration, std::move(ease_func),
        [](Transform& x) { return x.local_euler_angles().x; },
        [](Transform& x) { return x.local_euler_angles(); },
        [](Transform& x, Vector3 e, float v) {
            x.set_local_euler_angles({v, e.y, e.z});
        });
}

Routine CAE::AnimPositionQuadraticBezier(Transform& t, Vector3 p1, Vector3 to, float duraion,
                                         EaseFunction ease_func) {
    // The curve begins wherever the transform is at the first step; `p1` and `to` are world
    // positions, not offsets from there.
    return Drive(HandleOf(t), [=](Transform& x) {
        return std::pair(
            Animators::QuadraticBezier(TimeOf(x), x.position(), p1, to, duraion, ease_func),
            [](Transform& y, const Vector3& v) { y.set_position(v); });
    });
}

Routine CAE::AnimLocalPositionQuadraticBezier(Transform& t, Vector3 p1, Vector3 to, float duraion,
                                              EaseFunction ease_func) {
    // As above, but `p1` and `to` are in the parent's space.
    return Drive(HandleOf(t), [=](Transform& x) {
        return std::pair(
            Animators::QuadraticBezier(TimeOf(x), x.local_position(), p1, to, duraion, ease_func),
            [](Transform& y, const Vector3& v) { y.set_local_position(v); });
    });
}

Routine CAE::AnimJumpLocalPosition(Transform& t, Vector3 end, float h, int jumps, float duration) {
    // `end` is a local position, not an offset, and the hops start from the local position found
    // at the first step.
    return Drive(HandleOf(t), [=](Transform& x) {
        return std::pair(Animators::Jump(TimeOf(x), x.local_position(), end, h, jumps, duration),
                         [](Transform& y, const Vector3& v) { y.set_local_position(v); });
    });
}

Routine CAE::AnimLocalPositionJumpBallistics(Transform& t, Vector3 top, float timeScale) {
    // The flight has no end of its own, so this routine runs until it is stopped or the transform
    // is destroyed. Nothing queued after it in a RunInSequnce gets its turn, and a RunInParallel
    // containing it does not finish. `top` is relative to the starting position.
    return Drive(HandleOf(t), [=](Transform& x) {
        return std::pair(Animators::JumpBallistics(TimeOf(x), x.local_position(), top, timeScale),
                         [](Transform& y, const Vector3& v) { y.set_local_position(v); });
    });
}

// ---- Transforms: scales and rotations ----

Routine CAE::AnimLocalScale(Transform& t, float end, float duration, EaseFunction ease_func) {
    // Takes x as the measure of the whole scale. A transform scaled (1, 2, 1) is set to one equal
    // value on all axes by the first write.
    return AnimLocalScale(t, t.local_scale().x, end, duration, std::move(ease_func));
}

Routine CAE::AnimLocalScale(Transform& t, float start, float end, float duration,
                            EaseFunction ease_func) {
    // All three axes get the same number, so there is nothing to keep; the 0 from the reader is
    // only a placeholder the writer ignores.
    return DriveNumber(
        t, start, end, duration, std::move(ease_func), [](Transform&) { return 0; },
        [](Transform& x, int, float v) { x.set_local_scale(Vector3(v)); });
}

Routine CAE::AnimLocalScale(Transform& t, Vector3 end, float duration, EaseFunction ease_func) {
    // Unlike the overloads with a single number, this one eases each axis from its own value, so
    // uneven scales are preserved at the start.
    return AnimLocalScale(t, t.local_scale(), end, duration, std::move(ease_func));
}

Routine CAE::AnimLocalScale(Transform& t, Vector3 start, Vector3 end, float duration,
                            EaseFunction ease_func) {
    return DriveVector(t, start, end, duration, std::move(ease_func), &Transform::set_local_scale);
}

Routine CAE::AnimLocalScaleY(Transform& t, float end, float duration, EaseFunction ease_func) {
    // The start and the x and z to keep are both read at the first step.
    return DriveNumberFromFirstStep(
        t, end, duration, std::move(ease_func), [](Transform& x) { return x.local_scale().y; },
        [](Transform& x) { return x.local_scale(); },
        [](Transform& x, Vector3 s, float v) {
            x.set_local_scale({s.x, v, s.z});
        });
}

Routine CAE::AnimScale(Transform& t, float end, float duration, EaseFunction ease_func) {
    // Starts from the world x scale as it is at this call.
    return AnimScale(t, t.lossy_scale().x, end, duration, std::move(ease_func));
}

Routine CAE::AnimScale(Transform& t, float start, float end, float duration,
                       EaseFunction ease_func) {
    // The parents' share of the world scale: what the world x scale is with a local scale of one.
    const Vector3 own = t.local_scale();
    // Set to one only for the reading on the next line and restored right after it, all within
    // this call, so no frame is drawn with it.
    t.set_local_scale(Vector3(1));
    const float k = t.lossy_scale().x;
    t.set_local_scale(own);
    // Turns world scales into local ones. Under a parent scaled 2, an own scale of 0.5 makes a
    // world scale of 1: start 1 becomes 0.5 and an end of 3 becomes 1.5. The parents' x scale must
    // not be 0, as it is the divisor, and later changes to it are not followed.
    return AnimLocalScale(t, start / k, end / k, duration, std::move(ease_func));
}

Routine CAE::ActLocalEulerAngles(Transform& t, Vector3 to, float duraion, EaseFunction ease_func) {
    // `true` reads and writes the rotation relative to the parent; ActEulerAngles passes false for
    // the world rotation.
    return TurnTo(t, to, duraion, std::move(ease_func), true);
}

Routine CAE::ActEulerAngles(Transform& t, Vector3 to, float duraion, EaseFunction ease_func) {
    return TurnTo(t, to, duraion, std::move(ease_func), false);
}

// ---- Interface elements ----

Vector3 CAE::ElementPosition(const RectTransform& rt) {
    // Gives the place of the pivot, not of a corner: a rectangle at x = 100, 200 wide, with a
    // pivot of 0.5 gives 200. z is not part of the rectangle and comes from the transform.
    const platform::ui::Rect r = rt.rect();
    return {r.x + rt.pivot.x * r.width, r.y + rt.pivot.y * r.height,
            rt.transform().local_position().z};
}

// The inverse of ElementPosition: takes a pivot position in the same space and finds the anchored
// position that puts the element there. The parent's placement is worked out at each call, so the
// result fits the parent as it is now.
void CAE::SetElementPosition(RectTransform& rt, Vector3 position) {
    const platform::Screen& screen = rt.world().screen();
    const auto parent =
        platform::ui::detail::parent_placement(rt.object(), Vector2(screen.width, screen.height));
    rt.anchoredPosition =
        platform::ui::detail::anchored_position_at(parent, rt, {position.x, position.y});
    // The whole local position is read and written back with only z changed, so x and y stay as
    // the transform has them.
    Vector3 local = rt.transform().local_position();
    local.z = position.z;
    rt.transform().set_local_position(local);
}

Routine CAE::AnimAnchorPosition(RectTransform& rt, Vector3 end, float duration,
                                EaseFunction ease_func) {
    return AnimAnchorPosition(rt, rt.transform().local_position(), end, duration,
                              std::move(ease_func));
}

Routine CAE::AnimAnchorPosition(RectTransform& rt, Vector3 start, Vector3 end, float duration,
                                EaseFunction ease_func) {
    // The vector is split when written: x and y go to the anchored position, z to the transform,
    // because the anchored position has two components only.
    return Drive(HandleOf(rt), [=](RectTransform& x) {
        return std::pair(Animators::AnimateVecotor(TimeOf(x), start, end, duration, ease_func),
                         [](RectTransform& y, const Vector3& v) {
                             y.anchoredPosition = {v.x, v.y};
                             Vector3 local = y.transform().local_position();
                             local.z = v.z;
                             y.transform().set_local_position(local);
                         });
    });
}

Routine CAE::AnimAnchoredPositionY(RectTransform& rt, float end, float duration,
                                   EaseFunction ease_func) {
    // Works on the anchored position directly, so `end` is relative to the anchors, unlike in
    // AnimPositionY. x is kept as found at the first step.
    return DriveNumberFromFirstStep(
        rt, end, duration, std::move(ease_func),
        [](RectTransform& x) { return x.anchoredPosition.y; },
        [](RectTransform& x) { return x.anchoredPosition.x; },
        [](RectTransform& x, float keep_x, float v) {
            x.anchoredPosition = {keep_x, v};
        });
}

Routine CAE::AnimPositionX(RectTransform& rt, float end, float duration, EaseFunction ease_func) {
    // The start, the kept coordinates and each write go through ElementPosition and
    // SetElementPosition, so `end` is a pivot position whatever the anchors are. The starting x is
    // read at the call, y and z at the first step.
    return DriveNumber(
        rt, ElementPosition(rt).x, end, duration, std::move(ease_func),
        [](RectTransform& x) { return ElementPosition(x); },
        [](RectTransform& x, Vector3 p, float v) {
            SetElementPosition(x, {v, p.y, p.z});
        });
}

Routine CAE::AnimPositionY(RectTransform& rt, float end, float duration, EaseFunction ease_func) {
    // Built like AnimPositionX above, with x and z kept.
    return DriveNumber(
        rt, ElementPosition(rt).y, end, duration, std::move(ease_func),
        [](RectTransform& x) { return ElementPosition(x); },
        [](RectTransform& x, Vector3 p, float v) {
            SetElementPosition(x, {p.x, v, p.z});
        });
}

// Gives the pivot coordinate at which the element just touches the edge from outside. With a width
// of 200 and a pivot of 0.25, leaving past a left edge at 0 gives 0 - 200 * 0.75 = -150, so the
// element covers -200 to 0. Past a right edge at 1000 it gives 1000 + 50 = 1050, covering 1000 to
// 1200. Up and down do the same with height and pivot y.
float CAE::OutOfScreenEnd(const RectTransform& rt, ScreenEdge edge, bool canvas) {
    const Edges e = canvas ? ScreenEdges(rt.world()) : CameraEdges(rt.world());
    const platform::ui::Rect r = rt.rect();
    const Vector2 p = rt.pivot;
    switch (edge) {
    case ScreenEdge::Left:
        return e.left - r.width * (1 - p.x);
    case ScreenEdge::Right:
        return e.right + r.width * p.x;
    case ScreenEdge::Down:
        return e.bottom - r.height * (1 - p.y);
    case ScreenEdge::Up:
        return e.top + r.height * p.y;
    }
    // Reached only when `edge` holds none of the four values.
    return 0;
}

Routine CAE::ActOutOfScreenLeft(RectTransform& rt, float duration, EaseFunction ease_func) {
    // The `false` here and in the next three measures against the main camera's view. That view
    // can be smaller than the screen, and the element then stops just beyond the view's edge.
    return OutOfScreen(rt, ScreenEdge::Left, false, duration, std::move(ease_func));
}
Routine CAE::ActOutOfScreenRight(RectTransform& rt, float duration, EaseFunction ease_func) {
    return OutOfScreen(rt, ScreenEdge::Right, false, duration, std::move(ease_func));
}
Routine CAE::ActOutOfScreenDown(RectTransform& rt, float duration, EaseFunction ease_func) {
    return OutOfScreen(rt, ScreenEdge::Down, false, duration, std::move(ease_func));
}
Routine CAE::ActOutOfScreenUp(RectTransform& rt, float duration, EaseFunction ease_func) {
    return OutOfScreen(rt, ScreenEdge::Up, false, duration, std::move(ease_func));
}
Routine CAE::ActOutOfScreenLeftCanvas(RectTransform& rt, float duration, EaseFunction ease_func) {
    // The Canvas variants pass `true` and measure against the whole screen, whatever part of it
    // the camera covers.
    return OutOfScreen(rt, ScreenEdge::Left, true, duration, std::move(ease_func));
}
Routine CAE::ActOutOfScreenRightCanvas(RectTransform& rt, float duration, EaseFunction ease_func) {
    return OutOfScreen(rt, ScreenEdge::Right, true, duration, std::move(ease_func));
}
Routine CAE::ActOutOfScreenDownCanvas(RectTransform& rt, float duration, EaseFunction ease_func) {
    return OutOfScreen(rt, ScreenEdge::Down, true, duration, std::move(ease_func));
}
Routine CAE::ActOutOfScreenUpCanvas(RectTransform& rt, float duration, EaseFunction ease_func) {
    return OutOfScreen(rt, ScreenEdge::Up, true, duration, std::move(ease_func));
}

// ---- Colours and alpha ----

Routine CAE::AnimColor(platform::Image& image, Color to_c, float duration, EaseFunction ease_func) {
    // The starting colour is read at the first step here, while the sprite overload without `from`
    // reads it at the call.
    return Drive(HandleOf(image), [=](platform::Image& x) {
        return std::pair(Animators::AnimateColor(TimeOf(x), x.color, to_c, duration, ease_func),
                         [](platform::Image& y, const Color& c) { y.color = c; });
    });
}

Routine CAE::AnimColor(platform::SpriteRenderer& sr, Color to, float duration,
                       EaseFunction ease_func) {
    // Fixes the starting colour now; a tint applied before the first step is lost when the first
    // value is written.
    return AnimColor(sr, sr.color, to, duration, std::move(ease_func));
}

Routine CAE::AnimColor(platform::SpriteRenderer& sr, Color from, Color to, float duration,
                       EaseFunction ease_func) {
    return Drive(HandleOf(sr), [=](platform::SpriteRenderer& x) {
        return std::pair(Animators::AnimateColor(TimeOf(x), from, to, duration, ease_func),
                         [](platform::SpriteRenderer& y, const Color& c) { y.color = c; });
    });
}

Routine CAE::AnimFade(platform::Image& image, float from, float end_a, float duration,
                      EaseFunction ease_func) {
    // Sets the alpha to start from explicitly, so the image can jump to near `from` at the first
    // step.
    return FadeColor(image, from, end_a, duration, std::move(ease_func), &ImageColor);
}

Routine CAE::AnimFade(platform::Image& image, float end_a, float duration, EaseFunction ease_func) {
    // Starts from the alpha at this call. For a fade-in queued behind a fade-out, the overload
    // with `from` is needed to start from 0.
    return AnimFade(image, image.color.a, end_a, duration, std::move(ease_func));
}

Routine CAE::AnimFade(platform::SpriteRenderer& sr, float from, float end_a, float duration,
                      EaseFunction ease_func) {
    return FadeColor(sr, from, end_a, duration, std::move(ease_func), &SpriteColor);
}

Routine CAE::AnimFade(platform::SpriteRenderer& sr, float end_a, float duration,
                      EaseFunction ease_func) {
    return AnimFade(sr, sr.color.a, end_a, duration, std::move(ease_func));
}

// Only the type of the third argument separates this from the overload with `from`: a bool means
// `reset_a`, a float means `end_a`.
Routine CAE::AnimFade(platform::SpriteRenderer& sr, float end_a, bool reset_a, float duration,
                      EaseFunction ease_func) {
    // With `reset_a` the fade starts from 0 whatever the sprite shows, which suits appearing;
    // otherwise it starts from the alpha at this call.
    return AnimFade(sr, reset_a ? 0 : sr.color.a, end_a, duration, std::move(ease_func));
}

Routine CAE::AnimFade(platform::Text& label, float from, float end_a, float duration,
                      EaseFunction ease_func) {
    return FadeColor(label, from, end_a, duration, std::move(ease_func), &LabelColor);
}

Routine CAE::AnimFade(platform::CanvasGroup& group, float from, float end_a, float duration,
                      EaseFunction ease_func) {
    // A group has a plain alpha and no colour, so there is nothing to keep and the number is
    // written as it comes, without a clamp.
    return DriveNumber(
        group, from, end_a, duration, std::move(ease_func),
        [](platform::CanvasGroup&) { return 0; },
        [](platform::CanvasGroup& g, int, float v) { g.alpha = v; });
}

Routine CAE::AnimFade(platform::CanvasGroup& group, float end_a, float duration,
                      EaseFunction ease_func) {
    return AnimFade(group, group.alpha, end_a, duration, std::move(ease_func));
}

Routine CAE::AnimFadeout(platform::Text& label, bool reset_a, float duration,
                         EaseFunction ease_func) {
    // Writes only alpha, so the label's text colour may change during the fade, unlike in AnimFade
    // for labels.
    return DriveNumberFromFirstStep(
        label, 0, duration, std::move(ease_func),
        [reset_a](platform::Text& l) {
            // The reset happens at the first step, not at the call, so a queued label keeps its
            // look until its turn comes. The alpha returned is the starting value.
            if (reset_a) {
                l.color.a = 1;
            }
            return l.color.a;
        },
        [](platform::Text&) { return 0; }, [](platform::Text& l, int, float v) { l.color.a = v; });
}

Routine CAE::AnimFadein(platform::Text& label, bool reset_a, float duration,
                        EaseFunction ease_func) {
    return DriveNumberFromFirstStep(
        label, 1, duration, std::move(ease_func),
        [reset_a](platform::Text& l) {
            // Resetting to 0 makes the label appear from nothing; without it the fade continues
            // from the alpha it has at the first step.
            if (reset_a) {
                l.color.a = 0;
            }
            return l.color.a;
        },
        [](platform::Text&) { return 0; }, [](platform::Text& l, int, float v) { l.color.a = v; });
}

Routine CAE::AnimFadeOut(platform::SpriteRenderer& sr, bool reset_a, float duration,
                         EaseFunction ease_func) {
    return Drive(HandleOf(sr), [=](platform::SpriteRenderer& x) {
        // The reset is made on a copy; the sprite changes only with the first written value, in
        // the same step. That copy also supplies the red, green and blue written in every frame.
        Color start = x.color;
        if (reset_a) {
            start.a = 1;
        }
        return std::pair(Animators::AnimateFadeOut(TimeOf(x), start, duration, ease_func),
                         [](platform::SpriteRenderer& y, const Color& c) { y.color = c; });
    });
}

Routine CAE::ActFillamount(platform::Image& image, float to, float duration,
                           EaseFunction ease_func) {
    // The starting fill is read at the first step, so several fills can be queued and each
    // continues from the last.
    return DriveNumberFromFirstStep(
        image, to, duration, std::move(ease_func), [](platform::Image& i) { return i.fillAmount; },
        [](platform::Image&) { return 0; },
        [](platform::Image& i, int, float v) { i.fillAmount = v; });
}

// ---- Running sequences ----

Routine CAE::AnimParallel(platform::Behaviour& host, std::vector<Routine> anims) {
    // The handle keeps a destroyed host from being reached; its routines end with it.
    Handle<platform::Behaviour> owner(&host);
    // The handles are collected first and waited for afterwards, so all routines are running
    // before the first wait.
    std::vector<platform::RoutineHandle> started;
    for (auto& anim : anims) {
        // Checked before every start. Once the host is gone, the routines not yet started are
        // dropped with this coroutine.
        if (!owner) {
            co_return;
        }
        // Each routine runs under the scheduler on its own, so its waits are obeyed, unlike in
        // Animators::RunInParallel.
        started.push_back(owner->start_routine(std::move(anim)));
    }
    // Waiting in list order still takes only as long as the longest routine, since they all run
    // meanwhile. An empty list ends at once.
    for (const platform::RoutineHandle handle : started) {
        co_await platform::wait_for(handle);
    }
}

Routine CAE::WaitForSeconds(float duration) {
    // Counts game time, so it follows the time scale like the animations it is placed between.
    return Animators::Wait(duration);
}

} // namespace Common

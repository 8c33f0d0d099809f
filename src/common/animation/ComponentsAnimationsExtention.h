// Animations of components built on the value sequences of Animators: positions, scales and
// rotations of transforms, positions of interface elements, colours and alpha of images, sprites,
// labels and canvas groups, fill amounts, and slides of an element out past a screen edge.
//
// Every operation returns a routine that writes its property once per frame and ends in the frame
// after it wrote the exact end value; hand it to a behaviour's start_routine or co_await it.
//
//     co_await ComponentsAnimationsExtention::AnimFade(image, 0, 1, 0.25f, Animators::easeInCirc);
//
// Where an overload takes no start value, the start is read either when the operation is made
// ("at the call") or when it takes its first step; each declaration says which. Single-axis and
// alpha operations copy the rest of the property at the first step and rewrite it every frame.
// A routine whose target is destroyed ends without writing again; stopping a routine leaves the
// property at its last written value.
//
// Interface elements (rect transforms) are placed by their anchored position; their "world
// position" here is their pivot's point on the screen, in pixels (screen-space canvases measure
// the world in pixels), with the transform's local z.
#pragma once

#include "common/animation/Animators.h"
#include "platform/engine/object.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/ui/ui.h"

#include <vector>

namespace Common {

class ComponentsAnimationsExtention {
public:
    using Routine = platform::Routine;
    using Transform = platform::Transform;
    using Vector3 = platform::Vector3;

    // ---- Transforms: positions ----

    // World position from where it is at the call.
    static Routine AnimPosition(Transform& t, Vector3 end, float duration, EaseFunction ease_func);
    static Routine AnimPosition(Transform& t, Vector3 start, Vector3 end, float duration,
                                EaseFunction ease_func);
    // Local position from where it is at the call.
    static Routine AnimLocalPosition(Transform& t, Vector3 end, float duration,
                                     EaseFunction ease_func);
    static Routine AnimLocalPosition(Transform& t, Vector3 start, Vector3 end, float duration,
                                     EaseFunction ease_func);
    // World x (from the call), y and z kept as at the first step.
    static Routine AnimPositionX(Transform& t, float end, float duration, EaseFunction ease_func);
    static Routine AnimPositionX(Transform& t, float start, float end, float duration,
                                 EaseFunction ease_func);
    // World y (from the call), x and z kept as at the first step.
    static Routine AnimPositionY(Transform& t, float end, float duration, EaseFunction ease_func);
    static Routine AnimPositionY(Transform& t, float start, float end, float duration,
                                 EaseFunction ease_func);
    // Local x (from the call), y and z kept as at the first step.
    static Routine AnimLocalPositionX(Transform& t, float end, float duration,
                                      EaseFunction ease_func);
    static Routine AnimLocalPositionX(Transform& t, float start, float end, float duration,
                                      EaseFunction ease_func);
    // Local y from where it is at the first step.
    static Routine AnimLocalPositionY(Transform& t, float end, float duration,
                                      EaseFunction ease_func);
    // Local x from the first step, y and z kept: the number is eased, not the rotation.
    static Routine AnimLocalEulerX(Transform& t, float end, float duration, EaseFunction ease_func);
    // Along a quadratic Bézier curve through control point `p1`, from the first step's position.
    static Routine AnimPositionQuadraticBezier(Transform& t, Vector3 p1, Vector3 to, float duraion,
                                               EaseFunction ease_func);
    static Routine AnimLocalPositionQuadraticBezier(Transform& t, Vector3 p1, Vector3 to,
                                                    float duraion, EaseFunction ease_func);
    // `jumps` hops of height `h` to `end` (local), from the first step's position.
    static Routine AnimJumpLocalPosition(Transform& t, Vector3 end, float h, int jumps,
                                         float duration);
    // A ballistic flight from the first step's local position; never ends by itself.
    static Routine AnimLocalPositionJumpBallistics(Transform& t, Vector3 top, float timeScale);

    // ---- Transforms: scales and rotations ----

    // Uniform local scale from the local x scale at the call.
    static Routine AnimLocalScale(Transform& t, float end, float duration, EaseFunction ease_func);
    static Routine AnimLocalScale(Transform& t, float start, float end, float duration,
                                  EaseFunction ease_func);
    // Local scale per axis from the call.
    static Routine AnimLocalScale(Transform& t, Vector3 end, float duration,
                                  EaseFunction ease_func);
    static Routine AnimLocalScale(Transform& t, Vector3 start, Vector3 end, float duration,
                                  EaseFunction ease_func);
    // Local y scale from the first step, x and z kept.
    static Routine AnimLocalScaleY(Transform& t, float end, float duration, EaseFunction ease_func);
    // Uniform world scale (through the local scale) from the world x scale at the call.
    static Routine AnimScale(Transform& t, float end, float duration, EaseFunction ease_func);
    static Routine AnimScale(Transform& t, float start, float end, float duration,
                             EaseFunction ease_func);
    // Turns the local (or world) rotation to Euler angles `to` (degrees) along the shortest arc,
    // from the first step's rotation.
    static Routine ActLocalEulerAngles(Transform& t, Vector3 to, float duraion,
                                       EaseFunction ease_func);
    static Routine ActEulerAngles(Transform& t, Vector3 to, float duraion, EaseFunction ease_func);

    // ---- Interface elements ----

    // The anchored position (x, y) and local z; the start at the call is the transform's local
    // position, as the layout keeps it, not the anchored position.
    static Routine AnimAnchorPosition(platform::RectTransform& rt, Vector3 end, float duration,
                                      EaseFunction ease_func);
    static Routine AnimAnchorPosition(platform::RectTransform& rt, Vector3 start, Vector3 end,
                                      float duration, EaseFunction ease_func);
    // Anchored y from the first step, x kept.
    static Routine AnimAnchoredPositionY(platform::RectTransform& rt, float end, float duration,
                                         EaseFunction ease_func);
    // The pivot's screen x (or y) from where it is at the call; the other coordinates are kept
    // as at the first step.
    static Routine AnimPositionX(platform::RectTransform& rt, float end, float duration,
                                 EaseFunction ease_func);
    static Routine AnimPositionY(platform::RectTransform& rt, float end, float duration,
                                 EaseFunction ease_func);
    // Slides the element until its whole rectangle has just left the screen past that edge.
    // The edges are the main camera's view where the element's world is not in pixels; the
    // element's rectangle is measured on the screen either way.
    static Routine ActOutOfScreenLeft(platform::RectTransform& rt, float duration,
                                      EaseFunction ease_func);
    static Routine ActOutOfScreenRight(platform::RectTransform& rt, float duration,
                                       EaseFunction ease_func);
    static Routine ActOutOfScreenDown(platform::RectTransform& rt, float duration,
                                      EaseFunction ease_func);
    static Routine ActOutOfScreenUp(platform::RectTransform& rt, float duration,
                                    EaseFunction ease_func);
    // The same with the screen's pixel edges (0 and the screen's width or height).
    static Routine ActOutOfScreenLeftCanvas(platform::RectTransform& rt, float duration,
                                            EaseFunction ease_func);
    static Routine ActOutOfScreenRightCanvas(platform::RectTransform& rt, float duration,
                                             EaseFunction ease_func);
    static Routine ActOutOfScreenDownCanvas(platform::RectTransform& rt, float duration,
                                            EaseFunction ease_func);
    static Routine ActOutOfScreenUpCanvas(platform::RectTransform& rt, float duration,
                                          EaseFunction ease_func);

    // ---- Colours and alpha ----

    // Image colour from the first step, clamped between the two colours.
    static Routine AnimColor(platform::Image& image, platform::Color to_c, float duration,
                             EaseFunction ease_func);
    // Sprite colour from the call, clamped between the two colours.
    static Routine AnimColor(platform::SpriteRenderer& sr, platform::Color to, float duration,
                             EaseFunction ease_func);
    static Routine AnimColor(platform::SpriteRenderer& sr, platform::Color from, platform::Color to,
                             float duration, EaseFunction ease_func);
    // Alpha only (not clamped); red, green and blue copied at the first step.
    static Routine AnimFade(platform::Image& image, float from, float end_a, float duration,
                            EaseFunction ease_func);
    static Routine AnimFade(platform::Image& image, float end_a, float duration,
                            EaseFunction ease_func);
    static Routine AnimFade(platform::SpriteRenderer& sr, float from, float end_a, float duration,
                            EaseFunction ease_func);
    static Routine AnimFade(platform::SpriteRenderer& sr, float end_a, float duration,
                            EaseFunction ease_func);
    // From 0 when `reset_a`, else from the alpha at the call.
    static Routine AnimFade(platform::SpriteRenderer& sr, float end_a, bool reset_a, float duration,
                            EaseFunction ease_func);
    static Routine AnimFade(platform::Text& label, float from, float end_a, float duration,
                            EaseFunction ease_func);
    static Routine AnimFade(platform::CanvasGroup& group, float from, float end_a, float duration,
                            EaseFunction ease_func);
    static Routine AnimFade(platform::CanvasGroup& group, float end_a, float duration,
                            EaseFunction ease_func);
    // The label's alpha to 0 (or 1) from the first step's; `reset_a` first sets it to 1 (or 0).
    static Routine AnimFadeout(platform::Text& label, bool reset_a, float duration,
                               EaseFunction ease_func);
    static Routine AnimFadein(platform::Text& label, bool reset_a, float duration,
                              EaseFunction ease_func);
    // The sprite's alpha to 0 from the first step's colour, from alpha 1 when `reset_a`.
    static Routine AnimFadeOut(platform::SpriteRenderer& sr, bool reset_a, float duration,
                               EaseFunction ease_func);
    // The image's fill amount from the first step's.
    static Routine ActFillamount(platform::Image& image, float to, float duration,
                                 EaseFunction ease_func);

    // ---- Running sequences ----

    // Starts every sequence as a routine of `host` now, then waits until all have ended. The
    // routines belong to the host: stopping the host stops them, stopping this one does not.
    static Routine AnimParallel(platform::Behaviour& host, std::vector<Routine> anims);
    // Counts `duration` of game time down by the frame delta; 0 or less ends at once.
    static Routine WaitForSeconds(float duration);

    // The edge past which an element leaves the screen.
    enum class ScreenEdge { Left, Right, Down, Up };
    // The pivot's screen x (Left, Right) or y (Down, Up) at which the element's whole rectangle
    // has just left past `edge`: of the main camera's view, or with `canvas` of the whole screen.
    static float OutOfScreenEnd(const platform::RectTransform& rt, ScreenEdge edge, bool canvas);

    // The pivot's point on the screen (pixels) and the local z of an interface element.
    static Vector3 ElementPosition(const platform::RectTransform& rt);
    // Moves the element's pivot to the screen point (x, y) of `position`, and its local z.
    static void SetElementPosition(platform::RectTransform& rt, Vector3 position);
};

} // namespace Common

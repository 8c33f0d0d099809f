// The camera component: a perspective view of the world drawn to the screen.
#pragma once

#include "platform/engine/reflection.h"

namespace platform {

// A ray in world space; `direction` has unit length.
struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 point_at(float distance) const { return origin + direction * distance; }
};

// A perspective camera at its object's transform, looking along the object's +z.
class Camera : public Behaviour {
public:
    // Vertical field of view in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Colour behind everything.
    Color backgroundColor{0.95f, 0.87f, 0.72f, 1};
    // The width / height the scene is framed for; other screens are letterboxed to it. 0: any.
    float aspect = 16.0f / 9.0f;
    // Draws the whole screen instead of letterboxing it to `aspect`: the framed view stays whole,
    // and a narrower screen shows more above and below it, a wider one more at its sides.
    bool extendToScreen = false;
    // Cameras draw in increasing depth order.
    int depth = 0;

    // The first enabled camera of the world (the one with the lowest depth), or null.
    static Camera* main(World& world);
    // The part of the screen this camera draws to, in pixels from the bottom-left.
    struct PixelRect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    PixelRect pixel_rect() const;
    // The aspect actually drawn (the framing aspect, or the screen's when it is 0).
    float drawn_aspect() const;
    // The vertical field of view actually drawn: wider than fieldOfView on a screen narrower
    // than `aspect` when extendToScreen is set, so that the framed width stays in view.
    float drawn_field_of_view() const;
    // World to clip space.
    Matrix4 view_projection() const;
    // The ray from the camera through a screen point (pixels, bottom-left origin).
    Ray screen_point_to_ray(const Vector2& screen_point) const;
    // Where a world point lands on the screen (pixels, bottom-left origin; z = distance).
    Vector3 world_to_screen_point(const Vector3& world_point) const;

    static void Reflect(TypeBuilder<Camera>& t);
};

} // namespace platform

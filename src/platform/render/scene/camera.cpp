/*
 * Turns a camera's settings, its object's transform and the screen size into a projection, and
 * maps points between screen and world. The drawn aspect is settled first; the field of view,
 * pixel rectangle and matrix follow from it. Both point conversions use that same rectangle and
 * matrix, so they undo each other. Nothing is cached, so a resized screen or moved camera counts
 * from the next call.
 */
#include "platform/render/scene/camera.h"

#include "platform/engine/world.h"
#include "platform/render/renderer.h"

#include <cmath>

namespace platform {

Camera* Camera::main(World& world) {
    Camera* best = nullptr;
    for (Camera* c : world.find_components<Camera>()) {
        // The strict comparison keeps the first camera found when depths are equal.
        if (c->is_active_and_enabled() && (!best || c->depth < best->depth)) {
            best = c;
        }
    }
    return best;
}

float Camera::drawn_aspect() const {
    const Screen& s = const_cast<Camera*>(this)->world().screen();
    const float screen = static_cast<float>(s.width) / static_cast<float>(std::max(1, s.height));
    return aspect > 0 && !extendToScreen ? aspect : screen;
}

float Camera::drawn_field_of_view() const {
    const float drawn = drawn_aspect();
    // Also leaves when aspect is 0, since the drawn aspect is then the screen's own.
    if (!extendToScreen || !(aspect > drawn)) {
        return fieldOfView;
    }
    // Keeps tan(half) * aspect, the framed half-width at unit distance, constant. With 60 degrees
    // framed for 16:9 on a square screen, 0.577 * 1.778 = 1.026, whose arctangent doubled is about
    // 91.5 degrees.
    const float half = glm::radians(fieldOfView) / 2;
    return glm::degrees(2 * std::atan(std::tan(half) * aspect / drawn));
}

Camera::PixelRect Camera::pixel_rect() const {
    const Screen& s = const_cast<Camera*>(this)->world().screen();
    const auto v = render::letterbox_viewport(s.width, s.height, drawn_aspect());
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.width),
            static_cast<float>(v.height)};
}

Matrix4 Camera::view_projection() const {
    return render::perspective_camera(drawn_field_of_view(), drawn_aspect(), nearClipPlane,
                                      farClipPlane, transform().position(), transform().rotation());
}

Ray Camera::screen_point_to_ray(const Vector2& screen_point) const {
    const PixelRect r = pixel_rect();
    // Maps the rectangle's edges to -1 and 1; a point on the letterbox bars falls outside that
    // range.
    const Vector2 ndc{(screen_point.x - r.x) / r.width * 2 - 1,
                      (screen_point.y - r.y) / r.height * 2 - 1};
    const Matrix4 inverse = glm::inverse(view_projection());
    Vector4 near_point = inverse * Vector4(ndc, -1, 1);
    Vector4 far_point = inverse * Vector4(ndc, 1, 1);
    const Vector3 a = Vector3(near_point) / near_point.w;
    const Vector3 b = Vector3(far_point) / far_point.w;
    // The ray starts at the camera itself so that distances are measured from the eye.
    const Vector3 origin = transform().position();
    return {origin, glm::normalize(b - a)};
}

Vector3 Camera::world_to_screen_point(const Vector3& world_point) const {
    const PixelRect r = pixel_rect();
    const Vector4 clip = view_projection() * Vector4(world_point, 1);
    const Vector3 ndc = Vector3(clip) / clip.w;
    // Measured along the view axis, not straight to the point, so it is negative behind the
    // camera.
    const float distance =
        glm::dot(world_point - transform().position(), transform().rotation() * Vector3(0, 0, 1));
    return {r.x + (ndc.x + 1) * 0.5f * r.width, r.y + (ndc.y + 1) * 0.5f * r.height, distance};
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("aspect", &Camera::aspect)
        .field("extendToScreen", &Camera::extendToScreen)
        .field("depth", &Camera::depth);
}

REGISTER_COMPONENT(Camera);

} // namespace platform

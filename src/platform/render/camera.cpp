#include "platform/render/renderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform::render {

Matrix4 perspective_camera(float fov_degrees, float aspect, float near_plane, float far_plane,
                           const Vector3& position, const Quaternion& rotation) {
    const Matrix4 camera_to_world =
        glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation);
    const Matrix4 projection =
        glm::perspectiveLH_NO(glm::radians(fov_degrees), aspect, near_plane, far_plane);
    return projection * glm::inverse(camera_to_world);
}

Matrix4 ortho_pixels(float width, float height) {
    // A generous depth range: UI quads may carry small z offsets and must never be clipped.
    return glm::orthoLH_NO(0.0f, width, 0.0f, height, -10000.0f, 10000.0f);
}

} // namespace platform::render

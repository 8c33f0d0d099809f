// Small math vocabulary shared by the engine and the game: vectors, rotations, colours.
// Left-handed, y up, +z away from the viewer; Euler angles in degrees, applied z, then x, then y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// An RGBA colour, four floats 0..1, not premultiplied.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// The rotation meant by Euler angles in degrees: about z, then about x, then about y.
Quaternion euler_to_quaternion(const Vector3& degrees);
// Euler angles in degrees (each 0..360) of a rotation, inverse of euler_to_quaternion.
Vector3 quaternion_to_euler(const Quaternion& rotation);
// An angle in degrees brought into (-180, 180].
float signed_angle(float degrees);
// Spherical interpolation of two position vectors (direction and length both blend).
Vector3 slerp_vectors(const Vector3& from, const Vector3& to, float t);
// Linear interpolation of colours, component by component.
Color lerp(const Color& a, const Color& b, float t);

} // namespace platform

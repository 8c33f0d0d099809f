/*
 * Conversions between Euler angles and quaternions, plus angle wrapping and blending. Both
 * conversions rely on the same y * x * z product, so a change of order in one must be matched in
 * the other.
 */
#include "platform/engine/math.h"

#include <cmath>

namespace platform {
namespace {

float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270.
    if (d < 0) {
        d += 360.0f;
    }
    // Values a hair under 360 read as 0, so a full turn compares equal to none.
    return d >= 359.9995f ? 0.0f : d;
}

} // namespace

Quaternion euler_to_quaternion(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 quaternion_to_euler(const Quaternion& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[column][row]; the rotation is Ry * Rx * Rz.
    const float m12 = m[2][1];
    float x, y, z;
    if (std::abs(m12) < 0.99999f) {
        x = std::asin(-m12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about a quarter degree of straight up or down, y and z turn about the same axis
        // and cannot be told apart. All of the turn goes to y: (90, 30, 10) comes back as (90, 20,
        // 0).
        x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

float signed_angle(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // 270 gives -90; -180 gives 180, because the lower bound is excluded.
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d <= -180.0f) {
        d += 360.0f;
    }
    return d;
}

Vector3 slerp_vectors(const Vector3& from, const Vector3& to, float t) {
    const float la = glm::length(from);
    const float lb = glm::length(to);
    // A vector of almost no length has no direction to turn, so the blend is a straight line.
    if (la < 1e-6f || lb < 1e-6f) {
        return from + (to - from) * t;
    }
    const Vector3 a = from / la;
    const Vector3 b = to / lb;
    const float dot = glm::clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(dot) * t;
    Vector3 direction;
    // Nearly parallel: the perpendicular part used below would be too small to normalize
    // accurately.
    if (dot > 0.9995f) {
        direction = glm::normalize(a + (b - a) * t);
    } else {
        Vector3 ortho = b - a * dot;
        if (glm::length(ortho) < 1e-6f) {
            // Opposite directions: turn about any axis perpendicular to the start.
            ortho = std::abs(a.x) < 0.9f ? glm::cross(a, Vector3(1, 0, 0))
                                         : glm::cross(a, Vector3(0, 1, 0));
        }
        ortho = glm::normalize(ortho);
        direction = a * std::cos(angle) + ortho * std::sin(angle);
    }
    return direction * (la + (lb - la) * t);
}

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

} // namespace platform

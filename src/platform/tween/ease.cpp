#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace platform::tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Each family is defined by its In curve alone; Out and InOut are built from it, so the three
// stay mirror images of each other.
float in_sine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float in_quad(float t) {
    return t * t;
}
float in_cubic(float t) {
    return t * t * t;
}
float in_quart(float t) {
    return t * t * t * t;
}
float in_quint(float t) {
    return t * t * t * t * t;
}
float in_expo(float t) {
    return std::exp2(10 * t - 10);
}
float in_circ(float t) {
    return 1 - std::sqrt(1 - t * t);
}

float in_back(float t) {
    constexpr float kOvershoot = 1.70158f;
    return (kOvershoot + 1) * t * t * t - kOvershoot * t * t;
}

float in_elastic(float t) {
    constexpr float kFrequency = 2 * kPi / 3;
    return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * kFrequency);
}

float out_bounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float in_bounce(float t) {
    return 1 - out_bounce(1 - t);
}

struct Family {
    std::string_view name;
    float (*in)(float);
    // The formula only approaches 0 and 1 at the ends; the ends are set exactly.
    bool pinned_ends = false;
};

// In the order of the enum: family f holds values 1 + 3f (In), 2 + 3f (Out), 3 + 3f (InOut).
constexpr std::array<Family, 10> kFamilies = {{
    {"Sine", in_sine},
    {"Quad", in_quad},
    {"Cubic", in_cubic},
    {"Quart", in_quart},
    {"Quint", in_quint},
    {"Expo", in_expo, true},
    {"Circ", in_circ},
    {"Back", in_back},
    {"Elastic", in_elastic, true},
    {"Bounce", in_bounce},
}};

constexpr std::array<std::string_view, 3> kDirections = {"in", "out", "inOut"};

} // namespace

float ease(Ease curve, float t) {
    // Pinning the ends keeps tweens landing exactly on their targets whatever the curve's rounding.
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    return curve_value(curve, t);
}

float curve_value(Ease curve, float t) {
    if (curve == Ease::Linear) {
        return t;
    }
    const int index = static_cast<int>(curve) - 1;
    const Family& family = kFamilies[static_cast<std::size_t>(index / 3)];
    if (family.pinned_ends && (t == 0 || t == 1)) {
        return t;
    }
    const auto in = family.in;
    switch (index % 3) {
    case 0:
        return in(t);
    case 1:
        return 1 - in(1 - t);
    default:
        return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
}

std::optional<Ease> ease_from_name(std::string_view name) {
    if (name == "linear") {
        return Ease::Linear;
    }
    for (std::size_t f = 0; f < kFamilies.size(); ++f) {
        for (std::size_t d = 0; d < kDirections.size(); ++d) {
            if (name == std::string(kDirections[d]) + std::string(kFamilies[f].name)) {
                return static_cast<Ease>(1 + 3 * f + d);
            }
        }
    }
    return std::nullopt;
}

} // namespace platform::tween

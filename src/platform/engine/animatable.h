// What animation clips and tweens may change on drawn components besides the transform.
#pragma once

#include "platform/engine/math.h"

#include <string>

namespace platform {

// A component with a colour and a picture that clips can key (sprite renderers, UI images).
class Animatable {
public:
    virtual ~Animatable() = default;
    virtual Color animated_color() const = 0;
    virtual void set_animated_color(const Color& color) = 0;
    // Shows another picture, given as a path below assets/ ("sprites/original/egg.svg").
    virtual void set_animated_sprite(const std::string& path) = 0;
};

} // namespace platform

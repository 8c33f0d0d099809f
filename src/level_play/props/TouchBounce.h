// A prop that bounces when the pointer passes over it: up to 1.2 and back, at most every 0.4 s.
#pragma once

#include "platform/engine/reflection.h"

class TouchBounce : public platform::Behaviour {
public:
    // Seconds before the next bounce may start.
    float touchDelay = 0;

    void Update() override;
    void OnMouseOver() override;
    static void Reflect(platform::TypeBuilder<TouchBounce>& t);
};

// A hanging string of parts (a spider's thread, a garland) that swings after its guide: the
// further the guide has moved sideways, the more each part leans, the top part most.
#pragma once

#include "platform/engine/reflection.h"

#include <vector>

class SpiderString : public platform::Behaviour {
public:
    // The parts from the top down.
    std::vector<platform::Handle<platform::Transform>> partArray;
    int partIndex = 0;
    platform::Handle<platform::Transform> guideObject;
    // The guide's local position at start.
    platform::Vector3 initialPosition{0, 0, 0};
    // Degrees of lean per unit of sideways move, per part below.
    float rotateFactor = 0.1f;

    void Start() override;
    void LateUpdate() override;
    static void Reflect(platform::TypeBuilder<SpiderString>& t);
};

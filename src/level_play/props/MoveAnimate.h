// Feeds an animator how fast its object moves sideways and up, so a carried prop can lean or
// wobble into its motion.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"

class MoveAnimate : public platform::Behaviour {
public:
    platform::Handle<platform::Transform> thisTransform;
    platform::Handle<platform::Animator> thisAnimator;
    // The position last frame.
    platform::Vector3 previousPosition{0, 0, 0};
    // Per axis: 0 leaves the parameter alone; above 0, "MoveDirectionX"/"MoveDirectionY" get
    // minus this times the frame's move.
    platform::Vector2 moveToAnimate{0, 0};

    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<MoveAnimate>& t);
};

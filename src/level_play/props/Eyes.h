// A character's pupils that follow the pointer, within a box around where they started.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

class Eyes : public platform::Behaviour {
public:
    // The pupils; this object by default.
    platform::Handle<platform::Transform> thisTransform;
    // Local x, y at start.
    platform::Vector2 initialPosition{0, 0};
    // The canvas whose scale factor turns pointer pixels into the pupils' units; none: 1.
    platform::Handle<platform::Canvas> canvas;
    // The target is initialPosition + (pointer pixels × multiplier + offset) / scale factor.
    platform::Vector2 multiplier{0, 0};
    platform::Vector2 offset{0, 0};
    // The pupils rest while the level's character is hidden.
    bool hasCharacterAnimator = true;
    bool followMouse = true;
    // Multiplies the target per axis (-1 mirrors it).
    platform::Vector2 flipDirection{1, 1};
    // Where the pupils are heading this frame (local x, y).
    platform::Vector2 targetPosition{0, 0};
    // The box the pupils stay in (local x between left and right, y between down and top).
    float limitLeft = 0, limitRight = 0, limitTop = 0, limitDown = 0;
    platform::Handle<platform::Animator> eyesAnimator;
    float blinkTime = 2, blinkTimeCount = 0, blinkTarget = 0;

    // Sets layer 1 of eyesAnimator to full weight.
    void OpenEyes();
    // Does nothing: the eyes close through their animations.
    void CloseEyes() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<Eyes>& t);
};

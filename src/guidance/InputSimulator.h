// The skip button's simulated pointer: holds on an object, glides to another (fast at first,
// slowing as it closes in), holds again, then reports the scripted drag done.
#pragma once

#include "guidance/Skipper.h"
#include "platform/engine/reflection.h"

class InputSimulator : public platform::Behaviour {
public:
    inline static platform::Handle<InputSimulator> instance;

    // Screen pixels.
    platform::Vector3 mousePosition{0, 0, 0};
    float mousePositionAccuracy = 0.1f;
    bool isClicking = false;
    bool isHoldingBeforeDragging = false;
    bool isDragging = false;
    bool isHoldingAfterDragging = false;
    bool isFinished = false;
    platform::Vector3 draggingFrom{0, 0, 0};
    platform::Vector3 draggingDestination{0, 0, 0};
    platform::Vector3 draggingDirection{0, 0, 0};
    float sensitivity = 2;
    float originalSensitivity = 2;
    float remainingHoldTimeBeforeDragging = 0;
    float remainingHoldTimeAfterDragging = 0;

    void TriggerMouseDrag(SkipDragAction& action);
    void TriggerMouseClick(platform::Vector3 givenMousePos);
    bool GetMouseClicked();
    platform::Vector3 GetMousePosition() const { return mousePosition; }
    bool IsDragging() const {
        return isHoldingBeforeDragging || isDragging || isHoldingAfterDragging;
    }
    bool IsLocked() const { return isClicking || IsDragging(); }
    bool IsFinished() const { return isFinished; }

    void Awake() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<InputSimulator>& t);
};

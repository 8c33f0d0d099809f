/*
 * Moves a simulated pointer through a scripted drag, one state at a time in Update: hold, glide,
 * hold. A new drag or click is ignored while another is pending. When the second hold runs out,
 * the skipper's current object is marked done and the skipper advances.
 */
#include "guidance/InputSimulator.h"

#include "guidance/OnBoarding.h"
#include "platform/engine/world.h"

using namespace platform;

void InputSimulator::Reflect(TypeBuilder<InputSimulator>& t) {
    t.field("mousePositionAccuracy", &InputSimulator::mousePositionAccuracy)
        .field("sensitivity", &InputSimulator::sensitivity);
}

REGISTER_COMPONENT(InputSimulator);

void InputSimulator::Awake() {
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    originalSensitivity = sensitivity;
}

void InputSimulator::TriggerMouseDrag(SkipDragAction& action) {
    if (IsLocked()) {
        return;
    }
    draggingFrom = action.GetFromPos();
    draggingDestination = action.GetToPos();
    mousePosition = draggingFrom;
    const Vector3 way = draggingDestination - draggingFrom;
    // Normalizing a zero vector would give NaN, so a drag that starts at its destination gets no
    // direction.
    draggingDirection = glm::length(way) < 0.00001f ? Vector3(0) : glm::normalize(way);
    isHoldingBeforeDragging = true;
    remainingHoldTimeBeforeDragging = action.holdTimeBeforeDragging;
    remainingHoldTimeAfterDragging = action.holdTimeAfterDragging;
    isFinished = false;
}

void InputSimulator::TriggerMouseClick(Vector3 givenMousePos) {
    if (IsLocked()) {
        return;
    }
    mousePosition = givenMousePos;
    isClicking = true;
}

// Reading a click consumes it; until then IsLocked refuses further drags and clicks.
bool InputSimulator::GetMouseClicked() {
    const bool clicked = isClicking;
    isClicking = false;
    return clicked;
}

void InputSimulator::Update() {
    const float dt = world().time().delta();
    if (isHoldingBeforeDragging) {
        remainingHoldTimeBeforeDragging -= dt;
        if (remainingHoldTimeBeforeDragging <= 0) {
            isHoldingBeforeDragging = false;
            isDragging = true;
            if (OnBoarding* onboarding = OnBoarding::Instance.get()) {
                onboarding->firstItemDragged = true;
            }
        }
    } else if (isDragging) {
        const float distance = glm::distance(mousePosition, draggingDestination);
        if (distance < mousePositionAccuracy) {
            isDragging = false;
            isHoldingAfterDragging = true;
        } else {
            // The step is a share of the remaining distance: with 100 pixels left, sensitivity 2
            // and dt 0.02 it is 4 pixels, then 3.84. The pointer closes in without arriving, so
            // mousePositionAccuracy has to end the glide. This holds while sensitivity * dt stays
            // below 1.
            mousePosition += draggingDirection * distance * sensitivity * dt;
        }
    } else if (isHoldingAfterDragging) {
        remainingHoldTimeAfterDragging -= dt;
        if (remainingHoldTimeAfterDragging <= 0) {
            isHoldingAfterDragging = false;
            isFinished = true;
            if (SkipperChild* group = Skipper::instance) {
                group->MarkActionAsDone(group->CurrentSkipObject());
                group->MoveToNextAction();
            }
        }
    }
}

/*
 * Each frame eases value towards targetValue and holds the "Progress" state at the resulting
 * fraction. SetValue moves only the value and ChangeValue only the target.
 */
#include "level_play/props/AnimateByValue.h"

#include "platform/engine/world.h"

#include <algorithm>

using namespace platform;

void AnimateByValue::Reflect(TypeBuilder<AnimateByValue>& t) {
    t.field("thisAnimator", &AnimateByValue::thisAnimator)
        .field("value", &AnimateByValue::value)
        .field("valueMax", &AnimateByValue::valueMax)
        .field("targetValue", &AnimateByValue::targetValue)
        .method("SetValue", &AnimateByValue::SetValue)
        .method("ChangeValue", &AnimateByValue::ChangeValue);
}
REGISTER_COMPONENT(AnimateByValue);

float AnimateByValue::clamped(float v) const {
    // A negative valueMax is raised to 0 because std::clamp needs its upper bound to be no lower
    // than its lower one.
    return std::clamp(v, 0.0f, std::max(valueMax, 0.0f));
}

void AnimateByValue::Start() {
    value = clamped(value);
}

void AnimateByValue::SetValue(float v) {
    value = clamped(v);
}

void AnimateByValue::ChangeValue(float dv) {
    targetValue = clamped(value + dv);
}

void AnimateByValue::Update() {
    // With frames of 0.1 s, a value of 0 heading for 1 goes to 0.2, then 0.36. The cap at 1 keeps
    // frames longer than 0.5 s from overshooting.
    value += (targetValue - value) * std::clamp(2 * world().time().delta(), 0.0f, 1.0f);
    Animator* animator = thisAnimator.get();
    // A zero maximum would divide by zero: such a meter shows its empty pose.
    if (animator) {
        animator->Play("Progress", 0, valueMax > 0 ? value / valueMax : 0);
    }
}

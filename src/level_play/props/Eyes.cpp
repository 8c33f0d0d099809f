/*
 * Each frame turns the pointer position into a local target for the pupils, moves them towards it
 * at a limited speed and clamps them to the limit box. The target is built on the resting position
 * that Start records, once Awake has made sure there is a transform. With followMouse off the
 * pupils stay where they are.
 */
#include "level_play/props/Eyes.h"

#include "game_flow/CharacterAnimator.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

#include <algorithm>

using namespace platform;

namespace {

// How fast the pupils move, in local units a second.
constexpr float kSpeed = 100;

Vector3 move_towards(const Vector3& from, const Vector3& to, float max_step) {
    const Vector3 delta = to - from;
    const float distance = glm::length(delta);
    // Landing on a target that is within one step prevents overshoot; the zero test keeps the
    // division below from a zero distance.
    if (distance <= max_step || distance == 0) {
        return to;
    }
    return from + delta / distance * max_step;
}

} // namespace

void Eyes::Reflect(TypeBuilder<Eyes>& t) {
    t.field("thisTransform", &Eyes::thisTransform)
        .field("initialPosition", &Eyes::initialPosition)
        .field("canvas", &Eyes::canvas)
        .field("multiplier", &Eyes::multiplier)
        .field("offset", &Eyes::offset)
        .field("hasCharacterAnimator", &Eyes::hasCharacterAnimator)
        .field("followMouse", &Eyes::followMouse)
        .field("flipDirection", &Eyes::flipDirection)
        .field("targetPosition", &Eyes::targetPosition)
        .field("limitLeft", &Eyes::limitLeft)
        .field("limitRight", &Eyes::limitRight)
        .field("limitTop", &Eyes::limitTop)
        .field("limitDown", &Eyes::limitDown)
        .field("eyesAnimator", &Eyes::eyesAnimator)
        .field("blinkTime", &Eyes::blinkTime)
        .field("blinkTimeCount", &Eyes::blinkTimeCount)
        .field("blinkTarget", &Eyes::blinkTarget)
        .method("OpenEyes", &Eyes::OpenEyes)
        .method("CloseEyes", &Eyes::CloseEyes);
}
REGISTER_COMPONENT(Eyes);

void Eyes::Awake() {
    if (!thisTransform) {
        thisTransform = &transform();
    }
}

void Eyes::Start() {
    if (Transform* pupils = thisTransform.get()) {
        const Vector3 p = pupils->local_position();
        initialPosition = {p.x, p.y};
    }
}

void Eyes::Update() {
    if (hasCharacterAnimator) {
        if (CharacterAnimator* character = CharacterAnimator::instance.get();
            character && character->isHidden) {
            return;
        }
    }
    Transform* pupils = thisTransform.get();
    if (!followMouse || !pupils) {
        return;
    }
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Written as a negation so that NaN, like zero and negative scales, falls back to 1.
    if (!(scale > 0)) {
        scale = 1;
    }
    const Vector2 pointer = world().system<Input>().pointer_position();
    // Resting x 10, pointer 700, multiplier 0.1, offset -50 and scale 2 give 10 + (70 - 50) / 2 =
    // 20. A flip of -1 makes it -20, as it mirrors the resting position too.
    targetPosition = (initialPosition + (pointer * multiplier + offset) / scale) * flipDirection;
    Vector3 p = move_towards(pupils->local_position(), {targetPosition.x, targetPosition.y, 0},
                             kSpeed * world().time().delta());
    // Clamping follows the step, so targetPosition may lie outside the box while the pupils stop
    // at its edge.
    p.x = std::min(std::max(p.x, limitLeft), limitRight);
    p.y = std::min(std::max(p.y, limitDown), limitTop);
    pupils->set_local_position(p);
}

void Eyes::OpenEyes() {
    if (Animator* animator = eyesAnimator.get()) {
        animator->SetLayerWeight(1, 1);
    }
}

/*
 * Turns the guide's sideways distance from its starting place into a z angle for each part, once
 * per frame after the updates.
 */
#include "level_play/props/SpiderString.h"

using namespace platform;

void SpiderString::Reflect(TypeBuilder<SpiderString>& t) {
    t.field("partArray", &SpiderString::partArray)
        .field("partIndex", &SpiderString::partIndex)
        .field("guideObject", &SpiderString::guideObject)
        .field("initialPosition", &SpiderString::initialPosition)
        .field("rotateFactor", &SpiderString::rotateFactor);
}
REGISTER_COMPONENT(SpiderString);

void SpiderString::Start() {
    if (const Transform* guide = guideObject.get()) {
        initialPosition = guide->local_position();
    }
}

void SpiderString::LateUpdate() {
    const Transform* guide = guideObject.get();
    if (!guide) {
        return;
    }
    const float moved = guide->local_position().x - initialPosition.x;
    const auto count = static_cast<float>(partArray.size());
    for (std::size_t i = 0; i < partArray.size(); ++i) {
        if (Transform* part = partArray[i].get()) {
            // The angle is set, not added, so the string straightens when the guide returns. With
            // three parts, a move of 10 and a factor of 0.1, they lean 3, 2 and 1 degrees.
            part->set_local_euler_angles(
                {0, 0, moved * rotateFactor * (count - static_cast<float>(i))});
        }
    }
}

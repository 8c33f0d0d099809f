/*
 * Compares a stored revision number with the toggle's each frame and flips the rectangle only when
 * the wanted side differs from the side it is on.
 */
#include "game_flow/MirrorForLeftHand.h"

#include "game_flow/LeftHandToggle.h"

void MirrorForLeftHand::Awake() {
    Follow();
}

void MirrorForLeftHand::Update() {
    if (LeftHandToggle::Revision() != revision_) {
        Follow();
    }
}

void MirrorForLeftHand::Follow() {
    revision_ = LeftHandToggle::Revision();
    const bool wanted = LeftHandToggle::IsLeftHanded();
    auto* rect = object().get_component<platform::RectTransform>();
    // Mirror undoes itself when applied twice, so a new revision with the same side must not reach
    // it.
    if (wanted == mirrored_ || !rect) {
        return;
    }
    Mirror(*rect);
    mirrored_ = wanted;
}

void MirrorForLeftHand::Mirror(platform::RectTransform& rect) {
    // Saved first because the next line overwrites it: anchors 0.7 to 0.9 become 0.1 to 0.3, with
    // min still below max.
    const float min_x = rect.anchorMin.x;
    rect.anchorMin.x = 1 - rect.anchorMax.x;
    rect.anchorMax.x = 1 - min_x;
    rect.pivot.x = 1 - rect.pivot.x;
    rect.anchoredPosition.x = -rect.anchoredPosition.x;
}

void MirrorForLeftHand::Reflect(platform::TypeBuilder<MirrorForLeftHand>&) {}

REGISTER_COMPONENT(MirrorForLeftHand);

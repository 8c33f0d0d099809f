/*
 * Drives one shared bar through an animator whose states show it arriving, filling, over-full,
 * completing and hidden. Callers bring it in with Show, place the fill with SetProgress, call
 * Overkill on frames past full and end with CompleteProgress, which schedules Hide. Holding a fill
 * may leave the animator disabled, so Overkill and CompleteProgress enable it before they play a
 * state. The rocking is computed from the rotation stored in Awake, which completion puts back.
 */
#include "level_play/eating_progress/ProgressBar.h"

#include "common/media/MediaCalls.h"
#include "platform/engine/world.h"

#include <cmath>

using namespace platform;

void ProgressBar::Reflect(TypeBuilder<ProgressBar>& t) {
    t.field("progressAnimator", &ProgressBar::progressAnimator)
        .field("iconImage", &ProgressBar::iconImage)
        .field("isShown", &ProgressBar::isShown)
        .field("rectTransform", &ProgressBar::rectTransform)
        .field("ProgressCompleteSound", &ProgressBar::ProgressCompleteSound)
        .method("Show", &ProgressBar::Show)
        .method("SetProgress", &ProgressBar::SetProgress)
        .method("Overkill", &ProgressBar::Overkill)
        .method("CompleteProgress", &ProgressBar::CompleteProgress)
        .method("Hide", &ProgressBar::Hide);
}
REGISTER_COMPONENT(ProgressBar);

void ProgressBar::Awake() {
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    if (!rectTransform) {
        rectTransform = object().get_component<RectTransform>();
    }
    initialRotation = rotated().local_euler_angles();
}

Transform& ProgressBar::rotated() const {
    if (RectTransform* rect = rectTransform.get()) {
        return rect->transform();
    }
    return transform();
}

void ProgressBar::play(const std::string& state) {
    if (Animator* animator = progressAnimator.get()) {
        animator->Play(state);
    }
}

void ProgressBar::Show(const std::string& icon) {
    if (isShown) {
        return;
    }
    isShown = true;
    if (Image* image = iconImage.get()) {
        image->sprite = icon;
    }
    play("Intro");
}

void HoldProgress(Animator& animator, float at) {
    animator.set_enabled(true);
    animator.Play("Progress", 0, at);
    animator.Update(0);
    animator.set_enabled(false);
}

// The fill lives on its own layer, so that the bar's pop-in and over-full flash on the first
// layer keep playing while the fill is held; a controller with one layer holds it there.
static int fill_layer(const Animator& animator) {
    for (int layer = 0; layer < animator.GetLayerCount(); ++layer) {
        if (animator.HasState("Progress", layer)) {
            return layer;
        }
    }
    return 0;
}

void ProgressBar::hold_fill(float at) {
    if (Animator* animator = progressAnimator.get()) {
        const int layer = fill_layer(*animator);
        // On layer 0 the fill shares its layer with the other states, so the whole animator is
        // frozen. On a higher layer the animator stays enabled to let layer 0 play on, and the
        // fill keeps its place by being played again at `at` on the next call.
        if (layer == 0) {
            HoldProgress(*animator, at);
            return;
        }
        animator->set_enabled(true);
        animator->Play("Progress", layer, at);
        animator->Update(0);
    }
}

void ProgressBar::SetProgress(float setValue) {
    hold_fill(setValue);
}

void ProgressBar::Overkill() {
    if (Animator* animator = progressAnimator.get()) {
        animator->set_enabled(true);
        // Called every frame while full: restarting would freeze the flash at its first key.
        if (animator->GetCurrentStateName() != "Overkill") {
            animator->Play("Overkill");
        }
    }
    // The offset is added to the stored angle, not the current one, so it cannot build up over the
    // frames. One full swing takes 2π/30, about 0.21 s.
    const float wobble = 5 * std::sin(30 * static_cast<float>(world().time().time()));
    rotated().set_local_euler_angles(
        {initialRotation.x, initialRotation.y, initialRotation.z + wobble});
}

void ProgressBar::CompleteProgress() {
    PlaySound(ProgressCompleteSound);
    hold_fill(1);
    if (Animator* animator = progressAnimator.get()) {
        // hold_fill leaves a single-layer animator disabled, so it has to be enabled again before
        // "Complete" can run.
        animator->set_enabled(true);
        animator->Play("Complete");
    }
    rotated().set_local_euler_angles(initialRotation);
    isShown = false;
    invoke("Hide", 2);
}

void ProgressBar::Hide() {
    play("Hidden");
}

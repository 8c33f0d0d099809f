/*
 * Drives a progress display through named animator states, from Show through SetProgress and
 * Overkill to CompleteProgress, which schedules Hide. One instance is kept in a shared handle, and
 * the rotation recorded in Awake is the rest pose that the wobble starts from and completion
 * restores.
 */
#include "level_play/ProgressBar.h"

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
    // A second bar destroys its object and leaves the first registered.
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    if (!rectTransform) {
        rectTransform = object().get_component<RectTransform>();
    }
    // Read after rectTransform is filled in, because rotated() prefers that transform.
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
    // Until CompleteProgress clears the flag, another Show changes neither icon nor animation.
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
    // Progress is a position in the animation, not playback: 0.25 poses the state a quarter
    // through. Update(0) applies the pose without time passing, and disabling the animator then
    // holds it there.
    animator.set_enabled(true);
    animator.Play("Progress", 0, at);
    animator.Update(0);
    animator.set_enabled(false);
}

void ProgressBar::SetProgress(float setValue) {
    if (Animator* animator = progressAnimator.get()) {
        HoldProgress(*animator, setValue);
    }
}

void ProgressBar::Overkill() {
    play("Overkill");
    // Swings up to 5 degrees either way. The angle is added to the initial rotation, so repeated
    // calls do not add up; one call sets just one angle.
    const float wobble = 5 * std::sin(30 * static_cast<float>(world().time().time()));
    rotated().set_local_euler_angles(
        {initialRotation.x, initialRotation.y, initialRotation.z + wobble});
}

void ProgressBar::CompleteProgress() {
    PlaySound(ProgressCompleteSound);
    if (Animator* animator = progressAnimator.get()) {
        // SetProgress leaves the animator disabled, so it must be enabled for the state to play.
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

// The single on-screen progress bar with an icon, shared by every meter of a level: it comes in
// when a meter starts to fill, holds the meter's fill, wobbles while the meter is over-full,
// and plays its completion before it hides.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <string>

class ProgressBar : public platform::Behaviour {
public:
    // The scene's bar; a second bar destroys its own object at creation.
    inline static platform::Handle<ProgressBar> instance;
    // States "Intro", "Progress" (the fill over one pass), "Overkill", "Complete" and "Hidden".
    platform::Handle<platform::Animator> progressAnimator;
    // Shows the icon of the meter that is filling.
    platform::Handle<platform::Image> iconImage;
    // Between Show and CompleteProgress.
    bool isShown = false;
    // The element that wobbles; its own by default.
    platform::Handle<platform::RectTransform> rectTransform;
    // Local Euler angles at creation, restored on completion.
    platform::Vector3 initialRotation{0, 0, 0};
    // Played when a meter completes (a clip path).
    std::string ProgressCompleteSound;

    // Brings the bar in with `icon` (a sprite path); a bar already shown keeps its icon.
    void Show(const std::string& icon);
    // Holds the fill at `setValue` (0..1 of the "Progress" state) without cutting short the
    // state that brings the bar in.
    void SetProgress(float setValue);
    // Over-full: plays "Overkill" and rocks the bar about z, ±5 degrees at 30 radians a second.
    void Overkill();
    // Plays "Complete", straightens the bar and hides it 2 s later.
    void CompleteProgress();
    // Plays "Hidden".
    void Hide();

    void Awake() override;
    static void Reflect(platform::TypeBuilder<ProgressBar>& t);

private:
    void play(const std::string& state);
    // Holds the fill at `at` of the "Progress" state.
    void hold_fill(float at);
    platform::Transform& rotated() const;
};

// Shows `animator`'s "Progress" state held at `at` of its pass: plays it there, evaluates it at
// once and disables the animator, so that the frame loop does not move it on. A held animator
// plays nothing else until it is enabled again.
void HoldProgress(platform::Animator& animator, float at);

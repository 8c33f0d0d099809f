// Small helpers of the settings' buttons and switches:
//   QMToggile                - a switch drawn as a slider: the slider shows 1 while on, 0 off;
//   ToggleAnimatorController - a switch's value drives a bool of an animation state machine;
//   QMDelayButton            - a button that shows itself some seconds after being asked to.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/ui/toggle.h"

#include <optional>
#include <string>

class QMToggile : public platform::Behaviour {
public:
    platform::Handle<platform::Slider> slider;
    platform::Handle<platform::Toggle> toggle;

    // Slider to 1 while the toggle is on, else 0, with a selection haptic.
    void SetSliderVal();

    void Awake() override;
    static void Reflect(platform::TypeBuilder<QMToggile>& t);
};

class ToggleAnimatorController : public platform::Behaviour {
public:
    platform::Handle<platform::Toggle> toggle;
    platform::Handle<platform::Object> animator;
    std::string booleanParameter = "Pressed";

    // Writes `value` to the bool `booleanParameter` of `animator`'s state machine.
    void Switch(bool value);

    void Start() override;
    void OnDestroy() override;
    static void Reflect(platform::TypeBuilder<ToggleAnimatorController>& t);

private:
    std::optional<platform::Toggle::ListenerId> listener_;
};

class QMDelayButton : public platform::Behaviour {
public:
    inline static platform::Handle<QMDelayButton> instance;

    void Active(bool flag);
    // Shows the button after `time` seconds of game time.
    void DelaySeconds(float time);

    void Awake() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<QMDelayButton>& t);

private:
    platform::Routine ShowAfter(float time);
};

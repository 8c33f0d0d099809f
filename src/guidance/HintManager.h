// The idle highlighter: after a few seconds without a press or a drag it darkens the scene,
// lifts the stage's next item above the darkness and nudges it every couple of seconds (its
// "Hint" animation, the character's hint, a sound and a haptic). Any press ends it.
#pragma once

#include "level_play/dragging/Draggable.h"
#include "platform/engine/reflection.h"
#include "platform/render/scene/sprite_renderer.h"

#include <string>
#include <vector>

class HintManager : public platform::Behaviour {
public:
    // The items to highlight in one stage, in order.
    struct Phase {
        std::vector<platform::Handle<Draggable>> Objects;
        static void Reflect(platform::Fields<Phase>& f);
    };

    inline static platform::Handle<HintManager> instance;
    // The stage index, written by the stage machine.
    inline static int CurrentPhase = 0;

    float SecondsToWait = 4;
    std::vector<Phase> Phases;
    float Darkness = 0.5f;
    float FadingSpeed = 10;
    float waited = 0;
    bool IsHighlighted = false;
    bool CanHighlight = true;
    platform::Handle<Draggable> HighlightedObject;
    platform::Color EffectColor;
    float hintLoopTime = 2;
    float hintLoopTimeCount = 0;
    // The darkening overlay.
    platform::Handle<platform::SpriteRenderer> effectRenderer;
    // A clip path.
    std::string hintSound;

    void SetCanHighlight(bool can);
    void StopHighlight();
    void RemoveObjectThatCanBeHighlighted(const std::string& givenName);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<HintManager>& t);

private:
    bool has_phase() const;
    void Highlight();
    void Nudge();
};

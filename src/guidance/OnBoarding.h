// The first play-through's helping hand: on each of the first nine stages it taps the item to
// drag, glides to where it belongs, lifts its finger, glides back and repeats until the child
// picks something up. The sauce stage shows two parts: dip the tool, then paint the pizza.
// Once the ninth stage is won the hand never shows again ("ONBOARDINGFINISHED").
#pragma once

#include "level_play/dragging/Draggable.h"
#include "level_play/pouring/FillAndSpill.h"
#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

#include <vector>

class OnBoarding : public platform::Behaviour {
public:
    inline static platform::Handle<OnBoarding> Instance;
    // The stage after which the hand is no longer shown.
    static constexpr int LastStage = 8;

    platform::Handle<platform::Transform> snipTargetTransform;
    platform::Handle<Draggable> startTarget;
    // Per stage: where the shown drag ends, and the item it starts from.
    std::vector<platform::Handle<platform::Transform>> snipTargetsList;
    std::vector<platform::Handle<Draggable>> targetsList;
    int targetIndex = 0;
    platform::Handle<platform::Transform> saucePhaseSecondPart;
    platform::Handle<FillAndSpill> sauceFill;
    bool waitingNextPhase = false;
    bool secondSaucePartStarted = false;
    bool firstItemDragged = false;
    platform::Handle<platform::Animator> _anim;

    void ShowCurrentOnboarding();
    void ShowSecondOnboardingSauce();
    // Whether the stored flag says the hand was seen through; anything but 1 (a missing or
    // corrupt value) means the onboarding shows.
    static bool IsFinished();

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<OnBoarding>& t);

private:
    static constexpr int SauceStage = 6;
    int stage() const;
    bool has_entry(int s) const;
    platform::Vector3 start_point(int s) const;
    platform::Vector3 from_target_point(int s) const;
    void play(const char* state);
    void hide();
    platform::Routine ClickAndMove(bool isSaucePart);
    platform::Routine RaiseFinger();
    platform::Routine StartSauceFillAnimation();
};

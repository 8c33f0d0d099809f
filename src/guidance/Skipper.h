// The scripted way to do a stage's drags for the child: a skip button and, per skippable
// stage, a group of drag actions (this object to that one) that a simulated pointer performs:
// it holds on the first object, glides to the second, holds again and marks the action done.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

// One scripted drag.
class SkipDragAction {
public:
    platform::Handle<platform::Object> dragObject;
    platform::Handle<platform::Object> toObject;
    float holdTimeBeforeDragging = 0.5f;
    float holdTimeAfterDragging = 0.5f;
    // Screen pixels, computed on first use.
    platform::Vector3 fromPos{0, 0, 0};
    platform::Vector3 toPos{0, 0, 0};
    bool isDone = false;
    bool isAwake = false;

    // With both objects set: their screen points through the level's camera.
    void SetUp();
    void WakeUp();
    void MarkAsDone();
    bool IsDone();
    platform::Object* GetDragObject();
    platform::Vector3 GetFromPos();
    platform::Vector3 GetToPos();

    static void Reflect(platform::Fields<SkipDragAction>& f);

private:
    void awake() {
        if (!isAwake) {
            SetUp();
        }
    }
};

// The drags of one skippable stage.
class SkipperChild {
public:
    std::string skipName = "Bowl";
    std::vector<SkipDragAction> actions;
    int repeatsCount = 1;
    // Speed factor of the simulated pointer.
    float timeSpeed = 1;
    int actionIndex = 0;
    bool isSkipping = false;

    void Skip();
    void MoveToNextAction();
    void MarkActionAsDone(const platform::Object* obj);
    void MarkCurrentInputActionAsDone();
    platform::Object* CurrentSkipObject();
    bool IsSkipping() const { return isSkipping; }

    static void Reflect(platform::Fields<SkipperChild>& f);
};

class Skipper : public platform::Behaviour {
public:
    inline static platform::Handle<Skipper> parentInstance;
    // The current group; null when none is left.
    inline static SkipperChild* instance = nullptr;

    platform::Handle<platform::Button> skipButton;
    std::vector<SkipperChild> skipperChildren;
    float sleepTimeAfterUnlock = 2;
    bool buttonActivated = false;
    bool unlocked = true;
    float remainingTimeBeforeUnlock = 0;
    int index = 0;
    bool isSkiping = false;
    bool canUnlock = true;

    void Unlock(bool unlock);
    void UnlockSkipButton();
    void SetSkipping();
    bool IsSkipping() const { return isSkiping; }
    void MoveToNextSkipper();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<Skipper>& t);

private:
    void ActivateButton();
    void show_button(bool show);
};

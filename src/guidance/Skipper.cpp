/*
 * Plays scripted drags group by group. Skipper passes button clicks to the current group, whose
 * Skip hands its current action to InputSimulator; MoveToNextAction goes on to the next action
 * and, once the group is used up, has Skipper select the next group. UnlockSkipButton shows the
 * button, Unlock(false) hides it and Unlock(true) lets Update bring it back after a delay.
 * `instance` points into skipperChildren, so that vector must not be resized while a group is
 * current.
 */
#include "guidance/Skipper.h"

#include "game_flow/CameraController.h"
#include "guidance/InputSimulator.h"
#include "platform/engine/world.h"
#include "platform/render/scene/camera.h"

using namespace platform;

void SkipDragAction::Reflect(Fields<SkipDragAction>& f) {
    f.field("dragObject", &SkipDragAction::dragObject)
        .field("toObject", &SkipDragAction::toObject)
        .field("holdTimeBeforeDragging", &SkipDragAction::holdTimeBeforeDragging)
        .field("holdTimeAfterDragging", &SkipDragAction::holdTimeAfterDragging);
}

// The accessors run this until isAwake is set, so the screen points stay fixed even if the objects
// or the camera move later. With an object missing isAwake stays false and the next accessor tries
// again. With no camera the points keep their old values, yet the action counts as set up.
void SkipDragAction::SetUp() {
    Object* from = dragObject.get();
    Object* to = toObject.get();
    if (!from || !to) {
        return;
    }
    const CameraController* controller = CameraController::instance.get();
    const Camera* camera = controller ? controller->GetCamera() : nullptr;
    if (camera) {
        fromPos = camera->world_to_screen_point(from->transform().position());
        toPos = camera->world_to_screen_point(to->transform().position());
    }
    isAwake = true;
}

void SkipDragAction::WakeUp() {
    awake();
}

void SkipDragAction::MarkAsDone() {
    awake();
    isDone = true;
}

bool SkipDragAction::IsDone() {
    awake();
    return isDone;
}

Object* SkipDragAction::GetDragObject() {
    awake();
    return dragObject.get();
}

Vector3 SkipDragAction::GetFromPos() {
    awake();
    return fromPos;
}

Vector3 SkipDragAction::GetToPos() {
    awake();
    return toPos;
}

void SkipperChild::Reflect(Fields<SkipperChild>& f) {
    f.field("skipName", &SkipperChild::skipName)
        .field("actions", &SkipperChild::actions)
        .field("repeatsCount", &SkipperChild::repeatsCount)
        .field("timeSpeed", &SkipperChild::timeSpeed);
}

void SkipperChild::Skip() {
    if (actionIndex >= static_cast<int>(actions.size())) {
        return;
    }
    if (actions[actionIndex].IsDone()) {
        // Moving on starts the next undone action itself, or passes to the next group.
        MoveToNextAction();
        return;
    }
    isSkipping = true;
    if (Skipper* skipper = Skipper::parentInstance.get()) {
        skipper->SetSkipping();
    }
    if (InputSimulator* simulator = InputSimulator::instance.get()) {
        simulator->TriggerMouseDrag(actions[actionIndex]);
        // Computed from originalSensitivity each time, so that timeSpeed does not multiply up from
        // one action to the next. MoveToNextAction restores the original after the last round.
        simulator->sensitivity = simulator->originalSensitivity * timeSpeed;
    }
}

// While more than one round is left, actions are not marked done, so the extra increment is what
// moves the index on. In the last round the loop over done actions does it. With two actions and
// repeatsCount 2, the index goes 0, 1, then wraps to 0 with one round left; now each action must
// be marked done to be passed, and after the second the count reaches 0 and the group ends. An
// action still undone in the last round is started again.
void SkipperChild::MoveToNextAction() {
    const int count = static_cast<int>(actions.size());
    while (actionIndex < count && actions[actionIndex].IsDone()) {
        ++actionIndex;
    }
    if (repeatsCount > 1) {
        ++actionIndex;
    }
    if (actionIndex >= count) {
        actionIndex = 0;
        --repeatsCount;
        if (repeatsCount <= 0) {
            isSkipping = false;
            if (InputSimulator* simulator = InputSimulator::instance.get()) {
                simulator->sensitivity = simulator->originalSensitivity;
            }
            if (Skipper* skipper = Skipper::parentInstance.get()) {
                skipper->MoveToNextSkipper();
            }
            return;
        }
    }
    Skip();
}

// Marks one action per call: the first undone one, from the current index on, that drags `obj`. It
// does nothing while more than one round is left, because isDone is not cleared between rounds and
// a marked action would be passed over in the next.
void SkipperChild::MarkActionAsDone(const Object* obj) {
    if (repeatsCount > 1) {
        return;
    }
    for (int i = actionIndex; i < static_cast<int>(actions.size()); ++i) {
        if (actions[i].GetDragObject() == obj && !actions[i].IsDone()) {
            actions[i].MarkAsDone();
            return;
        }
    }
}

void SkipperChild::MarkCurrentInputActionAsDone() {
    MarkActionAsDone(CurrentSkipObject());
}

Object* SkipperChild::CurrentSkipObject() {
    if (!isSkipping || actionIndex >= static_cast<int>(actions.size())) {
        return nullptr;
    }
    return actions[actionIndex].GetDragObject();
}

void Skipper::Reflect(TypeBuilder<Skipper>& t) {
    t.field("skipButton", &Skipper::skipButton)
        .field("skipperChildren", &Skipper::skipperChildren)
        .field("sleepTimeAfterUnlock", &Skipper::sleepTimeAfterUnlock)
        .method("Unlock", &Skipper::Unlock)
        .method("UnlockSkipButton", &Skipper::UnlockSkipButton)
        .method("SetSkipping", &Skipper::SetSkipping)
        .method("MoveToNextSkipper", &Skipper::MoveToNextSkipper);
}

REGISTER_COMPONENT(Skipper);

void Skipper::Awake() {
    // A second Skipper destroys its own object and returns before touching the shared `instance`
    // of the first.
    if (parentInstance && parentInstance.get() != this) {
        world().destroy(object());
        return;
    }
    parentInstance = this;
    index = 0;
    show_button(false);
    instance = skipperChildren.empty() ? nullptr : &skipperChildren.front();
    if (Button* button = skipButton.get(); button && instance) {
        // Reads the static pointer at the time of the click instead of capturing a group, so one
        // listener serves each group in turn and does nothing when none is left.
        button->add_listener([] {
            if (Skipper::instance) {
                Skipper::instance->Skip();
            }
        });
    }
}

void Skipper::OnDestroy() {
    // A duplicate removed by Awake must not clear the group pointer that the registered Skipper
    // still uses.
    if (parentInstance.get() == this || !parentInstance) {
        instance = nullptr;
    }
}

void Skipper::show_button(bool show) {
    if (Button* button = skipButton.get()) {
        button->object().set_active(show);
    }
}

void Skipper::Update() {
    // `unlocked` starts out true, so no countdown runs until Unlock(false) has cleared it.
    if (instance && buttonActivated && canUnlock && !unlocked) {
        remainingTimeBeforeUnlock -= world().time().delta();
        if (remainingTimeBeforeUnlock <= 0) {
            ActivateButton();
            unlocked = true;
        }
    }
}

void Skipper::ActivateButton() {
    // Every click goes to the current group, which ignores it while the pointer is busy.
    if (instance && !instance->actions.empty()) {
        show_button(true);
    }
}

void Skipper::UnlockSkipButton() {
    if (buttonActivated) {
        return;
    }
    buttonActivated = true;
    ActivateButton();
}

// Unlock(true) does not show the button itself: it sets the countdown, by default 2, and Update
// shows the button when that has run down, provided Unlock(false) came before and UnlockSkipButton
// has been called for this group. During a skip it clears canUnlock instead, and another
// Unlock(true) is needed afterwards.
void Skipper::Unlock(bool unlock) {
    if (unlock) {
        canUnlock = !isSkiping;
        if (canUnlock) {
            remainingTimeBeforeUnlock = sleepTimeAfterUnlock;
        }
        return;
    }
    unlocked = false;
    canUnlock = false;
    show_button(false);
}

void Skipper::SetSkipping() {
    if (isSkiping) {
        return;
    }
    isSkiping = true;
    show_button(false);
}

void Skipper::MoveToNextSkipper() {
    ++index;
    if (index < static_cast<int>(skipperChildren.size())) {
        instance = &skipperChildren[index];
        // The next group does not start by itself; its button waits for a new UnlockSkipButton
        // call.
        buttonActivated = false;
    } else {
        instance = nullptr;
        show_button(false);
    }
    isSkiping = false;
}

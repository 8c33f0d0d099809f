// The game's main mechanic: an ingredient, topping or tool that a finger (or the hint replay)
// picks up, carries on a drag plane and drops on its target silhouette, where it snaps and
// completes a goal through its action list. Only one item in the scene is held at a time.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/action_list.h"
#include "platform/engine/reflection.h"
#include "platform/physics/physics.h"
#include "platform/render/scene/sprite_renderer.h"

#include <optional>
#include <string>

class Draggable : public platform::Behaviour {
public:
    platform::Handle<platform::Transform> thisTransform;
    platform::Handle<platform::Animator> thisAnimator;
    // The silhouette the item snaps onto; optional.
    platform::Handle<platform::Transform> targetTransform;
    platform::Handle<platform::Collider> dragCollider;
    // The item being held in the whole scene: the one-at-a-time lock.
    inline static platform::Handle<Draggable> previousDraggable;
    bool isDragging = false;
    int touchingId = -1;
    bool IsRealPlayerDragging = false;
    platform::Vector3 previousPosition{0, 0, 0};
    platform::Vector3 dragDirection{0, 0, 0};
    bool isBlockingInput = false;
    // The object that actually moves; the item is shown through it.
    platform::Handle<platform::Transform> holder;
    float dragSpeed = 50;
    platform::Vector3 originalPosition{0, 0, 0};
    platform::Vector3 originalRotation{0, 0, 0};
    float dragRadius = 1000;
    platform::Vector2 dragLimit{0, 0};
    platform::Vector2 dragCenter{0, 0};
    platform::Handle<platform::SortingGroup> sortingGroup;
    int dragOrderInLayer = 10;
    int defaultOrderInLayer = 0;
    bool isSnapped = false;
    float snapDistance = 0.2f;
    float alignDistance = 0.8f;
    platform::Vector3 snapPosition{0, 0, 0};
    platform::Vector3 snapRotation{0, 0, 0};
    platform::Vector3 snapScale{0, 0, 0};
    std::string introAnimation = "Intro";
    std::string snapAnimation = "SnapPour";
    platform::ActionList snapActions;
    float dragResetTime = 1;
    bool noHint = false;
    std::string introSound, holdSound, releaseSound, snapSound;

    // Begins a drag; false (and nothing done) when already dragged or snapped, or when a real
    // player asks while the hint replay plays.
    bool StartDragging(bool isRealPlayer);
    // Starts a drag for the replay when nothing is held.
    void TriggerVirtualMouseDown();
    // Lets go without snapping: the item flies home.
    void StopDragging();
    // Places the item on its target, once.
    void Snap();
    void ResetDraggable();
    void BackToDefaultLayer();
    void BlockInput(bool given) { isBlockingInput = given; }
    void PlayHintAnimation();
    void StopHighlight();
    platform::SortingGroup* GetSortingGroup() const { return sortingGroup.get(); }
    platform::Vector3 GetTargetPosition() const;
    bool IsSnapped() const { return isSnapped; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    static void Reflect(platform::TypeBuilder<Draggable>& t);

private:
    // A pick-up by the pointer or a finger.
    void InitDragging();
    void ApplyLimits();
    // While a dip blocks the input, a let-go is only noted; it ends the drag once unblocked.
    void NoteReleaseWhileBlocked();
    void play(const std::string& state);
    // The plane the item moves on: normal +z through the holder's starting z.
    float planeZ_ = 0;
    bool releasedWhileBlocked_ = false;
};

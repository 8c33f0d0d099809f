/*
 * Lets an item be picked up by finger, pointer or replay, follow that input over a plane of
 * constant z, and then snap to its target or go back. Update finds the item under the input
 * through one ray scan shared by the items, starts the drag, moves the holder and ends in Snap or
 * StopDragging. previousDraggable is the lock that keeps a second item from being picked up; a
 * stopped drag frees it at once, a snapped one after a delay. Start has to run first, since it
 * records the home pose and the plane.
 */
#include "level_play/dragging/Draggable.h"

#include "common/media/MediaCalls.h"
#include "game_flow/MainCamera.h"
#include "guidance/HintManager.h"
#include "guidance/InputRecordReplayer.h"
#include "guidance/OnBoarding.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/tween/transform_tweens.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace platform;

namespace {

// The camera that touches and the pointer are cast from.
Camera* drag_camera(World& world) {
    // The game's own MainCamera goes first; the world's main camera serves when that has none.
    if (MainCamera* main = MainCamera::instance.get(); main && main->GetCamera()) {
        return main->GetCamera();
    }
    return Camera::main(world);
}

// Where a camera ray meets the plane z = `z`, if it does.
std::optional<Vector3> on_plane(const Ray& ray, float z) {
    // A ray almost parallel to the plane has no usable crossing, and the division below would
    // explode.
    if (std::abs(ray.direction.z) < 1e-6f) {
        return std::nullopt;
    }
    const float distance = (z - ray.origin.z) / ray.direction.z;
    // A negative distance means that the plane lies behind the ray's origin.
    if (distance < 0) {
        return std::nullopt;
    }
    return ray.point_at(distance);
}

// What this frame's first touches and a pointer press hit on the "Draggable" layer. Every item
// asks the same each frame, so the rays are cast once a frame per world and shared; the hits are
// handles and the touches copies, so nothing is left pointing into an earlier frame.
class DraggableHits : public FrameHooks {
public:
    // The handle may have become empty by the time an item looks at it, so readers check it again.
    struct TouchHit {
        Touch touch;
        Handle<Object> hit;
    };

    explicit DraggableHits(World& world) : world_(world) {}

    const std::vector<TouchHit>& touches(Camera& camera) {
        refresh(camera);
        return touches_;
    }
    // The object a pointer press of this frame hit, or null (no press, or nothing hit).
    Object* pointer_press(Camera& camera) {
        refresh(camera);
        return press_.get();
    }

private:
    void refresh(Camera& camera) {
        // The first caller in a frame decides the camera; a different one passed later in that
        // frame has no effect.
        if (frame_ == world_.frame()) {
            return;
        }
        frame_ = world_.frame();
        touches_.clear();
        press_.reset();
        const Input& input = world_.system<Input>();
        const auto& touches = input.touches();
        for (std::size_t i = 0; i < std::min<std::size_t>(touches.size(), 20); ++i) {
            // Touches that hit nothing are left out, so a tracked finger that slides off the items
            // is missing from the list.
            if (Object* hit = cast(camera, touches[i].position)) {
                touches_.push_back({touches[i], hit});
            }
        }
        // The pointer is picked the way a finger is, so a press picks the same item a touch at
        // the same place would: triggers and props on other layers never catch it.
        if (input.pointer_pressed() && !input.is_pointer_over_ui()) {
            press_ = cast(camera, input.pointer_position());
        }
    }

    Object* cast(Camera& camera, Vector2 screen) {
        const auto hit = world_.system<PhysicsWorld>().ray_cast(camera.screen_point_to_ray(screen),
                                                                50, LayerMask::of({"Draggable"}));
        return hit && hit->collider ? &hit->collider->object() : nullptr;
    }

    World& world_;
    std::optional<std::uint64_t> frame_;
    std::vector<TouchHit> touches_;
    Handle<Object> press_;
};

} // namespace

void Draggable::play(const std::string& state) {
    if (Animator* a = thisAnimator.get()) {
        a->Play(state);
    }
}

// Fills unset references with the item's own parts, then records the home position, rotation and
// plane. Both StopDragging and ApplyLimits measure from these values.
void Draggable::Start() {
    if (!thisTransform) {
        thisTransform = &transform();
    }
    if (!dragCollider) {
        dragCollider = object().get_component<Collider>();
    }
    if (!holder) {
        holder = &transform();
    }
    originalPosition = holder->position();
    originalRotation = holder->euler_angles();
    holder->set_parent(nullptr);
    planeZ_ = holder->position().z;
    if (Transform* target = targetTransform.get()) {
        // A target left under the item would move along with it, and the distance tested in Update
        // would not shrink.
        target->set_parent(nullptr);
        target->object().set_active(false);
    }
    if (SortingGroup* group = sortingGroup.get()) {
        // Kept for BackToDefaultLayer, since StartDragging overwrites the group's order.
        defaultOrderInLayer = group->sortingOrder;
    }
    play(introAnimation);
    PlaySound(introSound);
}

namespace {

bool replay_playing() {
    const InputRecordReplayer* replayer = InputRecordReplayer::instance.get();
    return replayer && replayer->IsPlaying();
}

} // namespace

// The real player's way into a drag. It needs the lock to be free and no replay running.
void Draggable::InitDragging() {
    if (!previousDraggable && !replay_playing()) {
        StartDragging(true);
        PlaySound(holdSound);
    }
}

// Begins a drag, or returns false and changes nothing if the item is already held or snapped, or
// if a real player reaches for it during a replay. It does not test previousDraggable itself:
// InitDragging and TriggerVirtualMouseDown do that before calling.
bool Draggable::StartDragging(bool isRealPlayer) {
    if (isDragging || isSnapped || (isRealPlayer && replay_playing())) {
        return false;
    }
    IsRealPlayerDragging = isRealPlayer;
    isDragging = true;
    // A release noted during an earlier drag must not end this one.
    releasedWhileBlocked_ = false;
    if (OnBoarding* onboarding = OnBoarding::Instance.get()) {
        onboarding->firstItemDragged = true;
    }
    previousDraggable = this;
    if (InputRecordReplayer* replayer = InputRecordReplayer::instance.get();
        replayer && isRealPlayer) {
        // Snap and StopDragging give the matching Unlock(true), also for real drags only.
        replayer->Unlock(false);
    }
    if (HintManager* hints = HintManager::instance.get()) {
        // Highlighting stays off during the drag; Snap and StopDragging switch it on again.
        hints->SetCanHighlight(false);
        hints->StopHighlight();
    }
    // A replayed drag leaves the target hidden.
    if (isRealPlayer) {
        if (Transform* target = targetTransform.get()) {
            target->object().set_active(true);
        }
    }
    play("Bounce");
    Haptic(&VibrationManager::LightImpactHaptic);
    if (SortingGroup* group = sortingGroup.get()) {
        group->sortingOrder = dragOrderInLayer;
    }
    return true;
}

// The replay's counterpart of InitDragging. Passing false gets it past the replay check in
// StartDragging, and no hold sound is played.
void Draggable::TriggerVirtualMouseDown() {
    if (!previousDraggable) {
        StartDragging(false);
    }
}

// Runs in a fixed order: find the input on this item, start a drag if one is due, move the holder,
// test the target distance, handle the release, then apply the limits. While input is blocked only
// a release is noted, and it takes effect once the block ends.
void Draggable::Update() {
    if (isBlockingInput) {
        NoteReleaseWhileBlocked();
        return;
    }
    World& w = world();
    Input& input = w.system<Input>();
    Camera* camera = drag_camera(w);
    DraggableHits& hits = w.system<DraggableHits>();

    // Touch tracking: the tracked finger is kept only while its ray hits a draggable item.
    const int tracked = touchingId;
    // Cleared on each pass and set again only if the finger is found below, so a lost finger is
    // forgotten.
    touchingId = -1;
    bool finger_released = false;
    // Points into the list that DraggableHits owns, which is not refilled before the next frame.
    const Touch* drag_touch = nullptr;
    if (camera) {
        for (const DraggableHits::TouchHit& scanned : hits.touches(*camera)) {
            const Touch& touch = scanned.touch;
            const Object* hit = scanned.hit.get();
            if (!hit) {
                continue;
            }
            if (touch.fingerId == tracked) {
                if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                    finger_released = true;
                } else {
                    touchingId = tracked;
                    drag_touch = &touch;
                }
                break;
            }
            // Items are matched by object name, not identity, so items need distinct names. The
            // touch phase is not looked at: a finger that slides onto a free item picks it up as
            // well.
            if (hit->name == object().name) {
                touchingId = touch.fingerId;
                InitDragging();
                drag_touch = &touch;
                break;
            }
        }
        // The pointer counts only when no touch belongs to this item, so one press is not handled
        // twice.
        if (!drag_touch) {
            if (const Object* pressed = hits.pointer_press(*camera);
                pressed && pressed->name == object().name) {
                InitDragging();
            }
        }
    }

    if (isSnapped) {
        return;
    }
    if (isDragging) {
        // A replay drag follows the replayer's pointer; without one it waits where it is.
        std::optional<Vector3> replayed;
        if (!IsRealPlayerDragging) {
            const InputRecordReplayer* replayer = InputRecordReplayer::instance.get();
            replayed = replayer ? replayer->GetMousePosition() : std::nullopt;
            if (!replayed) {
                // A missing pointer during playback is just a pause; once playback is over, the
                // drag has to end here because the release test below is not reached.
                if (!replay_playing()) {
                    StopDragging();
                }
                return;
            }
        }
        // The replayed position goes first, then the tracked finger, then the pointer, which also
        // serves when the finger has slid off the item.
        const Vector2 pointer = replayed     ? Vector2(replayed->x, replayed->y)
                                : drag_touch ? drag_touch->position
                                             : input.pointer_position();
        const Vector3 screen(pointer, 0);
        if (camera && holder) {
            if (auto hit = on_plane(camera->screen_point_to_ray(pointer), planeZ_)) {
                // At 0.02 s and dragSpeed 10 the holder covers 0.2 of the remaining way in this
                // frame. The upper clamp keeps a long frame from overshooting the pointer.
                const float t = std::clamp(w.time().delta() * dragSpeed, 0.0f, 1.0f);
                holder->set_position(slerp_vectors(holder->position(), *hit, t));
            }
        }
        float distance = 0;
        if (Transform* target = targetTransform.get()) {
            distance = glm::distance(thisTransform->position(), target->position());
            if (Animator* a = thisAnimator.get()) {
                a->SetBool("IsAligned", distance < alignDistance);
            }
            // Close enough, the item snaps while still held; alignDistance matters for the release
            // below.
            if (distance < snapDistance) {
                Snap();
            }
        }
        // A real drag ends with a lifted finger, the button going up or a release noted while
        // blocked; exchange also clears that note so it counts once. A replayed drag ends with the
        // replay.
        const bool released = IsRealPlayerDragging
                                  ? finger_released || input.get_button_up("Fire1") ||
                                        std::exchange(releasedWhileBlocked_, false)
                                  : !replay_playing();
        if (released) {
            if (Transform* target = targetTransform.get()) {
                // With snapDistance 0.3 and alignDistance 1, an item 0.7 away stays in the hand
                // but snaps on release.
                if (distance < alignDistance) {
                    Snap();
                } else {
                    StopDragging();
                    target->object().set_active(false);
                }
            } else {
                StopDragging();
            }
        }
        // The pointer's movement since the last dragged frame, in screen pixels rather than world
        // units.
        dragDirection = screen - previousPosition;
        previousPosition = screen;
    }
    ApplyLimits();
}

// Keeps a release from being lost while Update returns early. It reads the raw touches instead of
// the shared hits, because a finger can be lifted away from any item.
void Draggable::NoteReleaseWhileBlocked() {
    if (!isDragging || !IsRealPlayerDragging) {
        return;
    }
    const Input& input = world().system<Input>();
    const auto& touches = input.touches();
    const auto finger = std::find_if(touches.begin(), touches.end(),
                                     [&](const Touch& t) { return t.fingerId == touchingId; });
    const bool finger_gone =
        touchingId >= 0 && (finger == touches.end() || finger->phase == TouchPhase::Ended ||
                            finger->phase == TouchPhase::Canceled);
    if (finger_gone || input.get_button_up("Fire1")) {
        releasedWhileBlocked_ = true;
    }
}

void Draggable::LateUpdate() {
    // Repeated after the Update step, as something else may have moved the item since its own
    // Update.
    ApplyLimits();
}

// Applies two limits in turn: a box in world space around the home position, then a circle in the
// parent's space around dragCenter.
void Draggable::ApplyLimits() {
    Transform* t = thisTransform.get();
    if (!t) {
        return;
    }
    // A zero dragLimit switches the box off. With home x 2, dragCenter.x 1 and dragLimit.x 3, x
    // stays between 0 and 6.
    if (glm::length(dragLimit) > 0) {
        Vector3 p = t->position();
        p.x = std::clamp(p.x, originalPosition.x + dragCenter.x - dragLimit.x,
                         originalPosition.x + dragCenter.x + dragLimit.x);
        p.y = std::clamp(p.y, originalPosition.y + dragCenter.y - dragLimit.y,
                         originalPosition.y + dragCenter.y + dragLimit.y);
        t->set_position(p);
    }
    const Vector3 local = t->local_position();
    // Taking the item's own z leaves a flat offset, so depth neither counts towards the radius nor
    // changes.
    const Vector3 centre(dragCenter.x, dragCenter.y, local.z);
    const Vector3 offset = local - centre;
    if (glm::length(offset) > dragRadius) {
        // An offset of (3, 4) has length 5; with radius 2.5 it becomes (1.5, 2).
        t->set_local_position(centre + glm::normalize(offset) * dragRadius);
    }
}

// Ends the drag at the target: marks the item finished for the replayer, allows highlights again,
// moves the holder, disables the collider and runs snapActions. The lock stays taken until the
// delayed ResetDraggable.
void Draggable::Snap() {
    // Update can call this twice in one frame, for closeness and again for the release; the second
    // call must not repeat the sounds and actions.
    if (isSnapped) {
        return;
    }
    PlaySound(snapSound);
    isSnapped = true;
    isDragging = false;
    Haptic(&VibrationManager::LightImpactHaptic);
    if (InputRecordReplayer* replayer = InputRecordReplayer::instance.get()) {
        replayer->SetDraggableObjectAsFinished(object());
        if (IsRealPlayerDragging) {
            replayer->Unlock(true);
        }
    }
    HintManager* hints = HintManager::instance.get();
    if (hints) {
        hints->SetCanHighlight(true);
    }
    if (Transform* target = targetTransform.get()) {
        if (Transform* h = holder.get()) {
            // A zero snapRotation selects the glide to the target; any other value makes the
            // holder jump straight to the configured position, rotation and scale.
            if (glm::length(snapRotation) == 0) {
                // The item may be destroyed before the tween ends, so the callback holds a handle
                // and checks it.
                Handle<Draggable> self(this);
                tween::move(*h, target->position(), 0.2f, {.on_complete = [self] {
                    if (Draggable* d = self.get()) {
                        d->BackToDefaultLayer();
                    }
                }});
            } else {
                h->set_position(snapPosition);
                h->set_euler_angles(snapRotation);
                h->set_local_scale(snapScale);
            }
        }
        target->object().set_active(false);
    }
    play(snapAnimation);
    if (hints && !noHint) {
        hints->RemoveObjectThatCanBeHighlighted(object().name);
    }
    if (Collider* c = dragCollider.get()) {
        // Without its collider the item no longer catches the rays that start a drag.
        c->set_enabled(false);
    }
    snapActions.Invoke();
    // Keeps other items from being picked up until dragResetTime has passed.
    invoke("ResetDraggable", dragResetTime);
}

// Sends a held item home and frees the lock. The release sound comes before the check, so it plays
// even when nothing is being dragged.
void Draggable::StopDragging() {
    if (AudioManager* audio = AudioManager::instance.get()) {
        if (audio->IsPlaying()) {
            audio->Stop();
        }
        audio->Play(releaseSound);
    }
    if (!isDragging) {
        return;
    }
    isDragging = false;
    previousDraggable.reset();
    if (InputRecordReplayer* replayer = InputRecordReplayer::instance.get();
        replayer && IsRealPlayerDragging) {
        replayer->Unlock(true);
    }
    if (HintManager* hints = HintManager::instance.get()) {
        hints->SetCanHighlight(true);
    }
    play("Bounce");
    Handle<Draggable> self(this);
    if (Transform* h = holder.get()) {
        tween::move(*h, originalPosition, 0.2f, {.on_complete = [self] {
            if (Draggable* d = self.get()) {
                d->BackToDefaultLayer();
            }
        }});
    }
    if (Transform* t = thisTransform.get()) {
        tween::rotate(*t, originalRotation, 0.4f);
    }
    if (Animator* a = thisAnimator.get()) {
        a->SetBool("IsAligned", false);
    }
    // Restores the sorting order even when there is no holder and so no tween to do it; after a
    // finished tween it merely repeats the same value.
    invoke("BackToDefaultLayer", 0.5f);
}

void Draggable::OnDisable() {
    // An item switched off while held must not keep the lock: nothing else could be picked up.
    if (isDragging) {
        isDragging = false;
        // The lock is cleared only if it is this item's own.
        if (previousDraggable.get() == this) {
            previousDraggable.reset();
        }
    }
}

// Reached by name from Snap after dragResetTime, and frees the lock for the next pickup.
void Draggable::ResetDraggable() {
    previousDraggable.reset();
}

void Draggable::BackToDefaultLayer() {
    if (SortingGroup* group = sortingGroup.get()) {
        group->sortingOrder = defaultOrderInLayer;
    }
}

void Draggable::PlayHintAnimation() {
    play("Hint");
}

void Draggable::StopHighlight() {
    BackToDefaultLayer();
    play("Idle");
}

Vector3 Draggable::GetTargetPosition() const {
    // Without a target this is the world origin, which a caller cannot tell from a target placed
    // there.
    return targetTransform ? targetTransform->position() : Vector3(0);
}

void Draggable::Reflect(TypeBuilder<Draggable>& t) {
    // Snap and StopDragging reach ResetDraggable and BackToDefaultLayer through invoke by name, so
    // those strings and the names registered here must change together.
    t.field("thisTransform", &Draggable::thisTransform)
        .field("thisAnimator", &Draggable::thisAnimator)
        .field("targetTransform", &Draggable::targetTransform)
        .field("dragCollider", &Draggable::dragCollider)
        .field("holder", &Draggable::holder)
        .field("dragSpeed", &Draggable::dragSpeed)
        .field("dragRadius", &Draggable::dragRadius)
        .field("dragLimit", &Draggable::dragLimit)
        .field("dragCenter", &Draggable::dragCenter)
        .field("sortingGroup", &Draggable::sortingGroup)
        .field("dragOrderInLayer", &Draggable::dragOrderInLayer)
        .field("snapDistance", &Draggable::snapDistance)
        .field("alignDistance", &Draggable::alignDistance)
        .field("snapPosition", &Draggable::snapPosition)
        .field("snapRotation", &Draggable::snapRotation)
        .field("snapScale", &Draggable::snapScale)
        .field("introAnimation", &Draggable::introAnimation)
        .field("snapAnimation", &Draggable::snapAnimation)
        .field("snapActions", &Draggable::snapActions)
        .field("dragResetTime", &Draggable::dragResetTime)
        .field("noHint", &Draggable::noHint)
        .field("isBlockingInput", &Draggable::isBlockingInput)
        .field("introSound", &Draggable::introSound)
        .field("holdSound", &Draggable::holdSound)
        .field("releaseSound", &Draggable::releaseSound)
        .field("snapSound", &Draggable::snapSound)
        .method("TriggerVirtualMouseDown", &Draggable::TriggerVirtualMouseDown)
        .method("StopDragging", &Draggable::StopDragging)
        .method("Snap", &Draggable::Snap)
        .method("ResetDraggable", &Draggable::ResetDraggable)
        .method("BackToDefaultLayer", &Draggable::BackToDefaultLayer)
        .method("BlockInput", &Draggable::BlockInput)
        .method("PlayHintAnimation", &Draggable::PlayHintAnimation)
        .method("StopHighlight", &Draggable::StopHighlight);
}

REGISTER_COMPONENT(Draggable);

/*
 * Update runs the whole cycle: it counts idle time in waited, calls Highlight once SecondsToWait
 * is reached, fades the overlay and repeats Nudge while an item is lifted. Highlight takes the
 * first active item of the current phase, and StopHighlight drops it and starts the wait afresh.
 * CanHighlight only gates new highlights; switching it off does not end one already shown.
 * CurrentPhase is static and shared, so has_phase checks it before Phases is indexed.
 */
#include "guidance/HintManager.h"

#include "common/media/AudioManager.h"
#include "common/media/VibrationManager.h"
#include "game_flow/CharacterAnimator.h"
#include "game_flow/MainCamera.h"
#include "guidance/InputRecordReplayer.h"
#include "level_play/toppings/ToppingButton.h"
#include "level_play/toppings/ToppingSelector.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/scene/camera.h"

#include <algorithm>

using namespace platform;

void HintManager::Phase::Reflect(Fields<Phase>& f) {
    f.field("Objects", &Phase::Objects);
}

void HintManager::Reflect(TypeBuilder<HintManager>& t) {
    t.field("SecondsToWait", &HintManager::SecondsToWait)
        .field("Phases", &HintManager::Phases)
        .field("Darkness", &HintManager::Darkness)
        .field("FadingSpeed", &HintManager::FadingSpeed)
        .field("hintLoopTime", &HintManager::hintLoopTime)
        .field("effectRenderer", &HintManager::effectRenderer)
        .field("hintSound", &HintManager::hintSound)
        .method("StopHighlight", &HintManager::StopHighlight)
        .method("SetCanHighlight", &HintManager::SetCanHighlight);
}

REGISTER_COMPONENT(HintManager);

void HintManager::Awake() {
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    if (SpriteRenderer* overlay = effectRenderer.get()) {
        // Saved before the overlay is made transparent. Update takes the tint from here and sets
        // the alpha itself.
        EffectColor = overlay->color;
        overlay->color.a = 0;
    }
}

void HintManager::OnDestroy() {
    // A duplicate destroyed by Awake must not reset the phase of the manager in use.
    if (instance.get() == this) {
        CurrentPhase = 0;
    }
}

bool HintManager::has_phase() const {
    return CurrentPhase >= 0 && CurrentPhase < static_cast<int>(Phases.size());
}

void HintManager::Update() {
    const float dt = world().time().delta();
    if (waited >= SecondsToWait && !IsHighlighted && CanHighlight) {
        Highlight();
    } else {
        waited += dt;
    }
    if (SpriteRenderer* overlay = effectRenderer.get()) {
        // The darkness covers whatever the camera looks at, wherever it has flown.
        if (const Camera* camera =
                MainCamera::instance ? MainCamera::instance->GetCamera() : nullptr) {
            const Vector3 at = camera->transform().position();
            Transform& t = overlay->transform();
            // Only x and y follow the camera; the overlay keeps its own depth.
            t.set_position({at.x, at.y, t.position().z});
        }
        float alpha = overlay->color.a;
        // Fading out is twice as fast: with Darkness 0.5 and FadingSpeed 10, it darkens in 0.05
        // seconds and clears in 0.025.
        alpha = IsHighlighted ? std::min(Darkness, alpha + FadingSpeed * dt)
                              : std::max(0.0f, alpha - 2 * FadingSpeed * dt);
        overlay->color = EffectColor;
        overlay->color.a = alpha;
    }
    // Checked after Highlight and before the nudge, so a press in the very frame a highlight
    // starts cancels it without sound or haptic.
    if (world().system<Input>().get_button_down("Fire1")) {
        StopHighlight();
    }
    if (IsHighlighted) {
        hintLoopTimeCount -= dt;
        // The count starts at zero and StopHighlight returns it there, so the first nudge comes in
        // the same frame as the highlight and later ones every hintLoopTime seconds.
        if (hintLoopTimeCount <= 0) {
            hintLoopTimeCount = hintLoopTime;
            Nudge();
        }
    }
}

void HintManager::Nudge() {
    if (Draggable* item = HighlightedObject.get()) {
        item->PlayHintAnimation();
        // The topping stage's carrier is invisible: the topping to take bounces on the strip.
        if (const ToppingSelector* toppings = ToppingSelector::instance.get();
            toppings && toppings->toppingDraggable.get() == item) {
            if (ToppingButton* button = toppings->NextHintTopping()) {
                button->PlayAnimation("Bounce");
            }
        }
    }
    // The character, sound and haptic do not depend on the item, so they go on even if its handle
    // has become empty.
    if (CharacterAnimator* character = CharacterAnimator::instance.get()) {
        character->PlayHintAnimation();
    }
    if (AudioManager* audio = AudioManager::instance.get(); audio && !hintSound.empty()) {
        audio->Play(hintSound);
    }
    if (VibrationManager* haptics = VibrationManager::instance.get()) {
        haptics->WarningHaptic();
    }
}

void HintManager::Highlight() {
    // CanHighlight stays on here, so Update tries again each frame until CurrentPhase names a
    // phase in the list.
    if (!has_phase()) {
        return;
    }
    IsHighlighted = false;
    if (Draggable* previous = HighlightedObject.get()) {
        previous->BackToDefaultLayer();
    }
    HighlightedObject.reset();
    Draggable* next = nullptr;
    for (const auto& handle : Phases[CurrentPhase].Objects) {
        // Items not in play (not yet brought in) are not pointed at.
        if (Draggable* d = handle.get(); d && d->object().active_in_hierarchy()) {
            next = d;
            break;
        }
    }
    if (!next) {
        // Stops the search from running every frame; an item activated later is pointed at only
        // after CanHighlight is switched on again.
        CanHighlight = false;
        return;
    }
    HighlightedObject = next;
    if (SortingGroup* group = next->GetSortingGroup()) {
        const SpriteRenderer* overlay = effectRenderer.get();
        // One above the overlay: if that is drawn at 50, the item goes to 51 and stays bright.
        // Without an overlay it gets 1.
        group->sortingOrder = (overlay ? overlay->sortingOrder : 0) + 1;
    }
    IsHighlighted = true;
}

void HintManager::StopHighlight() {
    if (Draggable* item = HighlightedObject.get()) {
        item->StopHighlight();
    }
    HighlightedObject.reset();
    IsHighlighted = false;
    waited = 0;
    hintLoopTimeCount = 0;
}

void HintManager::SetCanHighlight(bool can) {
    const InputRecordReplayer* replayer = InputRecordReplayer::instance.get();
    const bool playing = replayer && replayer->IsPlaying();
    if (can && !playing && has_phase()) {
        const auto& objects = Phases[CurrentPhase].Objects;
        // Only asks whether a handle is still alive; whether the item is active is left to
        // Highlight. If all handles are empty, CanHighlight keeps its former value.
        if (std::any_of(objects.begin(), objects.end(), [](const auto& h) { return bool(h); })) {
            CanHighlight = true;
        }
    } else {
        // A replay in progress turns even a request to switch on into a switch off, so the two
        // hints do not overlap.
        CanHighlight = false;
    }
    // Every call restarts the idle wait, whichever way the switch went.
    waited = 0;
}

void HintManager::RemoveObjectThatCanBeHighlighted(const std::string& givenName) {
    SetCanHighlight(true);
    if (!has_phase()) {
        return;
    }
    // Removes all entries with this name in the current phase, along with handles whose item is
    // gone, so the next highlight moves on to what remains.
    std::erase_if(Phases[CurrentPhase].Objects, [&](const Handle<Draggable>& h) {
        const Draggable* d = h.get();
        return !d || d->object().name == givenName;
    });
}

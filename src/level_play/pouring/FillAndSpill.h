// The sauce stage: a dipping tool (a Draggable) is pulled into the source container while it is
// held there and fills up as the source drains; carried over the pizza, every spill area
// (FillArea) it touches while it still holds sauce is painted and uses up a share of the sauce.
// When every area is painted, or when only a few are left and the finger lets go, the stage
// completes once through winActions.
//
// It sits on the tool next to the tool's trigger collider and is driven by the trigger contacts
// with the source's collider and with the areas' colliders. Levels are shown by holding the
// "Fill" state of a display's state machine (layer 0) at level / maximum; that state should have
// speed 0 so that the frame loop does not move it on.
#pragma once

#include "level_play/dragging/Draggable.h"
#include "level_play/pouring/FillArea.h"
#include "platform/animator/animator.h"
#include "platform/engine/action_list.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/physics/physics.h"
#include "platform/render/particles/particle_system.h"
#include "platform/render/scene/sprite_renderer.h"

#include <string>
#include <vector>

class FillAndSpill : public platform::Behaviour {
public:
    // The source container's collider; dipping happens while the tool touches it.
    platform::Handle<platform::Collider> fillSource;
    // Shows the source's level.
    platform::Handle<platform::Animator> fillSourceAnimator;
    // The source level shown now, and the level it moves towards at 1 unit a second.
    float fillSourceValue = 0;
    float fillSourceTargetValue = 0;
    // The level of a full source; it must be above 0.
    float fillSourceMax = 1;
    // The dip motion: states "Down" and "Up".
    platform::Handle<platform::Animator> dipAnimator;
    // Shows the tool's level.
    platform::Handle<platform::Animator> fillAnimator;
    // The tool level shown now, and the level it moves towards at 1 unit a second.
    float fillValue = 0;
    float fillTargetValue = 0;
    // The level of a full tool; it must be above 0.
    float fillMax = 1;
    // Sauce moved from the source to the tool per second of dipping.
    float fillStep = 0.2f;
    // A release with fewer areas than this left completes the stage 1 s later.
    int UnitsToOverlook = 6;
    // The tool; its input is blocked while it is pulled into the source.
    platform::Handle<Draggable> fillDraggable;
    // The source's front rim, drawn above the tool while dipping.
    platform::Handle<platform::SpriteRenderer> sourceFront;
    // The tool is in the source.
    bool isFilling = false;
    // Sauce used per painted area.
    float spillStep = 0.1f;
    // Played for each painted area.
    platform::Handle<platform::ParticleSystem> spillEffect;
    // Parent of the spill areas; its child count is the number to paint.
    platform::Handle<platform::Transform> spillAreaHolder;
    // Areas still to paint (the holder's child count at start).
    int spillsToWin = 0;
    // The progress bar's icon (a sprite path); empty: no progress bar.
    std::string progressIcon;
    // Invoked once, on completion.
    platform::ActionList winActions;
    // Completed; nothing fills or drains any more.
    bool isComplete = false;
    // Parent of the first area touched; auto-complete paints what is left below it.
    platform::Handle<platform::Object> sauceParent;
    // Played on entering the source (a clip path).
    std::string fillSound;
    // One is played at random per painted area (clip paths).
    std::vector<std::string> spillSounds;

    // Source level := setValue within [0, fillSourceMax]; its target := setValue. Redraws now.
    void SetSourceFill(float setValue);
    // Tool level := setValue within [0, fillMax]; its target := setValue. Redraws now.
    void SetFill(float setValue);
    // Source target := shown source level + changeValue, within [0, fillSourceMax].
    void ChangeSourceFill(float changeValue);
    // Tool target := tool target + changeValue, within [0, fillMax].
    void ChangeFill(float changeValue);
    // Puts the rim back under the tool and ends dipping (timed invocation "ResetFrontOrder").
    void ResetFrontOrder();
    // Gives the tool its input back (timed invocation "EnableDraggable").
    void EnableDraggable();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    static void Reflect(platform::TypeBuilder<FillAndSpill>& t);

private:
    // One frame in the source: pours into the tool until it is full, then lets it rise.
    void Dip(float dt);
    // Paints `area` with sauce from the tool, unless the tool is empty.
    void Spill(FillArea& area);
    // 1 s after a release: with few areas left, paints the rest and completes.
    platform::Routine AutoComplete();
    // Once: ends dipping, completes the bar and invokes winActions.
    void Complete();
    // Plays a dip state unless it is already playing.
    void PlayDip(const std::string& state);
    void SetFrontOrder(int offset);
    void UnblockTool();
    void ShowLevels() const;
    // The holder's child count, 0 without a holder.
    int SpillAreaCount() const;
};

/*
 * Moves a filling from a source into a tool and from the tool onto areas. Each side has a shown
 * level and a target: dipping and spilling change the targets, and Update draws the shown levels
 * after them. Contact with fillSource sets isFilling, which makes Update call Dip each frame until
 * the tool is full or leaves. Contact with a FillArea spills one step and lowers spillsToWin. The
 * work ends through Complete, either when that count runs out or 1 s after a release with few
 * spills left.
 */
#include "level_play/pouring/FillAndSpill.h"

#include "common/media/MediaCalls.h"
#include "guidance/InputRecordReplayer.h"
#include "level_play/eating_progress/ProgressBar.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

// Steps of a tenth leave crumbs (1 - 10 x 0.1 is not exactly 0 in floats): a tool holding less
// than this is empty.
constexpr float kEmpty = 1e-4f;

// `level` within [0, max]; a maximum below 0 (bad data) counts as 0.
float clamp_level(float level, float max) {
    // std::clamp is undefined when the upper bound is below the lower one, which the inner max
    // rules out.
    return std::clamp(level, 0.0f, std::max(max, 0.0f));
}

// One frame's move of a shown level towards its target, at 1 unit a second.
float approach(float shown, float target, float dt) {
    const float gap = target - shown;
    // Landing on the target once it is within reach keeps the level from swinging around it. With
    // dt 0.02, a level of 0.5 on its way to 0.53 goes to 0.52 and then to 0.53.
    if (std::abs(gap) <= dt) {
        return target;
    }
    return shown + std::copysign(dt, gap);
}

// Holds the display's "Fill" state at level / max; an inactive display is left alone.
void show_level(Animator* display, float level, float max) {
    if (!display || !display->object().active_in_hierarchy()) {
        return;
    }
    // A level of 0.5 with a maximum of 2 holds the state at 0.25. A maximum of 0 shows empty
    // instead of dividing by it.
    display->Play("Fill", 0, max > 0 ? level / max : 0.0f);
    display->Update(0);
}

} // namespace

void FillAndSpill::Reflect(TypeBuilder<FillAndSpill>& t) {
    t.field("fillSource", &FillAndSpill::fillSource)
        .field("fillSourceAnimator", &FillAndSpill::fillSourceAnimator)
        .field("fillSourceValue", &FillAndSpill::fillSourceValue)
        .field("fillSourceTargetValue", &FillAndSpill::fillSourceTargetValue)
        .field("fillSourceMax", &FillAndSpill::fillSourceMax)
        .field("dipAnimator", &FillAndSpill::dipAnimator)
        .field("fillAnimator", &FillAndSpill::fillAnimator)
        .field("fillValue", &FillAndSpill::fillValue)
        .field("fillTargetValue", &FillAndSpill::fillTargetValue)
        .field("fillMax", &FillAndSpill::fillMax)
        .field("fillStep", &FillAndSpill::fillStep)
        .field("UnitsToOverlook", &FillAndSpill::UnitsToOverlook)
        .field("fillDraggable", &FillAndSpill::fillDraggable)
        .field("sourceFront", &FillAndSpill::sourceFront)
        .field("isFilling", &FillAndSpill::isFilling)
        .field("spillStep", &FillAndSpill::spillStep)
        .field("spillEffect", &FillAndSpill::spillEffect)
        .field("spillAreaHolder", &FillAndSpill::spillAreaHolder)
        .field("spillsToWin", &FillAndSpill::spillsToWin)
        .field("progressIcon", &FillAndSpill::progressIcon)
        .field("winActions", &FillAndSpill::winActions)
        .field("isComplete", &FillAndSpill::isComplete)
        .field("sauceParent", &FillAndSpill::sauceParent)
        .field("fillSound", &FillAndSpill::fillSound)
        .field("spillSounds", &FillAndSpill::spillSounds)
        .method("SetSourceFill", &FillAndSpill::SetSourceFill)
        .method("SetFill", &FillAndSpill::SetFill)
        .method("ChangeSourceFill", &FillAndSpill::ChangeSourceFill)
        .method("ChangeFill", &FillAndSpill::ChangeFill)
        .method("ResetFrontOrder", &FillAndSpill::ResetFrontOrder)
        .method("EnableDraggable", &FillAndSpill::EnableDraggable);
}
REGISTER_COMPONENT(FillAndSpill);

void FillAndSpill::Start() {
    // Replaces any count from scene data with the number of children below the holder.
    spillsToWin = SpillAreaCount();
    if (spillsToWin == 0) {
        log_error("FillAndSpill", object().name +
                                      ": spillAreaHolder has no spill areas; the stage completes "
                                      "1 s after the next release");
    }
    if (!(fillSourceMax > 0) || !(fillMax > 0)) {
        log_error("FillAndSpill", object().name +
                                      ": fillSourceMax and fillMax must be above 0; a level "
                                      "without a maximum shows empty");
    }
    // For a value within range, level and target are set alike, so the display starts there
    // instead of sliding up from another level.
    SetSourceFill(fillSourceValue);
    SetFill(fillValue);
}

int FillAndSpill::SpillAreaCount() const {
    const Transform* holder = spillAreaHolder.get();
    return holder ? static_cast<int>(holder->child_count()) : 0;
}

void FillAndSpill::SetSourceFill(float setValue) {
    fillSourceValue = clamp_level(setValue, fillSourceMax);
    fillSourceTargetValue = setValue;
    show_level(fillSourceAnimator.get(), fillSourceValue, fillSourceMax);
}

void FillAndSpill::SetFill(float setValue) {
    fillValue = clamp_level(setValue, fillMax);
    fillTargetValue = setValue;
    show_level(fillAnimator.get(), fillValue, fillMax);
}

void FillAndSpill::ChangeSourceFill(float changeValue) {
    fillSourceTargetValue = clamp_level(fillSourceValue + changeValue, fillSourceMax);
}

void FillAndSpill::ChangeFill(float changeValue) {
    // Counts from the target and not from the shown level, which lags behind, so quick changes add
    // up: from a target of 0.5, two changes of -0.1 in a row give 0.3.
    fillTargetValue = clamp_level(fillTargetValue + changeValue, fillMax);
}

void FillAndSpill::ShowLevels() const {
    show_level(fillSourceAnimator.get(), fillSourceValue, fillSourceMax);
    show_level(fillAnimator.get(), fillValue, fillMax);
}

void FillAndSpill::Update() {
    const float dt = world().time().delta();
    // The levels move before the isComplete check, so they still settle on their targets after the
    // stage is over.
    fillSourceValue = approach(fillSourceValue, fillSourceTargetValue, dt);
    fillValue = approach(fillValue, fillTargetValue, dt);
    ShowLevels();
    if (isComplete) {
        return;
    }
    if (isFilling) {
        Dip(dt);
    }
    if (world().system<Input>().get_button_up("Fire1")) {
        // Each release starts its own wait; once one of them has completed the stage, the others
        // find isComplete set and end.
        start_routine(AutoComplete());
    }
}

void FillAndSpill::Dip(float dt) {
    // Tests the target, so the dip ends when enough has been taken, even if the shown level is
    // still rising.
    if (fillTargetValue >= fillMax) {
        PlayDip("Up");
        // Scheduled again every frame while the full tool stays in the source; the first
        // reset ends the dip.
        invoke("ResetFrontOrder", 0.2f);
        invoke("EnableDraggable", 0.2f);
        return;
    }
    // What leaves the source enters the tool: a fillStep of 0.5 with dt 0.02 moves 0.01 in this
    // frame.
    ChangeSourceFill(-fillStep * dt);
    ChangeFill(fillStep * dt);
    SetFrontOrder(+1);
    if (Draggable* tool = fillDraggable.get()) {
        // The tool takes no input while its holder is pulled to the source. UnblockTool has to
        // lift this again, which happens through EnableDraggable, on leaving the source and on
        // completion.
        tool->BlockInput(true);
        Transform* holder = tool->holder.get();
        if (holder && fillSource) {
            // Capped so that a long frame at a raised time scale does not overshoot the source.
            const float t = std::min(2 * dt, 1.0f);
            // With dt 0.02 t is 0.04: each frame covers a small share of what remains, so the pull
            // slows down near the source.
            holder->set_position(
                slerp_vectors(holder->position(), fillSource->transform().position(), t));
        }
    }
    PlayDip("Down");
}

void FillAndSpill::PlayDip(const std::string& state) {
    Animator* dip = dipAnimator.get();
    // Playing a state restarts it: asked for in every frame, the motion has to run on.
    if (dip && dip->GetCurrentStateName() != state) {
        dip->Play(state);
    }
}

// Places the source's front relative to the tool's sorting group. With the tool at order 5, +1
// gives 6 and draws the front over the dipped tool, and -1 gives 4 and puts it behind.
void FillAndSpill::SetFrontOrder(int offset) {
    SpriteRenderer* rim = sourceFront.get();
    const Draggable* tool = fillDraggable.get();
    const SortingGroup* group = tool ? tool->GetSortingGroup() : nullptr;
    if (rim && group) {
        rim->sortingOrder = group->sortingOrder + offset;
    }
}

void FillAndSpill::UnblockTool() {
    if (Draggable* tool = fillDraggable.get()) {
        tool->BlockInput(false);
    }
}

void FillAndSpill::ResetFrontOrder() {
    SetFrontOrder(-1);
    // Stops Update from calling Dip although the tool may still touch the source; the next entry
    // into the source sets it again.
    isFilling = false;
}

void FillAndSpill::EnableDraggable() {
    UnblockTool();
}

void FillAndSpill::OnTriggerEnter(Collider& other) {
    // Compared by address, so only the linked source collider starts a dip. The area check below
    // is separate and runs for any collider.
    if (&other == fillSource.get()) {
        isFilling = true;
        PlaySound(fillSound);
    }
    if (FillArea* area = other.object().get_component<FillArea>()) {
        Spill(*area);
    }
}

void FillAndSpill::OnTriggerExit(Collider& other) {
    if (&other == fillSource.get()) {
        isFilling = false;
        UnblockTool();
    }
}

void FillAndSpill::Spill(FillArea& area) {
    // Kept from the first area touched, even by an empty tool, because AutoComplete looks for the
    // remaining areas below this parent.
    if (!sauceParent) {
        sauceParent = area.object().parent();
    }
    // The target already includes earlier spills that the shown level has not caught up with, so
    // it tells what is really left.
    if (fillTargetValue <= kEmpty) {
        // An empty tool over the pizza shakes, so the child knows to dip it again.
        if (const Animator* dip = dipAnimator.get(); dip && dip->HasState("Empty")) {
            PlayDip("Empty");
        }
        return;
    }
    ProgressBar* bar = progressIcon.empty() ? nullptr : ProgressBar::instance.get();
    if (bar) {
        bar->Show(progressIcon);
    }
    // The last step may be a partial one: a tool at 0.25 with a spillStep of 0.1 goes to 0.15,
    // 0.05 and 0, giving three spills before it counts as empty.
    ChangeFill(-spillStep);
    area.Fill();
    if (AudioManager* audio = AudioManager::instance.get(); audio && !audio->IsPlayingProg()) {
        audio->PlayProgRandom(spillSounds);
    }
    if (ParticleSystem* effect = spillEffect.get()) {
        effect->Play();
    }
    --spillsToWin;
    if (bar) {
        const int areas = SpillAreaCount();
        // With 8 areas and 6 spills still needed the bar shows 0.25. With no areas it shows full
        // instead of dividing by 0.
        bar->SetProgress(areas > 0 ? 1 - static_cast<float>(spillsToWin) / areas : 1.0f);
    }
    if (spillsToWin <= 0 && !isComplete) {
        Complete();
    }
}

Routine FillAndSpill::AutoComplete() {
    co_await wait_seconds(1);
    // Completes only with fewer than UnitsToOverlook spills left: at a setting of 3, two left are
    // enough and three are not.
    if (world().system<Input>().get_button_down("Fire1") || spillsToWin >= UnitsToOverlook ||
        isComplete) {
        co_return;
    }
    // Without a parent, as before any area was touched, nothing is filled here but the stage still
    // completes.
    if (const Object* parent = sauceParent.get()) {
        for (FillArea* area : parent->get_components_in_children<FillArea>()) {
            if (!area->filled) {
                area->Fill();
            }
        }
    }
    Complete();
}

void FillAndSpill::Complete() {
    if (isComplete) {
        return;
    }
    // Set first, so that nothing called below can complete the stage a second time.
    isComplete = true;
    InputRecordReplayer::StopRunningReplay();
    // Ends a dip that may be under way: with isComplete set, Update no longer reaches Dip, so the
    // tool would otherwise stay lowered and blocked.
    PlayDip("Up");
    isFilling = false;
    UnblockTool();
    if (ProgressBar* bar = ProgressBar::instance.get(); bar && !progressIcon.empty()) {
        bar->CompleteProgress();
    }
    // Invoked last, when the tool is released and the bar is finished, so the actions find the
    // stage in its final state.
    winActions.Invoke();
}

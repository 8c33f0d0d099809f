/*
 * Steps through a list of vegetables. Start brings the one at cuttableIndex, and from then on each
 * advance comes through NextCuttable, called directly by scene data or at the end of
 * ClearBoardRoutine. When the index is already at the last entry, the advance completes the board
 * instead. Missing entries keep their turn in the list but show nothing.
 */
#include "level_play/grating_cutting/CuttingManager.h"

#include "level_play/grating_cutting/Cuttable.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/tween/transform_tweens.h"

#include <string>

using namespace platform;

void CuttingManager::Reflect(TypeBuilder<CuttingManager>& t) {
    t.field("cuttingPoint", &CuttingManager::cuttingPoint)
        .field("cuttables", &CuttingManager::cuttables)
        .field("cuttableIndex", &CuttingManager::cuttableIndex)
        .field("completeActions", &CuttingManager::completeActions)
        .field("isComplete", &CuttingManager::isComplete)
        .method("NextCuttable", &CuttingManager::NextCuttable)
        .method("ClearBoard", &CuttingManager::ClearBoardCalled);
}
REGISTER_COMPONENT(CuttingManager);

void CuttingManager::Start() {
    if (cuttables.empty()) {
        log_error("CuttingManager",
                  object().name + ": cuttables is empty; the board completes at its first advance");
    }
    for (std::size_t i = 0; i < cuttables.size(); ++i) {
        if (!cuttables[i]) {
            log_error("CuttingManager", object().name + ": cuttables[" + std::to_string(i) +
                                            "] is missing; its turn brings nothing");
        }
    }
    if (!cuttingPoint) {
        log_error("CuttingManager",
                  object().name + ": cuttingPoint is missing; the vegetables stay where they are");
    }
    GetCuttable();
}

void CuttingManager::GetCuttable() {
    // The index can be set through its reflected field and the list may be empty, so the range is
    // checked before the lookup.
    if (cuttableIndex < 0 || cuttableIndex >= static_cast<int>(cuttables.size())) {
        return;
    }
    Cuttable* cuttable = cuttables[static_cast<std::size_t>(cuttableIndex)].get();
    if (!cuttable) {
        return;
    }
    cuttable->Jump();
    const auto* board = object().get_component<SortingGroup>();
    // Needs a sorting group on both objects; a board at order 5 puts the vegetable at 6. Without
    // either group the order stays as it is.
    if (auto* group = cuttable->object().get_component<SortingGroup>(); board && group) {
        group->sortingOrder = board->sortingOrder + 1;
    }
    if (const Transform* point = cuttingPoint.get()) {
        const tween::TweenOptions options{.ease = tween::Ease::InOutSine};
        // Move and turn run together over 1 s, so the vegetable arrives already lined up with the
        // cutting point.
        tween::move(cuttable->transform(), point->position(), 1, options);
        tween::rotate(cuttable->transform(), point->euler_angles(), 1, options);
    }
}

void CuttingManager::NextCuttable() {
    // Signed, so that an empty list reads as "past the last vegetable".
    if (cuttableIndex < static_cast<int>(cuttables.size()) - 1) {
        ++cuttableIndex;
        GetCuttable();
    } else if (!isComplete) {
        isComplete = true;
        completeActions.Invoke();
    }
}

void CuttingManager::ClearBoard(Cuttable* cuttable) {
    start_routine(ClearBoardRoutine(cuttable));
}

void CuttingManager::ClearBoardCalled(Handle<Object> vegetable) {
    if (!vegetable) {
        // An index outside the list gives a null vegetable, which skips the sweep but still leads
        // to the advance.
        const bool on_board =
            cuttableIndex >= 0 && cuttableIndex < static_cast<int>(cuttables.size());
        ClearBoard(on_board ? cuttables[static_cast<std::size_t>(cuttableIndex)].get() : nullptr);
        return;
    }
    auto* cuttable = vegetable->get_component<Cuttable>();
    if (!cuttable) {
        log_error("CuttingManager", object().name + ": ClearBoard was given '" + vegetable->name +
                                        "', which is no Cuttable; nothing is swept");
    }
    // A null from an object that is no Cuttable is passed on too, so the board still moves to the
    // next vegetable after both waits.
    ClearBoard(cuttable);
}

Routine CuttingManager::ClearBoardRoutine(Handle<Cuttable> cuttable) {
    co_await wait_seconds(0.5);
    // The vegetable is looked up through its handle only after the wait, and the sweep is skipped
    // when there is none.
    if (Cuttable* finished = cuttable.get()) {
        finished->RemoveCuts();
    }
    // Counted from the start of the sweep, whose moves take 0.6 s each, so the next vegetable sets
    // off while slices are still travelling.
    co_await wait_seconds(0.5);
    NextCuttable();
}

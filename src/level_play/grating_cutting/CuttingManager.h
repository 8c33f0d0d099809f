// The cutting board: brings the vegetables to the cutting point one after another, clears
// each one's slices when scene data says it is finished, and completes the goal after the
// last. The board's object carries a sorting group; the vegetable on the board is drawn just
// above it.
#pragma once

#include "platform/engine/action_list.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

#include <vector>

class Cuttable;

class CuttingManager : public platform::Behaviour {
public:
    // Where the current vegetable is cut.
    platform::Handle<platform::Transform> cuttingPoint;
    // The vegetables, in the order they come.
    std::vector<platform::Handle<Cuttable>> cuttables;
    // The vegetable on the board.
    int cuttableIndex = 0;
    // Invoked once, after the last vegetable.
    platform::ActionList completeActions;
    // Every vegetable is done; final.
    bool isComplete = false;

    // Brings the next vegetable, or completes after the last one (once).
    void NextCuttable();
    // Sweeps `cuttable`'s slices away 0.5 s from now and brings the next vegetable 0.5 s
    // later. A missing vegetable skips the sweep. As scene data calls it ("ClearBoard"), the
    // argument is the vegetable's object; an animation event, which can name no object, means
    // the vegetable on the board.
    void ClearBoard(Cuttable* cuttable);

    void Start() override;
    static void Reflect(platform::TypeBuilder<CuttingManager>& t);

private:
    // Jumps the current vegetable, draws it above the board and moves it to the cutting point.
    void GetCuttable();
    void ClearBoardCalled(platform::Handle<platform::Object> vegetable);
    platform::Routine ClearBoardRoutine(platform::Handle<Cuttable> cuttable);
};

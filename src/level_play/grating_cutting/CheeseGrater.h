// The grater the child rubs over the pizza (itself a Draggable). Each contact of its trigger
// with a cheese area covers one area by chance; when enough areas are covered, or when the
// finger lets go with only a few left, the grating is complete and its goal is met.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/action_list.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/physics/physics.h"
#include "platform/render/particles/particle_system.h"

#include <functional>
#include <string>
#include <vector>

class CheeseArea;

class CheeseGrater : public platform::Behaviour {
public:
    // Plays "On" on each grate.
    platform::Handle<platform::Animator> graterAnimator;
    // Played on each grate.
    platform::Handle<platform::ParticleSystem> graterEffect;
    // The parent of the cheese areas, in the order a covered area hands on its grate.
    platform::Handle<platform::Transform> cheeseAreaHolder;
    // Grates still needed: the holder's child count - 1, set at start.
    int gratesToWin = 0;
    // The progress bar's icon (a sprite path); empty: the grater shows no bar.
    std::string progressIcon;
    // Invoked once, on completion.
    platform::ActionList winActions;
    // Grating is over; final.
    bool isComplete = false;
    // Clip paths, one of which is meant to play as the progress sound on a grate.
    std::vector<std::string> grateSounds;
    // The parent object of the first area grated; the auto-complete covers the areas below it.
    platform::Handle<platform::Object> cheeseParent;
    // A release with fewer grates than this still needed completes the grating 1 s later.
    int UnitsToOverlook = 8;

    // The uniform draw in [0, 1] made on each contact (a grate needs more than 0.7). Shared by
    // every grater; tests replace it to make grating repeatable and put the default back.
    static std::function<float()> drawChance;
    // The default draw: the game's own random engine.
    static float RandomChance();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    static void Reflect(platform::TypeBuilder<CheeseGrater>& t);

private:
    // The touched area, or the first uncovered one below the holder when it is covered.
    CheeseArea* area_to_grate(CheeseArea& touched) const;
    void Grate(CheeseArea& area);
    void Complete();
    // After a release: 1 s later, with few grates left, covers the rest and completes.
    platform::Routine AutoComplete();
    // Areas the holder holds (its child count), 0 without a holder.
    int area_count() const;
};

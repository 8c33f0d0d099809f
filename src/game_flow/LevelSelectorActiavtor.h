// Placed in the level scenes: when the player comes back to the menu, it opens the level
// map there without a press of Play, then goes away.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

class LevelSelectorActiavtor : public platform::Behaviour {
public:
    inline static platform::Handle<LevelSelectorActiavtor> Instance;

    void Awake() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<LevelSelectorActiavtor>& t);

private:
    // Waits a little, then opens the map if the menu is the open scene.
    platform::Routine CheckForMenu();

    bool opened_ = false;
};

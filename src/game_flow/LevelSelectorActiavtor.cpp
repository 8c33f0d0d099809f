#include "game_flow/LevelSelectorActiavtor.h"

#include "common/KeepFirstInstance.h"
#include "game_flow/StartMenu.h"
#include "platform/engine/world.h"

using namespace platform;

void LevelSelectorActiavtor::Awake() {
    Common::KeepFirstInstance(Instance, *this);
}

void LevelSelectorActiavtor::Update() {
    start_routine(CheckForMenu());
}

Routine LevelSelectorActiavtor::CheckForMenu() {
    co_await wait_seconds(0.35);
    if (!opened_ && world().scene_name() == "MainMenu" && StartMenu::instance) {
        // Several checks may end in one long frame; only the first opens the map.
        opened_ = true;
        StartMenu::instance->SwitchToLevelSelector();
        // Destroying the object also ends the checks still waiting.
        world().destroy(object());
    }
}

void LevelSelectorActiavtor::Reflect(TypeBuilder<LevelSelectorActiavtor>&) {}

REGISTER_COMPONENT(LevelSelectorActiavtor);

/*
 * Registers the definition's fields by name, including the scene, which LevelObject checks before
 * it lets a tile be entered.
 */
#include "game_flow/LevelScriptable.h"

void LevelScriptable::Reflect(platform::Fields<LevelScriptable>& f) {
    f.field("levelName", &LevelScriptable::levelName)
        .field("levelIcon", &LevelScriptable::levelIcon)
        .field("levelPlayButton", &LevelScriptable::levelPlayButton)
        .field("levelColor", &LevelScriptable::levelColor)
        .field("scene", &LevelScriptable::scene);
}

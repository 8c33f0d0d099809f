/*
 * Reveals a level's end screen and suggests up to two other levels. Awake collects the promotion
 * buttons and Start claims the instance; WakeUp then schedules WakeUpFunction, which refreshes the
 * buttons, turns the content on and picks one tile from each list through show_first_other.
 */
#include "game_flow/EndScreenCanvas.h"

#include "common/CommonUtils.h"
#include "game_flow/ThemeManager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

using namespace platform;

void EndScreenCanvas::Awake() {
    for (Nuvo::MBCPButton* button : object().get_components_in_children<Nuvo::MBCPButton>(true)) {
        mbCPButtons.emplace_back(button);
    }
}

void EndScreenCanvas::Start() {
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
}

void EndScreenCanvas::WakeUp() {
    // The method is named by string, which must match the name registered in Reflect.
    invoke("WakeUpFunction", wakeUpDelay);
}

std::string EndScreenCanvas::show_first_other(const std::vector<Handle<LevelObject>>& tiles,
                                              const std::string& shown) const {
    const std::string& played = ThemeManager::instance().currentLevelName;
    const int open_scene = world().scene_index();
    for (const auto& handle : tiles) {
        LevelObject* tile = handle.get();
        if (!tile) {
            continue;
        }
        const Object& o = tile->object();
        // The level played may also be known by its scene alone (a first game started from the
        // menu records no name); a tile in the layout not shown on this screen is passed over.
        const bool same_level =
            o.name == played || (tile->level && static_cast<int>(tile->level->scene) == open_scene);
        // A tile without a parent counts as visible. The parent is tested and not the tile,
        // because the tiles themselves have just been switched off.
        const bool hidden_layout = o.parent() && !o.parent()->active_in_hierarchy();
        if (same_level || o.name == shown || hidden_layout) {
            continue;
        }
        tile->object().set_active(true);
        return o.name;
    }
    return "";
}

void EndScreenCanvas::WakeUpFunction() {
    for (const auto& button : mbCPButtons) {
        if (button) {
            button->UpdateBeforeDisplay();
        }
    }
    // Must come before the picks: tiles whose parent is inactive in the hierarchy are skipped, so
    // tiles inside a container still switched off would never be chosen.
    if (Object* content = container.get()) {
        content->set_active(true);
    }
    // show_first_other takes the first tile that fits, so the shuffle is what makes the choice
    // random.
    Common::CommonUtils::Shuffle(firstLevelsColumns);
    Common::CommonUtils::Shuffle(secondLevelsColumns);
    for (const auto* list : {&firstLevelsColumns, &secondLevelsColumns}) {
        for (const auto& tile : *list) {
            if (tile) {
                // Clears the suggestions of an earlier reveal, so that at most one tile per list
                // ends up on.
                tile->object().set_active(false);
            }
        }
    }
    // With only one other level to offer, the second slot stays empty rather than repeat it.
    const std::string first = show_first_other(firstLevelsColumns, "");
    // If the first pick is "B", a second list in the order B, C gives "C", and one holding only B
    // gives "".
    const std::string second = show_first_other(secondLevelsColumns, first);
    log_info("EndScreenCanvas", "end screen: suggesting " + (first.empty() ? "nothing" : first) +
                                    (second.empty() ? "" : " and " + second));
}

void EndScreenCanvas::Reflect(TypeBuilder<EndScreenCanvas>& t) {
    t.field("container", &EndScreenCanvas::container)
        .field("wakeUpDelay", &EndScreenCanvas::wakeUpDelay)
        .field("firstLevelsColumns", &EndScreenCanvas::firstLevelsColumns)
        .field("secondLevelsColumns", &EndScreenCanvas::secondLevelsColumns)
        .method("WakeUp", &EndScreenCanvas::WakeUp)
        .method("WakeUpFunction", &EndScreenCanvas::WakeUpFunction);
}

REGISTER_COMPONENT(EndScreenCanvas);

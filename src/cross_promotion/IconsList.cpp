/*
 * Fills the icon page once, at Start, from the games held by PromosStorage. The storage must
 * therefore exist with healthy icons by then, or the whole page is destroyed. Games are taken in
 * storage order, and those CanShow refuses are passed over.
 */
#include "cross_promotion/IconsList.h"

#include "common/KeepFirstInstance.h"
#include "cross_promotion/PromosStorage.h"
#include "platform/engine/world.h"

#include <algorithm>

using namespace platform;

namespace {
constexpr std::size_t kShownApps = 2;
} // namespace

void IconsList::Awake() {
    Common::KeepOnlyInstance(Instance, *this);
}

void IconsList::Start() {
    const PromosStorage* storage = PromosStorage::instance.get();
    if (storage == nullptr || !storage->isIconsHealthy) {
        world().destroy(object());
        return;
    }
    // Everything is hidden first, so items that get no game stay invisible.
    for (const Handle<IconGameItem>& item : Icons) {
        if (item) {
            item->object().set_active(false);
        }
    }
    // With three items the limit is 2, with one item it is 1, which keeps the index below inside
    // the list.
    const std::size_t slots = std::min(kShownApps, Icons.size());
    std::size_t filled = 0;
    for (const PromosStorage::Game& game : storage->gamesData) {
        if (filled == slots) {
            break;
        }
        IconGameItem* item = Icons[filled].get();
        if (item == nullptr ||
            !PromosStorage::CanShow(game, storage->iconsSprites, currentGameBundleId)) {
            continue;
        }
        item->object().set_active(true);
        item->SetInfo(game[0], game[1], game[2]);
        // Advances only after a game was placed, so a refused game leaves no gap between the
        // items.
        ++filled;
    }
    if (filled == 0) {
        world().destroy(object());
    }
}

void IconsList::Reflect(TypeBuilder<IconsList>& t) {
    t.field("currentGameBundleId", &IconsList::currentGameBundleId)
        .field("Icons", &IconsList::Icons);
}

REGISTER_COMPONENT(IconsList);

/*
 * Sets up the end screen's tiles from settings and opens the page behind a tapped one. Store ids,
 * links and tiles are matched to the bundle ids by position, so Awake must load the bundle ids
 * before Start fills the two maps and switches the tiles. After that, taps look things up by
 * bundle id, and pages open only through the parental gate.
 */
#include "cross_promotion/EndScreenCP.h"

#include "common/QMBackendFixer.h"
#include "cross_promotion/CPUtils.h"
#include "gate/NuvoHelper.h"
#include "platform/backend/backend.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/os/url_opener.h"

#include <algorithm>

using namespace platform;

namespace {

constexpr std::string_view kModule = "EndScreenCP";

std::vector<std::string> list_setting(const std::string& key) {
    return settings().get<std::vector<std::string>>(key, {});
}

} // namespace

void EndScreenCP::Awake() {
    _promotedGamesBundleIds = list_setting("endScreen.bundleIds");
}

void EndScreenCP::Start() {
    log_info(kModule, "Called start");
    SetIDsV2(list_setting("endScreen.storeIds"));
    SetLinksV2(list_setting("endScreen.storeLinks"));
    const auto shown = list_setting("endScreen.shownBundleIds");
    // The shorter list sets the limit, so a tile without a bundle id keeps its authored state.
    for (std::size_t i = 0; i < _promotedGamesBundleIds.size() && i < PromotedGamesObjects.size();
         ++i) {
        if (Object* tile = PromotedGamesObjects[i].get()) {
            // The order of the shown list does not matter, only whether it contains the id. With
            // bundle ids a, b, c and only c shown, tiles 0 and 1 go off and tile 2 goes on.
            tile->set_active(std::find(shown.begin(), shown.end(), _promotedGamesBundleIds[i]) !=
                             shown.end());
        }
    }
}

void EndScreenCP::SetIDsV2(const std::vector<std::string>& Ids) {
    log_info(kModule, "Called SetIDs");
    log_info(kModule, std::to_string(Ids.size()));
    log_info(kModule, std::to_string(_promotedGamesBundleIds.size()));
    // Surplus entries on either side are ignored. A repeated call overwrites the ids it covers and
    // keeps the others; if a bundle id occurs twice, the later position wins.
    for (std::size_t i = 0; i < Ids.size() && i < _promotedGamesBundleIds.size(); ++i) {
        GameIdByBundleId[_promotedGamesBundleIds[i]] = Ids[i];
    }
}

// Pairs by position as SetIDsV2 does, so a gap in the settings list would shift every link after
// it to the wrong app.
void EndScreenCP::SetLinksV2(const std::vector<std::string>& links) {
    for (std::size_t i = 0; i < links.size() && i < _promotedGamesBundleIds.size(); ++i) {
        LinkByBundleId[_promotedGamesBundleIds[i]] = links[i];
    }
}

void EndScreenCP::TriggerEvent(const std::string& gameName) {
    // The tap is only reported here; opening a page is a separate call.
    if (QMBackendFixer::Ready()) {
        backend::backend().log_event("cp_game_clicked_ig", {{"game", gameName}});
    }
}

void EndScreenCP::PlayClickSound() {}

void EndScreenCP::GoToURLByBundleId(const std::string& bundleId) {
    // A bundle id without a link opens nothing, not even the gate. The link is copied into the
    // callback, so changing the map while the gate is open does not affect it.
    if (auto it = LinkByBundleId.find(bundleId); it != LinkByBundleId.end()) {
        Nuvo::NuvoHelper::OpenAgeVerifyMiddleWare([link = it->second] { os::open_url(link); });
    }
}

void EndScreenCP::OpenNativeWindow(const std::string& bundleId) {
    const std::string dollars(20, '$');
    auto id = GameIdByBundleId.find(bundleId);
    log_info(kModule, dollars);
    log_info(kModule, bundleId);
    log_info(kModule, id == GameIdByBundleId.end() ? "" : id->second);
    log_info(kModule, dollars);
    // The store id only decides whether the tile may open; the address itself is built from the
    // bundle id.
    if (id == GameIdByBundleId.end()) {
        return;
    }
    // The address is checked before the gate opens, so the player is not sent through it for an id
    // that leads nowhere.
    if (std::string page = Nuvo::CPUtils::StorePageAddress(bundleId); !page.empty()) {
        Nuvo::NuvoHelper::OpenAgeVerifyMiddleWare([page] { os::open_url(page); });
    }
}

void EndScreenCP::Reflect(TypeBuilder<EndScreenCP>& t) {
    t.field("ClickSound", &EndScreenCP::ClickSound)
        .field("PromotedGamesObjects", &EndScreenCP::PromotedGamesObjects)
        .method("TriggerEvent", &EndScreenCP::TriggerEvent)
        .method("PlayClickSound", &EndScreenCP::PlayClickSound)
        .method("GoToURLByBundleId", &EndScreenCP::GoToURLByBundleId)
        .method("OpenNativeWindow", &EndScreenCP::OpenNativeWindow);
}

REGISTER_COMPONENT(EndScreenCP);

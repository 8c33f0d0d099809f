/*
 * Plays the promoted game's video when the page starts and passes taps on to its store page. Start
 * takes the page mode and the game from the storage, so both must be set before it runs; nothing
 * here looks at them again later. Update adds up frame time in the counter that OpenGamePage hands
 * to the store page call.
 */
#include "cross_promotion/PromosVideo.h"

#include "common/KeepFirstInstance.h"
#include "cross_promotion/PromoStorePage.h"
#include "cross_promotion/PromosStorage.h"
#include "cross_promotion/RemoteConfigHandler.h"
#include "platform/engine/world.h"

using namespace platform;

void PromosVideo::Awake() {
    Common::KeepOnlyInstance(Instance, *this);
}

void PromosVideo::Start() {
    const PromosStorage* storage = PromosStorage::instance.get();
    if (storage == nullptr || storage->promoType != "video") {
        world().destroy(object());
        return;
    }
    const RemoteConfigHandler* handler = RemoteConfigHandler::instance.get();
    // Returning here leaves the player's source untouched and both ids empty.
    if ((handler != nullptr && handler->useDefaultValues) || !storage->videoPromoData) {
        return;
    }
    // Indexing up to 2 relies on OrganizeData, which builds each game from exactly three strings.
    const PromosStorage::Game& game = *storage->videoPromoData;
    bundleID = game[0];
    iOSId = game[2];
    if (VideoPlayer* player = videoPlayer.get()) {
        player->url = PromosStorage::VideoFile(PromosStorage::MediaName(bundleID)).string();
        player->source = VideoSource::Url;
        player->Play();
    }
}

void PromosVideo::OpenGamePage() {
    OpenPromoStorePage(lastTimeClickedOpenPage, bundleID);
}

void PromosVideo::Update() {
    lastTimeClickedOpenPage += world().time().delta();
}

void PromosVideo::Reflect(TypeBuilder<PromosVideo>& t) {
    t.field("videoPlayer", &PromosVideo::videoPlayer)
        .method("OpenGamePage", &PromosVideo::OpenGamePage);
}

REGISTER_COMPONENT(PromosVideo);

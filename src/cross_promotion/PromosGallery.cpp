/*
 * Builds the pages once in Start and afterwards only turns them. SetUp goes through the games held
 * by PromosStorage and gives those that can be shown a copy of the template, a place in Promos and
 * a dot. PromosStorage must have its games and pictures by then, as SetUp does not run again;
 * without a page the object destroys itself. Update and the scroll listener share scrollTimer, and
 * DownloadCentred uses the index of the centred page as an index into Promos.
 */
#include "cross_promotion/PromosGallery.h"

#include "common/KeepFirstInstance.h"
#include "cross_promotion/PromosStorage.h"
#include "platform/engine/world.h"

using namespace platform;

void PromosGallery::Awake() {
    // The two kinds have a handle each, so a default gallery and a filled one do not displace each
    // other.
    Common::KeepOnlyInstance(isDefaultGallery ? InstanceButTheDeafaultOne : Instance, *this);
}

void PromosGallery::Start() {
    const PromosStorage* storage = PromosStorage::instance.get();
    if (isDefaultGallery) {
        // Read once: media that become usable after this Start leave the default gallery in place.
        if (storage != nullptr &&
            (storage->isIconsHealthy || storage->isVideoHealthy || storage->isGalleryHealthy)) {
            world().destroy(object());
        }
        return;
    }
    SetUp();
}

void PromosGallery::SetUp() {
    const PromosStorage* storage = PromosStorage::instance.get();
    Object* container = promotGameContainer.get();
    const Object* itemTemplate = promoGameItemTemplate.get();
    if (container == nullptr || itemTemplate == nullptr || storage == nullptr ||
        !storage->isGalleryHealthy || storage->promoType != "gallery") {
        world().destroy(object());
        return;
    }
    std::size_t dot = 0;
    // With 5 dots and 7 apps that can be shown, the first 5 in the order of gamesData get pages;
    // with no dots none does.
    for (const PromosStorage::Game& game : storage->gamesData) {
        // Each page needs a dot of its own.
        if (dot == paginationDots.size()) {
            break;
        }
        if (!PromosStorage::CanShow(game, storage->imagesSprites, currentGameBundleId)) {
            continue;
        }
        Object& copy = world().instantiate(*itemTemplate, &container->transform());
        copy.set_active(true);
        PromotGameItem* item = copy.get_component<PromotGameItem>();
        if (item == nullptr) {
            continue;
        }
        // Bundle id, name and iOS id, in the order of SetupRecommendedGamePage.
        item->SetInfo(game[0], game[1], game[2]);
        Promos.emplace_back(item);
        if (Object* shown = paginationDots[dot].get()) {
            shown->set_active(true);
        }
        ++dot;
    }
    if (Promos.empty()) {
        world().destroy(object());
        return;
    }
    // Here dot is the number of dots in use: after 3 pages with 5 dots, those at 3 and 4 go.
    for (std::size_t unused = dot; unused < paginationDots.size(); ++unused) {
        if (Object* extra = paginationDots[unused].get()) {
            world().destroy(*extra);
        }
    }
    if (Core::MBScrollSnapping* snap = scrollSnap.get()) {
        snap->object().set_active(true);
        snap->set_enabled(true);
        if (ScrollRect* scroll = snap->ScrollRect()) {
            // A drag, or any other move of the pages, puts off the next automatic turn.
            scroll->add_listener([self = Handle<PromosGallery>(this)](Vector2) {
                if (PromosGallery* gallery = self.get()) {
                    gallery->scrollTimer = kTurnSeconds;
                }
            });
        }
    }
    if (Button* button = downloadButton.get()) {
        button->add_listener([self = Handle<PromosGallery>(this)] {
            if (PromosGallery* gallery = self.get()) {
                gallery->DownloadCentred();
            }
        });
    }
    // Set last, so Update turns pages only when Promos holds at least one.
    setUpFinished = true;
}

void PromosGallery::Update() {
    Core::MBScrollSnapping* snap = scrollSnap.get();
    if (isDefaultGallery || !setUpFinished || snap == nullptr) {
        return;
    }
    scrollTimer -= world().time().delta();
    if (scrollTimer > 0) {
        return;
    }
    // With 3 pages the index goes 0, 1, 2, and then 3 < 3 fails and it returns to 0.
    const int next = snap->SnappedChildIdx() + 1;
    snap->SetSnappedChildIdx(next < static_cast<int>(Promos.size()) ? next : 0);
    // Set anew rather than added to, so one very long frame turns one page, not several.
    scrollTimer = kTurnSeconds;
}

void PromosGallery::DownloadCentred() {
    const Core::MBScrollSnapping* snap = scrollSnap.get();
    // Without scrollSnap the first app is taken; the range test below covers an index outside
    // Promos.
    const int centred = snap ? snap->SnappedChildIdx() : 0;
    if (centred >= 0 && centred < static_cast<int>(Promos.size())) {
        if (PromotGameItem* item = Promos[static_cast<std::size_t>(centred)].get()) {
            item->OpenGamePage();
        }
    }
}

void PromosGallery::SetupRecommendedGamePage(const std::string& bundleID,
                                             const std::string& gameName,
                                             const std::string& iOSId) {
    if (PromotGameItem* item = recommendedGameItem.get()) {
        item->SetInfo(bundleID, gameName, iOSId);
    }
}

void PromosGallery::Reflect(TypeBuilder<PromosGallery>& t) {
    t.field("isDefaultGallery", &PromosGallery::isDefaultGallery)
        .field("currentGameBundleId", &PromosGallery::currentGameBundleId)
        .field("scrollSnap", &PromosGallery::scrollSnap)
        .field("promotGameContainer", &PromosGallery::promotGameContainer)
        .field("promoGameItemTemplate", &PromosGallery::promoGameItemTemplate)
        .field("recommendedGameItem", &PromosGallery::recommendedGameItem)
        .field("downloadButton", &PromosGallery::downloadButton)
        .field("paginationDots", &PromosGallery::paginationDots);
}

REGISTER_COMPONENT(PromosGallery);

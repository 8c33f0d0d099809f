/*
 * Fills one gallery panel from the ids it is given and opens that game's store page on request.
 * SetInfo has to run before OpenGamePage, which uses the bundle id kept there.
 */
#include "cross_promotion/PromotGameItem.h"

#include "cross_promotion/PromoStorePage.h"
#include "cross_promotion/PromosStorage.h"
#include "platform/engine/world.h"

using namespace platform;

void PromotGameItem::SetInfo(const std::string& bundle, const std::string&,
                             const std::string& storeId) {
    bundleID = bundle;
    iOSId = storeId;
    // An image assigned in the scene wins over the one on this object.
    PromosStorage::ShowSprite(image ? image.get() : object().get_component<Image>(),
                              &PromosStorage::imagesSprites, bundle);
}

void PromotGameItem::OpenGamePage() {
    OpenPromoStorePage(lastTimeClickedOpenPage, bundleID);
}

void PromotGameItem::Update() {
    lastTimeClickedOpenPage += world().time().delta();
}

void PromotGameItem::Reflect(TypeBuilder<PromotGameItem>& t) {
    t.field("image", &PromotGameItem::image).method("OpenGamePage", &PromotGameItem::OpenGamePage);
}

REGISTER_COMPONENT(PromotGameItem);

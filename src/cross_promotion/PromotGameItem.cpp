#include "cross_promotion/PromotGameItem.h"

#include "cross_promotion/PromoStorePage.h"
#include "cross_promotion/PromosStorage.h"
#include "platform/engine/world.h"
#include "platform/render/scene/screen_capture.h"

using namespace platform;

void PromotGameItem::SetInfo(const std::string& bundle, const std::string&,
                             const std::string& storeId) {
    bundleID = bundle;
    iOSId = storeId;
    Image* target = image ? image.get() : object().get_component<Image>();
    const PromosStorage* storage = PromosStorage::instance.get();
    if (target == nullptr || storage == nullptr) {
        return;
    }
    if (const auto found = storage->imagesSprites.find(bundle);
        found != storage->imagesSprites.end()) {
        target->sprite = found->second->path();
    }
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

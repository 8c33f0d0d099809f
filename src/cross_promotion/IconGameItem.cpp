#include "cross_promotion/IconGameItem.h"

#include "cross_promotion/PromoStorePage.h"
#include "cross_promotion/PromosStorage.h"
#include "platform/engine/world.h"
#include "platform/render/scene/screen_capture.h"

using namespace platform;

void IconGameItem::SetInfo(const std::string& bundle, const std::string& appName,
                           const std::string& storeId) {
    bundleID = bundle;
    iOSId = storeId;
    if (Text* name = appNameText.get()) {
        name->text = appName;
    }
    const PromosStorage* storage = PromosStorage::instance.get();
    Image* icon = image.get();
    if (icon == nullptr || storage == nullptr) {
        return;
    }
    if (const auto found = storage->iconsSprites.find(bundle);
        found != storage->iconsSprites.end()) {
        icon->sprite = found->second->path();
    }
}

void IconGameItem::OpenGamePage() {
    OpenPromoStorePage(lastTimeClickedOpenPage, bundleID);
}

void IconGameItem::Update() {
    lastTimeClickedOpenPage += world().time().delta();
}

void IconGameItem::Reflect(TypeBuilder<IconGameItem>& t) {
    t.field("image", &IconGameItem::image)
        .field("appNameText", &IconGameItem::appNameText)
        .method("OpenGamePage", &IconGameItem::OpenGamePage);
}

REGISTER_COMPONENT(IconGameItem);

/*
 * Fills one entry of the icon list and passes its tap to the shared store-page call, along with a
 * timer that Update advances every frame. SetInfo has to run before a tap, since the bundle id is
 * empty until then.
 */
#include "cross_promotion/IconGameItem.h"

#include "cross_promotion/PromoStorePage.h"
#include "cross_promotion/PromosStorage.h"
#include "platform/engine/world.h"

using namespace platform;

void IconGameItem::SetInfo(const std::string& bundle, const std::string& appName,
                           const std::string& storeId) {
    bundleID = bundle;
    iOSId = storeId;
    // A missing label skips just the name; the ids are already stored and the icon is still
    // requested.
    if (Text* name = appNameText.get()) {
        name->text = appName;
    }
    PromosStorage::ShowSprite(image.get(), &PromosStorage::iconsSprites, bundle);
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

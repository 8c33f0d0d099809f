/*
 * Drives the pop-up's animation and opens the maker's pages behind the parental gate. Show and
 * Hide both go through SetIsShown, which keeps IsShown and the animator's bool in step. The two
 * open methods differ in their source: one uses the link held by CPData, the other a setting.
 */
#include "cross_promotion/DownloadAllGamesPopup.h"

#include "common/KeepFirstInstance.h"
#include "cross_promotion/CPUtils.h"
#include "gate/NuvoHelper.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/os/url_opener.h"

using namespace platform;

void DownloadAllGamesPopup::Awake() {
    Common::KeepFirstInstance(Instance, *this);
}

void DownloadAllGamesPopup::Show() {
    SetIsShown(true);
}

void DownloadAllGamesPopup::Hide() {
    SetIsShown(false);
}

void DownloadAllGamesPopup::SetIsShown(bool shouldShow) {
    Animator* animator = AnimationController.get();
    // Repeating the current state does nothing. Without an animator IsShown also stays as it was,
    // so the same request can still take effect once an animator is there.
    if (shouldShow == IsShown || !animator) {
        return;
    }
    IsShown = shouldShow;
    animator->SetBool("isShown", shouldShow);
}

void DownloadAllGamesPopup::OpenDownloadLink() {
    Nuvo::CPUtils::OpenDownloadAllPage();
}

// The page comes from the setting whatever bundle id is passed, and the setting is read only when
// the gate lets the call through.
void DownloadAllGamesPopup::OpenNativeWindow(const std::string&) {
    Nuvo::NuvoHelper::OpenAgeVerifyMiddleWare(
        [] { os::open_url(settings().get<std::string>("cp.developerPageLink", "")); });
}

void DownloadAllGamesPopup::Reflect(TypeBuilder<DownloadAllGamesPopup>& t) {
    t.field("AnimationController", &DownloadAllGamesPopup::AnimationController)
        .field("ClickSound", &DownloadAllGamesPopup::ClickSound)
        .method("Show", &DownloadAllGamesPopup::Show)
        .method("Hide", &DownloadAllGamesPopup::Hide)
        .method("SetIsShown", &DownloadAllGamesPopup::SetIsShown)
        .method("OpenDownloadLink", &DownloadAllGamesPopup::OpenDownloadLink)
        .method("OpenNativeWindow", &DownloadAllGamesPopup::OpenNativeWindow);
}

REGISTER_COMPONENT(DownloadAllGamesPopup);

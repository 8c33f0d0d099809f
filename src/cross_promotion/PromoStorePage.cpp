#include "cross_promotion/PromoStorePage.h"

#include "cross_promotion/CPUtils.h"
#include "gate/NuvoHelper.h"
#include "platform/os/url_opener.h"

namespace {
constexpr float kSecondsBetweenOpenings = 0.5f;
} // namespace

void OpenPromoStorePage(float& lastTimeClickedOpenPage, const std::string& bundleID) {
    if (lastTimeClickedOpenPage <= kSecondsBetweenOpenings || bundleID.empty()) {
        return;
    }
    lastTimeClickedOpenPage = 0;
    Nuvo::NuvoHelper::OpenAgeVerifyMiddleWare([bundleID] {
        if (const std::string address = Nuvo::CPUtils::StorePageAddress(bundleID);
            !address.empty()) {
            platform::os::open_url(address);
        }
    });
}

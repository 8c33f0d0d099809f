/*
 * Holds back repeated openings with a counter owned by the caller, who has to advance it; here it
 * is only tested and set back to zero.
 */
#include "cross_promotion/PromoStorePage.h"

#include "cross_promotion/CPUtils.h"

namespace {
constexpr float kSecondsBetweenOpenings = 0.5f;
} // namespace

void OpenPromoStorePage(float& lastTimeClickedOpenPage, const std::string& bundleID) {
    if (lastTimeClickedOpenPage <= kSecondsBetweenOpenings || bundleID.empty()) {
        return;
    }
    lastTimeClickedOpenPage = 0;
    Nuvo::CPUtils::OpenStorePage(bundleID);
}

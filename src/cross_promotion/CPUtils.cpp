/*
 * Turns a tap on a promotion into analytics events and a store page. OnCPClicked logs the tap at
 * once and hands OpenStorePage a callback for the visit; the gate then decides whether the rest
 * runs. Behind the gate StorePageAddress checks the bundle id with IsBundleId, and only a usable
 * address leads to the callback and the opened page. Every event goes through send_event, which
 * adds the common prefix.
 */
#include "cross_promotion/CPUtils.h"

#include "common/CDebug.h"
#include "common/QMBackendFixer.h"
#include "cross_promotion/CPData.h"
#include "cross_promotion/CPServer.h"
#include "gate/NuvoHelper.h"
#include "platform/backend/backend.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/os/url_opener.h"

#include <cctype>

using namespace platform;

namespace Nuvo {
namespace {

// Store bundle ids are far shorter; a longer one is not an id.
constexpr std::size_t kMaxBundleIdLength = 150;

// An event raised while the backend is not ready is dropped here, not queued for later.
void send_event(const std::string& analyticsName, std::string_view suffix) {
    if (QMBackendFixer::Ready()) {
        backend::backend().log_event("qv_cp_" + analyticsName + std::string(suffix));
    }
}

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

void CPUtils::OnCPClicked(const std::string& googlePlayBundleId, const std::string&,
                          const std::string& analyticsName) {
    Analytics::OnClicked(analyticsName);
    // The name is captured by copy because the callback can run after this call has returned and
    // the caller's string is gone.
    OpenStorePage(googlePlayBundleId, [analyticsName] { Analytics::OnOpenLink(analyticsName); });
}

void CPUtils::OpenStorePage(const std::string& googlePlayBundleId, std::function<void()> onOpened) {
    NuvoHelper::OpenAgeVerifyMiddleWare([googlePlayBundleId, onOpened = std::move(onOpened)] {
        const std::string address = StorePageAddress(googlePlayBundleId);
        // Leaving before the callback keeps a refused id from being counted as a visit.
        if (address.empty()) {
            return;
        }
        // The callback is optional, and calling an empty std::function would throw.
        if (onOpened) {
            onOpened();
        }
        os::open_url(address);
    });
}

void CPUtils::OpenDownloadAllPage() {
    NuvoHelper::OpenAgeVerifyMiddleWare(
        [] { os::open_url(CPData::DownloadAllData.GooglePlayLink); });
}

std::string CPUtils::StorePageAddress(std::string_view googlePlayBundleId) {
    if (!IsBundleId(googlePlayBundleId)) {
        log_error("CPUtils", "'" + std::string(googlePlayBundleId) + "' is not a bundle id");
        return "";
    }
    return settings().get<std::string>("cp.androidStorePagePrefix", "") +
           std::string(googlePlayBundleId);
}

bool CPUtils::IsBundleId(std::string_view id) {
    // The empty test must come before id[0] is read, and the cast is needed because isalpha is
    // undefined for negative char values. Should the locale accept a letter outside ASCII,
    // is_name_char still refuses it in the loop.
    if (id.empty() || id.size() > kMaxBundleIdLength ||
        !std::isalpha(static_cast<unsigned char>(id[0]))) {
        return false;
    }
    int names = 1;
    // True from a dot until the next name character, so a second dot or the end of the text in
    // that state means an empty name. "com.a" ends with two names and passes; "com..a" fails at
    // the second dot, "com." at the end, and "com" because it has one name.
    bool name_empty = false;
    for (char c : id) {
        if (c == '.') {
            if (name_empty) {
                return false;
            }
            ++names;
            name_empty = true;
        } else if (is_name_char(c)) {
            name_empty = false;
        } else {
            return false;
        }
    }
    return names >= 2 && !name_empty;
}

void CPUtils::Analytics::OnDisplay(const std::string& analyticsName) {
    send_event(analyticsName, "_dsply");
}

void CPUtils::Analytics::OnClicked(const std::string& analyticsName) {
    send_event(analyticsName, "_clck");
}

void CPUtils::Analytics::OnOpenLink(const std::string& analyticsName) {
    send_event(analyticsName, "_olnk");
}

// Slot "A12" in "popup_big_image" gives "A12_ppbi"; passed to OnDisplay, that name is logged as
// "qv_cp_A12_ppbi_dsply". The suffix keeps the same slot apart in different places.
std::string CPUtils::Analytics::GetSlotName(const std::string& slotID, std::string_view buttnsKey) {
    if (buttnsKey == CPServer::POPUP_VIDEO) {
        return slotID + "_ppv";
    }
    if (buttnsKey == CPServer::POPUP_BIG_IMAGE) {
        return slotID + "_ppbi";
    }
    if (buttnsKey == CPServer::END_GAME_BUTTON) {
        return slotID + "_egb";
    }
    if (buttnsKey == CPServer::POPUP_BUTTON) {
        return slotID + "_ppb";
    }
    Common::CDebug::LogError("GetSlotName : can't find type " + std::string(buttnsKey));
    return slotID;
}

} // namespace Nuvo

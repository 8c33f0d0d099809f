// The one click path of every promotion and the promotion analytics events.
//
// A tap is counted, then the parental gate opens; only a passed gate counts the visit and opens
// the promoted app's store page (the setting "cp.androidStorePagePrefix" followed by its bundle
// id). Without a gate the tap is counted and nothing opens. Events are sent only while the
// hosted backend is ready.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Nuvo {

class CPUtils {
public:
    // Counts the tap, then opens the gate in front of the store page of `googlePlayBundleId`.
    static void OnCPClicked(const std::string& googlePlayBundleId,
                            const std::string& appStoreGameId, const std::string& analyticsName);
    // Opens the gate in front of the store page of `googlePlayBundleId`; once the gate is passed
    // and the page opens, `onOpened` runs. An id that is not a bundle id opens nothing.
    static void OpenStorePage(const std::string& googlePlayBundleId,
                              std::function<void()> onOpened = {});
    // Opens the gate in front of the page that lists all the maker's apps; the link is read once
    // the gate is passed, so an answer of the server that came meanwhile counts.
    static void OpenDownloadAllPage();
    // The store page of an app, or "" (logged) when `googlePlayBundleId` is not a bundle id:
    // a server's id never changes what the address points at.
    static std::string StorePageAddress(std::string_view googlePlayBundleId);
    // Whether `id` has the form of a store bundle id: two or more dot-separated names of letters,
    // digits and underscores, the first starting with a letter.
    static bool IsBundleId(std::string_view id);

    class Analytics {
    public:
        // "qv_cp_" + name + "_dsply": shown to the player.
        static void OnDisplay(const std::string& analyticsName);
        // "qv_cp_" + name + "_clck": tapped.
        static void OnClicked(const std::string& analyticsName);
        // "qv_cp_" + name + "_olnk": the gate was passed and the store page opens.
        static void OnOpenLink(const std::string& analyticsName);
        // The analytics name of a server slot in a place ("popup_video" -> slotID + "_ppv", ...);
        // an unknown place is logged and the slot id is returned as it is.
        static std::string GetSlotName(const std::string& slotID, std::string_view buttnsKey);
    };
};

} // namespace Nuvo

// The cross-promotion data: the built-in defaults, the server's answers cached in the
// preferences, the promoted apps' media cached in the "cp" folder of the data folder, and the
// choice of the app shown in each place. The surfaces only read the chosen places.
//
// A place is only given to a slot once all its media files are on disk; a missing file starts
// its download and the places are chosen again when it has arrived, so nothing ever waits for
// the network.
#pragma once

#include "cross_promotion/CPServer.h"
#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Nuvo {

class CPData {
public:
    using CPResponceSlot = CPServer::CPResponceSlot;

    // One promoted app on a button.
    struct CPButtonData {
        // Pictures: a sprite below assets/ for built-in buttons, the cached file once built.
        std::string Icon;
        std::string Logo;
        std::string AnalyticsName;
        std::string GooglePlayBundleId;
        std::string AppleStoreGameID;
        std::string IconUrlPath;
        std::string LogoUrlPath;

        // The icon; built from the cached file of IconUrlPath the first time (none while the
        // file is missing, whose download then starts).
        std::string GetIcon();
        std::string GetLogo();

        static void Reflect(platform::Fields<CPButtonData>& f);
    };

    // The promoted app of the pop-up video.
    struct CPVideoData {
        std::string AnalyticsName;
        std::string GooglePlayBundleId;
        std::string AppleStoreGameID;
        std::string DefaultResourcesPath = "CpVideo/defaultVideo";
        // The cached video file; empty for the built-in video.
        std::string LocalURL;

        static void Reflect(platform::Fields<CPVideoData>& f);
    };

    struct CPDownloadAllData {
        std::string GooglePlayLink;
        std::string AppleStoreLink;

        static void Reflect(platform::Fields<CPDownloadAllData>& f);
    };

    // The built-in defaults, authored with the start-up object.
    struct InitData {
        std::vector<CPButtonData> DefualtEndgameButtons;
        std::vector<CPButtonData> DefualtPopupButtons;
        CPVideoData DefaultVideoData;
        CPDownloadAllData DefaultDonwnloadAll;

        static void Reflect(platform::Fields<InitData>& f);
    };

    // The slot list as stored in the preferences.
    struct SlotsJsonWrapper {
        std::vector<CPResponceSlot> Slots;
        JSON_RECORD(SlotsJsonWrapper, Slots)
    };

    static constexpr const char* CPCPExistSlotsID = "NUVO_CPEXSTSLTS";
    static constexpr const char* CPDownloadAllCacheID = "NUVO_CPDownloadAllChachID";
    static constexpr const char* kTempSuffix = ".cptemp";

    static std::vector<CPButtonData> EndGameButtons;
    static std::vector<CPButtonData> PopupGameButtons;
    static CPVideoData VideoData;
    static CPDownloadAllData DownloadAllData;

    // Keeps the host of the download routines and the defaults, fills every place with its
    // default, then applies the cached slot list and links.
    static void Init(platform::Behaviour& target, InitData initData);
    // Applies a new slot list from the server and removes media it no longer names.
    static void UpdateDataFromServer(const std::vector<CPResponceSlot>& slots);
    // Applies and caches new download-all links.
    static void UpdateDataFromServer(const CPServer::CPResponceDownloadAll& response);

    // The media cache folder: the data folder's "cp".
    static std::filesystem::path LOCAL_FOLDER();
    // The cache file name of a media address: the part after its last "/", made safe to use as
    // one file name inside the cache folder (never empty, ".", "..", a path or over-long; any
    // name that had to change gets a fingerprint of the original so it stays distinct).
    static std::string CacheFileName(std::string_view url);
    static std::filesystem::path _getLocalFileName(std::string_view url);
    static std::filesystem::path _getTempFileName(std::string_view url);

    // Forgets everything (tests and a new world).
    static void Reset();

private:
    static std::optional<std::vector<CPResponceSlot>> _cpServerSlots();
    static void _setCpServerSlots(std::vector<CPResponceSlot> slots);
    static std::optional<CPServer::CPResponceDownloadAll> _downloadAllCache();
    static void _tryUpdateSlotsFromLocal();
    static void _tryUpdateDownloadFromCached();
    static void _updateSlotsWidthServerData(const std::vector<CPResponceSlot>& slots);
    static void _updatePopupVideo(const std::vector<CPResponceSlot>& slots);
    static void _updateSlotsButtons(const std::vector<CPResponceSlot>& slots, std::string_view kind,
                                    const std::vector<CPButtonData>& defaults, std::size_t count,
                                    std::vector<CPButtonData>& target,
                                    const std::vector<std::string>* ignore);
    static bool _checkFileExistLocalOrDownloadIt(const std::vector<std::string>& urls);
    static platform::Routine _fileDownloader(std::string fileUrl);
    static void _startDownload(const std::string& url);
    static void _cleanUnusedAssets(const std::vector<CPResponceSlot>& slots);
    static std::string _createSprite(const std::string& urlPath);

    inline static std::set<std::string> _urlInDownload;
    inline static platform::Handle<platform::Behaviour> _target;
    static InitData _initData;
    static std::optional<std::vector<CPResponceSlot>> _cpServerSlotsCache;
};

} // namespace Nuvo

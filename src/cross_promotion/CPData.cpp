/*
 * Chooses which promoted games fill the popup video, the popup buttons and the end-game buttons,
 * and keeps their media on disk. Init sets the defaults and lays the stored server list over them;
 * a new server list is stored, applied and then used to sweep out old files. A server slot is
 * taken only when all its media is already local. Otherwise its download starts, the slot is
 * passed over, and the finished download applies the stored list again. Init has to come first,
 * since it sets the Behaviour that hosts the downloads.
 */
#include "cross_promotion/CPData.h"

#include "common/CDebug.h"
#include "common/CommonUtils.h"
#include "cross_promotion/CPUtils.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/files/data_folder.h"
#include "platform/prefs/prefs.h"
#include "platform/web/web.h"

#include <algorithm>
#include <fstream>

using namespace platform;
namespace fs = std::filesystem;

namespace Nuvo {
namespace {

constexpr std::string_view kModule = "CPData";
// Real seconds before a download that found no network is tried again.
constexpr double kDownloadRetrySeconds = 10;

// A slot the player could not use: no store page to open, or a picture it has no address for.
// It is passed over with one line, never shown broken.
bool unusable(const CPServer::CPResponceSlot& slot, const std::vector<std::string>& media) {
    // One empty address among several rejects the slot, so a button needs both its logo and its
    // icon.
    const bool no_media =
        std::any_of(media.begin(), media.end(), [](const std::string& m) { return m.empty(); });
    if (no_media || !CPUtils::IsBundleId(slot.googlePlayBundleId)) {
        log_warning(kModule, "slot " + slot.slotID + " skipped: " +
                                 (no_media ? "a picture has no address" : "no store bundle id"));
        return true;
    }
    return false;
}

// The permanent slots of a kind in the server's order, then the others shuffled.
std::vector<const CPServer::CPResponceSlot*>
candidates(const std::vector<CPServer::CPResponceSlot>& slots, std::string_view kind) {
    // The pointers lead into `slots`, which must outlive the result.
    std::vector<const CPServer::CPResponceSlot*> permanent;
    std::vector<const CPServer::CPResponceSlot*> others;
    for (const auto& slot : slots) {
        if (slot.type == kind) {
            (slot.permanent ? permanent : others).push_back(&slot);
        }
    }
    // With permanent A, B and others C, D the order is A, B, C, D or A, B, D, C. The shuffle is
    // made anew each time the list is applied, so a finished download can also change which slots
    // are picked.
    Common::CommonUtils::Shuffle(others);
    permanent.insert(permanent.end(), others.begin(), others.end());
    return permanent;
}

// An absent or empty text gives none without an error. Text that does not parse and text that does
// not fit T both end in the catch, where `report_exception` only decides whether a crash log is
// added.
template <class T> std::optional<T> read_cached(const char* key, bool report_exception) {
    const std::string text = prefs::preferences().get_string(key);
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        return Json::parse(text).get<T>();
    } catch (const Json::exception& e) {
        if (report_exception) {
            Common::CDebug::CrashLog(e.what());
        }
        Common::CDebug::LogError("can't parse slots");
        return std::nullopt;
    }
}

} // namespace

std::vector<CPData::CPButtonData> CPData::EndGameButtons;
std::vector<CPData::CPButtonData> CPData::PopupGameButtons;
CPData::CPVideoData CPData::VideoData;
CPData::CPDownloadAllData CPData::DownloadAllData;
CPData::InitData CPData::_initData;
std::optional<std::vector<CPData::CPResponceSlot>> CPData::_cpServerSlotsCache;

// The two address fields, IconUrlPath and LogoUrlPath, are not registered here;
// _updateSlotsButtons fills them from a server slot.
void CPData::CPButtonData::Reflect(Fields<CPButtonData>& f) {
    f.field("Icon", &CPButtonData::Icon)
        .field("Logo", &CPButtonData::Logo)
        .field("AnalyticsName", &CPButtonData::AnalyticsName)
        .field("GooglePlayBundleId", &CPButtonData::GooglePlayBundleId)
        .field("AppleStoreGameID", &CPButtonData::AppleStoreGameID);
}

void CPData::CPVideoData::Reflect(Fields<CPVideoData>& f) {
    f.field("AnalyticsName", &CPVideoData::AnalyticsName)
        .field("GooglePlayBundleId", &CPVideoData::GooglePlayBundleId)
        .field("AppleStoreGameID", &CPVideoData::AppleStoreGameID)
        .field("DefaultResourcesPath", &CPVideoData::DefaultResourcesPath);
}

void CPData::CPDownloadAllData::Reflect(Fields<CPDownloadAllData>& f) {
    f.field("GooglePlayLink", &CPDownloadAllData::GooglePlayLink)
        .field("AppleStoreLink", &CPDownloadAllData::AppleStoreLink);
}

void CPData::InitData::Reflect(Fields<InitData>& f) {
    f.field("DefualtEndgameButtons", &InitData::DefualtEndgameButtons)
        .field("DefualtPopupButtons", &InitData::DefualtPopupButtons)
        .field("DefaultVideoData", &InitData::DefaultVideoData)
        .field("DefaultDonwnloadAll", &InitData::DefaultDonwnloadAll);
}

std::string CPData::CPButtonData::GetIcon() {
    // The path is remembered once the file is found. While it is missing the field stays empty, so
    // each call looks again.
    if (Icon.empty()) {
        Icon = _createSprite(IconUrlPath);
    }
    return Icon;
}

std::string CPData::CPButtonData::GetLogo() {
    if (Logo.empty()) {
        Logo = _createSprite(LogoUrlPath);
    }
    return Logo;
}

void CPData::Init(Behaviour& target, InitData initData) {
    // The host and the defaults must be in place before the cached list is applied: missing media
    // starts downloads on the host, and the default lists set the number of buttons and fill the
    // gaps.
    _target = &target;
    _initData = std::move(initData);
    EndGameButtons = _initData.DefualtEndgameButtons;
    PopupGameButtons = _initData.DefualtPopupButtons;
    VideoData = _initData.DefaultVideoData;
    DownloadAllData = _initData.DefaultDonwnloadAll;
    _tryUpdateSlotsFromLocal();
    _tryUpdateDownloadFromCached();
}

// Clears memory only. The stored lists and the media files stay, so the next Init can read them
// back, and addresses given up on may be asked for again.
void CPData::Reset() {
    EndGameButtons.clear();
    PopupGameButtons.clear();
    VideoData = CPVideoData{};
    DownloadAllData = CPDownloadAllData{};
    _urlInDownload.clear();
    _target.reset();
    _initData = InitData{};
    _cpServerSlotsCache.reset();
}

void CPData::UpdateDataFromServer(const std::vector<CPResponceSlot>& slots) {
    // Stored before it is applied, because downloads started by the next call read the stored list
    // when they finish.
    _setCpServerSlots(slots);
    _updateSlotsWidthServerData(slots);
    _cleanUnusedAssets(slots);
}

void CPData::UpdateDataFromServer(const CPServer::CPResponceDownloadAll& response) {
    prefs::preferences().set_string(CPDownloadAllCacheID, json::to_text(response));
    DownloadAllData.AppleStoreLink = response.appleStoreLink;
    DownloadAllData.GooglePlayLink = response.googlePlayLink;
}

fs::path CPData::LOCAL_FOLDER() {
    return files::data_folder() / "cp";
}

fs::path CPData::_getLocalFileName(std::string_view url) {
    return LOCAL_FOLDER() / CacheFileName(url);
}

fs::path CPData::_getTempFileName(std::string_view url) {
    // The suffix keeps a half-written file from being taken for finished media and marks it for
    // _cleanUnusedAssets to leave alone.
    return LOCAL_FOLDER() / (CacheFileName(url) + kTempSuffix);
}

std::optional<std::vector<CPData::CPResponceSlot>> CPData::_cpServerSlots() {
    // Parsed once, then served from memory. When nothing is stored the cache stays empty and the
    // next call reads the preferences again.
    if (!_cpServerSlotsCache) {
        if (auto stored = read_cached<SlotsJsonWrapper>(CPCPExistSlotsID, true)) {
            _cpServerSlotsCache = std::move(stored->Slots);
        } else if (prefs::preferences().has_key(CPCPExistSlotsID)) {
            // A list that cannot be read must not be kept by an unchanged fingerprint: the
            // server's next answer replaces it.
            prefs::preferences().delete_key(CPCPExistSlotsID);
            CPServer::SetCPExistMD5("");
        }
    }
    return _cpServerSlotsCache;
}

void CPData::_setCpServerSlots(std::vector<CPResponceSlot> slots) {
    // The copy has to come first, since the next statement moves `slots` away.
    _cpServerSlotsCache = slots;
    prefs::preferences().set_string(CPCPExistSlotsID,
                                    json::to_text(SlotsJsonWrapper{std::move(slots)}));
}

std::optional<CPServer::CPResponceDownloadAll> CPData::_downloadAllCache() {
    return read_cached<CPServer::CPResponceDownloadAll>(CPDownloadAllCacheID, false);
}

void CPData::_tryUpdateSlotsFromLocal() {
    if (auto slots = _cpServerSlots()) {
        _updateSlotsWidthServerData(*slots);
    }
}

void CPData::_tryUpdateDownloadFromCached() {
    if (auto cached = _downloadAllCache()) {
        DownloadAllData.AppleStoreLink = cached->appleStoreLink;
        DownloadAllData.GooglePlayLink = cached->googlePlayLink;
    }
}

void CPData::_updateSlotsWidthServerData(const std::vector<CPResponceSlot>& slots) {
    // The video is chosen first because its bundle id is then kept out of the server's popup
    // buttons. The end-game buttons have no such exclusion.
    _updatePopupVideo(slots);
    const std::vector<std::string> ignore{VideoData.GooglePlayBundleId};
    _updateSlotsButtons(slots, CPServer::POPUP_BUTTON, _initData.DefualtPopupButtons,
                        _initData.DefualtPopupButtons.size(), PopupGameButtons, &ignore);
    _updateSlotsButtons(slots, CPServer::END_GAME_BUTTON, _initData.DefualtEndgameButtons,
                        _initData.DefualtEndgameButtons.size(), EndGameButtons, nullptr);
}

// Takes the first candidate whose file is local. Those passed over on the way for a missing file
// each start a download, and if none is ready VideoData keeps its present value.
void CPData::_updatePopupVideo(const std::vector<CPResponceSlot>& slots) {
    for (const CPResponceSlot* slot : candidates(slots, CPServer::POPUP_VIDEO)) {
        if (!unusable(*slot, {slot->videoUrl}) &&
            _checkFileExistLocalOrDownloadIt({slot->videoUrl})) {
            VideoData = CPVideoData{.AnalyticsName = CPUtils::Analytics::GetSlotName(
                                        slot->slotID, CPServer::POPUP_VIDEO),
                                    .GooglePlayBundleId = slot->googlePlayBundleId,
                                    .AppleStoreGameID = slot->appleStoreGameID,
                                    .LocalURL = _getLocalFileName(slot->videoUrl).string()};
            return;
        }
    }
}

void CPData::_updateSlotsButtons(const std::vector<CPResponceSlot>& slots, std::string_view kind,
                                 const std::vector<CPButtonData>& defaults, std::size_t count,
                                 std::vector<CPButtonData>& target,
                                 const std::vector<std::string>* ignore) {
    // `count` must not exceed the size of `defaults`, or the fill at the end would read past it;
    // both callers pass that very size.
    target.resize(count);
    std::size_t p = 0;
    for (const CPResponceSlot* slot : candidates(slots, kind)) {
        if (p >= count) {
            break;
        }
        if (ignore &&
            std::find(ignore->begin(), ignore->end(), slot->googlePlayBundleId) != ignore->end()) {
            continue;
        }
        // The order matters: an unusable slot is rejected before the file check, so no download is
        // started for an empty address.
        if (unusable(*slot, {slot->logoUrl, slot->iconUrl}) ||
            !_checkFileExistLocalOrDownloadIt({slot->logoUrl, slot->iconUrl})) {
            continue;
        }
        target[p++] =
            CPButtonData{.AnalyticsName = CPUtils::Analytics::GetSlotName(slot->slotID, kind),
                         .GooglePlayBundleId = slot->googlePlayBundleId,
                         .AppleStoreGameID = slot->appleStoreGameID,
                         .IconUrlPath = slot->iconUrl,
                         .LogoUrlPath = slot->logoUrl};
    }
    // Free places are filled from the first default on, not from the default at the same position:
    // with three places and one server slot, places 1 and 2 get defaults 0 and 1.
    for (std::size_t i = 0; p < count; ++p, ++i) {
        target[p] = defaults[i];
    }
}

// Goes through all addresses even after a miss, so a button's logo and icon download side by side.
// A file that cannot be checked counts as missing.
bool CPData::_checkFileExistLocalOrDownloadIt(const std::vector<std::string>& urls) {
    bool all = true;
    for (const auto& url : urls) {
        std::error_code ec;
        if (!fs::exists(_getLocalFileName(url), ec)) {
            _startDownload(url);
            all = false;
        }
    }
    return all;
}

void CPData::_startDownload(const std::string& url) {
    if (Behaviour* target = _target.get()) {
        target->start_routine(_fileDownloader(url));
    }
}

Routine CPData::_fileDownloader(std::string fileUrl) {
    // The set lets one routine at a time work on an address; a second request for it ends here.
    // The mark also stays during the retry wait.
    if (!_urlInDownload.insert(fileUrl).second) {
        co_return;
    }
    const fs::path temp = _getTempFileName(fileUrl);
    // Without a setting the cap is 32 << 20, that is 33,554,432 bytes.
    const auto cap = static_cast<std::size_t>(settings().get<double>("cp.maxMediaBytes", 32 << 20));
    const double stall = settings().get<double>("cp.stallSeconds", 30);
    for (;;) {
        auto transfer = web::web().send(
            {.url = fileUrl, .stall_seconds = stall, .into_file = temp, .max_body_bytes = cap});
        while (!transfer->done()) {
            co_await next_frame();
        }
        if (transfer->outcome == web::Outcome::Success) {
            log_info(kModule, "download to " + temp.string());
            std::error_code ec;
            // The final name appears only once the whole file is written, so an existing file can
            // be taken as complete.
            fs::rename(temp, _getLocalFileName(fileUrl), ec);
            if (ec) {
                Common::CDebug::LogError("cannot move " + temp.string() + ": " + ec.message());
                co_return;
            }
            _urlInDownload.erase(fileUrl);
            // Applies the whole list again. A button whose icon arrived first is still passed
            // over, and gets its chance when the logo's own download comes through here.
            _tryUpdateSlotsFromLocal();
            co_return;
        }
        // An error answer, a refused address or a file over the cap would come back the same:
        // the address stays marked and is not asked for again in this run.
        if (transfer->outcome == web::Outcome::ProtocolError || transfer->too_large) {
            log_warning(kModule, fileUrl + ": " + transfer->error);
            co_return;
        }
        // Reached only by failures that may pass, such as a lost network; there is no limit on the
        // number of tries.
        transfer.reset();
        co_await wait_real_seconds(kDownloadRetrySeconds);
    }
}

// Compares cache file names, not addresses. Media of a slot with an unknown type is not kept.
void CPData::_cleanUnusedAssets(const std::vector<CPResponceSlot>& slots) {
    std::set<std::string> keep;
    for (const auto& slot : slots) {
        if (slot.type == CPServer::POPUP_VIDEO) {
            keep.insert(CacheFileName(slot.videoUrl));
        } else if (slot.type == CPServer::POPUP_BIG_IMAGE) {
            keep.insert(CacheFileName(slot.bigImageUrl));
        } else if (slot.type == CPServer::END_GAME_BUTTON || slot.type == CPServer::POPUP_BUTTON) {
            keep.insert(CacheFileName(slot.iconUrl));
            keep.insert(CacheFileName(slot.logoUrl));
        } else {
            Common::CDebug::LogError("cant find type " + slot.type);
        }
    }
    std::error_code ec;
    // With the error code given, a folder that does not exist yet yields an empty walk instead of
    // an exception.
    for (const auto& entry : fs::directory_iterator(LOCAL_FOLDER(), ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(kTempSuffix) && !keep.contains(name)) {
            fs::remove(entry.path(), ec);
        }
    }
}

std::string CPData::_createSprite(const std::string& urlPath) {
    const fs::path file = _getLocalFileName(urlPath);
    // Opened only to see that the file can be read; the result is its path, not its content.
    // Otherwise a download starts and the empty result tells GetIcon and GetLogo to ask again
    // later.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        _startDownload(urlPath);
        return "";
    }
    return file.string();
}

} // namespace Nuvo

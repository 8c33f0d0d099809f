// The promotion server's client: asks for the slot list at start and then once a day, and for
// the download-all links once per run, and hands the answers to CPData.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/json/record.h"

#include <string>
#include <vector>

namespace Nuvo {

class CPServer : public platform::Behaviour {
public:
    // The body of the slot-list request.
    struct CPSlotsDataPostRequest {
        std::string gameId;
        int version = 0;
        std::string userId;
        std::string existMD5;
        JSON_RECORD(CPSlotsDataPostRequest, gameId, version, userId, existMD5)
    };

    // One promotion offered by the server.
    struct CPResponceSlot {
        std::string slotID = "X";
        std::string googlePlayBundleId;
        std::string appleStoreGameID;
        std::string iconUrl;
        std::string logoUrl;
        std::string bigImageUrl;
        std::string videoUrl;
        std::string type;
        bool permanent = false;
        JSON_RECORD(CPResponceSlot, slotID, googlePlayBundleId, appleStoreGameID, iconUrl, logoUrl,
                    bigImageUrl, videoUrl, type, permanent)
    };

    // The slot-list answer.
    struct CPResponceSlotsData {
        std::vector<CPResponceSlot> slots;
        std::string MD5;
        JSON_RECORD(CPResponceSlotsData, slots, MD5)
    };

    // The download-all answer.
    struct CPResponceDownloadAll {
        std::string googlePlayLink;
        std::string appleStoreLink;
        JSON_RECORD(CPResponceDownloadAll, googlePlayLink, appleStoreLink)
    };

    static constexpr const char* GET_CP_ORDERED_DATA = "/getCPAppData";
    static constexpr const char* GET_DOWNLOAD_ALL_DATA = "/getDownloadAllData";
    static constexpr int VERSION = 1;
    static constexpr const char* POPUP_VIDEO = "popup_video";
    static constexpr const char* POPUP_BIG_IMAGE = "popup_big_image";
    static constexpr const char* POPUP_BUTTON = "popup_button";
    static constexpr const char* END_GAME_BUTTON = "end_game_button";
    // This game's name on the promotion server.
    static constexpr const char* CPGameId = "pizzaGMS";
    // Real seconds between two slot-list requests.
    static constexpr double kRefreshSeconds = 86400;

    // The server's base address (the setting "cp.host"); empty until the studio sets one.
    std::string HOST;

    // The fingerprint of the slot list applied last ("" when none).
    static std::string CPExistMD5();
    static void SetCPExistMD5(const std::string& md5);

    void Awake() override;
    void Start() override;

    platform::Routine _getSlots();
    platform::Routine _getDownloadLinks();

    static void Reflect(platform::TypeBuilder<CPServer>& t);
};

} // namespace Nuvo

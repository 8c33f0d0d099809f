// The media of the promotion pages: icons, gallery pictures and one video of sibling apps,
// fetched from the cloud file storage (the setting "promo.storageUrl") and kept in the data
// folder, so that they are fetched again only once they are older than NumberOfDays. The remote
// config handler asks for the media of the mode "promo_games" selects; the pages show what is
// here when they start.
//
// Files, in the data folder: "PromoImage-<name>.dat" and "IconImage-<name>.dat" (the picture's
// bytes wrapped as a serialized byte array), "PromoVideo-<name>.mp4" (the video as it came).
// A media name is the third "."-separated part of a bundle id ("com.example.tinyfarm" ->
// "tinyfarm"); an id without one, or whose name is not plain letters, digits, "_" and "-",
// has no media and is skipped.
#pragma once

#include "cross_promotion/RemoteConfigHandler.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Image;
class Texture;
} // namespace platform

class PromosStorage : public platform::Behaviour {
public:
    using Game = RemoteConfigHandler::Game;

    inline static platform::Handle<PromosStorage> instance;

    // How old, in days, stored media may be before they are fetched again.
    float NumberOfDays = 5;
    // The games of the last store call that was not ignored.
    std::vector<Game> gamesData;
    // Gallery pictures and icons by bundle id.
    std::map<std::string, std::shared_ptr<platform::Texture>> imagesSprites;
    std::map<std::string, std::shared_ptr<platform::Texture>> iconsSprites;
    // Root address of the cloud file storage; without one nothing is fetched.
    std::string storageURL;

    static constexpr std::int64_t MAX_DOWNLOAD_SIZE = 787792122;
    static constexpr const char* ICONS_FOLDER_NAME = "GamesIcons";
    static constexpr const char* VIDEOS_FOLDER_NAME = "GamesVideos";
    static constexpr const char* PROMOS_FOLDER_NAME = "GamesPromos";
    static constexpr const char* ICON_EXTENSION = "png";
    static constexpr const char* kImagesDateKey = "LastPromoImagesFetchDate";
    static constexpr const char* kIconsDateKey = "LastPromoIconsFetchDate";
    static constexpr const char* kVideoDateKey = "LastPromoVideoFetchDate";

    // Media were asked for or loaded in this run; later store calls are ignored.
    bool startedFetching = false;
    bool isGalleryHealthy = false;
    bool isIconsHealthy = false;
    bool isVideoHealthy = false;
    // The game whose video is promoted, once its file is here.
    std::optional<Game> videoPromoData;
    // Media name of the video to promote ("showVideo:<name>").
    std::string videoCloudFileName;
    // "gallery", "icons" or "video".
    std::string promoType;

    // Fetch the gallery pictures / icons when none are stored or they are stale and the
    // network works; load the stored ones while they are fresh.
    void storeImages(const std::vector<Game>& games, bool withNetworkFailure);
    void storeIcons(const std::vector<Game>& games, bool withNetworkFailure);
    // The same for the video of `videoCloudFileName`; with the handler's useDefaultValues
    // nothing is fetched and the built-in video counts as ready.
    void storeVideo(const std::vector<Game>& games, bool withNetworkFailure);

    // Picture files: the bytes wrapped as a serialized byte array; a load gives nothing for a
    // missing or malformed file.
    static bool SaveImageLocally(std::string_view data, const std::string& imageName);
    static bool SaveIconLocally(std::string_view data, const std::string& imageName);
    static std::optional<std::string> LoadImageLocally(const std::string& imageName);
    static std::optional<std::string> LoadIconLocally(const std::string& imageName);
    // Moves a downloaded video file into place as the video of `videoName`.
    static bool SaveVideoLocally(const std::filesystem::path& downloaded,
                                 const std::string& videoName);

    // Whether a page may show `game` from `sprites`: it is not this game (`ownBundleId`), its
    // picture is here and it has a store page. Anything else would show a broken slot.
    static bool CanShow(const Game& game,
                        const std::map<std::string, std::shared_ptr<platform::Texture>>& sprites,
                        const std::string& ownBundleId);
    // Puts the sprite of `bundleId` from `sprites` of the storage on `image`, when both exist.
    static void
    ShowSprite(platform::Image* image,
               std::map<std::string, std::shared_ptr<platform::Texture>> PromosStorage::*sprites,
               const std::string& bundleId);
    // The media name of a bundle id, or "" when it has none.
    static std::string MediaName(std::string_view bundleId);
    // The local files of a media name.
    static std::filesystem::path ImageFile(const std::string& name);
    static std::filesystem::path IconFile(const std::string& name);
    static std::filesystem::path VideoFile(const std::string& name);
    // A picture's bytes as a serialized byte array, and back (nothing when malformed).
    static std::string WrapBytes(std::string_view data);
    static std::optional<std::string> UnwrapBytes(std::string_view file);

    void Awake() override;
    static void Reflect(platform::TypeBuilder<PromosStorage>& t);

private:
    enum class Kind { Image, Icon, Video };
    // Days since the date stored under `key`, or nothing when none is stored.
    static std::optional<double> AgeInDays(const char* key);
    static void StoreNow(const char* key);
    void StorePictures(Kind kind, const std::vector<Game>& games, bool withNetworkFailure);
    // Makes the sprite of a picture's bytes into `sprites` under the bundle id.
    bool AddSprite(std::map<std::string, std::shared_ptr<platform::Texture>>& sprites,
                   const std::string& bundleId, const std::string& bytes,
                   const std::string& origin);
    std::string CloudAddress(const char* folder, const std::string& file) const;
    platform::Routine Download(Kind kind, Game game, std::string name);
    void OnDownloaded(Kind kind, const Game& game, const std::string& name, std::string bytes,
                      const std::filesystem::path& file);
    void LoadStored(Kind kind);
};

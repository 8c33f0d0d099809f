/*
 * Gets icons, pictures and a video of promoted apps from cloud storage or the data folder and
 * holds them for the promotion pages. A store call looks at the saved date of its kind of media: a
 * recent one loads the local files, a missing or old one starts downloads that end in
 * OnDownloaded. There a usable result raises the healthy flag of its kind and renews the date.
 * PromosGallery reads those flags, gamesData and the images. Pictures are stored in a small binary
 * wrapper, the video as it came.
 */
#include "cross_promotion/PromosStorage.h"

#include "common/CDebug.h"
#include "common/KeepFirstInstance.h"
#include "cross_promotion/CPUtils.h"
#include "gate/UtcClock.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/files/data_folder.h"
#include "platform/files/files.h"
#include "platform/prefs/prefs.h"
#include "platform/render/scene/screen_capture.h"
#include "platform/ui/ui.h"
#include "platform/web/web.h"

#include <algorithm>
#include <cstring>

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kModule = "PromosStorage";
constexpr double kSecondsPerDay = 86400;
// Pictures are held in memory while they arrive; none of them comes near this.
constexpr std::size_t kMaxPictureBytes = 32u << 20;

// The 17-byte stream header, the array record's kind and id, the element type and the end.
constexpr std::uint8_t kStreamHeader[] = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                          1,    0, 0, 0, 0, 0,    0,    0};
constexpr std::uint8_t kArrayOfPrimitive = 0x0F;
constexpr std::uint8_t kByteElement = 0x02;
constexpr std::uint8_t kEndOfStream = 0x0B;
// 17 bytes of stream header, 1 for the record's kind, 4 for its id, 4 for the length, 1 for the
// element type and 1 for the end.
constexpr std::size_t kWrapperBytes = 28;

void append_int32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

std::uint32_t read_int32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast through uint8_t keeps a byte of 0x80 or more from being sign-extended into the
        // upper bits where char is signed.
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in[at + i])) << (8 * i);
    }
    return v;
}

// The name goes into file names and download addresses, where a dot or a slash could lead to
// another path.
bool plain_name(std::string_view name) {
    return !name.empty() && name.size() <= 100 && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

bool save_picture(const fs::path& file, std::string_view data, const char* what) {
    if (const auto failed = files::write_atomically(file, PromosStorage::WrapBytes(data))) {
        Common::CDebug::LogError(std::string(what) + " " + file.string() + ": " + *failed);
        return false;
    }
    return true;
}

std::optional<std::string> load_picture(const fs::path& file) {
    const files::ReadResult read = files::read_file(file, files::kMaxMediaFileBytes);
    if (!read.bytes) {
        if (!read.missing) {
            log_error(kModule, file.string() + " " + read.error);
        }
        return std::nullopt;
    }
    std::optional<std::string> bytes = PromosStorage::UnwrapBytes(*read.bytes);
    if (!bytes) {
        log_error(kModule, file.string() + " is not a stored picture");
    }
    return bytes;
}

} // namespace

void PromosStorage::Awake() {
    if (Common::KeepFirstInstance(instance, *this)) {
        // Only the instance kept reads the address. An empty address turns off downloads, while
        // stored files still load.
        storageURL = settings().get<std::string>("promo.storageUrl", "");
    }
}

bool PromosStorage::CanShow(const Game& game,
                            const std::map<std::string, std::shared_ptr<Texture>>& sprites,
                            const std::string& ownBundleId) {
    return game[0] != ownBundleId && sprites.contains(game[0]) &&
           Nuvo::CPUtils::IsBundleId(game[0]);
}

void PromosStorage::ShowSprite(
    Image* image, std::map<std::string, std::shared_ptr<Texture>> PromosStorage::*sprites,
    const std::string& bundleId) {
    const PromosStorage* storage = instance.get();
    if (image == nullptr || storage == nullptr) {
        return;
    }
    const auto& shown = storage->*sprites;
    if (const auto found = shown.find(bundleId); found != shown.end()) {
        image->sprite = found->second->path();
    }
}

// Takes the third part of the bundle id. In com.maker.puzzle the dots at 3 and 9 put start at 10,
// which gives puzzle; com.maker.puzzle.free gives the same, and com.maker has too few parts and
// gives an empty string. Callers take an empty name as an app without media.
std::string PromosStorage::MediaName(std::string_view bundleId) {
    std::size_t start = 0;
    for (int part = 0; part < 2; ++part) {
        const std::size_t dot = bundleId.find('.', start);
        if (dot == std::string_view::npos) {
            return "";
        }
        start = dot + 1;
    }
    const std::string_view name = bundleId.substr(start, bundleId.find('.', start) - start);
    return plain_name(name) ? std::string(name) : "";
}

fs::path PromosStorage::ImageFile(const std::string& name) {
    return files::data_folder() / ("PromoImage-" + name + ".dat");
}

fs::path PromosStorage::IconFile(const std::string& name) {
    return files::data_folder() / ("IconImage-" + name + ".dat");
}

fs::path PromosStorage::VideoFile(const std::string& name) {
    return files::data_folder() / ("PromoVideo-" + name + ".mp4");
}

// Puts the fixed wrapper round the picture's bytes: 3 bytes of data make a file of 31, with the
// length 3 at offset 22 and the data from offset 27.
std::string PromosStorage::WrapBytes(std::string_view data) {
    std::string out(reinterpret_cast<const char*>(kStreamHeader), sizeof kStreamHeader);
    out.push_back(static_cast<char>(kArrayOfPrimitive));
    append_int32(out, 1);
    append_int32(out, static_cast<std::uint32_t>(data.size()));
    out.push_back(static_cast<char>(kByteElement));
    out.append(data);
    out.push_back(static_cast<char>(kEndOfStream));
    return out;
}

std::optional<std::string> PromosStorage::UnwrapBytes(std::string_view file) {
    constexpr std::size_t kDataStart = sizeof kStreamHeader + 10;
    // The size is tested first because the reads at 17, 22 and 26 need it. The stored length must
    // equal the size less 28, so a cut-off or lengthened file is refused; a file of exactly 28
    // bytes is a wrapper round no data.
    if (file.size() < kWrapperBytes ||
        std::memcmp(file.data(), kStreamHeader, sizeof kStreamHeader) != 0 ||
        static_cast<std::uint8_t>(file[17]) != kArrayOfPrimitive ||
        static_cast<std::uint8_t>(file[26]) != kByteElement ||
        static_cast<std::uint8_t>(file.back()) != kEndOfStream ||
        read_int32(file, 22) != file.size() - kWrapperBytes) {
        return std::nullopt;
    }
    return std::string(file.substr(kDataStart, file.size() - kWrapperBytes));
}

bool PromosStorage::SaveImageLocally(std::string_view data, const std::string& imageName) {
    if (!save_picture(ImageFile(imageName), data, "cannot save the promo image")) {
        return false;
    }
    log_info(kModule, "Image saved locally " + imageName);
    return true;
}

bool PromosStorage::SaveIconLocally(std::string_view data, const std::string& imageName) {
    if (!save_picture(IconFile(imageName), data, "cannot save the promo icon")) {
        return false;
    }
    log_info(kModule, "Icon saved locally " + imageName);
    return true;
}

std::optional<std::string> PromosStorage::LoadImageLocally(const std::string& imageName) {
    return load_picture(ImageFile(imageName));
}

std::optional<std::string> PromosStorage::LoadIconLocally(const std::string& imageName) {
    return load_picture(IconFile(imageName));
}

bool PromosStorage::SaveVideoLocally(const fs::path& downloaded, const std::string& videoName) {
    std::error_code error;
    // A download made by this class already lies in the data folder, so this is a move within one
    // folder; an older video of that name is replaced.
    fs::rename(downloaded, VideoFile(videoName), error);
    if (error) {
        Common::CDebug::LogError("cannot save the promo video " + VideoFile(videoName).string() +
                                 ": " + error.message());
        // Removes the leftover download. This overwrites error, so the message has to be built
        // before it.
        fs::remove(downloaded, error);
        return false;
    }
    log_info(kModule, "Video saved locally " + videoName);
    return true;
}

// Gives the age with its fraction: 129600 seconds since the stored date make 1.5 days. No value
// means never stored or unreadable, which callers treat like media that are too old.
std::optional<double> PromosStorage::AgeInDays(const char* key) {
    auto& prefs = prefs::preferences();
    if (!prefs.has_key(key)) {
        return std::nullopt;
    }
    const std::optional<double> then =
        RemoteConfigHandler::DateTimeFromBinary(prefs.get_string(key));
    if (!then) {
        // An unreadable date counts as none: the media are fetched again.
        log_error(kModule, std::string(key) + " holds no date");
        return std::nullopt;
    }
    const double now = std::chrono::duration<double>(Common::UtcNow().time_since_epoch()).count();
    return (now - *then) / kSecondsPerDay;
}

void PromosStorage::StoreNow(const char* key) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(Common::UtcNow().time_since_epoch());
    prefs::preferences().set_string(key, RemoteConfigHandler::DateTimeBinary(now.count()));
}

// Decodes the bytes and puts the texture in the given map under the full bundle id. On failure the
// map keeps what it had, and callers raise their healthy flag only on true.
bool PromosStorage::AddSprite(std::map<std::string, std::shared_ptr<Texture>>& sprites,
                              const std::string& bundleId, const std::string& bytes,
                              const std::string& origin) {
    std::optional<render::Image> picture = render::decode_image(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, origin);
    if (!picture) {
        return false;
    }
    std::shared_ptr<Texture> texture = create_texture(world(), std::move(*picture));
    if (!texture) {
        return false;
    }
    sprites[bundleId] = std::move(texture);
    return true;
}

std::string PromosStorage::CloudAddress(const char* folder, const std::string& file) const {
    std::string root = storageURL;
    // Takes off trailing slashes, so that the address and the folder are joined by exactly one.
    while (!root.empty() && root.back() == '/') {
        root.pop_back();
    }
    return root + "/" + folder + "/" + file;
}

void PromosStorage::storeImages(const std::vector<Game>& games, bool withNetworkFailure) {
    StorePictures(Kind::Image, games, withNetworkFailure);
}

void PromosStorage::storeIcons(const std::vector<Game>& games, bool withNetworkFailure) {
    StorePictures(Kind::Icon, games, withNetworkFailure);
}

void PromosStorage::StorePictures(Kind kind, const std::vector<Game>& games,
                                  bool withNetworkFailure) {
    // The flag is common to icons, images and video and no code here clears it, so once one kind
    // has started, later calls return before they can replace gamesData.
    if (startedFetching) {
        return;
    }
    gamesData = games;
    const bool icons = kind == Kind::Icon;
    const std::optional<double> age = AgeInDays(icons ? kIconsDateKey : kImagesDateKey);
    // With NumberOfDays at 7, an age of 7 or no date at all downloads, and 6.9 goes to the stored
    // files below. Old media after a network failure take neither way, and startedFetching stays
    // false so that a later call can still begin.
    if ((!age || *age >= NumberOfDays) && !withNetworkFailure && !storageURL.empty()) {
        log_info(kModule, icons ? "Fetching the promo icons from the cloud storage"
                                : "Fetching the promo images from the cloud storage");
        startedFetching = true;
        for (const Game& game : gamesData) {
            if (std::string name = MediaName(game[0]); !name.empty()) {
                start_routine(Download(kind, game, std::move(name)));
            }
        }
    }
    if (age && *age < NumberOfDays) {
        log_info(kModule,
                 icons ? "Using local stored promo icons" : "Using local stored promo images");
        startedFetching = true;
        LoadStored(kind);
    }
}

void PromosStorage::storeVideo(const std::vector<Game>& games, bool withNetworkFailure) {
    if (startedFetching) {
        return;
    }
    gamesData = games;
    const RemoteConfigHandler* handler = RemoteConfigHandler::instance.get();
    const bool useDefaultValues = handler != nullptr && handler->useDefaultValues;
    const std::optional<double> age = AgeInDays(kVideoDateKey);
    // Looks for the app the chosen video belongs to. MediaName gives an empty string for an
    // unusable id, so without the first test an empty videoCloudFileName would match such an app.
    auto promoted = std::ranges::find_if(gamesData, [this](const Game& game) {
        return !videoCloudFileName.empty() && MediaName(game[0]) == videoCloudFileName;
    });
    if (!useDefaultValues && (!age || *age >= NumberOfDays) && !withNetworkFailure &&
        !storageURL.empty()) {
        log_info(kModule, "Fetching the promo video from the cloud storage");
        startedFetching = true;
        if (promoted != gamesData.end()) {
            start_routine(Download(Kind::Video, *promoted, videoCloudFileName));
        }
    } else if (!useDefaultValues && age && *age < NumberOfDays) {
        log_info(kModule, "Using local stored promo video");
        startedFetching = true;
        // A stored date without the file (removed, or saved by another game) is no video.
        if (promoted != gamesData.end() && fs::is_regular_file(VideoFile(videoCloudFileName))) {
            videoPromoData = *promoted;
            isVideoHealthy = true;
            log_info(kModule, "Loaded local video to the scene");
        }
    }
    // Default values count as a usable video without any download; videoPromoData and
    // startedFetching are left as they were.
    if (useDefaultValues) {
        isVideoHealthy = true;
    }
}

// Files are found by the short media name, sprites are filed under the full bundle id. One picture
// that loads is enough to raise the flag for its kind; the others may be missing.
void PromosStorage::LoadStored(Kind kind) {
    for (const Game& game : gamesData) {
        const std::string name = MediaName(game[0]);
        if (name.empty()) {
            continue;
        }
        if (kind == Kind::Icon) {
            if (const auto bytes = LoadIconLocally(name);
                bytes && AddSprite(iconsSprites, game[0], *bytes, IconFile(name).string())) {
                isIconsHealthy = true;
            }
        } else if (const auto bytes = LoadImageLocally(name);
                   bytes && AddSprite(imagesSprites, game[0], *bytes, ImageFile(name).string())) {
            isGalleryHealthy = true;
        }
    }
}

// The game and name are taken by value because the routine goes on over many frames, after the
// caller's loop variables are gone. Pictures arrive in memory; the video goes straight to a file.
Routine PromosStorage::Download(Kind kind, Game game, std::string name) {
    const bool video = kind == Kind::Video;
    const char* folder = video                ? VIDEOS_FOLDER_NAME
                         : kind == Kind::Icon ? ICONS_FOLDER_NAME
                                              : PROMOS_FOLDER_NAME;
    const std::string file = name + "." + (video ? "mp4" : ICON_EXTENSION);
    std::optional<fs::path> into;
    if (video) {
        // The extra ending keeps an unfinished video from being taken for the stored one, which
        // storeVideo looks for by VideoFile's name.
        into = files::data_folder() / ("PromoVideo-" + name + ".mp4.download");
    }
    auto transfer = web::web().send(
        {.url = CloudAddress(folder, file),
         .stall_seconds = settings().get<double>("cp.stallSeconds", 30),
         .into_file = into,
         .max_body_bytes = video ? static_cast<std::size_t>(MAX_DOWNLOAD_SIZE)
                                 : std::min<std::size_t>(MAX_DOWNLOAD_SIZE, kMaxPictureBytes)});
    while (!transfer->done()) {
        co_await next_frame();
    }
    // A failed transfer touches neither flag nor date, so it does not make old media look fresh.
    if (transfer->outcome != web::Outcome::Success) {
        log_error(kModule, CloudAddress(folder, file) + ": " +
                               (transfer->error.empty() ? "the download failed" : transfer->error));
        co_return;
    }
    OnDownloaded(kind, game, name, transfer->body, into.value_or(fs::path{}));
}

// Runs once per successful transfer. The date belongs to the kind of media, not to one app, so a
// success renews it for the whole kind.
void PromosStorage::OnDownloaded(Kind kind, const Game& game, const std::string& name,
                                 std::string bytes, const fs::path& file) {
    switch (kind) {
    case Kind::Icon:
        // Decoded before it is saved, so bytes that are no picture reach neither the disk nor the
        // date.
        if (AddSprite(iconsSprites, game[0], bytes, CloudAddress(ICONS_FOLDER_NAME, name))) {
            isIconsHealthy = true;
            SaveIconLocally(bytes, name);
            StoreNow(kIconsDateKey);
        }
        break;
    case Kind::Image:
        log_info(kModule, name);
        if (SaveImageLocally(bytes, name)) {
            // Read back from disk, so flag and date are set only when the stored copy itself could
            // be loaded.
            if (const auto stored = LoadImageLocally(name);
                stored && AddSprite(imagesSprites, game[0], *stored, ImageFile(name).string())) {
                isGalleryHealthy = true;
                StoreNow(kImagesDateKey);
            }
        }
        break;
    case Kind::Video:
        // Here file is the finished .download file; the flag and date wait for its move into
        // place.
        if (SaveVideoLocally(file, name)) {
            isVideoHealthy = true;
            videoPromoData = game;
            log_info(kModule, "Loaded the video from the cloud to the scene");
            StoreNow(kVideoDateKey);
        }
        break;
    }
}

void PromosStorage::Reflect(TypeBuilder<PromosStorage>& t) {
    t.field("NumberOfDays", &PromosStorage::NumberOfDays);
}

REGISTER_COMPONENT(PromosStorage);

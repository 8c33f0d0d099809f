/*
 * Drives the remote configuration from first frame to published values. Update waits for the
 * backend, then SetupRemoteConfig registers the defaults, whose callback starts a fetch, and each
 * fetch ends in FetchComplete. That step copies the values into the public fields, has
 * OrganizeData set the page mode on the storage, and then asks the storage for the matching media.
 * The first completed fetch starts a second one.
 */
#include "cross_promotion/RemoteConfigHandler.h"

#include "common/KeepFirstInstance.h"
#include "common/QMBackendFixer.h"
#include "cross_promotion/IconsList.h"
#include "cross_promotion/PromosGallery.h"
#include "cross_promotion/PromosStorage.h"
#include "cross_promotion/PromosVideo.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>

using namespace platform;
using backend::FetchTask;
using backend::remote_config;

namespace {

constexpr std::string_view kModule = "RemoteConfigHandler";
// Cache expiry of a fetch, in seconds.
constexpr double kCacheExpirySeconds = 2;
// The stored date-time form: 100 ns ticks since 0001-01-01, bit 63 marking a local time.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 719,162 days of 86,400 seconds, in ticks.
constexpr std::int64_t kTicksTo1970 = 621'355'968'000'000'000;
constexpr std::uint64_t kLocalTimeBit = std::uint64_t{1} << 63;

// An empty text gives no parts at all, while a separator at the end gives a last empty part:
// "a,b," becomes "a", "b" and "". std::getline drops that last part, so it is added by hand after
// the loop.
std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, at)) {
        parts.push_back(part);
    }
    if (!text.empty() && text.back() == at) {
        parts.emplace_back();
    }
    return parts;
}

std::string setting(const std::string& key) {
    return settings().get<std::string>(key, "");
}

std::string time_text(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%m/%d/%Y %H:%M:%S");
    return out.str();
}

} // namespace

// Besides parsing, this writes the mode into the storage, so callers must run it before they read
// promoType. Empty data leaves the previous mode in place, and without a storage the games are
// still returned.
std::vector<RemoteConfigHandler::Game> RemoteConfigHandler::OrganizeData(const std::string& data) {
    const auto tokens = split(data, ';');
    std::vector<Game> games;
    if (PromosStorage* storage = PromosStorage::instance.get(); storage && !tokens.empty()) {
        const std::string& mode = tokens[0];
        // "showVideo:tinyfarm" selects the video mode with the name "tinyfarm"; without a colon
        // the name is cleared. A first token that is neither showVideo nor showIcons means the
        // gallery.
        if (mode.starts_with("showVideo")) {
            storage->promoType = "video";
            const std::size_t colon = mode.find(':');
            storage->videoCloudFileName = colon == std::string::npos ? "" : mode.substr(colon + 1);
        } else {
            storage->promoType = mode.starts_with("showIcons") ? "icons" : "gallery";
        }
    }
    if (tokens.size() <= 3) {
        return games;
    }
    // Only whole groups of three count. "showIcons;a;b;c;d;e" has six tokens: i = 1 gives the game
    // a, b, c, and at i = 4 the test 6 < 6 fails, so d and e are dropped.
    for (std::size_t i = 1; i + 2 < tokens.size(); i += 3) {
        games.push_back({tokens[i], tokens[i + 1], tokens[i + 2]});
    }
    return games;
}

// The marker is the sign bit, so the decimal text is negative: Unix time 0 becomes
// "-8602016068854775808". The bit is set on an unsigned value and only then cast back for
// printing.
std::string RemoteConfigHandler::DateTimeBinary(std::int64_t unix_seconds) {
    const auto ticks = static_cast<std::uint64_t>(unix_seconds * kTicksPerSecond + kTicksTo1970);
    return std::to_string(static_cast<std::int64_t>(ticks | kLocalTimeBit));
}

// The whole text must be one decimal integer within 64 bits; empty text, trailing characters such
// as "12x" and overflow all give nothing. Clearing bit 63 undoes DateTimeBinary, and a value
// stored without the marker reads the same.
std::optional<double> RemoteConfigHandler::DateTimeFromBinary(const std::string& stored) {
    std::int64_t value = 0;
    const char* end = stored.data() + stored.size();
    const auto [stop, error] = std::from_chars(stored.data(), end, value);
    if (stored.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    const auto ticks =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & ~kLocalTimeBit);
    return static_cast<double>(ticks - kTicksTo1970) / kTicksPerSecond;
}

void RemoteConfigHandler::Awake() {
    if (!Common::KeepFirstInstance(instance, *this)) {
        return;
    }
    newCPGames = setting("rc.new_cp_games");
}

void RemoteConfigHandler::Start() {
    auto& prefs = prefs::preferences();
    // Written only while the key is absent, so later runs keep the first date.
    if (!prefs.has_key(kFirstDateKey)) {
        const auto now = std::chrono::system_clock::now();
        prefs.set_string(
            kFirstDateKey,
            DateTimeBinary(
                std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count()));
    }
}

void RemoteConfigHandler::Update() {
    if (StartedSetup) {
        return;
    }
    if (QMBackendFixer::Ready()) {
        // Set before the setup call, so the polling triggers it just once.
        StartedSetup = true;
        SetupRemoteConfig();
    }
}

void RemoteConfigHandler::SetupRemoteConfig() {
    defaultVars = {{"promo_games", setting("rc.promo_games")},
                   {"cross_promotion_enabled", "true"},
                   {"all_games_bundle_link", setting("rc.all_games_bundle_link")},
                   {"new_cp_games", newCPGames},
                   {"new_cp_links", setting("rc.new_cp_links")},
                   {"new_cp_ids", setting("rc.new_cp_ids")}};
    // Filled from the settings already, so the lists are usable until FetchComplete replaces them.
    GamesLinks = split(setting("rc.new_cp_links"), ',');
    GamesIDs = split(setting("rc.new_cp_ids"), ',');
    // The callbacks hold a handle instead of this, because the component may be gone by the time
    // they run; get() then gives null and the answer is dropped.
    Handle<RemoteConfigHandler> self(this);
    remote_config().SetDefaultsAsync(defaultVars, [self] {
        if (RemoteConfigHandler* handler = self.get()) {
            handler->FetchDataAsync();
        }
    });
}

void RemoteConfigHandler::FetchDataAsync() {
    Handle<RemoteConfigHandler> self(this);
    try {
        remote_config().FetchAsync(kCacheExpirySeconds, [self](FetchTask task) {
            if (RemoteConfigHandler* handler = self.get()) {
                handler->FetchComplete(task);
            }
        });
    } catch (const std::exception& e) {
        // A throw while starting the fetch ends the sequence here, since StartedSetup stays set
        // and nothing retries.
        log_error(kModule, std::string("RemoteConfig Setting up error: ") + e.what());
    }
}

// Runs for every outcome, and the fields are refreshed before the outcome is looked at. The values
// are read ahead of the ActivateAsync call below, so a pass works with what was active when it
// began; the second fetch brings a later pass that can see what the first one activated.
void RemoteConfigHandler::FetchComplete(FetchTask task) {
    auto& config = remote_config();
    const std::string promoGames = config.GetString("promo_games");
    CPEnabledConfig = config.GetString("cross_promotion_enabled") == "true";
    allGamesBundleLink = config.GetString("all_games_bundle_link");
    PromotedGames = split(newCPGames, ',');
    GamesLinks = split(config.GetString("new_cp_links"), ',');
    GamesIDs = split(config.GetString("new_cp_ids"), ',');
    log_info(kModule, "GamesIDs from rc " + std::to_string(GamesIDs.size()));

    switch (task) {
    case FetchTask::Cancelled:
        log_info(kModule, "Fetch canceled.");
        break;
    case FetchTask::Faulted:
        log_info(kModule, "Fetch encountered an error.");
        if (PromosStorage* storage = PromosStorage::instance.get()) {
            // Must come before the mode checks, which read the promoType it sets.
            const std::vector<Game> games = OrganizeData(promoGames);
            // Without a network nothing may be downloaded, gallery pictures included.
            if (storage->promoType == "gallery" && PromosGallery::Instance) {
                storage->storeImages(games, true);
            } else if (storage->promoType == "icons" && IconsList::Instance) {
                storage->storeIcons(games, true);
            } else if (storage->promoType == "video" && PromosVideo::Instance) {
                storage->storeVideo(games, true);
            }
        }
        break;
    case FetchTask::Completed:
        if (PromosStorage* storage = PromosStorage::instance.get()) {
            const std::vector<Game> games = OrganizeData(promoGames);
            if (!useDefaultValues) {
                if (storage->promoType == "gallery") {
                    storage->storeImages(games, false);
                } else if (storage->promoType == "icons") {
                    storage->storeIcons(games, false);
                } else if (storage->promoType == "video") {
                    storage->storeVideo(games, false);
                }
            }
        }
        remoteConfigReady = true;
        // The flag is raised before fetching again, which stops the chain after two completed
        // fetches. Cancelled and faulted fetches do not start another.
        if (!secondFetchReady) {
            secondFetchReady = true;
            FetchDataAsync();
        }
        break;
    }

    const auto& info = config.Info();
    // This status is the service's own record and is handled separately from the task result
    // above.
    switch (info.lastFetchStatus) {
    case backend::LastFetchStatus::Pending:
        log_info(kModule, "Latest Fetch call still pending.");
        break;
    case backend::LastFetchStatus::Failure:
        // Stays set for the life of the component, even if a later fetch succeeds.
        Failed = true;
        if (info.lastFetchFailureReason == backend::FetchFailureReason::Throttled) {
            log_info(kModule, "Fetch throttled until " + time_text(info.throttledEndTime));
        } else if (info.lastFetchFailureReason == backend::FetchFailureReason::Error) {
            log_info(kModule, "Fetch failed for unknown reason");
        }
        break;
    case backend::LastFetchStatus::Success:
        config.ActivateAsync();
        if (PromosStorage::instance) {
            remoteVars = OrganizeData(promoGames);
        }
        break;
    }
}

void RemoteConfigHandler::Reflect(TypeBuilder<RemoteConfigHandler>& t) {
    t.field("useDefaultValues", &RemoteConfigHandler::useDefaultValues);
}

REGISTER_COMPONENT(RemoteConfigHandler);

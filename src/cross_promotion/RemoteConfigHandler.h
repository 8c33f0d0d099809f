// Remote switches and lists: registers the built-in defaults with the remote-config service once
// the hosted backend is ready, fetches twice per run and publishes what the promotions use.
#pragma once

#include "platform/backend/remote_config.h"
#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class RemoteConfigHandler : public platform::Behaviour {
public:
    // A game of "promo_games": bundle id, display name, store id.
    using Game = std::vector<std::string>;

    inline static platform::Handle<RemoteConfigHandler> instance;

    std::map<std::string, std::string> defaultVars;
    std::vector<Game> remoteVars;
    std::vector<std::string> PromotedGames;
    std::vector<std::string> GamesLinks;
    std::vector<std::string> GamesIDs;
    bool Failed = false;
    // While set, a successful fetch does not ask for the promotion media.
    bool useDefaultValues = true;
    bool CPEnabledConfig = false;
    std::string allGamesBundleLink;
    bool StartedSetup = false;
    bool remoteConfigReady = false;
    bool secondFetchReady = false;
    std::string newCPGames;

    static constexpr const char* kFirstDateKey = "firstDateOpennedTheGame";

    // The games of a "promo_games" value (mode token first, then groups of three).
    static std::vector<Game> OrganizeData(const std::string& data);
    // The date-time `unix_seconds` in the stored form: UTC ticks of 100 ns since 0001-01-01
    // with bit 63 set to mark a local time, in decimal.
    static std::string DateTimeBinary(std::int64_t unix_seconds);
    // The Unix time in seconds of a date-time in the stored form; nothing for other text.
    static std::optional<double> DateTimeFromBinary(const std::string& stored);

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetupRemoteConfig();
    void FetchDataAsync();
    void FetchComplete(platform::backend::FetchTask task);

    static void Reflect(platform::TypeBuilder<RemoteConfigHandler>& t);
};

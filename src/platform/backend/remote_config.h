// Remote configuration: string values by key, with defaults registered by the game and a JSON
// document of overrides fetched over HTTP from the setting "remoteConfig.url":
//
//     { "cross_promotion_enabled": "false", "promo_games": "showIcons;..." }
//
// Fetched values are kept aside until activate() makes them the active ones; active values are
// kept in <data folder>/remote-config.json and so are still active in later runs. A fetch within
// the cache expiry of the last successful one answers from it without asking the network. More
// than "remoteConfig.fetchesPerHour" (5) network fetches in an hour are throttled. Every answer
// arrives on the main thread in a later frame, never inside the call that asked.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::backend {

// How a fetch task ended.
enum class FetchTask { Completed, Faulted, Cancelled };
// The last fetch's status, as the service reports it.
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled };

struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    // When a throttled service takes fetches again.
    std::chrono::system_clock::time_point throttledEndTime;
};

class RemoteConfig {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // A service keeping its values in `file` (memory only when empty), reading the address and
    // the throttle from the settings.
    explicit RemoteConfig(std::filesystem::path file, Clock clock = std::chrono::system_clock::now);

    // Registers the defaults; `done` runs in a later frame.
    void SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done);
    // Fetches unless the last successful fetch is younger than `cache_expiration_seconds`.
    // Throws std::runtime_error when no defaults were registered yet.
    void FetchAsync(double cache_expiration_seconds, std::function<void(FetchTask)> done);
    // Makes the last fetched values the active ones.
    void ActivateAsync();
    // The active value of `key`, else its default, else "".
    std::string GetString(const std::string& key) const;
    const RemoteConfigInfo& Info() const { return info_; }

private:
    void finish_fetch(int status, const std::string& body, std::function<void(FetchTask)> done);
    void save() const;

    std::filesystem::path file_;
    Clock clock_;
    std::string url_;
    int fetches_per_hour_ = 5;
    bool defaults_set_ = false;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::optional<std::chrono::system_clock::time_point> last_success_;
    std::vector<std::chrono::system_clock::time_point> network_fetches_;
    RemoteConfigInfo info_;
    // Answers still on their way check it, so that a replaced service is never called.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The service the game uses; one keeping its values in the data folder until one is installed.
RemoteConfig& remote_config();
// Installs the process-wide service; nullptr goes back to a fresh one on next use.
void set_remote_config(std::unique_ptr<RemoteConfig> service);

} // namespace platform::backend

/*
 * Tests RemoteConfig against a loopback HTTP server whose document the fixture controls. A fetch
 * goes out through the web layer, and its answer arrives while the test polls that layer and runs
 * the main-thread posts. Fetched values wait until ActivateAsync puts them in force. The clock is
 * injected, so cache expiry and the hourly limit are tested without waiting.
 */
#include "loopback_server.h"
#include "platform/backend/remote_config.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/settings.h"
#include "platform/web/web.h"
#include "test_world.h"

#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;
using namespace platform::backend;
using testing_support::LogCapture;
using testing_support::LoopbackServer;
using testing_support::TempDir;
using Clock = std::chrono::system_clock;

namespace {

class RemoteConfigTest : public testing::Test {
protected:
    RemoteConfigTest() {
        server.http.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            // The handler runs outside the test's thread, hence the atomic counter and the lock it
            // shares with serve().
            ++requests;
            std::lock_guard lock(mutex);
            res.set_content(document, "application/json");
        });
        // The route is registered before start() opens the server and gives its base address.
        settings().set("remoteConfig.url", server.start() + "/config");
    }
    ~RemoteConfigTest() override {
        // The address and the web object are global and would otherwise carry over into the next
        // test.
        settings().set("remoteConfig.url", "");
        web::set_web(nullptr);
    }

    // Configs made in one test share the cache file and the clock, so a second make() acts as a
    // later run of the program. The defaults are set here because FetchAsync throws without them.
    std::unique_ptr<RemoteConfig> make() {
        auto config = std::make_unique<RemoteConfig>(dir.path() / "remote-config.json",
                                                     [this] { return now; });
        config->SetDefaultsAsync({{"switch", "true"}, {"list", "a,b"}}, {});
        return config;
    }
    // Fetches and waits for the answer.
    FetchTask fetch(RemoteConfig& config, double expiry = 2) {
        std::optional<FetchTask> outcome;
        config.FetchAsync(expiry, [&](FetchTask task) { outcome = task; });
        // No world steps frames here, so the web layer and the posts are driven by hand. After
        // 5000 rounds of at least 1 ms, value() throws on the empty optional and the test fails
        // instead of hanging.
        for (int i = 0; i < 5000 && !outcome; ++i) {
            web::web().poll();
            run_main_thread_posts();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return outcome.value();
    }
    void serve(std::string text) {
        std::lock_guard lock(mutex);
        document = std::move(text);
    }

    LoopbackServer server;
    TempDir dir;
    LogCapture log;
    std::mutex mutex;
    std::string document = R"({"switch": "false", "count": 3})";
    std::atomic<int> requests = 0;
    Clock::time_point now = Clock::now();
};

TEST_F(RemoteConfigTest, FetchedValuesBecomeActiveOnlyWhenActivatedAndStayActiveInLaterRuns) {
    auto config = make();
    EXPECT_EQ(config->GetString("switch"), "true");
    EXPECT_EQ(fetch(*config), FetchTask::Completed);
    EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(config->GetString("switch"), "true") << "not before activation";
    config->ActivateAsync();
    EXPECT_EQ(config->GetString("switch"), "false");
    EXPECT_EQ(config->GetString("count"), "3") << "every value reads as text";
    EXPECT_EQ(config->GetString("list"), "a,b") << "keys the document lacks keep their default";

    // This config fetches nothing, so the value it reads must come from the file the first one
    // left behind.
    auto next_run = make();
    EXPECT_EQ(next_run->GetString("switch"), "false");
}

TEST_F(RemoteConfigTest, AFetchWithinTheCacheExpiryAsksNoOne) {
    auto config = make();
    fetch(*config);
    now += std::chrono::seconds(1);
    EXPECT_EQ(fetch(*config), FetchTask::Completed);
    EXPECT_EQ(requests, 1);
    // The expiry is 2 s: the fetch at 1 s was answered from the cache, and this one at 3 s asks
    // the server again.
    now += std::chrono::seconds(2);
    fetch(*config);
    EXPECT_EQ(requests, 2);
}

TEST_F(RemoteConfigTest, TooManyFetchesInAnHourAreThrottled) {
    auto config = make();
    const auto first = now;
    // Fetches at minutes 0 to 4 use up the allowance. The sixth, at minute 5, faults without
    // reaching the server, and the limit ends one hour after the first fetch, not after the
    // refused one.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fetch(*config), FetchTask::Completed);
        now += std::chrono::minutes(1);
    }
    EXPECT_EQ(fetch(*config), FetchTask::Faulted);
    EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(config->Info().throttledEndTime, first + std::chrono::hours(1));
    EXPECT_EQ(requests, 5);
    now = first + std::chrono::hours(1);
    EXPECT_EQ(fetch(*config), FetchTask::Completed);
}

TEST_F(RemoteConfigTest, ABadDocumentOrNoServerFaultsAndKeepsTheActiveValues) {
    auto config = make();
    for (const std::string bad : {"[1, 2]", "{not json", ""}) {
        serve(bad);
        // Ten seconds pass the 2 s expiry, and three documents stay below the limit of five
        // fetches.
        now += std::chrono::seconds(10);
        EXPECT_EQ(fetch(*config), FetchTask::Faulted) << bad;
        EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Error);
        config->ActivateAsync();
        EXPECT_EQ(config->GetString("switch"), "true");
    }
    settings().set("remoteConfig.url", "http://127.0.0.1:1/config");
    auto offline = make();
    EXPECT_EQ(fetch(*offline), FetchTask::Faulted);
}

TEST_F(RemoteConfigTest, FetchingBeforeTheDefaultsAreSetThrows) {
    RemoteConfig config("");
    EXPECT_THROW(config.FetchAsync(2, [](FetchTask) {}), std::runtime_error);
}

} // namespace

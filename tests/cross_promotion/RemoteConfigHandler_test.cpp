/*
 * Drives a remote-config handler through whole runs against a loopback HTTP server and a fake
 * backend, after two checks of its static conversions. The fixture installs process-wide services
 * such as settings, preferences and the backend, and clears them after each test. A run makes the
 * fixer and the handler, steps a frame, then answers the backend's dependency check; further
 * frames poll the transfers until enough log lines report a completed fetch. The defaults hold
 * three ids and the server's answer two, so the count in such a line tells which values were in
 * force.
 */
#include "common/QMBackendFixer.h"
#include "cross_promotion/EnableCPConfig.h"
#include "cross_promotion/RemoteConfigHandler.h"
#include "cross_promotion/ShowIfCPEnabled.h"
#include "loopback_server.h"
#include "platform/backend/fake_backend.h"
#include "platform/engine/settings.h"
#include "platform/prefs/prefs.h"
#include "platform/web/web.h"
#include "test_world.h"

#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::LogCapture;
using testing_support::LoopbackServer;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

TEST(OrganizeData, BuildsOneGamePerCompleteGroupAfterTheMode) {
    using Games = std::vector<RemoteConfigHandler::Game>;
    // The first field is the mode and leaves no trace in the result; the rest are taken in threes.
    // In the gallery case seven fields follow the mode, which gives two games and drops the
    // seventh.
    const struct {
        std::string data;
        Games games;
    } cases[] = {
        {"showVideo:clip.mp4;com.a.one;One;11", {{"com.a.one", "One", "11"}}},
        {"showIcons;com.a.one;One", {}},
        {"showGallery;com.a.one;One;11;com.b.two;Two;22;com.c.three",
         {{"com.a.one", "One", "11"}, {"com.b.two", "Two", "22"}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemoteConfigHandler::OrganizeData(c.data), c.games) << c.data;
    }
}

TEST(FirstDate, IsStoredAsALocalBinaryDateTime) {
    // 1970-01-01 is 621355968000000000 ticks after 0001-01-01; bit 63 marks a local time.
    EXPECT_EQ(RemoteConfigHandler::DateTimeBinary(0), "-8602016068854775808");
    // The text is a signed 64-bit number: 621355968000000000 - 9223372036854775808 gives the value
    // for 0. One second adds 10,000,000 ticks, which moves the negative number towards zero.
    EXPECT_EQ(RemoteConfigHandler::DateTimeBinary(1), "-8602016068844775808");
}

class RemoteConfigHandlerTest : public testing::Test {
protected:
    RemoteConfigHandlerTest() {
        // Runs on a server thread while the test goes on, which is why `broken` is atomic.
        server.http.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            if (broken) {
                res.status = 500;
                return;
            }
            res.set_content(R"({"cross_promotion_enabled": "false", "new_cp_ids": "7,8"})",
                            "application/json");
        });
        settings().set("remoteConfig.url", server.start() + "/config");
        settings().set("rc.new_cp_ids", "1,2,3");
        prefs::set_preferences(std::make_unique<prefs::PreferencesStore>(""));
        auto fake = std::make_unique<backend::FakeBackend>();
        // Taken before ownership moves to the backend service; the pointer is valid until the
        // destructor sets the backend to null.
        backend = fake.get();
        backend::set_backend(std::move(fake));
        backend::set_remote_config(
            std::make_unique<backend::RemoteConfig>(dir.path() / "remote-config.json"));
    }
    ~RemoteConfigHandlerTest() override {
        for (const char* key : {"remoteConfig.url", "rc.new_cp_ids"}) {
            settings().set(key, "");
        }
        backend::set_remote_config(nullptr);
        backend::set_backend(nullptr);
        web::set_web(nullptr);
        prefs::set_preferences(nullptr);
    }

    // The poll comes before the step so that components can see a finished transfer in the same
    // frame. The sleep gives the real server time to answer, as the world's clock does not wait
    // for it.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            web::web().poll();
            world->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Runs frames until the handler has completed `n` fetches, at most a few seconds.
    void until_completions(std::size_t n) {
        // If 2000 frames of at least 2 ms each are not enough, the loop just ends and the caller's
        // expectations have to notice.
        for (int i = 0; i < 2000 && completions() < n; ++i) {
            frames(1);
        }
    }
    // Matches whole log lines that end in the number of ids read. Only 2 (the server's "7,8") and
    // 3 (the default "1,2,3") count, so a test with another number of ids needs its line added
    // here.
    std::size_t completions() const {
        return static_cast<std::size_t>(std::count(log.lines.begin(), log.lines.end(),
                                                   "RemoteConfigHandler: GamesIDs from rc 2") +
                                        std::count(log.lines.begin(), log.lines.end(),
                                                   "RemoteConfigHandler: GamesIDs from rc 3"));
    }
    RemoteConfigHandler& start_run() {
        world->create_object("Fixer").add_component<QMBackendFixer>();
        auto* handler = world->create_object("RC").add_component<RemoteConfigHandler>();
        frames(1);
        // Answered after one frame, once both components have been in a running world. The handler
        // sets itself up in a later frame, so callers still have to run frames.
        backend->answer(backend::DependencyStatus::Available);
        return *handler;
    }

    LoopbackServer server;
    std::atomic<bool> broken = false;
    TempDir dir;
    LogCapture log;
    backend::FakeBackend* backend = nullptr;
    // Declared last, so the world is destroyed before the members above it, but after the
    // destructor's body has cleared the services.
    TestWorld world{{"A"}, 0.1};
};

TEST_F(RemoteConfigHandlerTest, AFetchedSwitchTakesEffectAtTheSecondCompletion) {
    Object& shown = world->create_object("Promo");
    world->create_object("Show").add_component<ShowIfCPEnabled>()->ObjectToShowAndHide = &shown;
    RemoteConfigHandler& handler = start_run();
    EXPECT_FALSE(handler.StartedSetup) << "set-up waits for a frame with the backend ready";
    until_completions(2);
    std::vector<std::string> ids_read;
    for (const auto& line : log.lines) {
        if (line.starts_with("RemoteConfigHandler: GamesIDs from rc ")) {
            ids_read.push_back(line.substr(line.rfind(' ') + 1));
        }
    }
    EXPECT_THAT(ids_read, ElementsAre("3", "2"))
        << "the first completion reads the defaults, the second what the first activated";
    EXPECT_TRUE(handler.remoteConfigReady);
    EXPECT_TRUE(handler.secondFetchReady);
    EXPECT_FALSE(handler.CPEnabledConfig);
    EXPECT_THAT(handler.GamesIDs, ElementsAre("7", "8"));
    frames(1);
    EXPECT_FALSE(shown.active_self());

    Object& hidden = world->create_object("Hidden");
    Object& fallback = world->create_object("Fallback");
    // Starts inactive while `hidden` starts active, so both expectations below need a real change.
    fallback.set_active(false);
    auto* cp = world->create_object("Switch").add_component<EnableCPConfig>();
    cp->ThingsToDisable = {&hidden};
    cp->ThingsToEnable = {&fallback};
    frames(1);
    EXPECT_FALSE(hidden.active_self());
    EXPECT_TRUE(fallback.active_self());
}

TEST_F(RemoteConfigHandlerTest, ValuesActivatedInAnEarlierRunCountFromTheFirstCompletion) {
    // The fixture's config was built while the folder had no such file, so a new one is made once
    // the file is there.
    dir.write("remote-config.json", R"({"active": {"cross_promotion_enabled": "false"}})");
    backend::set_remote_config(
        std::make_unique<backend::RemoteConfig>(dir.path() / "remote-config.json"));
    // Set before the run so that its first fetch already gets status 500.
    broken = true;
    RemoteConfigHandler& handler = start_run();
    until_completions(1);
    EXPECT_FALSE(handler.CPEnabledConfig);
    EXPECT_THAT(handler.GamesIDs, ElementsAre("1", "2", "3")) << "keys not activated: defaults";
    EXPECT_TRUE(handler.Failed);
    EXPECT_FALSE(handler.remoteConfigReady);
    EXPECT_THAT(log.lines, testing::Contains("RemoteConfigHandler: Fetch encountered an error."));
}

TEST_F(RemoteConfigHandlerTest, WritesTheFirstStartOnceAndKeepsItAfterwards) {
    RemoteConfigHandler& handler = start_run();
    (void)handler;
    frames(1);
    const std::string first = prefs::preferences().get_string(RemoteConfigHandler::kFirstDateKey);
    EXPECT_TRUE(first.starts_with("-")) << first;
    // Differs from any date the handler would write now, so a second write would show.
    prefs::preferences().set_string(RemoteConfigHandler::kFirstDateKey, "-1");
    world->create_object("RC2").add_component<RemoteConfigHandler>();
    frames(2);
    EXPECT_EQ(prefs::preferences().get_string(RemoteConfigHandler::kFirstDateKey), "-1");
    EXPECT_EQ(world->find_object("RC2"), nullptr) << "a second handler removes itself";
}

TEST_F(RemoteConfigHandlerTest, WithoutTheBackendNothingIsFetchedAndPromotionStaysOff) {
    auto* handler = world->create_object("RC").add_component<RemoteConfigHandler>();
    Object& shown = world->create_object("Promo");
    world->create_object("Show").add_component<ShowIfCPEnabled>()->ObjectToShowAndHide = &shown;
    // Twenty frames are 2 seconds of game time; no fixer exists and the backend's check is never
    // answered.
    frames(20);
    EXPECT_FALSE(handler->StartedSetup);
    EXPECT_FALSE(handler->CPEnabledConfig);
    EXPECT_FALSE(shown.active_self());
    EXPECT_THAT(handler->remoteVars, IsEmpty());
}

} // namespace

/*
 * Runs the end screen tiles and the download-all popup against a recording URL opener and a fake
 * backend. A call on a panel looks up an address and opens the gate, and the address reaches the
 * opener only after a passing answer. The fixture fills process-wide settings before each test and
 * clears them afterwards, together with the opener, the backend and CPData's statics.
 */
#include "common/QMBackendFixer.h"
#include "cross_promotion/CPData.h"
#include "cross_promotion/DownloadAllGamesPopup.h"
#include "cross_promotion/EndScreenCP.h"
#include "gate/gate_test_support.h"
#include "platform/backend/fake_backend.h"
#include "platform/engine/settings.h"
#include "platform/os/url_opener.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::LogCapture;
using testing_support::TestGate;
using testing_support::TestWorld;

namespace {

class PromotionPanelsTest : public testing::Test {
protected:
    PromotionPanelsTest() {
        settings().set("endScreen.bundleIds", Json::array({"com.a", "com.b", "com.c"}));
        settings().set("endScreen.storeIds", Json::array({"1", "2", "3"}));
        settings().set("endScreen.storeLinks", Json::array({"https://s/1", "https://s/2"}));
        settings().set("endScreen.shownBundleIds", Json::array({"com.b"}));
        settings().set("cp.androidStorePagePrefix", "https://play/details?id=");
        settings().set("cp.developerPageLink", "https://play/dev");
        // The opener captures this fixture, so the destructor has to replace it before the fixture
        // is gone.
        os::set_url_opener([this](const std::string& url) { opened.push_back(url); });
        auto fake = std::make_unique<backend::FakeBackend>();
        backend = fake.get();
        backend::set_backend(std::move(fake));
    }
    ~PromotionPanelsTest() override {
        for (const char* key :
             {"endScreen.bundleIds", "endScreen.storeIds", "endScreen.storeLinks",
              "endScreen.shownBundleIds", "cp.androidStorePagePrefix", "cp.developerPageLink"}) {
            settings().set(key, nullptr);
        }
        os::set_url_opener({});
        backend::set_backend(nullptr);
        Nuvo::CPData::Reset();
    }

    TestWorld world;
    LogCapture log;
    backend::FakeBackend* backend = nullptr;
    std::vector<std::string> opened;
};

TEST_F(PromotionPanelsTest, EndScreenTilesShowTheChosenAppsAndLeadToTheirPages) {
    std::vector<Handle<Object>> tiles;
    for (const char* name : {"A", "B", "C"}) {
        // Tiles follow the order of the bundle ids. Only "com.b" is listed as shown, so the second
        // tile alone stays active after the first frame.
        tiles.emplace_back(&world->create_object(name));
    }
    auto* panel = world->create_object("EndScreenCP").add_component<EndScreenCP>();
    // Set before the first frame, because that frame is when the panel applies the settings to its
    // tiles.
    panel->PromotedGamesObjects = tiles;
    world.frames(1);
    EXPECT_FALSE(tiles[0]->active_self());
    EXPECT_TRUE(tiles[1]->active_self());
    EXPECT_FALSE(tiles[2]->active_self());
    EXPECT_EQ(panel->GameIdByBundleId.at("com.c"), "3");
    EXPECT_FALSE(panel->LinkByBundleId.contains("com.c")) << "only as many links as given";

    TestGate gate(*world);
    world.frames(1);
    // This call uses the configured link, while OpenNativeWindow builds an address from the prefix
    // and the id, so the two addresses differ in form.
    panel->GoToURLByBundleId("com.b");
    EXPECT_THAT(opened, IsEmpty()) << "nothing leaves before the gate is passed";
    gate.answer("1980");
    panel->OpenNativeWindow("com.a");
    gate.answer("1980");
    panel->GoToURLByBundleId("com.unknown");
    panel->OpenNativeWindow("com.unknown");
    EXPECT_FALSE(gate.gate->IsOpen()) << "an app without a page opens no gate";
    EXPECT_THAT(opened, ElementsAre("https://s/2", "https://play/details?id=com.a"));
}

TEST_F(PromotionPanelsTest, ATileClickIsCountedOnlyWhileTheBackendIsReady) {
    auto* panel = world->create_object("EndScreenCP").add_component<EndScreenCP>();
    // The backend is not ready yet, so this click is lost and not sent later; the count below
    // stays at one.
    panel->TriggerEvent("farm");
    EXPECT_THAT(backend->events, IsEmpty());
    world->create_object("Fixer").add_component<QMBackendFixer>();
    world.frames(1);
    backend->answer(backend::DependencyStatus::Available);
    panel->TriggerEvent("farm");
    ASSERT_EQ(backend->events.size(), 1u);
    EXPECT_EQ(backend->events[0].name, "cp_game_clicked_ig");
    EXPECT_EQ(backend->events[0].parameters[0].name, "game");
    EXPECT_EQ(backend->events[0].parameters[0].value, "farm");
}

TEST_F(PromotionPanelsTest, TheDownloadAllPopupOpensTheCurrentLinkAndOnlyHttpAddresses) {
    auto* popup = world->create_object("Popup").add_component<DownloadAllGamesPopup>();
    TestGate gate(*world);
    world.frames(1);
    popup->OpenDownloadLink();
    // The link in force when the gate is passed is the one opened.
    Nuvo::CPData::DownloadAllData.GooglePlayLink = "https://play/all";
    gate.answer("1980");
    // The id given here does not choose the page: the popup leads to the developer page from the
    // settings.
    popup->OpenNativeWindow("com.a");
    EXPECT_THAT(opened, ElementsAre("https://play/all")) << "the developer page waits for the gate";
    gate.answer("1980");
    // The gate is passed, yet this scheme is refused with one logged error and the list of opened
    // addresses does not grow.
    Nuvo::CPData::DownloadAllData.GooglePlayLink = "javascript:alert(1)";
    popup->OpenDownloadLink();
    gate.answer("1980");
    EXPECT_THAT(opened, ElementsAre("https://play/all", "https://play/dev"));
    EXPECT_EQ(log.errors.size(), 1u);

    popup->Show();
    EXPECT_FALSE(popup->IsShown) << "without its animation nothing changes";
    // A second popup does not stay beside the first: its object is gone after one frame.
    world->create_object("Popup2").add_component<DownloadAllGamesPopup>();
    world.frames(1);
    EXPECT_EQ(world->find_object("Popup2"), nullptr);
}

} // namespace

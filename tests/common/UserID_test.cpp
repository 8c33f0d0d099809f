/*
 * Checks what is kept between runs: stored flags, the session count and first version, and the
 * user identifier. StoredData installs a store in a temporary folder and two fakes as the
 * process-wide services, so the code under test reaches them through its normal calls. Identity
 * adds a world in which UserID asks the fake service, stores the answer and passes it to the
 * backend. Tests steer this by answering through the fakes and then running frames, in which
 * UserID picks the answers up.
 */
#include "common/PlayerPrefsHelper.h"
#include "common/UserData.h"
#include "common/UserID.h"
#include "common/_generatedData.h"
#include "platform/appsetid/fake_appsetid.h"
#include "platform/backend/fake_backend.h"
#include "platform/prefs/prefs.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>

using namespace Common;
using platform::prefs::preferences;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// A store in a temporary folder, the fake identifier service and the fake backend.
struct StoredData : testing::Test {
    StoredData() {
        platform::prefs::set_preferences(
            std::make_unique<platform::prefs::PreferencesStore>(dir.path() / "prefs.json"));
        auto id_service = std::make_unique<platform::appsetid::FakeAppSetId>();
        // The raw pointer is taken before the move, because the service owns the fake afterwards.
        // The same holds for the backend below.
        ids = id_service.get();
        platform::appsetid::set_service(std::move(id_service));
        auto fake_backend = std::make_unique<platform::backend::FakeBackend>();
        backend = fake_backend.get();
        platform::backend::set_backend(std::move(fake_backend));
    }
    ~StoredData() override {
        // The services go back to null while the folder still exists, since members are destroyed
        // after this body. In Identity the world is a member of the derived class, so it is gone
        // before this runs and its components cannot meet missing services.
        platform::appsetid::set_service(nullptr);
        platform::backend::set_backend(nullptr);
        platform::prefs::set_preferences(nullptr);
    }
    TempDir dir;
    platform::appsetid::FakeAppSetId* ids = nullptr;
    platform::backend::FakeBackend* backend = nullptr;
};

TEST_F(StoredData, BoolHolderReadsOneAsTrueAndWritesOnlyChanges) {
    PlayerPrefsHelper::BoolHolder absent("cmn_sfx_mute", true);
    EXPECT_TRUE(absent.Value());
    EXPECT_FALSE(preferences().has_key("cmn_sfx_mute")) << "the default is not written";
    absent.SetValue(true);
    EXPECT_FALSE(preferences().has_key("cmn_sfx_mute"));
    absent.SetValue(false);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(preferences().get_int("cmn_sfx_mute", -1), 0);
    preferences().set_int("other", 2);
    // The key exists, so the default of true plays no part; a stored number counts as true only
    // when it is 1.
    EXPECT_FALSE(PlayerPrefsHelper::BoolHolder("other", true).Value()) << "2 is not 1";
    preferences().set_int("other", 1);
    EXPECT_TRUE(PlayerPrefsHelper::BoolHolder("other", false).Value());
}

TEST_F(StoredData, EachRunCountsASessionAndKeepsTheFirstVersion) {
    const UserData first;
    EXPECT_EQ(first.Sessions(), 1);
    EXPECT_EQ(first.FirstVersion(), _generatedData::Version);
    // Replacing the stored version shows that the second UserData reads it and does not write the
    // current one over it.
    preferences().set_float("cmd_frstversion", 0.5f);
    const UserData second;
    EXPECT_EQ(second.Sessions(), 2);
    EXPECT_EQ(second.FirstVersion(), 0.5f);
}

TEST(BuildStamp, HasARevisionOfFortyHexDigitsAndADate) {
    // regex_match has to cover the whole string, so a shortened hash or an added suffix fails.
    EXPECT_TRUE(std::regex_match(_generatedData::GitCommit, std::regex("[0-9a-f]{40}")));
    EXPECT_TRUE(std::regex_match(_generatedData::BuildDate,
                                 std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
    EXPECT_GT(_generatedData::Version, 0.0f);
    EXPECT_STRNE(_generatedData::GitBranch, "");
}

struct Identity : StoredData {
    // Frames of 0.25 s: the watchdog tests turn seconds into frames with this, 4 to a second.
    Identity() : world({"A", "B"}, 0.25) {}
    UserID* Place() { return world->create_object("UserID").add_component<UserID>(); }
    TestWorld world;
    LogCapture log;
};

TEST_F(Identity, AStoredIdentifierIsReadyAtOnceWithoutAsking) {
    preferences().set_string("@AASID", "stored-id");
    UserID* id = Place();
    EXPECT_TRUE(id->IsReady());
    EXPECT_EQ(ids->requests(), 0);
    EXPECT_THAT(log.lines, testing::Contains(HasSubstr("AppSetID was be saved :stored-id")));
    EXPECT_EQ(UserID::GetUserIDFV(), "stored-id");
}

TEST_F(Identity, AnAnswerIsStoredAndReachesAnalyticsOnceTheBackendIsReady) {
    UserID* id = Place();
    EXPECT_FALSE(id->IsReady());
    EXPECT_EQ(ids->requests(), 1);
    EXPECT_EQ(UserID::GetUserIDFV(), "");
    // Frames pass without an answer first, so the request is still open when the answer comes.
    world.frames(2);
    ids->succeed("1b4e28ba-2fa1-41d2-883f-0016d3cca427");
    world.frames(1);
    EXPECT_TRUE(id->IsReady());
    EXPECT_EQ(UserID::GetUserIDFV(), "1b4e28ba-2fa1-41d2-883f-0016d3cca427");
    EXPECT_THAT(log.lines, testing::Contains(HasSubstr("AppSetID ready :1b4e28ba")));
    EXPECT_TRUE(backend->user_ids.empty()) << "the backend is not ready yet";
    // The test starts the backend's check itself; the identifier has been ready for a while and is
    // handed over only after the check reports Available.
    backend->check_and_fix_dependencies({});
    backend->answer(platform::backend::DependencyStatus::Available);
    world.frames(1);
    EXPECT_THAT(backend->user_ids, ElementsAre("1b4e28ba-2fa1-41d2-883f-0016d3cca427"));
    // The store was saved at once, not only at the end of the frame.
    platform::prefs::PreferencesStore reread(dir.path() / "prefs.json");
    EXPECT_EQ(reread.get_string("@AASID"), "1b4e28ba-2fa1-41d2-883f-0016d3cca427");
}

TEST_F(Identity, AnErrorIsLoggedAndNothingIsStored) {
    UserID* id = Place();
    ids->fail("no service");
    world.frames(1);
    EXPECT_FALSE(id->IsReady());
    EXPECT_FALSE(preferences().has_key("@AASID"));
    EXPECT_THAT(log.errors,
                ElementsAre("Common: AndroidAppSetId.AndroidPluginCallback.onError no service"));
}

TEST_F(Identity, TheWatchdogWarnsOnceAfterFiveAndOnceAfterTenSeconds) {
    // Frames of 0.25 s: an answer after 7 s gives the 5-second warning only.
    Place();
    // 28 frames are 7 s, past the first limit of 5 s but short of 10 s.
    world.frames(28);
    EXPECT_THAT(log.errors, ElementsAre("Common: _androidAatchdog timeover 5"));
    ids->succeed("1b4e28ba-2fa1-41d2-883f-0016d3cca427");
    // Another 10 s bring the total to 17 s. The second warning must stay away because the answer
    // ended the watch.
    world.frames(40);
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(Identity, TheWatchdogKeepsWaitingAfterBothWarnings) {
    UserID* id = Place();
    // 60 frames are 15 s, past both limits. A late answer is still accepted below.
    world.frames(60);
    EXPECT_THAT(log.errors, ElementsAre("Common: _androidAatchdog timeover 5",
                                        "Common: _androidAatchdog timeover 10"));
    ids->succeed("1b4e28ba-2fa1-41d2-883f-0016d3cca427");
    world.frames(1);
    EXPECT_TRUE(id->IsReady());
}

TEST_F(Identity, ASecondCopyDestroysItselfAndAsksNothing) {
    Place();
    platform::Object& copy = world->create_object("copy");
    copy.add_component<UserID>();
    // The copy removes its whole object, not just the component, and the frame lets that happen
    // before the lookup by name.
    world.frames(1);
    EXPECT_EQ(world->find_object("copy"), nullptr);
    EXPECT_EQ(ids->requests(), 1);
}

} // namespace

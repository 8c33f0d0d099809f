/*
 * Drives the static promotion data store through a fake web, a fresh preferences store and a
 * temporary data folder, so a round from server list to buttons and cached files runs without a
 * network. The fixture installs these services before each of its tests. A test then calls init,
 * puts files in the cache as needed and hands a slot list to UpdateDataFromServer. A valid slot is
 * shown once its files are on disk, and defaults fill the places left. CPData keeps its state in
 * statics, so the fixture resets it at the end. The last test checks cache file names alone and
 * needs no fixture.
 */
#include "cross_promotion/CPData.h"
#include "fake_web.h"
#include "platform/files/data_folder.h"
#include "platform/prefs/prefs.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using Nuvo::CPData;
using Nuvo::CPServer;
using testing::ElementsAre;
using testing_support::FakeWeb;
using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestWorld;
namespace fs = std::filesystem;

namespace {

// Adds no behaviour of its own; CPData::Init needs a component as its host, and this one is
// attached to an object of the test world.
struct Host : Behaviour {};

// The analytics name carries no suffix, so in an expected list a default such as "end0" is easily
// told from a server slot such as "b_egb".
CPData::CPButtonData default_button(const std::string& name) {
    return {.Icon = "sprites/" + name + "_icon.svg",
            .Logo = "sprites/" + name + "_logo.svg",
            .AnalyticsName = name,
            .GooglePlayBundleId = "com.example." + name};
}

// Fills just the addresses that belong to the slot's kind. For example, id "b" as an end game
// button gets "b_icon.png" and "b_logo.png" and leaves the video and big image empty. An unknown
// kind falls into the last branch and gets an icon and a logo too, which the clean-up test relies
// on.
CPServer::CPResponceSlot slot(const std::string& id, const std::string& kind,
                              const std::string& bundle, bool permanent = false) {
    CPServer::CPResponceSlot s{.slotID = id,
                               .googlePlayBundleId = bundle,
                               .appleStoreGameID = "1" + id,
                               .type = kind,
                               .permanent = permanent};
    if (kind == CPServer::POPUP_VIDEO) {
        s.videoUrl = "http://promo.test/" + id + ".mp4";
    } else if (kind == CPServer::POPUP_BIG_IMAGE) {
        s.bigImageUrl = "http://promo.test/" + id + "_big.png";
    } else {
        s.iconUrl = "http://promo.test/" + id + "_icon.png";
        s.logoUrl = "http://promo.test/" + id + "_logo.png";
    }
    return s;
}

// Keeps the order of the buttons, so ElementsAre checks both which buttons are shown and where.
std::vector<std::string> names(const std::vector<CPData::CPButtonData>& buttons) {
    std::vector<std::string> out;
    for (const auto& b : buttons) {
        out.push_back(b.AnalyticsName);
    }
    return out;
}

class CPDataTest : public testing::Test {
protected:
    CPDataTest() {
        // The folder, preferences and web are in place before a test can call init, which works
        // with all of them.
        files::set_data_folder(data.path());
        prefs::set_preferences(std::make_unique<prefs::PreferencesStore>(""));
        // set_web takes ownership, so the raw pointer is kept for answering requests and is good
        // only until the destructor replaces the service.
        auto owned = std::make_unique<FakeWeb>();
        web = owned.get();
        web::set_web(std::move(owned));
        host = world->create_object("startup").add_component<Host>();
        // The expected lists keep these lengths: three end game buttons and two popup buttons,
        // however many slots the server adds.
        defaults.DefualtEndgameButtons = {default_button("end0"), default_button("end1"),
                                          default_button("end2")};
        defaults.DefualtPopupButtons = {default_button("pop0"), default_button("pop1")};
        defaults.DefaultVideoData.AnalyticsName = "video0";
    }
    ~CPDataTest() override {
        // The statics outlive the fixture, so without this call the buttons of one test would show
        // up in the next. It runs first, while the web and preferences are still installed.
        CPData::Reset();
        web::set_web(nullptr);
        prefs::set_preferences(nullptr);
        files::set_data_folder(".");
    }

    // Left to the test and not done in the constructor, so that a test can store preferences or
    // cached files first. Calling it again after Reset stands for the next start of the app.
    void init() { CPData::Init(*host, defaults); }
    // Puts the cached file of `url` on disk.
    void cache(const std::string& url) {
        // An ofstream does not create missing folders and would fail silently, so the folder is
        // made first. The temporary stream closes at the end of its statement, which leaves the
        // file complete on disk. Its content does not matter to these tests, even for a video.
        fs::create_directories(CPData::LOCAL_FOLDER());
        std::ofstream(CPData::_getLocalFileName(url)) << "picture";
    }
    void cache_all(const CPServer::CPResponceSlot& s) {
        for (const auto& url : {s.iconUrl, s.logoUrl, s.videoUrl, s.bigImageUrl}) {
            if (!url.empty()) {
                cache(url);
            }
        }
    }
    // Counts exact matches among the requests sent, so a retry shows up as 2.
    std::size_t asked(const std::string& url) const {
        const auto urls = web->urls();
        return static_cast<std::size_t>(std::count(urls.begin(), urls.end(), url));
    }

    // Declared before the world and so destroyed after it: the folder lasts as long as the objects
    // that may use it.
    TempDir data;
    TestWorld world{{"A"}, 1.0};
    LogCapture log;
    FakeWeb* web = nullptr;
    Host* host = nullptr;
    CPData::InitData defaults;
};

TEST_F(CPDataTest, FirstRunWithoutNetworkShowsEveryDefaultAndStoresNothing) {
    init();
    EXPECT_THAT(names(CPData::EndGameButtons), ElementsAre("end0", "end1", "end2"));
    EXPECT_THAT(names(CPData::PopupGameButtons), ElementsAre("pop0", "pop1"));
    EXPECT_EQ(CPData::VideoData.AnalyticsName, "video0");
    // Defaults must not be saved as if they were a list from the server.
    EXPECT_FALSE(prefs::preferences().has_key(CPData::CPCPExistSlotsID));
    EXPECT_TRUE(web->sent.empty());
}

TEST_F(CPDataTest, PermanentSlotsComeFirstInTheServersOrderAndDefaultsFillTheRest) {
    init();
    // "b" is listed before "a" so that sorting by name would be noticed. Two permanent slots take
    // the first two of three places and "end0" the last; the single popup slot leaves one place
    // for "pop0".
    const std::vector slots{slot("b", CPServer::END_GAME_BUTTON, "com.b", true),
                            slot("a", CPServer::END_GAME_BUTTON, "com.a", true),
                            slot("pop", CPServer::POPUP_BUTTON, "com.p")};
    for (const auto& s : slots) {
        cache_all(s);
    }
    CPData::UpdateDataFromServer(slots);
    EXPECT_THAT(names(CPData::EndGameButtons), ElementsAre("b_egb", "a_egb", "end0"));
    EXPECT_THAT(names(CPData::PopupGameButtons), ElementsAre("pop_ppb", "pop0"));
    // A server button keeps its remote address in IconUrlPath, while GetIcon gives the cached
    // file. A default has no cached file and gives its sprite.
    EXPECT_EQ(CPData::EndGameButtons[0].IconUrlPath, slots[0].iconUrl);
    EXPECT_EQ(CPData::EndGameButtons[0].GetIcon(), CPData::_getLocalFileName(slots[0].iconUrl));
    EXPECT_EQ(CPData::EndGameButtons[2].GetIcon(), "sprites/end0_icon.svg");
}

TEST_F(CPDataTest, ThePopupNeverShowsAButtonForTheAppOfItsVideo) {
    init();
    // "same" is permanent and would otherwise come first, but it shares its bundle id with the
    // video and is dropped. That leaves "other" and one default.
    const std::vector slots{slot("vid", CPServer::POPUP_VIDEO, "com.same"),
                            slot("same", CPServer::POPUP_BUTTON, "com.same", true),
                            slot("other", CPServer::POPUP_BUTTON, "com.other")};
    for (const auto& s : slots) {
        cache_all(s);
    }
    CPData::UpdateDataFromServer(slots);
    EXPECT_EQ(CPData::VideoData.AnalyticsName, "vid_ppv");
    EXPECT_EQ(CPData::VideoData.LocalURL, CPData::_getLocalFileName(slots[0].videoUrl).string());
    EXPECT_THAT(names(CPData::PopupGameButtons), ElementsAre("other_ppb", "pop0"));
}

TEST_F(CPDataTest, ASlotWithoutAStorePageOrAPictureAddressIsSkippedAndNothingIsFetchedForIt) {
    init();
    auto no_icon = slot("noicon", CPServer::END_GAME_BUTTON, "com.noicon", true);
    no_icon.iconUrl.clear();
    // Each bad slot is permanent, so it would be placed ahead of "good" if it were accepted. The
    // ids fail in different ways: empty, with query characters, with an empty part, and with a
    // path.
    std::vector slots{slot("noid", CPServer::END_GAME_BUTTON, "", true),
                      slot("query", CPServer::END_GAME_BUTTON, "com.x&y=1", true),
                      slot("dots", CPServer::END_GAME_BUTTON, "com..x", true),
                      no_icon,
                      slot("vid", CPServer::POPUP_VIDEO, "com.vid/../x", true),
                      slot("good", CPServer::END_GAME_BUTTON, "com.good")};
    // With the logo on disk, the missing icon address is the one thing that holds this slot back.
    // The other bad slots stay uncached, so a wrongly accepted one would show up as a request.
    cache(no_icon.logoUrl);
    cache_all(slots.back());
    CPData::UpdateDataFromServer(slots);
    EXPECT_THAT(names(CPData::EndGameButtons), ElementsAre("good_egb", "end0", "end1"));
    EXPECT_EQ(CPData::VideoData.AnalyticsName, "video0");
    EXPECT_TRUE(web->sent.empty());
}

TEST_F(CPDataTest, ASlotWaitsForItsMissingIconAndIsPlacedOnceItArrives) {
    init();
    const auto s = slot("late", CPServer::END_GAME_BUTTON, "com.late", true);
    // With the logo present, exactly one request is expected, for the icon.
    cache(s.logoUrl);
    CPData::UpdateDataFromServer({s});
    EXPECT_THAT(names(CPData::EndGameButtons), ElementsAre("end0", "end1", "end2"));
    EXPECT_THAT(web->urls(), ElementsAre(s.iconUrl));
    // The download is written under a temporary name, so a partial file is not taken for a
    // finished picture. Once the answer is handled, the final name exists and the temporary one is
    // gone.
    EXPECT_EQ(web->sent[0].request.into_file, CPData::_getTempFileName(s.iconUrl));

    web->answer(s.iconUrl, "icon bytes");
    world.frames(2);
    EXPECT_THAT(names(CPData::EndGameButtons), ElementsAre("late_egb", "end0", "end1"));
    EXPECT_TRUE(fs::exists(CPData::_getLocalFileName(s.iconUrl)));
    EXPECT_FALSE(fs::exists(CPData::_getTempFileName(s.iconUrl)));
}

TEST_F(CPDataTest, AFailedDownloadIsRetriedOnlyWhenTheNetworkWasMissing) {
    init();
    const auto error = slot("error", CPServer::POPUP_VIDEO, "com.e", true);
    const auto offline = slot("offline", CPServer::POPUP_VIDEO, "com.o", true);
    const auto huge = slot("huge", CPServer::POPUP_VIDEO, "com.h", true);
    // Each video goes in a list of its own, so that all three requests are started.
    for (const auto& s : {error, offline, huge}) {
        CPData::UpdateDataFromServer({s});
    }
    web->answer(error.videoUrl, "not found", 404);
    web->fail(offline.videoUrl, web::Outcome::ConnectionError);
    web->fail(huge.videoUrl, web::Outcome::DataProcessingError);
    // Enough frames for the failures to be handled and for the wait before a retry to run out. The
    // second round of updates then asks again for the offline file alone.
    world.frames(40);
    for (const auto& s : {error, offline, huge}) {
        CPData::UpdateDataFromServer({s});
    }
    world.frames(1);
    EXPECT_EQ(asked(error.videoUrl), 1u) << "an error answer is not asked again in this run";
    EXPECT_EQ(asked(huge.videoUrl), 1u) << "a file over the cap is not asked again in this run";
    EXPECT_EQ(asked(offline.videoUrl), 2u) << "a missing network is tried again after 10 s";
    EXPECT_EQ(CPData::VideoData.AnalyticsName, "video0");
}

TEST_F(CPDataTest, TheCleanUpKeepsDownloadsInProgressAndEveryNamedFile) {
    init();
    // One slot of each known kind, and "sticker" as an unknown one. Ten files are on disk before
    // the update and seven remain: the old icon and the two pictures of the unknown slot go.
    const std::vector slots{
        slot("v", CPServer::POPUP_VIDEO, "com.v"), slot("big", CPServer::POPUP_BIG_IMAGE, "com.b"),
        slot("e", CPServer::END_GAME_BUTTON, "com.e"), slot("p", CPServer::POPUP_BUTTON, "com.p"),
        slot("odd", "sticker", "com.o")};
    for (const auto& s : slots) {
        cache_all(s);
    }
    cache("http://promo.test/old_icon.png");
    // No slot names this file; its temporary ending alone marks it as a download in progress and
    // keeps it.
    std::ofstream(CPData::LOCAL_FOLDER() / "half.png.cptemp") << "half";
    CPData::UpdateDataFromServer(slots);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(CPData::LOCAL_FOLDER())) {
        left.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_THAT(left, ElementsAre("big_big.png", "e_icon.png", "e_logo.png", "half.png.cptemp",
                                  "p_icon.png", "p_logo.png", "v.mp4"));
    EXPECT_THAT(log.errors, ElementsAre("Common: cant find type sticker"));
}

TEST_F(CPDataTest, AStoredListAndLinksAreAppliedAtTheNextStart) {
    const auto s = slot("kept", CPServer::END_GAME_BUTTON, "com.k", true);
    cache_all(s);
    init();
    CPData::UpdateDataFromServer({s});
    CPData::UpdateDataFromServer(CPServer::CPResponceDownloadAll{"http://a/g", "http://a/s"});
    // Clears the statics but not the preferences or the folder, so what the second init shows can
    // come only from storage.
    CPData::Reset();
    init();
    EXPECT_EQ(CPData::EndGameButtons[0].AnalyticsName, "kept_egb");
    EXPECT_EQ(CPData::DownloadAllData.GooglePlayLink, "http://a/g");
    EXPECT_EQ(CPData::DownloadAllData.AppleStoreLink, "http://a/s");
}

TEST_F(CPDataTest, ACorruptStoredListFallsBackToDefaultsAndIsFetchedAnew) {
    CPServer::SetCPExistMD5("abc");
    // The first value is not valid JSON, and the second is valid but an array where links are
    // expected. Each is reported once, hence two equal errors. Both are stored before init, which
    // reads them.
    prefs::preferences().set_string(CPData::CPCPExistSlotsID, "{\"Slots\": [ broken");
    prefs::preferences().set_string(CPData::CPDownloadAllCacheID, "[1, 2]");
    defaults.DefaultDonwnloadAll.GooglePlayLink = "http://default/g";
    init();
    EXPECT_THAT(names(CPData::EndGameButtons), ElementsAre("end0", "end1", "end2"));
    EXPECT_EQ(CPData::DownloadAllData.GooglePlayLink, "http://default/g");
    EXPECT_THAT(log.errors, ElementsAre("Common: can't parse slots", "Common: can't parse slots"));
    // Had "abc" stayed, the same list from the server would count as already known and the
    // defaults would remain.
    EXPECT_EQ(CPServer::CPExistMD5(), "") << "so that the server's unchanged list is applied";
    EXPECT_FALSE(prefs::preferences().has_key(CPData::CPCPExistSlotsID));
}

TEST(CPDataCacheName, NamesFromTheServerNeverLeaveTheCacheFolder) {
    const std::string long_name(300, 'a');
    // The length is given because a string built from the bare literal would end at the NUL; the
    // seven characters include it.
    const std::string with_nul("a\0b.png", 7);
    const struct {
        std::string url;
        bool kept_as_is;
    } cases[] = {
        {"http://h/files/icon.png", true}, {"http://h/files/My-Icon_2.JPG", true},
        {"http://h/files/..", false},      {"http://h/files/.", false},
        {"http://h/files/", false},        {"", false},
        {"..%2F..%2Fescape.png", false},   {"http://h/x?name=a b", false},
        {"http://h/" + long_name, false},  {"http://h/" + with_nul, false},
        {"http://h/photo.cptemp", false},  {"C:\\Windows\\evil.dll", false},
    };
    for (const auto& c : cases) {
        const std::string name = CPData::CacheFileName(c.url);
        SCOPED_TRACE(c.url);
        EXPECT_FALSE(name.empty());
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
        // The 300-character name has to be shortened to meet this bound.
        EXPECT_LE(name.size(), 140u);
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "0123456789._-"),
                  std::string::npos);
        // That ending is kept for downloads in progress, which the clean-up leaves alone.
        EXPECT_FALSE(name.ends_with(".cptemp"));
        EXPECT_EQ(name == c.url.substr(c.url.rfind('/') + 1), c.kept_as_is);
        EXPECT_EQ(CPData::_getLocalFileName(c.url).parent_path(), CPData::LOCAL_FOLDER());
    }
    // Replacing "?" with "_" alone would give both addresses one file, so a changed name must stay
    // distinct. The host plays no part: equal last parts share a cache file.
    EXPECT_NE(CPData::CacheFileName("http://h/a?b"), CPData::CacheFileName("http://h/a_b"));
    EXPECT_EQ(CPData::CacheFileName("http://one/icon.png"),
              CPData::CacheFileName("http://two/icon.png"));
}

} // namespace

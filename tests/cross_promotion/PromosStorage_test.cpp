/*
 * Tests how PromosStorage fetches icons, gallery pictures and the video from the cloud, keeps them
 * as files and uses those files again on later runs. Pictures are stored in a wrapper around their
 * bytes, the video as it came. A new storage stands for a new run of the game, and days_later
 * moves the date, so a test can fetch in one run and reload in the next. The request count then
 * tells whether media came from the files or from the server.
 */
#include "cross_promotion/PromosStorage.h"
#include "cross_promotion/RemoteConfigHandler.h"
#include "platform/prefs/prefs.h"
#include "platform/render/scene/screen_capture.h"
#include "promo_storage_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing_support::file_bytes;
using testing_support::LogCapture;
using testing_support::png_of;
using testing_support::PromoStorageTest;

namespace {

TEST(PromosStorageFiles, APictureIsWrappedAsASerializedByteArrayOfItsLengthPlus28) {
    const std::string wrapped = PromosStorage::WrapBytes("abc");
    // The length is given because the text holds zero bytes: 27 bytes in front, 3 of payload and 1
    // at the end make 31. The payload is a literal of its own, since a, b and c right after \x02
    // would be read as more hex digits of that escape.
    const std::string expected(
        "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00"
        "\x0F\x01\x00\x00\x00\x03\x00\x00\x00\x02"
        "abc\x0B",
        31);
    EXPECT_EQ(wrapped, expected);
    EXPECT_EQ(PromosStorage::UnwrapBytes(wrapped), "abc");
    EXPECT_EQ(PromosStorage::UnwrapBytes(PromosStorage::WrapBytes("")), "");
}

TEST(PromosStorageFiles, AMalformedFileGivesNothing) {
    const std::string good = PromosStorage::WrapBytes("picture");
    std::string wrong_length = good;
    // Byte 22 holds the payload length, 7 for "picture", so 9 no longer fits the file.
    wrong_length[22] = 9;
    std::string wrong_end = good;
    wrong_end.back() = 0;
    std::string wrong_header = good;
    wrong_header[5] = 0;
    // Besides the three altered copies: an empty file, one shorter than the 28 fixed bytes, one a
    // byte short, one a byte long, and a bare PNG signature without the wrapper.
    for (const std::string& bad :
         {std::string(), good.substr(0, 20), good.substr(0, good.size() - 1), good + "x",
          wrong_length, wrong_end, wrong_header, std::string("\x89PNG\r\n\x1a\n", 8)}) {
        // nullopt and not an empty string, because an empty payload is a valid file that unwraps
        // to "".
        EXPECT_EQ(PromosStorage::UnwrapBytes(bad), std::nullopt) << bad.size();
    }
}

TEST(PromosStorageFiles, TheMediaNameIsTheThirdPartOfAPlainBundleId) {
    // The id is split at its dots: com.example.tiny_farm-2.extra gives tiny_farm-2 and the fourth
    // part is ignored. The name becomes part of file names and cloud paths, so a slash or a space
    // in it must give an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"com.example.tinyfarm", "tinyfarm"},
        {"com.example.tiny_farm-2.extra", "tiny_farm-2"},
        {"com.example", ""},
        {"tinyfarm", ""},
        {"com.example.", ""},
        {"com.example.x/../../escape", ""},
        {"com.example.tiny farm", ""},
        {"", ""},
    };
    for (const auto& [bundle, name] : cases) {
        EXPECT_EQ(PromosStorage::MediaName(bundle), name) << bundle;
    }
}

TEST_F(PromoStorageTest, IconsFetchedTodayAreKeptAsFilesAndDatedAndLoadFromThemWithinTheDays) {
    PromosStorage& storage = new_storage();
    storage.storeIcons(games, false);
    EXPECT_TRUE(storage.startedFetching);
    ASSERT_TRUE(run_until([&] { return storage.iconsSprites.size() == 3; }));
    EXPECT_TRUE(storage.isIconsHealthy);
    EXPECT_THAT(requests,
                UnorderedElementsAre("GamesIcons/tinybakery.png", "GamesIcons/tinyfarm.png",
                                     "GamesIcons/tinyzoo.png"));
    // The file holds the downloaded bytes inside the wrapper, not the bare picture.
    EXPECT_EQ(file_bytes(PromosStorage::IconFile("tinyfarm")),
              PromosStorage::WrapBytes(cloud["GamesIcons/tinyfarm.png"]));
    EXPECT_TRUE(prefs::preferences().has_key(PromosStorage::kIconsDateKey));
    EXPECT_EQ(storage.iconsSprites.at("com.example.tinyfarm")->pixels().rgba[1], 255);

    // A later run within five days, without network: the icons come from the files.
    server.http.stop();
    // 4.9 days lie just inside the limit of five; the next test takes 5.1, just outside.
    days_later(4.9);
    PromosStorage& again = new_storage();
    again.storeIcons(games, true);
    // Checked without stepping the world, so loading from files has to finish within the call.
    EXPECT_TRUE(again.isIconsHealthy);
    EXPECT_EQ(again.iconsSprites.size(), 3u);
    EXPECT_EQ(request_count(), 3u);
}

TEST_F(PromoStorageTest, IconsOlderThanTheDaysAreFetchedAgain) {
    ASSERT_TRUE(icons_fetched());
    days_later(5.1);
    PromosStorage& again = new_storage();
    again.storeIcons(games, false);
    ASSERT_TRUE(run_until([&] { return again.iconsSprites.size() == 3; }));
    // Three requests from the first run and three from this one.
    EXPECT_EQ(request_count(), 6u);
}

TEST_F(PromoStorageTest, StaleIconsWithoutNetworkAreNeitherFetchedNorShown) {
    ASSERT_TRUE(icons_fetched());
    days_later(6);
    PromosStorage& again = new_storage();
    // Too old to use and, with true for no network, impossible to renew, so the run goes without
    // icons.
    again.storeIcons(games, true);
    world.frames(3);
    EXPECT_FALSE(again.isIconsHealthy);
    EXPECT_THAT(again.iconsSprites, IsEmpty());
    EXPECT_FALSE(again.startedFetching);
    EXPECT_EQ(request_count(), 3u);
}

TEST_F(PromoStorageTest, OnlyTheFirstStoreCallOfARunCounts) {
    PromosStorage& storage = new_storage();
    storage.storeIcons(games, false);
    // Neither the shorter list nor the video call may replace the first call's games or add a
    // request.
    storage.storeIcons({games[0]}, false);
    storage.storeVideo(games, false);
    EXPECT_EQ(storage.gamesData.size(), 3u);
    ASSERT_TRUE(run_until([&] { return storage.iconsSprites.size() == 3; }));
    EXPECT_EQ(request_count(), 3u);
}

TEST_F(PromoStorageTest, AFailedOrBrokenDownloadLeavesThatAppWithoutMediaAndLogsWhy) {
    cloud.erase("GamesIcons/tinyzoo.png");
    // The server delivers this one without an error, so it must be the decoding that turns it
    // down.
    cloud["GamesIcons/tinyfarm.png"] = "<html>not a picture</html>";
    std::vector<PromosStorage::Game> with_odd = games;
    // An id without a third part has no media name and so no request: four entries, three
    // requests.
    with_odd.push_back({"com.example", "No Media Name", "1"});
    LogCapture log;
    PromosStorage& storage = new_storage();
    storage.storeIcons(with_odd, false);
    // Waits until all three downloads are settled: two errors, for zoo and farm, and one sprite,
    // for bakery.
    ASSERT_TRUE(run_until([&] { return log.errors.size() == 2 && !storage.iconsSprites.empty(); }));
    world.frames(2);
    EXPECT_THAT(storage.iconsSprites, ElementsAre(testing::Key("com.example.tinybakery")));
    EXPECT_THAT(log.errors, Contains(HasSubstr("GamesIcons/tinyzoo.png")));
    // A body that is no picture must not be saved, or later runs would load it from disk.
    EXPECT_FALSE(std::filesystem::exists(PromosStorage::IconFile("tinyfarm")));
    EXPECT_EQ(request_count(), 3u);
}

TEST_F(PromoStorageTest, AStoredFileThatIsNotAPictureIsSkippedWithAnError) {
    ASSERT_TRUE(icons_fetched());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next storage reads it.
    std::ofstream(PromosStorage::IconFile("tinyzoo"), std::ios::binary) << "garbage";
    LogCapture log;
    PromosStorage& again = new_storage();
    again.storeIcons(games, true);
    EXPECT_EQ(again.iconsSprites.size(), 2u);
    EXPECT_THAT(log.errors, ElementsAre(HasSubstr("IconImage-tinyzoo.dat")));
}

TEST_F(PromoStorageTest, GalleryPicturesAreFetchedSavedAndReadBackLikeIcons) {
    PromosStorage& storage = new_storage();
    storage.storeImages(games, false);
    ASSERT_TRUE(run_until([&] { return storage.imagesSprites.size() == 3; }));
    EXPECT_TRUE(storage.isGalleryHealthy);
    // Gallery pictures have their own cloud folder, file and date key, separate from those of the
    // icons.
    EXPECT_EQ(file_bytes(PromosStorage::ImageFile("tinyzoo")),
              PromosStorage::WrapBytes(cloud["GamesPromos/tinyzoo.png"]));
    EXPECT_TRUE(prefs::preferences().has_key(PromosStorage::kImagesDateKey));
    days_later(1);
    PromosStorage& again = new_storage();
    again.storeImages(games, true);
    EXPECT_EQ(again.imagesSprites.size(), 3u);
}

// The video: only while the handler's built-in values are off.
class PromosVideoStorageTest : public PromoStorageTest {
protected:
    PromosVideoStorageTest() {
        // storeVideo depends on this handler: with useDefaultValues off it downloads, with it on
        // it reports the built-in video as ready.
        handler = world->create_object("RC").add_component<RemoteConfigHandler>();
        handler->StartedSetup = true;
        handler->useDefaultValues = false;
    }
    RemoteConfigHandler* handler = nullptr;
};

TEST_F(PromosVideoStorageTest, TheNamedVideoIsDownloadedIntoItsFileAndUsedFromItWithinTheDays) {
    PromosStorage& storage = new_storage();
    storage.videoCloudFileName = "tinyfarm";
    storage.storeVideo(games, false);
    ASSERT_TRUE(run_until([&] { return storage.isVideoHealthy; }));
    EXPECT_THAT(requests, ElementsAre("GamesVideos/tinyfarm.mp4"));
    // Unlike the pictures, the video is stored without the wrapper, so a player can open the file
    // directly.
    EXPECT_EQ(file_bytes(PromosStorage::VideoFile("tinyfarm")), cloud["GamesVideos/tinyfarm.mp4"]);
    ASSERT_TRUE(storage.videoPromoData.has_value());
    // The entry is found by its media name: tinyfarm picks com.example.tinyfarm out of the three
    // games. Index 0 is the bundle id and index 2 the store id.
    EXPECT_EQ((*storage.videoPromoData)[0], "com.example.tinyfarm");
    EXPECT_TRUE(prefs::preferences().has_key(PromosStorage::kVideoDateKey));

    days_later(2);
    PromosStorage& again = new_storage();
    again.videoCloudFileName = "tinyfarm";
    again.storeVideo(games, true);
    EXPECT_TRUE(again.isVideoHealthy);
    EXPECT_EQ((*again.videoPromoData)[2], "100000002");
    EXPECT_EQ(request_count(), 1u);
}

TEST_F(PromosVideoStorageTest, AMissingVideoIsLoggedAndLeavesThePageWithoutOne) {
    cloud.erase("GamesVideos/tinyfarm.mp4");
    LogCapture log;
    PromosStorage& storage = new_storage();
    storage.videoCloudFileName = "tinyfarm";
    storage.storeVideo(games, false);
    ASSERT_TRUE(run_until([&] { return !log.errors.empty(); }));
    EXPECT_FALSE(storage.isVideoHealthy);
    EXPECT_FALSE(storage.videoPromoData.has_value());
    EXPECT_FALSE(std::filesystem::exists(PromosStorage::VideoFile("tinyfarm")));
    // Lists the whole data folder, so a partial file under another name would be found as well.
    EXPECT_THAT(
        std::vector<std::filesystem::path>(std::filesystem::directory_iterator(data.path()), {}),
        IsEmpty())
        << "no part of the download is left behind";
}

TEST_F(PromosVideoStorageTest, WithTheBuiltInValuesNothingIsFetchedAndTheBuiltInVideoIsReady) {
    handler->useDefaultValues = true;
    PromosStorage& storage = new_storage();
    storage.videoCloudFileName = "tinyfarm";
    storage.storeVideo(games, false);
    world.frames(3);
    EXPECT_TRUE(storage.isVideoHealthy);
    // Healthy yet without promo data: there is a video to play but no game to open.
    EXPECT_FALSE(storage.videoPromoData.has_value());
    EXPECT_EQ(request_count(), 0u);
}

TEST_F(PromosVideoStorageTest, TheModeAndVideoNameComeFromPromoGames) {
    // OrganizeData is static and writes its result into this storage, which therefore has to exist
    // first.
    PromosStorage& storage = new_storage();
    const struct {
        const char* value;
        const char* mode;
        const char* video;
    } cases[] = {
        {"showVideo:tinyfarm;com.example.tinyfarm;Tiny Farm;2", "video", "tinyfarm"},
        {"showIcons;com.example.tinyfarm;Tiny Farm", "icons", ""},
        {"showGallery;com.example.tinyfarm;Tiny Farm;2", "gallery", ""},
        {"anything", "gallery", ""},
    };
    for (const auto& c : cases) {
        // The cases share one storage, so the tinyfarm of the first could otherwise still be there
        // when the later ones expect an empty name.
        storage.videoCloudFileName.clear();
        // The part before the first semicolon decides: showVideo:tinyfarm gives the mode video
        // and, after the colon, the name tinyfarm. A value with no known mode, such as "anything",
        // falls back to gallery.
        RemoteConfigHandler::OrganizeData(c.value);
        EXPECT_EQ(storage.promoType, c.mode) << c.value;
        EXPECT_EQ(storage.videoCloudFileName, c.video) << c.value;
    }
}

} // namespace

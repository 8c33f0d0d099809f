/*
 * Runs the three kinds of promotion page, icon list, gallery and video, over a PromosStorage that
 * has already fetched its media. A test first fills a storage and waits for the downloads, then
 * builds the page by hand and steps the world, since the page reads the storage when it starts up.
 * Pages that have nothing to show, or that belong to another mode, remove themselves, which the
 * tests see in their static Instance handles. Opening a store page goes through the gate, so those
 * tests answer it with a birth year.
 */
#include "cross_promotion/IconsList.h"
#include "cross_promotion/PromosGallery.h"
#include "cross_promotion/PromosVideo.h"
#include "platform/render/scene/screen_capture.h"
#include "platform/video/video_test_support.h"
#include "promo_storage_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::PromoStorageTest;

namespace {

// Handed to the lists and galleries as currentGameBundleId, the app they must not promote.
constexpr const char* kOwnGame = "com.example.tinypizzeria";

// The pages over a storage whose icons and pictures came from the cloud storage.
class PromosPagesTest : public PromoStorageTest {
protected:
    // A storage holding the media of `mode` for `entries`, each of which has its file.
    PromosStorage& storage_with(const std::string& mode,
                                const std::vector<PromosStorage::Game>& entries) {
        // Any mode other than icons or gallery only sets promoType and fetches nothing.
        PromosStorage& storage = new_storage();
        storage.promoType = mode;
        if (mode == "icons") {
            storage.storeIcons(entries, false);
            // Waits for one sprite per entry, so an entry without a picture in the cloud would
            // make this fail. It is an expectation and not an assert because an assert cannot
            // leave a function that returns a value.
            EXPECT_TRUE(run_until([&] { return storage.iconsSprites.size() == entries.size(); }));
        } else if (mode == "gallery") {
            storage.storeImages(entries, false);
            EXPECT_TRUE(run_until([&] { return storage.imagesSprites.size() == entries.size(); }));
        }
        world.frames(1);
        return storage;
    }
    // An icon list with `count` items, each an icon image and a name label.
    IconsList& icon_list(int count = 2) {
        Object& list = world->create_object("IconsList");
        // Inactive while it is being put together, so the list becomes active with its items and
        // bundle id in place.
        list.set_active(false);
        auto* icons = list.add_component<IconsList>();
        icons->currentGameBundleId = kOwnGame;
        for (int i = 0; i < count; ++i) {
            Object& item = world->create_object("Icon" + std::to_string(i), &list);
            auto* icon = item.add_component<IconGameItem>();
            icon->image = item.add_component<Image>();
            icon->appNameText = world->create_object("Name", &item).add_component<Text>();
            icons->Icons.emplace_back(icon);
        }
        list.set_active(true);
        return *icons;
    }
    std::string store_page(const std::string& bundle) const { return kStorePrefix + bundle; }
};

TEST_F(PromosPagesTest, TheIconListSkipsThisGameAndFillsTwoItemsInOrder) {
    std::vector<PromosStorage::Game> entries = games;
    // This game goes first, so that skipping it has to move the others up instead of leaving the
    // first item empty.
    entries.insert(entries.begin(), {kOwnGame, "Tiny Pizzeria", "100000000"});
    // storage_with waits for a sprite of each of the four entries, so this game needs a picture
    // too.
    cloud["GamesIcons/tinypizzeria.png"] = testing_support::png_of(9, 9, 9);
    storage_with("icons", entries);
    IconsList& list = icon_list(3);
    world.frames(1);
    ASSERT_TRUE(IconsList::Instance);
    IconGameItem* first = list.Icons[0].get();
    IconGameItem* second = list.Icons[1].get();
    EXPECT_EQ(first->bundleID, "com.example.tinybakery");
    EXPECT_EQ(first->appNameText->text, "Tiny Bakery");
    EXPECT_EQ(first->image->sprite,
              PromosStorage::instance->iconsSprites.at("com.example.tinybakery")->path());
    EXPECT_EQ(second->bundleID, "com.example.tinyfarm");
    EXPECT_EQ(second->iOSId, "100000002");
    // Leaving out this game, three apps remain for three items, yet two are filled and the third
    // item is switched off.
    EXPECT_FALSE(list.Icons[2]->object().active_self()) << "only two apps are listed";
}

TEST_F(PromosPagesTest, AnAppWithoutIconOrStoreIdIsLeftOutNeverShownBroken) {
    testing_support::LogCapture log;
    cloud.erase("GamesIcons/tinybakery.png");
    std::vector<PromosStorage::Game> entries = games;
    // The order becomes bakery, the odd id, farm, zoo. Bakery has lost its picture and the odd id
    // is no plain bundle id, which leaves farm and zoo for the two items.
    entries.insert(entries.begin() + 1, {"com.example.tinyfarm?x=1", "Odd", "9"});
    PromosStorage& storage = new_storage();
    storage.storeIcons(entries, false);
    ASSERT_TRUE(run_until([&] { return storage.iconsSprites.size() == 2; }));
    IconsList& list = icon_list();
    world.frames(1);
    EXPECT_EQ(list.Icons[0]->bundleID, "com.example.tinyfarm");
    EXPECT_EQ(list.Icons[1]->bundleID, "com.example.tinyzoo");
}

TEST_F(PromosPagesTest, TheIconListRemovesItselfWithoutIconsAndASecondListDoesToo) {
    PromosStorage& storage = new_storage();
    // The second argument true stands for no network; with no stored files either, the storage
    // ends up without icons.
    storage.storeIcons(games, true);
    icon_list();
    world.frames(2);
    EXPECT_FALSE(IconsList::Instance);
    EXPECT_EQ(world->find_object("IconsList"), nullptr);

    storage_with("icons", games);
    IconsList& first = icon_list();
    icon_list();
    // The first list holds Instance, so it is the newcomer that goes.
    world.frames(2);
    EXPECT_EQ(IconsList::Instance.get(), &first);
    EXPECT_EQ(world->find_components<IconsList>().size(), 1u);
}

TEST_F(PromosPagesTest, AnIconOpensItsStorePageBehindTheGateOncePerHalfSecond) {
    storage_with("icons", games);
    IconsList& list = icon_list();
    world.frames(1);
    IconGameItem& item = *list.Icons[1];
    item.OpenGamePage();
    EXPECT_TRUE(gate->IsOpen());
    answer_gate("2020");
    EXPECT_THAT(env.opened, IsEmpty()) << "a child's year opens nothing";
    // The first tap already started the half second, even though the gate was not passed, so the
    // next tap has to wait it out.
    world.frames(6);
    item.OpenGamePage();
    answer_gate("1979");
    EXPECT_THAT(env.opened, ElementsAre(store_page("com.example.tinyfarm")));
    // No frame has passed since the last tap, so this one falls inside the half second.
    item.OpenGamePage();
    EXPECT_FALSE(gate->IsOpen()) << "a second tap within half a second does nothing";
    world.frames(6);
    item.OpenGamePage();
    EXPECT_TRUE(gate->IsOpen());
}

// A gallery page: a scroll view with snapping, its content, an item template outside it, a
// download button and `dots` pagination dots.
class GalleryPageTest : public PromosPagesTest {
protected:
    // Builds the page inactive and activates it last, when the references it works with are set.
    // The number of dots also limits how many apps the page can show.
    PromosGallery& gallery(int dots, bool isDefault = false) {
        Object& canvas = world->create_object("Canvas");
        canvas.add_component<Canvas>();
        Object& page = world->create_object("Gallery", &canvas);
        page.set_active(false);
        auto* gallery = page.add_component<PromosGallery>();
        gallery->isDefaultGallery = isDefault;
        gallery->currentGameBundleId = kOwnGame;
        Object& view = world->create_object("Scroll", &page);
        // View and items are both 400 by 300, so one item fills the view and each snap position is
        // one app.
        view.add_component<RectTransform>()->sizeDelta = {400, 300};
        view.add_component<Image>();
        auto* scroll = view.add_component<ScrollRect>();
        scroll->vertical = false;
        Object& content = world->create_object("Content", &view);
        auto* content_rect = content.add_component<RectTransform>();
        content_rect->sizeDelta = {400, 300};
        content.add_component<HorizontalLayoutGroup>();
        scroll->content = content_rect;
        auto* snap = view.add_component<Core::MBScrollSnapping>();
        // Starts hidden; a gallery that finds pictures has to switch it on itself.
        view.set_active(false);
        // The template is a child of the page and not of the content, so it does not become a page
        // of its own.
        Object& item = world->create_object("PromoItem", &page);
        item.add_component<RectTransform>()->sizeDelta = {400, 300};
        item.add_component<Image>();
        item.add_component<PromotGameItem>();
        item.set_active(false);
        auto* download = world->create_object("Download", &page).add_component<Button>();
        for (int i = 0; i < dots; ++i) {
            Object& dot = world->create_object("Dot" + std::to_string(i), &page);
            dot.set_active(false);
            gallery->paginationDots.emplace_back(&dot);
        }
        gallery->scrollSnap = snap;
        gallery->promotGameContainer = &content;
        gallery->promoGameItemTemplate = &item;
        gallery->downloadButton = download;
        page.set_active(true);
        return *gallery;
    }
    // Follows the order of Promos, so callers can check the sequence as well as the choice.
    std::vector<std::string> shown_bundles(const PromosGallery& page) {
        std::vector<std::string> out;
        for (const auto& item : page.Promos) {
            out.push_back(item->bundleID);
        }
        return out;
    }
};

TEST_F(GalleryPageTest, MakesOnePageWithItsDotPerAppAndRemovesTheDotsLeftOver) {
    storage_with("gallery", games);
    PromosGallery& page = gallery(4);
    world.frames(1);
    ASSERT_TRUE(page.setUpFinished);
    EXPECT_THAT(shown_bundles(page), ElementsAre("com.example.tinybakery", "com.example.tinyfarm",
                                                 "com.example.tinyzoo"));
    EXPECT_EQ(page.Promos[1]->object().get_component<Image>()->sprite,
              PromosStorage::instance->imagesSprites.at("com.example.tinyfarm")->path());
    // Three apps use the dots 0 to 2, which all started inactive; dot 3 is the one left over.
    EXPECT_TRUE(page.paginationDots[2]->active_self());
    // The removed dot is looked at a frame later, when its handle has turned empty.
    world.frames(1);
    EXPECT_FALSE(page.paginationDots[3]) << "the unused dot is gone";
    EXPECT_TRUE(page.scrollSnap->object().active_self());
}

TEST_F(GalleryPageTest, MoreAppsThanDotsShowsOnlyAsManyAsThereAreDots) {
    storage_with("gallery", games);
    PromosGallery& page = gallery(2);
    world.frames(1);
    // Three apps against two dots give two pages, the first two in the storage's order.
    EXPECT_THAT(shown_bundles(page), ElementsAre("com.example.tinybakery", "com.example.tinyfarm"));
}

TEST_F(GalleryPageTest, TurnsEveryFourSecondsAndTheDownloadButtonOpensTheCentredApp) {
    storage_with("gallery", games);
    PromosGallery& page = gallery(3);
    world.frames(1);
    EXPECT_EQ(page.scrollSnap->SnappedChildIdx(), 0);
    // Just over four seconds, enough for one turn and too short for a second.
    world.frames(41);
    EXPECT_EQ(page.scrollSnap->SnappedChildIdx(), 1);
    // The button has no app of its own: child 1 is centred, and that is the farm.
    page.downloadButton->Press();
    answer_gate("1985");
    EXPECT_THAT(env.opened, ElementsAre(store_page("com.example.tinyfarm")));
}

TEST_F(GalleryPageTest, MovingThePagesPutsOffTheNextTurn) {
    storage_with("gallery", games);
    PromosGallery& page = gallery(3);
    // About three of the four seconds pass, so without the move roughly one second would be left
    // on the timer.
    world.frames(30);
    page.scrollSnap->ScrollRect()->set_normalized_position({0.3f, 0});
    world.frames(1);
    // The timer counts down from kTurnSeconds. The tolerance of 0.11 leaves room for the one frame
    // that may have run since it was set back.
    EXPECT_NEAR(page.scrollTimer, PromosGallery::kTurnSeconds, 0.11);
}

TEST_F(GalleryPageTest, RemovesItselfInAnotherModeOrWithoutPictures) {
    storage_with("icons", games);
    gallery(3);
    world.frames(2);
    EXPECT_FALSE(PromosGallery::Instance);
    // Now the mode fits, but nothing was stored, so the missing pictures alone must remove the
    // page.
    new_storage().promoType = "gallery";
    gallery(3);
    world.frames(2);
    EXPECT_FALSE(PromosGallery::Instance);
}

TEST_F(GalleryPageTest, TheDefaultGalleryStaysOnlyWhileThereAreNoPromotionMedia) {
    new_storage();
    PromosGallery& fallback = gallery(1, true);
    world.frames(2);
    // The default gallery is found through this handle, not through Instance.
    EXPECT_EQ(PromosGallery::InstanceButTheDeafaultOne.get(), &fallback);
    // Cleared away first, so the second half tests a new default gallery and not the leftover one.
    world->destroy(fallback.object());
    world.frames(1);
    storage_with("icons", games);
    gallery(1, true);
    world.frames(2);
    EXPECT_FALSE(PromosGallery::InstanceButTheDeafaultOne);
}

// The video page over a storage that downloaded the promoted video.
class VideoPageTest : public PromosPagesTest {
protected:
    // Turns the built-in values off, which the storage needs before it downloads a video. A test
    // that wants them turns them on again before it calls storeVideo.
    VideoPageTest() {
        handler = world->create_object("RC").add_component<RemoteConfigHandler>();
        handler->StartedSetup = true;
        handler->useDefaultValues = false;
    }
    PromosVideo& video_page() {
        Object& page = world->create_object("VideoPage");
        page.set_active(false);
        page.add_component<Image>()->sprite = "sprites/cp/video_still.svg";
        auto* player = page.add_component<VideoPlayer>();
        // The page's own clip, which plays when there is no promoted video.
        player->clip = "CpVideo/defaultVideo";
        auto* video = page.add_component<PromosVideo>();
        video->videoPlayer = player;
        page.set_active(true);
        return *video;
    }
    RemoteConfigHandler* handler = nullptr;
};

TEST_F(VideoPageTest, PlaysThePromotedVideoFromItsFileAndOpensItsStorePage) {
    PromosStorage& storage = new_storage();
    storage.promoType = "video";
    // The name picks both the file to download and the game whose store page opens.
    storage.videoCloudFileName = "tinyfarm";
    storage.storeVideo(games, false);
    ASSERT_TRUE(run_until([&] { return storage.isVideoHealthy; }));
    PromosVideo& page = video_page();
    world.frames(1);
    VideoPlayer& player = *page.videoPlayer;
    EXPECT_EQ(player.source, VideoSource::Url);
    EXPECT_EQ(player.url, PromosStorage::VideoFile("tinyfarm").string());
    // Decoding takes real time, so the world is stepped until a frame is shown. A failure ends the
    // wait too, and the check after it reports that.
    ASSERT_TRUE(video_testing::wait_for([&] {
        world.frames(1);
        return player.frames_shown() > 0 || player.failed();
    }));
    EXPECT_FALSE(player.failed());
    // The still picture set by video_page has given way to the player's texture.
    EXPECT_EQ(page.object().get_component<Image>()->sprite, player.texture()->path());
    page.OpenGamePage();
    answer_gate("1970");
    EXPECT_THAT(env.opened, ElementsAre(store_page("com.example.tinyfarm")));
}

TEST_F(VideoPageTest, WithTheBuiltInValuesPlaysItsOwnClipAndOpensNothing) {
    handler->useDefaultValues = true;
    PromosStorage& storage = new_storage();
    storage.promoType = "video";
    storage.storeVideo(games, false);
    PromosVideo& page = video_page();
    world.frames(1);
    EXPECT_EQ(page.videoPlayer->source, VideoSource::VideoClip);
    EXPECT_TRUE(page.videoPlayer->isPlaying());
    page.OpenGamePage();
    // No promoted game belongs to the built-in clip, so there is no page to ask the gate for.
    EXPECT_FALSE(gate->IsOpen());
}

TEST_F(VideoPageTest, RemovesItselfInAnotherMode) {
    new_storage().promoType = "icons";
    video_page();
    world.frames(2);
    EXPECT_FALSE(PromosVideo::Instance);
}

} // namespace

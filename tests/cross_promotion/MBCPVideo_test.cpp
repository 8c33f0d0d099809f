/*
 * Follows a pop-up video from the data in CPData to what the player shows, which events are
 * counted and which page a tap opens. UpdateBeforeDisplay picks the cached file or the built-in
 * clip and takes over the app's ids; a press then goes through the gate supplied by the base
 * fixture. Playback advances over frames, so tests that need its outcome poll until a picture or a
 * failure appears.
 */
#include "cross_promotion/CPData.h"
#include "cross_promotion/MBCPVideo.h"
#include "platform/video/video_test_support.h"
#include "promo_pages_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using Nuvo::CPData;
using Nuvo::MBCPVideo;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::LogCapture;

namespace {

// A pop-up video: an image with its still picture, a player and a button over it.
class MBCPVideoTest : public testing_support::PromoPagesTest {
protected:
    MBCPVideoTest() {
        Object& holder = world->create_object("Video");
        // The object sleeps until all its parts are added, so the video component can find the
        // player and the button when it wakes.
        holder.set_active(false);
        image = holder.add_component<Image>();
        image->sprite = "sprites/cp/video_still.svg";
        player = holder.add_component<VideoPlayer>();
        button = holder.add_component<Button>();
        video = holder.add_component<MBCPVideo>();
        holder.set_active(true);
        // LocalURL is left unset, which selects the built-in clip; the cached file test fills it
        // in.
        CPData::VideoData = {.AnalyticsName = "farm_video_ppv",
                             .GooglePlayBundleId = "com.example.tinyfarm",
                             .AppleStoreGameID = "100000002"};
    }
    ~MBCPVideoTest() override { CPData::Reset(); }

    Image* image = nullptr;
    VideoPlayer* player = nullptr;
    Button* button = nullptr;
    MBCPVideo* video = nullptr;
};

TEST_F(MBCPVideoTest, FindsItsPlayerAndButtonAndPlaysNothingBeforeItIsPrepared) {
    EXPECT_EQ(video->Player.get(), player);
    EXPECT_EQ(video->_botton.get(), button);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(MBCPVideoTest, WithoutACachedFilePlaysTheBuiltInClipAndCountsItShown) {
    video->UpdateBeforeDisplay();
    EXPECT_EQ(player->source, VideoSource::VideoClip);
    EXPECT_EQ(player->clip, "CpVideo/defaultVideo");
    EXPECT_EQ(video->_googlePlayBundleId, "com.example.tinyfarm");
    EXPECT_EQ(video->_appStoreGameId, "100000002");
    EXPECT_THAT(event_names(), ElementsAre("qv_cp_farm_video_ppv_dsply"));
    // Ends on the first shown frame or on a failure, so a broken clip does not use up the whole
    // wait; the check after it tells the two apart.
    ASSERT_TRUE(video_testing::wait_for([&] {
        world.frames(1);
        return player->frames_shown() > 0 || player->failed();
    }));
    EXPECT_FALSE(player->failed());
}

TEST_F(MBCPVideoTest, WithACachedFilePlaysThatFileAndABrokenOneKeepsTheStill) {
    const std::filesystem::path cached = world.assets.path() / "cp/farm_video.mp4";
    // The file exists, so it is chosen as the source, but it cannot be played. The player does not
    // switch to the built-in clip: the still picture stays and one error is logged.
    video_testing::write_broken(cached, video_testing::Broken::CutShort);
    CPData::VideoData.LocalURL = cached.string();
    LogCapture log;
    video->UpdateBeforeDisplay();
    EXPECT_EQ(player->source, VideoSource::Url);
    EXPECT_EQ(player->url, cached.string());
    ASSERT_TRUE(video_testing::wait_for([&] {
        world.frames(1);
        return player->failed();
    }));
    EXPECT_EQ(image->sprite, "sprites/cp/video_still.svg");
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(MBCPVideoTest, ATapOpensTheStorePageOfTheShownAppOnlyBehindAPassedGate) {
    video->UpdateBeforeDisplay();
    button->Press();
    EXPECT_TRUE(gate->IsOpen());
    // A refused answer opens nothing, but the press has already been counted. Two presses
    // therefore give two "clck" events, while "olnk" follows only the passed gate.
    answer_gate("2024");
    EXPECT_THAT(env.opened, IsEmpty());
    button->Press();
    answer_gate("1980");
    EXPECT_THAT(env.opened, ElementsAre(std::string(kStorePrefix) + "com.example.tinyfarm"));
    EXPECT_THAT(event_names(),
                ElementsAre("qv_cp_farm_video_ppv_dsply", "qv_cp_farm_video_ppv_clck",
                            "qv_cp_farm_video_ppv_clck", "qv_cp_farm_video_ppv_olnk"));
}

TEST_F(MBCPVideoTest, WithoutAPlayerItReportsAndChangesNothing) {
    Object& bare = world->create_object("Bare");
    // This object has no player, so the update stops with an error before it takes anything from
    // CPData, and the analytics name stays empty.
    auto* lone = bare.add_component<MBCPVideo>();
    LogCapture log;
    lone->UpdateBeforeDisplay();
    EXPECT_THAT(log.errors, ElementsAre(testing::HasSubstr("has no video player")));
    EXPECT_TRUE(lone->_analyticsName.empty());
}

} // namespace

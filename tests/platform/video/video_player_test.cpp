/*
 * Drives a video player component inside a headless world and checks what it does to the image,
 * the audio mixer and the log. Each world frame moves the playback clock by a fixed 0.1 s, while
 * the pictures come from a thread that needs real time, so the helpers mix stepping frames with
 * short sleeps. A playing video puts its own texture in place of the image's sprite, and stopping
 * or failing must leave the still picture there. The last fixture repeats this on a real renderer
 * and reads back the drawn pixels.
 */
#include "platform/render/render_test_support.h"
#include "platform/render/scene/screen_capture.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/video/video.h"
#include "platform/video/video_test_support.h"
#include "test_world.h"

#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace video_testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

constexpr const char* kStill = "sprites/still.svg";

// A world ticking 0.1 s per frame (the fixture's own rate) with the fixture as the clip
// "Videos/rgb" and a player on an image whose sprite is the still picture.
class VideoPlayerTest : public testing::Test {
protected:
    // The video is copied into the resources folder before the clip is named, because "Videos/rgb"
    // is looked up there with .mp4 added. Automatic play is off, so each test can change the
    // settings before it calls Play.
    VideoPlayerTest() {
        std::filesystem::create_directories(world.assets.path() / "resources/Videos");
        std::filesystem::copy_file(kRgb, world.assets.path() / "resources/Videos/rgb.mp4");
        Object& screen = world->create_object("Screen");
        image = screen.add_component<Image>();
        image->sprite = kStill;
        speaker = screen.add_component<AudioSource>();
        speaker->playOnAwake = false;
        player = screen.add_component<VideoPlayer>();
        player->playOnAwake = false;
        player->clip = "Videos/rgb";
    }
    // Runs frames until the player has shown `count` pictures (real time lets the thread work).
    bool run_until_shown(int count) {
        // A player that has stopped also ends the wait with true, so a video that fails does not
        // use up the whole time limit. Callers that need a picture check for it afterwards.
        return wait_for([&] {
            world.frames(1);
            return player->frames_shown() >= count || !player->isPlaying();
        });
    }
    // Runs `n` frames a little apart, so the decoding thread keeps ahead as at a real rate.
    void paced_frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Without the pause the frames would run much faster than real time, and the clock
            // could overtake the thread, which makes the player skip late pictures.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            world.frames(1);
        }
    }
    // Runs frames until the player has given up.
    bool run_until_failed() {
        return wait_for([&] {
            world.frames(1);
            return player->failed();
        });
    }
    AudioSystem& audio() { return world->system<AudioSystem>(); }
    float loudest_of_next_mix() {
        std::array<float, 512> block{};
        // Mixing moves the sound on, so each call measures a new block. The block starts zeroed,
        // and a peak of exactly 0 means silence.
        audio().mix(block);
        float peak = 0;
        for (float s : block) {
            peak = std::max(peak, std::abs(s));
        }
        return peak;
    }

    TestWorld world;
    // These pointers do not own their components, which belong to the object in the world and are
    // valid only as long as it is.
    Image* image = nullptr;
    AudioSource* speaker = nullptr;
    VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerTest, FindsAClipAmongTheResourcesAndAnAddressAsItIs) {
    EXPECT_EQ(player->file(), world.assets.path() / "resources/Videos/rgb.mp4");
    player->source = VideoSource::Url;
    player->url = "/somewhere/PromoVideo-farm.mp4";
    EXPECT_EQ(player->file(), "/somewhere/PromoVideo-farm.mp4");
}

TEST_F(VideoPlayerTest, ShowsOnePictureAFrameAtTheVideosRateAndLoops) {
    player->Play();
    ASSERT_TRUE(run_until_shown(1));
    // Several frames may have passed while the thread opened the file, but the clock stays at 0
    // until the first picture is shown.
    EXPECT_DOUBLE_EQ(player->clock(), 0);
    paced_frames(20);
    // Twenty frames of 0.1 s reach 2.0 s, beyond the 1.2 s of the video, so it has started over by
    // then and the clock has kept growing.
    EXPECT_NEAR(player->clock(), 2.0, 1e-6);
    EXPECT_TRUE(player->isPlaying());
    // One picture per frame, unless the thread fell behind and a late one was skipped.
    EXPECT_GE(player->frames_shown(), 15);
    // The upper bound is the first picture plus one for each of the 20 frames.
    EXPECT_LE(player->frames_shown(), 21);
}

TEST_F(VideoPlayerTest, FollowsRealTimeNotTheTimeScale) {
    player->Play();
    ASSERT_TRUE(run_until_shown(1));
    world->time().set_time_scale(0);
    world.frames(5);
    // Five frames of 0.1 s still count in full although the world's time scale is 0.
    EXPECT_NEAR(player->clock(), 0.5, 1e-6);
}

TEST_F(VideoPlayerTest, WithoutLoopingItStopsAfterTheLastPicture) {
    player->isLooping = false;
    player->Play();
    ASSERT_TRUE(run_until_shown(1));
    ASSERT_TRUE(wait_for([&] {
        world.frames(1);
        return !player->isPlaying();
    }));
    EXPECT_FALSE(player->failed());
    // The last picture is due at 1.1 s, so a player that stopped earlier would have cut it off.
    // The small allowance covers rounding in the added frame times.
    EXPECT_GE(player->clock(), 1.1 - 1e-6);
}

TEST_F(VideoPlayerTest, PlaysWhenEnabledIfAskedTo) {
    Object& other = world->create_object("Other");
    // The object is inactive while its components are added, so the clip is already set when
    // activation starts the player. Deactivating must end the decoding as well as the playback.
    other.set_active(false);
    other.add_component<Image>();
    auto* second = other.add_component<VideoPlayer>();
    second->clip = "Videos/rgb";
    EXPECT_FALSE(second->isPlaying());
    other.set_active(true);
    EXPECT_TRUE(second->isPlaying());
    other.set_active(false);
    EXPECT_FALSE(second->isPlaying());
    EXPECT_FALSE(second->decoding());
}

TEST_F(VideoPlayerTest, SoundGoesThroughTheMixerFollowingItsAudioSource) {
    player->audioSource = speaker;
    player->Play();
    ASSERT_TRUE(run_until_shown(1));
    EXPECT_EQ(audio().voice_count(), 1u);
    world.frames(1);
    EXPECT_GT(loudest_of_next_mix(), 0.005f);
    speaker->mute = true;
    // A frame runs between each change of the audio source and the next mix, which gives the
    // player an update in which to pass the change on.
    world.frames(1);
    EXPECT_EQ(loudest_of_next_mix(), 0.0f);
    speaker->mute = false;
    speaker->set_enabled(false);
    world.frames(1);
    EXPECT_EQ(loudest_of_next_mix(), 0.0f);
    player->Stop();
    // Stop gives the voice back at once, with no frame in between.
    EXPECT_EQ(audio().voice_count(), 0u);
}

TEST_F(VideoPlayerTest, WithoutAnAudioSourceTheVideoIsSilent) {
    player->Play();
    ASSERT_TRUE(run_until_shown(1));
    EXPECT_EQ(audio().voice_count(), 0u);
}

// Bad files: one error naming the file, the decoding thread ends, the still picture stays.
class VideoPlayerBrokenFile : public VideoPlayerTest,
                              public testing::WithParamInterface<BrokenCase> {};

TEST_P(VideoPlayerBrokenFile, KeepsTheStillPictureAndLogsOneLine) {
    const std::filesystem::path file =
        world.assets.path() / (std::string("PromoVideo-") + GetParam().name + ".mp4");
    write_broken(file, GetParam().kind);
    // The capture starts before Play, so an error logged during the call itself is caught too.
    LogCapture log;
    player->source = VideoSource::Url;
    player->url = file.string();
    player->audioSource = speaker;
    player->Play();
    ASSERT_TRUE(run_until_failed());
    // Further frames after the failure show that the error is not logged again on each update.
    // ElementsAre with one matcher demands exactly one line.
    world.frames(3);
    EXPECT_THAT(log.errors, ElementsAre(HasSubstr(file.string())));
    EXPECT_THAT(log.errors[0], HasSubstr("still picture"));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->decoding());
    EXPECT_EQ(image->sprite, kStill);
    EXPECT_EQ(audio().voice_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, VideoPlayerBrokenFile, testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoPlayerTest, RefusesMissingFilesHugePicturesAndNothingToPlay) {
    struct Case {
        VideoSource source;
        std::string where;
        const char* says;
    };
    const Case cases[] = {
        {VideoSource::Url, (world.assets.path() / "nowhere.mp4").string(), "nowhere.mp4"},
        {VideoSource::Url, world.assets.path().string(), "not a video file"},
        {VideoSource::Url, kHuge.string(), "4096 x 2304"},
        {VideoSource::Url, "", "no address"},
        {VideoSource::VideoClip, "", "no clip"},
        {VideoSource::VideoClip, "Videos/missing", "missing.mp4"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the lines of earlier cases out of the count. The
        // player is reused, so Play must also work after a failure.
        LogCapture log;
        player->source = c.source;
        (c.source == VideoSource::Url ? player->url : player->clip) = c.where;
        player->Play();
        ASSERT_TRUE(run_until_failed()) << c.where;
        EXPECT_THAT(log.errors, ElementsAre(HasSubstr(c.says))) << c.where;
        EXPECT_FALSE(player->decoding());
        EXPECT_EQ(image->sprite, kStill);
    }
}

// On a real renderer: the video's pictures are drawn on the image, then the still again.
class VideoPlayerDrawing : public VideoPlayerTest {
protected:
    static constexpr int kSize = 64;
    static void SetUpTestSuite() {
        // The display and renderer are opened once for the whole suite. This runs before any
        // fixture is built, which matters because the constructor dereferences renderer_.
        render::testing::open_shared_renderer(kSize, kSize, PIZZERIA_SOURCE_DIR "/assets", display_,
                                              renderer_);
    }
    static void TearDownTestSuite() { render::testing::close_shared_renderer(display_, renderer_); }
    VideoPlayerDrawing() : drawing(*world, *renderer_) {
        world->screen() = {kSize, kSize, 96};
        image->object().add_component<Canvas>();
        image->sprite = "";
        image->color = {1, 1, 1, 1};
    }
    // The middle pixel of the drawn frame, each channel on or off.
    std::string drawn_colour() {
        drawing.render();
        const render::Image frame = renderer_->read_pixels();
        // The frame is 64 x 64, so the middle pixel starts at (32 * 64 + 32) * 4 = 8320.
        const std::size_t i = (static_cast<std::size_t>(kSize / 2) * kSize + kSize / 2) * 4;
        auto bit = [&](std::size_t c) { return frame.rgba[i + c] > 96 ? '1' : '0'; };
        return {bit(0), bit(1), bit(2)};
    }
    inline static render::Display* display_ = nullptr;
    inline static render::Renderer* renderer_ = nullptr;
    // The scene renderer is given the world of the base class. Members of the derived class are
    // destroyed first, so it is gone before the world is.
    SceneRenderer drawing;
};

TEST_F(VideoPlayerDrawing, DrawsTheDuePictureOnTheImageAndTheStillAfterStop) {
    EXPECT_EQ(drawn_colour(), "111");
    player->Play();
    ASSERT_TRUE(run_until_shown(1));
    ASSERT_NE(player->texture(), nullptr);
    // The player shows its picture by writing the texture's path into the sprite field, and Stop
    // puts the earlier value back.
    EXPECT_EQ(image->sprite, player->texture()->path());
    EXPECT_EQ(drawn_colour(), "100");
    // 0.5 s in, the picture is green; each frame replaces the same texture.
    const std::string path = image->sprite;
    paced_frames(5);
    EXPECT_EQ(drawn_colour(), "010");
    EXPECT_EQ(image->sprite, path);
    EXPECT_EQ(player->texture()->width(), 64);
    player->Stop();
    EXPECT_EQ(image->sprite, "");
    EXPECT_EQ(drawn_colour(), "111");
}

} // namespace

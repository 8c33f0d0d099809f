/*
 * Runs the decoder against small fixture videos and checks the pictures, times, sound and states
 * it hands out. The decoder works on a thread of its own, so the tests wait with a time limit for
 * a queue length, a next time or the end of the thread before they look at results. Pictures are
 * then taken by passing a clock value, which lets a test choose the playback time itself instead
 * of running in real time. Broken and oversized files go through the same steps and must end in
 * the failed state with a reason.
 */
#include "platform/video/detail/decoder.h"
#include "platform/video/video_test_support.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::video::detail;
using namespace video_testing;
using testing::HasSubstr;
using testing_support::TempDir;

namespace {

// The colour in the middle of a decoded picture, each channel read as on or off.
std::string colour_of(const render::Image& image) {
    // Pixels are stored row by row with four bytes each. For a 64 x 36 picture the middle is row
    // 18, column 32, so the index is (18 * 64 + 32) * 4 = 4736.
    const std::size_t i = (static_cast<std::size_t>(image.height / 2) * image.width +
                           static_cast<std::size_t>(image.width / 2)) *
                          4;
    // The threshold leaves room for lossy video coding, which seldom gives back pure 0 or 255.
    auto bit = [&](std::size_t c) { return image.rgba[i + c] > 96 ? '1' : '0'; };
    const std::string rgb{bit(0), bit(1), bit(2)};
    // A mixed colour comes back as its raw bits, such as "110", so a failed comparison shows what
    // was decoded.
    return rgb == "100" ? "red" : rgb == "010" ? "green" : rgb == "001" ? "blue" : rgb;
}

// Takes every frame the decoder makes up to `until` seconds, in order.
std::vector<VideoFrame> frames_until(Decoder& decoder, double until) {
    std::vector<VideoFrame> frames;
    for (double clock = 0; clock <= until + 1e-9;) {
        // An empty queue may only mean that the thread is behind, so the loop goes on waiting
        // until a picture is there or the thread has ended. Ending with nothing queued, or running
        // out of time, ends the collection.
        if (!wait_for(
                [&] { return decoder.next_time().has_value() || !decoder.thread_running(); }) ||
            !decoder.next_time()) {
            break;
        }
        // Setting the clock to exactly the next picture's time makes only that one due, so
        // take_due has no older picture to drop and none is lost.
        clock = *decoder.next_time();
        if (clock > until + 1e-9) {
            break;
        }
        frames.push_back(*decoder.take_due(clock));
    }
    return frames;
}

TEST(Decoder, DeliversThePicturesInOrderAtTheVideosOwnRate) {
    Decoder decoder(kRgb, false, false);
    const std::vector<VideoFrame> frames = frames_until(decoder, 10);
    // 1.2 s at 10 pictures a second gives 12, with times from 0 to 1.1. Picture 5 is at 0.5 s,
    // inside the green part that starts at 0.4 s.
    ASSERT_EQ(frames.size(), 12u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i].time, 0.1 * static_cast<double>(i), 1e-6) << i;
        EXPECT_EQ(frames[i].image.width, 64);
        EXPECT_EQ(frames[i].image.height, 36);
    }
    EXPECT_EQ(colour_of(frames[0].image), "red");
    EXPECT_EQ(colour_of(frames[5].image), "green");
    EXPECT_EQ(colour_of(frames[11].image), "blue");
    EXPECT_TRUE(wait_for([&] { return decoder.state() == DecoderState::Finished; }));
    EXPECT_NEAR(decoder.length(), 1.2, 1e-6);
    EXPECT_TRUE(wait_for([&] { return !decoder.thread_running(); }));
}

TEST(Decoder, ALoopingVideoStartsOverAndItsTimesGoOnGrowing) {
    Decoder decoder(kRgb, true, false);
    // Times 0, 0.1 and so on up to 2.4 fit below 2.45, which makes 25 pictures. Picture 12 is the
    // first of the second pass: red again, but at 1.2 s rather than 0.
    const std::vector<VideoFrame> frames = frames_until(decoder, 2.45);
    ASSERT_EQ(frames.size(), 25u);
    EXPECT_NEAR(frames[12].time, 1.2, 1e-6);
    EXPECT_EQ(colour_of(frames[11].image), "blue");
    EXPECT_EQ(colour_of(frames[12].image), "red");
    EXPECT_NEAR(frames[24].time, 2.4, 1e-6);
    EXPECT_EQ(decoder.state(), DecoderState::Running);
}

TEST(Decoder, DropsPicturesThatAreAlreadyLateAndGivesTheNewestDue) {
    Decoder decoder(kRgb, false, false);
    // With four queued, the times held are 0, 0.1, 0.2 and 0.3. At 0.25 the first two are dropped,
    // 0.2 is returned and 0.3 stays for later.
    ASSERT_TRUE(wait_for([&] { return decoder.queued() == 4; }));
    EXPECT_FALSE(decoder.take_due(-1).has_value());
    const std::optional<VideoFrame> due = decoder.take_due(0.25);
    ASSERT_TRUE(due.has_value());
    EXPECT_NEAR(due->time, 0.2, 1e-6);
    EXPECT_NEAR(decoder.next_time().value_or(-1), 0.3, 1e-6);
}

TEST(Decoder, KeepsNoMorePicturesQueuedThanItsLimit) {
    Decoder decoder(kRgb, true, false, {.queued_frames = 2});
    ASSERT_TRUE(wait_for([&] { return decoder.queued() == 2; }));
    // The looping video never runs out of pictures, so this pause gives the thread time to
    // overfill the queue if the limit did not hold it back.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(decoder.queued(), 2u);
    EXPECT_TRUE(decoder.thread_running());
}

TEST(Decoder, ScalesPicturesDownToFitTheLimitsKeepingTheirShape) {
    Decoder decoder(kRgb, false, false, {.max_width = 32, .max_height = 32});
    ASSERT_TRUE(wait_for([&] { return decoder.next_time().has_value(); }));
    const std::optional<VideoFrame> first = decoder.take_due(0);
    ASSERT_TRUE(first.has_value());
    // The width is the tighter limit: 32 / 64 is one half, and half of 36 is 18.
    EXPECT_EQ(first->image.width, 32);
    EXPECT_EQ(first->image.height, 18);
    EXPECT_EQ(decoder.width(), 32);
}

TEST(Decoder, DecodesTheSoundTrackOnceAtTheMixersRate) {
    Decoder decoder(kRgb, true, true);
    ASSERT_TRUE(wait_for([&] { return decoder.next_time().has_value(); }));
    const std::shared_ptr<const AudioClip> sound = decoder.take_sound();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->channels(), 2);
    EXPECT_EQ(sound->rate(), AudioSystem::rate);
    EXPECT_NEAR(sound->length(), 1.2, 0.05);
    float peak = 0;
    for (float s : sound->samples()) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.01f);
    // Taking the sound hands it over, so a second call gives null even though the video loops.
    EXPECT_EQ(decoder.take_sound(), nullptr);
}

// The looping video leaves the thread with more to decode than the queue can hold. A destructor
// that waited for the queue to empty would hang here, since nobody takes pictures.
TEST(Decoder, StopsPromptlyWhileItsQueueIsFull) {
    auto decoder = std::make_unique<Decoder>(kRgb, true, true);
    ASSERT_TRUE(wait_for([&] { return decoder->queued() == 4; }));
    decoder.reset();
}

class BrokenVideo : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenVideo, FailsWithAReasonQueuesNothingAndEndsItsThread) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / (std::string(GetParam().name) + ".mp4");
    write_broken(file, GetParam().kind);
    Decoder decoder(file, true, true);
    // The end of the thread is awaited first, so the state, error and queue read below are final.
    ASSERT_TRUE(wait_for([&] { return !decoder.thread_running(); }));
    EXPECT_EQ(decoder.state(), DecoderState::Failed);
    EXPECT_FALSE(decoder.error().empty());
    EXPECT_EQ(decoder.queued(), 0u);
    EXPECT_EQ(decoder.take_sound(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrokenVideo, testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Decoder, RefusesPicturesLargerThanItDecodes) {
    Decoder decoder(kHuge, true, false);
    ASSERT_TRUE(wait_for([&] { return !decoder.thread_running(); }));
    EXPECT_EQ(decoder.state(), DecoderState::Failed);
    EXPECT_THAT(decoder.error(), HasSubstr("4096 x 2304"));
}

} // namespace

/*
 * Checks how sound files become clips: conversion to the mixer's rate, sharing by path, the
 * placeholder given for unusable files, and streaming of long tunes. Small cases write generated
 * files into a test world and load them through AudioSystem, which caches by path. The streaming
 * tests call AudioClip::load directly and play the results on a private mixer, so two ways of
 * decoding one tune can be compared sample by sample. LogCapture is created before the loading it
 * watches, since the error counts depend on it.
 */
#include "platform/audio/audio.h"
#include "platform/audio/audio_test_support.h"
#include "platform/audio/detail/mixer.h"
#include "platform/files/files.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::HasSubstr;
using testing::SizeIs;
using testing_support::LogCapture;
using testing_support::NotAFile;
using testing_support::place_not_a_file;
using testing_support::TestWorld;
using testing_support::wav_file;

namespace {

// Format and length of the source file; the converted clip must keep the channels and the seconds
// but not the rate.
struct Resampled {
    int rate;
    int channels;
    double seconds;
};

class ClipResampling : public testing::TestWithParam<Resampled> {};

TEST_P(ClipResampling, KeepsTheDurationAtTheMixerRate) {
    const Resampled c = GetParam();
    TestWorld world;
    // The two sides differ in size and sign, so swapped or blended channels would show up. Mono
    // cases use only the first.
    const float levels[2] = {0.5f, -0.25f};
    world.assets.write("audio/tone.wav", wav_file(c.seconds, c.rate, c.channels, levels));
    LogCapture log;
    auto clip = world->system<AudioSystem>().clip("audio/tone.wav");
    EXPECT_THAT(log.errors, SizeIs(0));
    EXPECT_FALSE(clip->is_placeholder());
    EXPECT_EQ(clip->rate(), AudioSystem::rate);
    EXPECT_EQ(clip->channels(), c.channels);
    // A tolerance of 2 ms, about 88 frames at 44100, leaves room for rounding when the frame count
    // is converted.
    EXPECT_NEAR(clip->length(), c.seconds, 0.002);
    // The level survives conversion away from the clip's edges.
    const std::size_t middle = clip->frames() / 2 * static_cast<std::size_t>(c.channels);
    for (int ch = 0; ch < c.channels; ++ch) {
        EXPECT_NEAR(clip->samples()[middle + static_cast<std::size_t>(ch)], levels[ch], 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, ClipResampling,
                         testing::Values(Resampled{44100, 1, 0.5}, Resampled{22050, 1, 0.75},
                                         Resampled{48000, 2, 0.3}, Resampled{8000, 1, 1.0},
                                         Resampled{11025, 2, 0.2}));

TEST(AudioClip, IsDecodedOncePerPath) {
    TestWorld world;
    world.assets.write("audio/pop.wav", wav_file(0.1));
    auto& audio = world->system<AudioSystem>();
    // Compares the shared pointers, not the contents: the second request must return the very same
    // clip.
    EXPECT_EQ(audio.clip("audio/pop.wav"), audio.clip("audio/pop.wav"));
}

struct BadFile {
    const char* name;
    std::string bytes; // empty: no file at all, or `odd`
    // Text that the single logged error must contain, besides the path.
    const char* reason;
    std::optional<NotAFile> odd = std::nullopt;
};

class BadClipFile : public testing::TestWithParam<BadFile> {};

TEST_P(BadClipFile, GivesASilentPlaceholderAndOneError) {
    const BadFile& c = GetParam();
    TestWorld world;
    // With empty bytes nothing is written, so the path stays absent unless `odd` puts something
    // else there.
    if (!c.bytes.empty()) {
        world.assets.write("audio/bad.snd", c.bytes);
    }
    if (c.odd) {
        place_not_a_file(world.assets.path() / "audio/bad.snd", *c.odd);
    }
    LogCapture log;
    auto& audio = world->system<AudioSystem>();
    auto clip = audio.clip("audio/bad.snd");
    // A second request for the same bad path must not log again; the count of one below covers
    // both calls.
    audio.clip("audio/bad.snd");
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr("audio/bad.snd"));
    EXPECT_THAT(log.errors[0], HasSubstr(c.reason));
    EXPECT_TRUE(clip->is_placeholder());
    EXPECT_DOUBLE_EQ(clip->length(), AudioClip::placeholder_length);
    for (float s : clip->samples()) {
        ASSERT_EQ(s, 0.0f);
    }
}

// The truncated WAV keeps 30 bytes, which ends inside the format fields (bytes 20 to 35) and
// before the data chunk. The names become part of the test names, so they must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BadClipFile,
    testing::Values(BadFile{"Missing", "", "does not exist"},
                    BadFile{"Folder", "", "is a directory", NotAFile::Folder},
                    BadFile{"Fifo", "", "is not a regular file", NotAFile::Fifo},
                    BadFile{"Device", "", "is not a regular file", NotAFile::Device},
                    BadFile{"NotASound", "just some text", "not a WAV or Ogg Vorbis"},
                    BadFile{"TruncatedWav", wav_file(0.1).substr(0, 30), "WAV"},
                    BadFile{"BrokenOgg", "OggS and then nonsense", "Ogg Vorbis"}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// Every sound the game ships decodes (the Ogg files through stb_vorbis).
TEST(AudioClip, ShippedSoundsDecode) {
    const std::filesystem::path folder = std::filesystem::path(PIZZERIA_SOURCE_DIR) / "assets";
    LogCapture log;
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "audio")) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string path = std::filesystem::relative(entry.path(), folder).string();
        auto clip = AudioClip::load(entry.path(), AudioSystem::rate, path);
        EXPECT_FALSE(clip->is_placeholder()) << path;
        EXPECT_GT(clip->length(), 0.05) << path;
        ++count;
    }
    EXPECT_THAT(log.errors, SizeIs(0));
    // Without this, an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(count, 0);
}

// Mixes `frames` stereo frames of `clip` alone, from `start` seconds.
std::vector<float> mix_alone(std::shared_ptr<const AudioClip> clip, double start, bool loop,
                             std::size_t frames) {
    detail::Mixer mixer(AudioSystem::rate);
    mixer.play(std::move(clip), {.loop = loop}, start);
    // Two floats per frame, left and right interleaved.
    std::vector<float> out(frames * 2);
    // In blocks of a device buffer's size, so that decoding carries on across them.
    for (std::size_t at = 0; at < out.size(); at += 1024) {
        // A block is 1024 floats, or 512 frames, and the last one may be shorter: 11025 frames are
        // 22050 floats, giving 21 full blocks and one of 546.
        mixer.mix(std::span(out).subspan(at, std::min<std::size_t>(1024, out.size() - at)));
    }
    return out;
}

const std::filesystem::path kTune =
    std::filesystem::path(PIZZERIA_SOURCE_DIR) / "assets/audio/music/menu.ogg";

// A tune is decoded as it plays instead of held whole, and sounds the same as when it is.
TEST(AudioClip, ALongTuneIsStreamedAndSoundsAsWhenDecodedWhole) {
    LogCapture log;
    const auto streamed = AudioClip::load(kTune, AudioSystem::rate, "menu.ogg");
    // The largest possible size as the last argument makes this load hold the tune whole, which
    // the asserts below confirm before anything is compared.
    const auto whole = AudioClip::load(kTune, AudioSystem::rate, "menu.ogg",
                                       std::numeric_limits<std::size_t>::max());
    ASSERT_TRUE(streamed->streamed());
    ASSERT_FALSE(whole->streamed());
    EXPECT_TRUE(streamed->samples().empty());
    EXPECT_EQ(streamed->frames(), whole->frames());
    EXPECT_EQ(streamed->channels(), whole->channels());
    const double length = whole->length();
    struct Case {
        const char* name;
        double start;
        bool loop;
    };
    // Each case mixes 11025 frames, a quarter of a second at 44100. Starting 0.05 s before the end
    // leaves 2205 frames of tune, so the remaining 8820 show either the silence after stopping or
    // the wrapped start.
    const Case cases[] = {
        {"from the start", 0, false},
        {"from the middle", length / 2, false},
        {"over its end, stopping", length - 0.05, false},
        {"over its end, looping", length - 0.05, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> a = mix_alone(streamed, c.start, c.loop, 11025);
        const std::vector<float> b = mix_alone(whole, c.start, c.loop, 11025);
        // Guards against two silent mixes agreeing with each other.
        float largest = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_NEAR(a[i], b[i], 1e-6f) << "sample " << i;
            largest = std::max(largest, std::abs(a[i]));
        }
        EXPECT_GT(largest, 0.01f) << "the tune is heard";
    }
    // Moved while it plays, it goes on from there.
    detail::Mixer mixer(AudioSystem::rate);
    const VoiceId voice = mixer.play(streamed, {}, 0);
    std::vector<float> first(2048);
    mixer.mix(first);
    mixer.set_position(voice, length / 2);
    std::vector<float> moved(2048);
    mixer.mix(moved);
    // 2048 floats are 1024 frames, hence the count here. The comparison is exact although
    // mix_alone splits them into two blocks, so neither the block size nor what played before the
    // move may affect the result.
    EXPECT_EQ(moved, std::vector<float>(mix_alone(whole, length / 2, false, 1024)));
    EXPECT_THAT(log.errors, SizeIs(0));
}

TEST(AudioClip, ATuneCutShortPlaysWhatItHasAndEnds) {
    TestWorld world;
    const auto bytes = platform::files::read_file(kTune, platform::files::kMaxMediaFileBytes);
    ASSERT_TRUE(bytes.bytes);
    // Half the bytes still hold a valid beginning, so the clip must be playable and not a
    // placeholder.
    world.assets.write("audio/cut.ogg", bytes.bytes->substr(0, bytes.bytes->size() / 2));
    auto& audio = world->system<AudioSystem>();
    const auto clip = audio.clip("audio/cut.ogg");
    EXPECT_FALSE(clip->is_placeholder());
    EXPECT_GT(clip->length(), 5.0);
    detail::Mixer mixer(AudioSystem::rate);
    const VoiceId voice = mixer.play(clip, {}, 0);
    std::vector<float> out(4096);
    // Counts frames, not floats: each pass mixes 2048. Running 4096 frames beyond the reported
    // length gives the voice room to notice its end even if fewer samples decode than expected.
    for (std::size_t mixed = 0; mixed < clip->frames() + 4096; mixed += out.size() / 2) {
        mixer.mix(out);
    }
    EXPECT_EQ(mixer.state(voice), VoiceState::Stopped);
}

} // namespace

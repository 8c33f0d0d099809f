#include "platform/audio/audio.h"
#include "platform/audio/audio_test_support.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::HasSubstr;
using testing::SizeIs;
using testing_support::LogCapture;
using testing_support::TestWorld;
using testing_support::wav_file;

namespace {

struct Resampled {
    int rate;
    int channels;
    double seconds;
};

class ClipResampling : public testing::TestWithParam<Resampled> {};

TEST_P(ClipResampling, KeepsTheDurationAtTheMixerRate) {
    const Resampled c = GetParam();
    TestWorld world;
    const float levels[2] = {0.5f, -0.25f};
    world.assets.write("audio/tone.wav", wav_file(c.seconds, c.rate, c.channels, levels));
    LogCapture log;
    auto clip = world->system<AudioSystem>().clip("audio/tone.wav");
    EXPECT_THAT(log.errors, SizeIs(0));
    EXPECT_FALSE(clip->is_placeholder());
    EXPECT_EQ(clip->rate(), AudioSystem::rate);
    EXPECT_EQ(clip->channels(), c.channels);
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
    EXPECT_EQ(audio.clip("audio/pop.wav"), audio.clip("audio/pop.wav"));
}

struct BadFile {
    const char* name;
    std::string bytes; // empty: no file at all
    const char* reason;
};

class BadClipFile : public testing::TestWithParam<BadFile> {};

TEST_P(BadClipFile, GivesASilentPlaceholderAndOneError) {
    const BadFile& c = GetParam();
    TestWorld world;
    if (!c.bytes.empty()) {
        world.assets.write("audio/bad.snd", c.bytes);
    }
    LogCapture log;
    auto& audio = world->system<AudioSystem>();
    auto clip = audio.clip("audio/bad.snd");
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

INSTANTIATE_TEST_SUITE_P(
    Files, BadClipFile,
    testing::Values(BadFile{"Missing", "", "cannot open"},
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
    EXPECT_GT(count, 0);
}

} // namespace

// Cost of mixing 10 ms of stereo output at 1, 16 and 64 voices (mono clips, some looping), and
// what share of a 60 Hz frame (16.7 ms) that is; and the time to decode the level's clips.
// Run: build/bench_mixer
#include "platform/audio/audio.h"
#include "platform/audio/detail/mixer.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// A one-second tone, as a decoded clip at the mixer's rate.
std::shared_ptr<const AudioClip> tone(float hz) {
    std::vector<float> samples(AudioSystem::rate);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.2f * std::sin(6.2831853f * hz * static_cast<float>(i) / AudioSystem::rate);
    }
    return std::make_shared<AudioClip>(std::move(samples), 1, AudioSystem::rate, false);
}

// Microseconds per 10 ms block, best of several rounds (the machine is shared).
double mix_cost(int voices) {
    detail::Mixer mixer(AudioSystem::rate);
    for (int v = 0; v < voices; ++v) {
        mixer.play(tone(220.0f + 10.0f * static_cast<float>(v)), {1, 1, true, AudioBus::Effects},
                   0.01 * v);
    }
    std::vector<float> out(static_cast<std::size_t>(AudioSystem::rate / 100) * 2);
    double best = 1e9;
    for (int round = 0; round < 7; ++round) {
        const int blocks = 2000;
        const auto start = Clock::now();
        for (int b = 0; b < blocks; ++b) {
            mixer.mix(out);
        }
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        best = std::min(best, us / blocks);
    }
    return best;
}

} // namespace

int main() {
    std::printf("mixer: cost of 10 ms of 44.1 kHz stereo output\n");
    std::printf("%8s %14s %22s\n", "voices", "us / 10 ms", "share of a 16.7 ms frame");
    for (int voices : {1, 16, 64}) {
        const double us = mix_cost(voices);
        // A 16.7 ms frame needs 16.7 ms of sound: 1.67 blocks of 10 ms.
        std::printf("%8d %14.2f %21.3f%%\n", voices, us, us * 1.667 / 16667.0 * 100.0);
    }

    // Decoding every clip of the game once, as a level's first use of them does.
    World world({std::filesystem::path(PIZZERIA_SOURCE_DIR) / "assets", {}});
    world.time().set_fixed_frame_delta(1.0 / 60);
    auto& audio = world.system<AudioSystem>();
    const auto folder = std::filesystem::path(PIZZERIA_SOURCE_DIR) / "assets" / "audio";
    int effects = 0;
    const auto start = Clock::now();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "sfx")) {
        audio.clip("audio/sfx/" + entry.path().filename().string());
        ++effects;
    }
    const double effects_ms =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const auto music_start = Clock::now();
    audio.clip("audio/music/kitchen.ogg");
    const double music_ms =
        std::chrono::duration<double, std::milli>(Clock::now() - music_start).count();
    std::printf("decoding: %d effects %.1f ms; the kitchen tune %.1f ms\n", effects, effects_ms,
                music_ms);
    return 0;
}

/*
 * Plays a half-second wave file through an audio source and reports by printing: the output once,
 * then the playback time and playing flag every fifth frame.
 */
#include "platform/audio/audio.h"
#include "platform/audio/audio_test_support.h"
#include "test_world.h"
#include <gtest/gtest.h>
#include <thread>
#include <cstdio>
using namespace platform;
TEST(TmpDevice, Plays) {
    testing_support::TestWorld world;
    world->time().set_fixed_frame_delta(std::nullopt);
    world.assets.write("audio/half.wav", testing_support::wav_file(0.5));
    auto& audio = world->system<AudioSystem>();
    std::printf("output %d\n", (int)audio.output());
    auto& o = world->create_object("s");
    auto* s = o.add_component<AudioSource>();
    s->clip = "audio/half.wav";
    s->Play();
    // Forty frames with 20 ms sleeps last at least 0.8 s, longer than the clip.
    for (int i = 0; i < 40; ++i) { world->step(); std::this_thread::sleep_for(std::chrono::milliseconds(20)); if (i % 5 == 0) std::printf("t=%f playing=%d\n", s->time(), s->isPlaying()); }
}

/*
 * Checks that a voice-over player sounds one line at a time, the newest, and that a second player
 * removes itself and leaves the first as the shared instance.
 */
#include "game_flow/VoiceOverPlayer.h"
#include "platform/audio/audio_test_support.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

TEST(VoiceOverPlayerTest, ANewLineCutsOffTheOldOneAndAnotherPlayerRemovesItself) {
    TestWorld world{{"A"}, 0.1};
    world.assets.write("audio/long.wav", testing_support::wav_file(3.0));
    world.assets.write("audio/parents.wav", testing_support::wav_file(0.5));
    Object& holder = world->create_object("VoiceOver");
    // Held inactive until the prompt's path is set, so the player does not go active without it.
    holder.set_active(false);
    auto* player = holder.add_component<VoiceOverPlayer>();
    player->ParentsVoiceOver = "audio/parents.wav";
    holder.set_active(true);

    player->PlayAudio("audio/long.wav");
    world.frames(2);
    auto* source = holder.get_component<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    player->PlayParentsVoiceOver();
    EXPECT_EQ(source->clip, "audio/parents.wav");
    // Seven frames of 0.1 s make 0.7 s, past the end of the half-second line but well inside the
    // three-second one.
    world.frames(7);
    EXPECT_FALSE(source->isPlaying()) << "only the half-second line was left playing";

    Object& second = world->create_object("SecondVoiceOver");
    second.add_component<VoiceOverPlayer>();
    world.frames(1);
    EXPECT_EQ(world->find_object("SecondVoiceOver"), nullptr);
    EXPECT_EQ(VoiceOverPlayer::Instance.get(), player);
}

} // namespace

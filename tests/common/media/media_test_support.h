// A world with the run-long sound and haptics services in place, and short constant-level clips.
#pragma once

#include "common/media/AudioManager.h"
#include "common/media/MBSFX.h"
#include "platform/audio/audio_test_support.h"
#include "platform/haptics/fake_haptics.h"
#include "platform/prefs/prefs.h"
#include "test_world.h"

#include <memory>
#include <string>

namespace testing_support {

// Fresh in-memory preferences and a recording haptics service for the test's length.
class MediaServices {
public:
    MediaServices() {
        platform::prefs::set_preferences(nullptr);
        auto fake = std::make_unique<platform::haptics::FakeHaptics>();
        haptics = fake.get();
        platform::haptics::set_service(std::move(fake));
    }
    ~MediaServices() {
        platform::haptics::set_service(nullptr);
        platform::prefs::set_preferences(nullptr);
    }
    platform::haptics::FakeHaptics* haptics;
};

// Writes "audio/<name>.wav" of `seconds` at a steady level.
inline std::string write_clip(TestWorld& world, const std::string& name, double seconds) {
    const std::string path = "audio/" + name + ".wav";
    const float level[1] = {0.5f};
    world.assets.write(path, wav_file(seconds, 44100, 1, level));
    return path;
}

// An audio manager with its four sources, as the services scene sets it up.
inline AudioManager& make_audio_manager(TestWorld& world) {
    platform::Object& holder = world->create_object("Audio");
    holder.set_active(false);
    auto source = [&] {
        auto* s = holder.add_component<platform::AudioSource>();
        s->playOnAwake = false;
        return platform::Handle<platform::AudioSource>(s);
    };
    auto* manager = holder.add_component<AudioManager>();
    manager->_audioSource = source();
    manager->_audioSoruceProgress = source();
    manager->_audioSoruceMusic = source();
    manager->_audioSoruceAmb = source();
    holder.set_active(true);
    return *manager;
}

} // namespace testing_support

// The mixer behind AudioSystem: voices by id, summed into interleaved stereo. It knows nothing of
// threads; the audio system holds the device lock around every call.
#pragma once

#include "platform/audio/audio.h"

#include <memory>
#include <span>
#include <vector>

namespace platform::detail {

class Mixer {
public:
    explicit Mixer(int rate) : rate_(rate) {}

    VoiceId play(std::shared_ptr<const AudioClip> clip, VoiceSettings settings, double start);
    void stop(VoiceId voice);
    VoiceState state(VoiceId voice) const;
    void set_paused(VoiceId voice, bool paused);
    double position(VoiceId voice) const;
    void set_position(VoiceId voice, double seconds);
    void set_volume(VoiceId voice, float volume);
    void set_loop(VoiceId voice, bool loop);
    // Overwrites `out` with the next out.size() / 2 stereo frames and advances the voices;
    // voices that reach their end are dropped.
    void mix(std::span<float> out);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        std::size_t position = 0;
        bool paused = false;
        bool ended = false;
    };
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    // Frame `seconds` falls on, kept inside the clip (wrapped when looping).
    std::size_t frame_at(const Voice& voice, double seconds) const;

    int rate_;
    std::vector<Voice> voices_;
    VoiceId next_id_ = 1;
};

} // namespace platform::detail

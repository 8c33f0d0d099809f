// The mixer behind AudioSystem: voices by id, summed into interleaved stereo. It knows nothing of
// threads; the audio system holds the device lock around every call.
#pragma once

#include "platform/audio/audio.h"
#include "platform/audio/detail/clip_stream.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace platform::detail {

class Mixer {
public:
    // Voices sounding at once; a play beyond it ends the oldest voice that does not loop.
    static constexpr std::size_t max_voices = 64;

    explicit Mixer(int rate) : rate_(rate) {}

    VoiceId play(std::shared_ptr<const AudioClip> clip, VoiceSettings settings, double start);
    void stop(VoiceId voice);
    VoiceState state(VoiceId voice) const;
    void set_paused(VoiceId voice, bool paused);
    double position(VoiceId voice) const;
    void set_position(VoiceId voice, double seconds);
    void set_volume(VoiceId voice, float volume);
    void set_loop(VoiceId voice, bool loop);
    std::size_t voice_count() const { return voices_.size(); }
    void set_bus_volume(AudioBus bus, float volume);
    float bus_volume(AudioBus bus) const { return bus_volumes_[static_cast<std::size_t>(bus)]; }
    void set_muted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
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
        // A streamed clip's decoder, at `position`; it reads the clip's bytes, so it goes first.
        std::unique_ptr<ClipStream> stream;
    };
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    // Frame `seconds` falls on, kept inside the clip (wrapped when looping).
    std::size_t frame_at(const Voice& voice, double seconds) const;
    // Moves a voice to `frame` of its clip.
    static void move_to(Voice& voice, std::size_t frame);
    // The voice's next `frames` frames, decoded into the scratch buffer when it streams.
    const float* samples_from(Voice& voice, std::size_t frames);

    int rate_;
    std::array<float, 3> bus_volumes_{1, 1, 1};
    bool muted_ = false;
    std::vector<Voice> voices_;
    VoiceId next_id_ = 1;
    // Samples of streamed voices as they are decoded, a block at a time.
    std::vector<float> decoded_;
};

} // namespace platform::detail

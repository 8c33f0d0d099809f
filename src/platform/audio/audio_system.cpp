/*
 * Runs the mixer either from SDL's audio thread or, when no device is open, from the frame clock.
 * A nonzero device_ means the device pulls samples through device_callback; zero means poll_input
 * works out how many frames the elapsed time is worth and mixes them itself. Both paths end in
 * mix_chunk, which also feeds the tap. Access to voices goes through DeviceLock, while the clip
 * cache and source list are used without it because the callback touches neither.
 */
#include "platform/audio/audio.h"
#include "platform/audio/detail/mixer.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"

#include <SDL.h>
#include <cassert>
#include <cmath>

namespace platform {
namespace {

constexpr std::string_view kModule = "audio";
// Frames mixed per call without a device; also the device's buffer size.
constexpr std::size_t kChunkFrames = 1024;

} // namespace

// Holds SDL's device lock, so that the device's thread never mixes half-changed voices.
class AudioSystem::DeviceLock {
public:
    // Keeps its own copy of the device id, so the unlock goes to the device that was locked. With
    // id 0 there is no callback thread and the lock does nothing.
    explicit DeviceLock(const AudioSystem& system) : device_(system.device_) {
        if (device_ != 0) {
            SDL_LockAudioDevice(device_);
        }
    }
    ~DeviceLock() {
        if (device_ != 0) {
            SDL_UnlockAudioDevice(device_);
        }
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

// The scratch buffer holds one chunk of stereo: 1024 frames are 2048 floats.
AudioSystem::AudioSystem(World& world)
    : world_(world), mixer_(std::make_unique<detail::Mixer>(rate)), scratch_(kChunkFrames * 2) {
    open_device();
}

// Closing the device ends its callbacks, and it happens before the members are destroyed, so no
// callback can reach a dead mixer. A nonzero device_ also stands for one audio subsystem
// reference, given back here; open_device returns it itself on its failure paths.
AudioSystem::~AudioSystem() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioSystem::open_device() {
    // A fixed frame delta means simulated time: real-time output would drift away from it.
    if (world_.time().fixed_frame_delta() || !settings().get<bool>("audioDevice", true)) {
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warning(kModule, std::string("no audio (") + SDL_GetError() +
                                 "); sounds follow the frame clock");
        return;
    }
    // The dummy driver swallows samples at its own pace; the frame clock is the better judge.
    if (const char* driver = SDL_GetCurrentAudioDriver();
        driver && std::string_view(driver) == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(kChunkFrames);
    want.callback = [](void* self, Uint8* stream, int bytes) {
        device_callback(self, stream, bytes);
    };
    want.userdata = this;
    // No allowed changes: SDL converts our format to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        log_warning(kModule, std::string("cannot open an audio device (") + SDL_GetError() +
                                 "); sounds follow the frame clock");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens devices paused, so the callback starts only with this call, once device_ is set
    // and DeviceLock works.
    SDL_PauseAudioDevice(device_, 0);
}

void AudioSystem::device_callback(void* self, std::uint8_t* stream, int bytes) {
    // SDL holds the device lock while it calls us.
    auto& system = *static_cast<AudioSystem*>(self);
    // SDL counts bytes and the mixer floats: a full buffer of 1024 stereo frames is 8192 bytes, or
    // 2048 samples.
    system.mix_chunk(
        {reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)});
}

// Loads a clip on first use and shares it from then on. No device lock is held during the load, so
// a slow file does not stall the audio thread.
std::shared_ptr<const AudioClip> AudioSystem::clip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) {
        return it->second;
    }
    auto loaded = AudioClip::load(world_.config().assets / path, rate, path);
    clips_.emplace(path, loaded);
    return loaded;
}

void AudioSystem::release(const std::string& path) {
    // Drops only the cache's reference: voices own their clip jointly and play on, while the next
    // clip() call loads it anew.
    clips_.erase(path);
}

VoiceId AudioSystem::play(std::shared_ptr<const AudioClip> clip, VoiceSettings settings,
                          double start) {
    DeviceLock lock(*this);
    return mixer_->play(std::move(clip), settings, start);
}

void AudioSystem::stop(VoiceId voice) {
    DeviceLock lock(*this);
    mixer_->stop(voice);
}

VoiceState AudioSystem::state(VoiceId voice) const {
    DeviceLock lock(*this);
    return mixer_->state(voice);
}

void AudioSystem::set_paused(VoiceId voice, bool paused) {
    DeviceLock lock(*this);
    mixer_->set_paused(voice, paused);
}

double AudioSystem::position(VoiceId voice) const {
    DeviceLock lock(*this);
    return mixer_->position(voice);
}

void AudioSystem::set_position(VoiceId voice, double seconds) {
    DeviceLock lock(*this);
    mixer_->set_position(voice, seconds);
}

void AudioSystem::set_volume(VoiceId voice, float volume) {
    DeviceLock lock(*this);
    mixer_->set_volume(voice, volume);
}

void AudioSystem::set_loop(VoiceId voice, bool loop) {
    DeviceLock lock(*this);
    mixer_->set_loop(voice, loop);
}

std::size_t AudioSystem::voice_count() const {
    DeviceLock lock(*this);
    return mixer_->voice_count();
}

void AudioSystem::set_bus_volume(AudioBus bus, float volume) {
    DeviceLock lock(*this);
    mixer_->set_bus_volume(bus, volume);
}

float AudioSystem::bus_volume(AudioBus bus) const {
    DeviceLock lock(*this);
    return mixer_->bus_volume(bus);
}

void AudioSystem::set_muted(bool muted) {
    DeviceLock lock(*this);
    mixer_->set_muted(muted);
}

bool AudioSystem::muted() const {
    DeviceLock lock(*this);
    return mixer_->muted();
}

// The lock keeps the tap from being replaced while the callback runs it. With a device open the
// tap is called on the audio thread with the device lock held, so a slow one delays the sound.
void AudioSystem::set_tap(Tap tap) {
    DeviceLock lock(*this);
    tap_ = std::move(tap);
}

void AudioSystem::mix(std::span<float> out) {
    assert(device_ == 0 && "AudioSystem::mix steals the device's samples; set audioDevice false");
    // Pushes the sources' current fields first, so that the mixed block already reflects changes
    // made since the last poll.
    apply_sources();
    mix_chunk(out);
}

void AudioSystem::mix_chunk(std::span<float> out) {
    mixer_->mix(out);
    if (tap_) {
        tap_(out);
    }
}

// Runs the per-frame work in a fixed order: source settings go in first, then a dead device is
// retired, and only then is the frame clock considered, so the frame that loses the device already
// mixes by the clock.
void AudioSystem::poll_input() {
    apply_sources();
    if (device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
        // Unplugged or failed: playback goes on by the frame clock, unheard, so that sounds
        // still end and whatever waits for them goes on.
        log_warning(kModule, "the audio device stopped; sounds follow the frame clock");
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // From here DeviceLock is a no-op and poll_input does the mixing. The voices live in the
        // mixer, so they keep their ids and positions.
        device_ = 0;
    }
    if (device_ != 0) {
        return;
    }
    // Fractions of a frame are carried over. At 144 updates a second and 44100 Hz each one owes
    // 306.25 frames: three mix 306, and the fourth mixes 307.
    owed_frames_ += static_cast<double>(world_.time().unscaled_delta()) * rate;
    // A hair of slack, so that 0.1 s at 44100 Hz is 4410 frames and not 4409.
    auto frames = static_cast<std::size_t>(std::floor(owed_frames_ + 1e-6));
    owed_frames_ -= static_cast<double>(frames);
    while (frames > 0) {
        // Splits the debt to fit the scratch buffer: 4410 frames become four chunks of 1024 and
        // one of 314. The sound itself is discarded unless a tap takes it; what matters is that
        // voices advance.
        const std::size_t n = std::min(frames, kChunkFrames);
        mix_chunk(std::span(scratch_).first(n * 2));
        frames -= n;
    }
}

void AudioSystem::add(AudioSource& source) {
    sources_.emplace_back(&source);
}

void AudioSystem::remove(AudioSource& source) {
    std::erase_if(sources_, [&source](const Handle<AudioSource>& s) { return s == &source; });
}

void AudioSystem::apply_sources() {
    // Handles that have gone null are removed before the loop dereferences them.
    // AudioSource::apply changes voices but not this list, so iterating over it directly is fine.
    std::erase_if(sources_, [](const Handle<AudioSource>& s) { return !s; });
    for (const auto& source : sources_) {
        source->apply(*this);
    }
}

} // namespace platform

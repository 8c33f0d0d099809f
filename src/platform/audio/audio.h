// Sound: clips decoded to PCM, sources on objects that play them, and the world's audio system
// whose mixer sums every playing sound to stereo.
//
//     auto* source = object.add_component<AudioSource>();
//     source->clip = "audio/pop.wav";
//     source->Play();
//     ...
//     if (!source->isPlaying()) { ... }
//
// Where the samples go. With an audio device (a run with a window or a real clock) the mixer
// feeds it from SDL's audio thread. Without one it advances by itself at the start of each frame
// by the frame's unscaled delta: when the world has a fixed frame delta (headless runs, tests),
// when SDL's audio driver is "dummy", when the setting "audioDevice" is false, or when no device
// opens. Either way playback follows real time: the global time scale neither speeds sounds up
// nor pauses them, so clip lengths and isPlaying() behave the same in tests as in play.
//
// Clips are files below assets/ (WAV in any encoding SDL reads, or Ogg Vorbis), decoded once per
// path and resampled to the mixer's rate. A missing or unreadable file logs one error naming the
// path and yields a silent placeholder of AudioClip::placeholder_length seconds, so a sound still
// "plays" for a moment and whatever waits for it goes on.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/world.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace detail {
class ClipStream;
class Mixer;
} // namespace detail

// A sound: float samples in -1..1, interleaved by channel (one or two), at one rate. Most are
// decoded whole; a long Ogg Vorbis tune already at the mixer's rate keeps only its file's bytes
// and is decoded a block at a time as it plays (streamed).
class AudioClip {
public:
    // How long the stand-in for a missing or broken file lasts, in seconds.
    static constexpr double placeholder_length = 0.5;
    // Ogg Vorbis sounds that would take more than this many bytes decoded are streamed (about
    // three seconds of mono): the effects stay whole; the voices and tunes are not decoded on
    // the frame that first plays them, nor kept decoded.
    static constexpr std::size_t stream_above_bytes = std::size_t{512} << 10;

    // Reads a WAV or Ogg Vorbis file and resamples it to `rate`, or keeps it to stream when it
    // is an Ogg Vorbis sound at `rate` decoding to more than `stream_above` bytes. A missing or
    // bad file logs one error naming `origin` and gives the silent placeholder.
    static std::shared_ptr<const AudioClip> load(const std::filesystem::path& file, int rate,
                                                 std::string_view origin,
                                                 std::size_t stream_above = stream_above_bytes);
    // The silent placeholder at `rate`.
    static std::shared_ptr<const AudioClip> placeholder(int rate);

    AudioClip(std::vector<float> samples, int channels, int rate, bool placeholder);
    // A streamed clip of `frames` frames from the bytes of an Ogg Vorbis file.
    AudioClip(std::string vorbis, std::size_t frames, int channels, int rate);

    // Duration in seconds.
    double length() const { return static_cast<double>(frames()) / rate_; }
    // Sample frames (one sample per channel each).
    std::size_t frames() const { return frames_; }
    // 1 (mono) or 2 (stereo: left, right).
    int channels() const { return channels_; }
    // Frames per second.
    int rate() const { return rate_; }
    // The decoded samples; empty for a streamed clip.
    const std::vector<float>& samples() const { return samples_; }
    // Whether the clip is decoded as it plays (through open_stream) rather than held whole.
    bool streamed() const { return !vorbis_.empty(); }
    // A decoder of a streamed clip, at its start; one for each voice that plays it.
    std::unique_ptr<detail::ClipStream> open_stream() const;
    // Whether this is the stand-in for a file that could not be used.
    bool is_placeholder() const { return placeholder_; }

private:
    std::vector<float> samples_;
    std::string vorbis_; // the file's bytes, streamed clips only
    std::size_t frames_;
    int channels_;
    int rate_;
    bool placeholder_;
};

// One sound being mixed, by number; 0 is none. Numbers are never reused.
using VoiceId = std::uint64_t;

// Where a voice stands. A voice that played to its end (and does not loop) is Stopped.
enum class VoiceState { Stopped, Playing, Paused };

// The groups whose volumes the player sets apart: effects, music and spoken lines.
enum class AudioBus { Effects, Music, Voice };

// How a voice sounds.
struct VoiceSettings {
    // The owner's volume 0..1 (0 while muted); it may change while the voice plays.
    float volume = 1;
    // A fixed factor 0..1 of this voice alone (a one-shot's own volume).
    float scale = 1;
    // Starts over at the end instead of stopping.
    bool loop = false;
    // Whose volume it follows.
    AudioBus bus = AudioBus::Effects;
};

// Where the mixed samples go (see the top of this header).
enum class AudioOutput { Device, Clock };

class AudioSource;

// The world's sound (world.system<AudioSystem>()): the clip cache, the mixer with its voices,
// and the audio device when there is one. Every call is made on the main thread; the device's
// thread only mixes, under SDL's device lock.
class AudioSystem : public FrameHooks {
public:
    // The mixer's rate in frames per second.
    static constexpr int rate = 44100;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioOutput output() const { return device_ != 0 ? AudioOutput::Device : AudioOutput::Clock; }

    // The clip at `path` below assets/, decoded on first use and kept (a placeholder for a bad
    // file is kept too, so its error is logged once).
    std::shared_ptr<const AudioClip> clip(const std::string& path);
    // Forgets the decoded clip at `path` (voices playing it keep it until they end); the next
    // use decodes it again.
    void release(const std::string& path);

    // ---- Voices (sources wrap these) ----
    // Starts `clip` at `start` seconds (clamped into the clip).
    VoiceId play(std::shared_ptr<const AudioClip> clip, VoiceSettings settings, double start = 0);
    // Ends a voice; unknown or finished ids are ignored, as by every call below.
    void stop(VoiceId voice);
    VoiceState state(VoiceId voice) const;
    // Holds a voice where it is, or lets it go on.
    void set_paused(VoiceId voice, bool paused);
    // Playback position in seconds; 0 for a stopped voice.
    double position(VoiceId voice) const;
    // Moves a voice to `seconds` (clamped into the clip; wrapped for a looping voice).
    void set_position(VoiceId voice, double seconds);
    void set_volume(VoiceId voice, float volume);
    void set_loop(VoiceId voice, bool loop);
    // How many voices are sounding or paused.
    std::size_t voice_count() const;

    // The volume 0..1 of every voice on `bus` (1 until set).
    void set_bus_volume(AudioBus bus, float volume);
    float bus_volume(AudioBus bus) const;
    // Silences every voice while true; they go on playing unheard.
    void set_muted(bool muted);
    bool muted() const;

    // Receives every block of samples the mixer makes (interleaved stereo at `rate`), on the
    // thread that mixes it; an empty function stops the recording.
    using Tap = std::function<void(std::span<const float>)>;
    void set_tap(Tap tap);

    // Applies every enabled source's fields to its voices, then mixes the next out.size() / 2
    // frames into `out` (interleaved stereo, overwritten, clipped to -1..1) and advances every
    // playing voice by them. The engine calls this itself; tests call it to read the samples.
    // Only without a device (the device's thread is the one consumer of samples there).
    void mix(std::span<float> out);

    // First hook of each frame (after the clock): applies the sources' fields and, without a
    // device, advances playback by the frame's unscaled delta.
    void poll_input() override;

    // Used by sources as they are enabled and disabled.
    void add(AudioSource& source);
    void remove(AudioSource& source);

private:
    class DeviceLock;
    static void device_callback(void* self, std::uint8_t* stream, int bytes);
    void open_device();
    void apply_sources();
    // Mixes the next block of samples into `out` and hands it to the tap.
    void mix_chunk(std::span<float> out);

    World& world_;
    std::unique_ptr<detail::Mixer> mixer_;
    std::uint32_t device_ = 0;
    // Frames owed to the mixer without a device (a frame's delta rarely makes whole frames).
    double owed_frames_ = 0;
    std::vector<float> scratch_;
    std::vector<Handle<AudioSource>> sources_;
    Tap tap_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

// Plays clips on an object (registered "AudioSource"). It takes part while enabled and its object
// is active: enabling plays the clip when playOnAwake is set; disabling or destroying it stops
// everything it plays. Changes to volume, mute and loop apply from the next frame.
class AudioSource : public Behaviour {
public:
    // The clip's path below assets/ ("audio/pop.wav"); "" for none.
    std::string clip;
    // 0..1.
    float volume = 1;
    // Starts the clip over at its end.
    bool loop = false;
    // Plays the clip as soon as the source is enabled.
    bool playOnAwake = true;
    // Silences the source without stopping it.
    bool mute = false;
    // Whose volume setting it follows.
    AudioBus bus = AudioBus::Effects;

    // Plays the clip from the start, from the position set through set_time() while stopped,
    // or, after Pause(), on from where it was (paused one-shots go on too). A source without a
    // clip logs an error once and stays silent.
    void Play();
    // Ends the clip and every one-shot; the next Play() starts from the beginning.
    void Stop();
    // Holds the clip and every one-shot where they are; Play() goes on.
    void Pause();
    // Plays the clip at `path` once over whatever this source plays, at `volumeScale` (0..1)
    // times the source's volume. One-shots overlap; Stop() ends them all.
    void PlayOneShot(const std::string& path, float volumeScale);
    // Whether the clip or a one-shot is sounding (not paused, not finished).
    bool isPlaying() const;
    // Position in the clip in seconds (while stopped: where the next Play() starts).
    double time() const;
    void set_time(double seconds);
    // Changes the clip; a clip that was playing stops (call Play() for the new one).
    void set_clip(const std::string& path);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<AudioSource>& t);

private:
    friend class AudioSystem;
    // What the source is playing; a copy (instantiation) starts with nothing.
    struct Playing {
        Playing() = default;
        Playing(const Playing&) {}
        Playing& operator=(const Playing&) = delete;
        VoiceId voice = 0;
        std::vector<VoiceId> one_shots;
        double start = 0;
        bool reported_no_clip = false;
    };
    // The volume voices get from the fields.
    float effective_volume() const;
    // Pushes volume, mute and loop to the voices; forgets one-shots that ended.
    void apply(AudioSystem& system);
    AudioSystem& system() const { return world().system<AudioSystem>(); }

    Playing playing_;
};

template <> struct EnumNames<AudioBus> {
    static constexpr std::pair<AudioBus, const char*> names[] = {
        {AudioBus::Effects, "Effects"}, {AudioBus::Music, "Music"}, {AudioBus::Voice, "Voice"}};
};

} // namespace platform

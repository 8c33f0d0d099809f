#include "platform/audio/audio.h"
#include "platform/audio/detail/clip_stream.h"
#include "platform/engine/log.h"
#include "platform/files/files.h"

#include <SDL.h>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

// stb_vorbis is compiled here, the one place that decodes Ogg Vorbis.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace platform {
namespace {

constexpr std::string_view kModule = "audio";

// Samples as a decoder left them, before conversion to the mixer's format.
struct Pcm {
    SDL_AudioFormat format;
    int channels;
    int rate;
    const void* data;
    std::size_t bytes;
};

bool starts_with(std::span<const std::uint8_t> bytes, const char* magic) {
    const std::size_t n = std::strlen(magic);
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// Silence fed after a sound that is resampled: SDL's resampler holds back the last stretch of
// its input for the filter, and only more input pushes it out.
constexpr int kResamplerTailFrames = 4096;
// Sample frames fed to a conversion stream at a time.
constexpr std::size_t kStreamPieceFrames = 16384;
// Room beyond the expected length for what a resampler rounds up.
constexpr std::size_t kStreamSlackSamples = 1024;

// Runs samples through one SDL audio stream into float; an empty `error` means it worked.
std::vector<float> run_stream(const Pcm& pcm, int channels, int rate, std::string& error) {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(pcm.format, static_cast<Uint8>(pcm.channels), pcm.rate, AUDIO_F32SYS,
                           static_cast<Uint8>(channels), rate);
    if (!stream) {
        error = SDL_GetError();
        return {};
    }
    // Fed and drained a piece at a time, into room made for the whole result up front: a tune
    // is megabytes, and the stream would otherwise hold a second copy of all of it.
    const std::size_t frame_bytes =
        SDL_AUDIO_BITSIZE(pcm.format) / 8 * static_cast<std::size_t>(pcm.channels);
    const std::size_t piece_bytes = frame_bytes * kStreamPieceFrames;
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(
                    std::ceil(static_cast<double>(pcm.bytes / frame_bytes) * rate / pcm.rate)) *
                    static_cast<std::size_t>(channels) +
                kStreamSlackSamples);
    const auto drain = [&] {
        const int available = SDL_AudioStreamAvailable(stream);
        if (available <= 0) {
            return;
        }
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(available) / sizeof(float));
        const int got = SDL_AudioStreamGet(stream, out.data() + at, available);
        out.resize(at + (got > 0 ? static_cast<std::size_t>(got) / sizeof(float) : 0));
    };
    const auto* bytes = static_cast<const std::uint8_t*>(pcm.data);
    bool fed = true;
    for (std::size_t at = 0; fed && at < pcm.bytes; at += piece_bytes) {
        fed = SDL_AudioStreamPut(stream, bytes + at,
                                 static_cast<int>(std::min(piece_bytes, pcm.bytes - at))) == 0;
        drain();
    }
    if (fed && SDL_AudioStreamFlush(stream) == 0) {
        drain();
    } else {
        error = SDL_GetError();
        out.clear();
    }
    SDL_FreeAudioStream(stream);
    return out;
}

// Converts to float and `channels` at the sound's own rate, then resamples to `rate`, cut to
// the length the sound had.
std::vector<float> convert(const Pcm& pcm, int channels, int rate, std::string& error) {
    std::vector<float> samples = run_stream(
        {pcm.format, pcm.channels, pcm.rate, pcm.data, pcm.bytes}, channels, pcm.rate, error);
    if (!error.empty() || pcm.rate == rate) {
        return samples;
    }
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    samples.resize(samples.size() + kResamplerTailFrames * static_cast<std::size_t>(channels));
    std::vector<float> out = run_stream(
        {AUDIO_F32SYS, channels, pcm.rate, samples.data(), samples.size() * sizeof(float)},
        channels, rate, error);
    const auto kept =
        static_cast<std::size_t>(std::llround(static_cast<double>(frames) * rate / pcm.rate));
    out.resize(kept * static_cast<std::size_t>(channels));
    return out;
}

std::shared_ptr<const AudioClip> from_pcm(const Pcm& pcm, int rate, std::string_view origin) {
    if (pcm.channels < 1 || pcm.rate <= 0) {
        log_error(kModule, std::string(origin) + ": the sound has no channels or no rate");
        return AudioClip::placeholder(rate);
    }
    const int channels = pcm.channels == 1 ? 1 : 2;
    std::string error;
    std::vector<float> samples = convert(pcm, channels, rate, error);
    if (!error.empty()) {
        log_error(kModule, std::string(origin) + ": cannot convert the sound (" + error + ")");
        return AudioClip::placeholder(rate);
    }
    return std::make_shared<AudioClip>(std::move(samples), channels, rate, false);
}

std::shared_ptr<const AudioClip> decode_wav(std::span<const std::uint8_t> bytes, int rate,
                                            std::string_view origin) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) {
        log_error(kModule,
                  std::string(origin) + ": cannot read the WAV file (" + SDL_GetError() + ")");
        return AudioClip::placeholder(rate);
    }
    auto clip = from_pcm({spec.format, spec.channels, spec.freq, data, length}, rate, origin);
    SDL_FreeWAV(data);
    return clip;
}

// Frames decoded at a time while a streamed clip plays.
constexpr std::size_t kStreamBlockFrames = 1024;

// A streamed clip's decoder over the bytes the clip keeps.
class VorbisStream final : public detail::ClipStream {
public:
    VorbisStream(stb_vorbis* decoder, int channels) : decoder_(decoder), channels_(channels) {}
    ~VorbisStream() override { stb_vorbis_close(decoder_); }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    std::size_t read(float* out, std::size_t frames) override {
        std::size_t done = 0;
        while (done < frames) {
            const std::size_t want = std::min(frames - done, kStreamBlockFrames);
            const int got = stb_vorbis_get_samples_short_interleaved(
                decoder_, channels_, block_, static_cast<int>(want) * channels_);
            if (got <= 0) {
                break;
            }
            // As a whole decoding converts them: 16-bit samples over 32768.
            const std::size_t samples = static_cast<std::size_t>(got) * channels_;
            for (std::size_t i = 0; i < samples; ++i) {
                out[done * channels_ + i] = static_cast<float>(block_[i]) * (1.0f / 32768.0f);
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    void seek(std::size_t frame) override {
        stb_vorbis_seek(decoder_, static_cast<unsigned>(frame));
    }

private:
    stb_vorbis* decoder_;
    int channels_;
    short block_[kStreamBlockFrames * 2];
};

std::shared_ptr<const AudioClip> decode_vorbis(std::string bytes, int rate, std::string_view origin,
                                               std::size_t stream_above) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int size =
        static_cast<int>(std::min<std::size_t>(bytes.size(), std::numeric_limits<int>::max()));
    // A long tune at the mixer's rate in mono or stereo needs no conversion: it is kept as it is
    // and decoded as it plays.
    if (stb_vorbis* probe = stb_vorbis_open_memory(data, size, nullptr, nullptr)) {
        const stb_vorbis_info info = stb_vorbis_get_info(probe);
        const std::size_t frames = stb_vorbis_stream_length_in_samples(probe);
        stb_vorbis_close(probe);
        const bool fits = info.sample_rate == static_cast<unsigned>(rate) &&
                          (info.channels == 1 || info.channels == 2);
        if (fits &&
            frames * static_cast<std::size_t>(info.channels) * sizeof(float) > stream_above) {
            return std::make_shared<AudioClip>(std::move(bytes), frames, info.channels, rate);
        }
    }
    int channels = 0;
    int source_rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(data, size, &channels, &source_rate, &decoded);
    if (frames < 0) {
        log_error(kModule, std::string(origin) + ": cannot decode the Ogg Vorbis file");
        return AudioClip::placeholder(rate);
    }
    auto clip = from_pcm(
        {AUDIO_S16SYS, channels, source_rate, decoded,
         static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels) * sizeof(short)},
        rate, origin);
    std::free(decoded);
    return clip;
}

} // namespace

AudioClip::AudioClip(std::vector<float> samples, int channels, int rate, bool placeholder)
    : samples_(std::move(samples)), frames_(samples_.size() / static_cast<std::size_t>(channels)),
      channels_(channels), rate_(rate), placeholder_(placeholder) {
    assert((channels == 1 || channels == 2) && "a clip holds mono or stereo; downmix first");
}

AudioClip::AudioClip(std::string vorbis, std::size_t frames, int channels, int rate)
    : vorbis_(std::move(vorbis)), frames_(frames), channels_(channels), rate_(rate),
      placeholder_(false) {
    assert((channels == 1 || channels == 2) && "a clip holds mono or stereo; downmix first");
}

std::unique_ptr<detail::ClipStream> AudioClip::open_stream() const {
    stb_vorbis* decoder =
        stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(vorbis_.data()),
                               static_cast<int>(vorbis_.size()), nullptr, nullptr);
    // The bytes opened when the clip was loaded; only memory running out fails here, and then
    // the voice plays silence.
    return decoder ? std::make_unique<VorbisStream>(decoder, channels_) : nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::filesystem::path& file, int rate,
                                                 std::string_view origin,
                                                 std::size_t stream_above) {
    files::ReadResult read = files::read_file(file, files::kMaxMediaFileBytes);
    if (!read.bytes) {
        log_error(kModule, std::string(origin) + ": the sound file " + read.error);
        return placeholder(rate);
    }
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(read.bytes->data()),
                          read.bytes->size());
    if (starts_with(bytes, "RIFF")) {
        return decode_wav(bytes, rate, origin);
    }
    if (starts_with(bytes, "OggS")) {
        return decode_vorbis(std::move(*read.bytes), rate, origin, stream_above);
    }
    log_error(kModule, std::string(origin) + ": not a WAV or Ogg Vorbis file");
    return placeholder(rate);
}

std::shared_ptr<const AudioClip> AudioClip::placeholder(int rate) {
    const auto frames = static_cast<std::size_t>(placeholder_length * rate);
    return std::make_shared<AudioClip>(std::vector<float>(frames, 0.0f), 1, rate, true);
}

} // namespace platform

/*
 * Keeps the playing voices in a vector in starting order and adds them into interleaved stereo
 * blocks. A voice is created by play, advanced by mix, and erased when it ends, is stopped or is
 * displaced; from then on its id finds nothing, so setters ignore it and state reports Stopped.
 * Positions are counted in clip frames and never exceed the clip's length. For streamed clips the
 * decoder must stay at the same frame, which is why jumps go through move_to.
 */
#include "platform/audio/detail/mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform::detail {

VoiceId Mixer::play(std::shared_ptr<const AudioClip> clip, VoiceSettings settings, double start) {
    assert(clip->rate() == rate_ &&
           "clips are resampled to the mixer's rate; load them through AudioSystem::clip");
    // Voices are appended and erasing keeps their order, so the first one without loop is the
    // oldest such voice. When all 64 loop, the very first is given up.
    if (voices_.size() >= max_voices) {
        auto oldest = std::find_if(voices_.begin(), voices_.end(),
                                   [](const Voice& v) { return !v.settings.loop; });
        voices_.erase(oldest == voices_.end() ? voices_.begin() : oldest);
    }
    // Ids count up from 1, which leaves 0 free for callers to mean "no voice".
    Voice voice{next_id_++, std::move(clip), settings};
    if (voice.clip->streamed()) {
        voice.stream = voice.clip->open_stream();
    }
    // Needs the stream to exist already, since move_to also seeks the decoder to the starting
    // frame.
    move_to(voice, frame_at(voice, start));
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

void Mixer::stop(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

VoiceState Mixer::state(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v) {
        return VoiceState::Stopped;
    }
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

void Mixer::set_paused(VoiceId voice, bool paused) {
    if (Voice* v = find(voice)) {
        v->paused = paused;
    }
}

double Mixer::position(VoiceId voice) const {
    const Voice* v = find(voice);
    // Gives 0 for an unknown voice, so a caller that must tell "ended" from "at the beginning" has
    // to ask state().
    return v ? static_cast<double>(v->position) / rate_ : 0.0;
}

void Mixer::set_position(VoiceId voice, double seconds) {
    if (Voice* v = find(voice)) {
        move_to(*v, frame_at(*v, seconds));
    }
}

void Mixer::set_volume(VoiceId voice, float volume) {
    if (Voice* v = find(voice)) {
        v->settings.volume = volume;
    }
}

void Mixer::set_loop(VoiceId voice, bool loop) {
    if (Voice* v = find(voice)) {
        v->settings.loop = loop;
    }
}

void Mixer::set_bus_volume(AudioBus bus, float volume) {
    bus_volumes_[static_cast<std::size_t>(bus)] = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t frames = out.size() / 2;
    for (Voice& v : voices_) {
        if (v.paused) {
            continue;
        }
        const AudioClip& clip = *v.clip;
        const std::size_t length = clip.frames();
        // Muted voices still advance, so that they end when they would have been heard ending.
        const float gain = muted_ ? 0.0f
                                  : std::clamp(v.settings.volume, 0.0f, 1.0f) *
                                        std::clamp(v.settings.scale, 0.0f, 1.0f) *
                                        bus_volume(v.settings.bus);
        std::size_t done = 0;
        while (done < frames) {
            // Takes what fits before the clip or the buffer ends. A looping clip of 1000 frames at
            // position 900, asked for 1024, gives 100 frames, wraps, then gives 924. The
            // subtraction cannot wrap below zero because position stays within length.
            const std::size_t n = std::min(frames - done, length - v.position);
            float* to = out.data() + done * 2;
            const float* from = samples_from(v, n);
            if (clip.channels() == 1) {
                for (std::size_t i = 0; i < n; ++i) {
                    // Mono goes equally to left and right. Samples are added, not assigned,
                    // because earlier voices are already in the buffer.
                    to[2 * i] += from[i] * gain;
                    to[2 * i + 1] += from[i] * gain;
                }
            } else {
                for (std::size_t i = 0; i < 2 * n; ++i) {
                    to[i] += from[i] * gain;
                }
            }
            v.position += n;
            done += n;
            // Also true when the clip ends exactly with the buffer, so a looping voice is rewound
            // at once and a finished one is dropped in this call. A voice started at or past its
            // end gets here with n = 0.
            if (v.position >= length) {
                // An empty clip cannot loop: it would never fill the buffer.
                if (!v.settings.loop || length == 0) {
                    v.ended = true;
                    break;
                }
                move_to(v, 0);
            }
        }
    }
    // Ended voices are only flagged inside the loop, as erasing there would invalidate the
    // iteration.
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
    // Limits the sum, not the single voices: two at 0.8 make 1.6, which is cut to 1.
    for (float& s : out) {
        s = std::clamp(s, -1.0f, 1.0f);
    }
}

Mixer::Voice* Mixer::find(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

const Mixer::Voice* Mixer::find(VoiceId voice) const {
    // The cast is sound because the other overload only searches and changes nothing.
    return const_cast<Mixer*>(this)->find(voice);
}

void Mixer::move_to(Voice& voice, std::size_t frame) {
    voice.position = frame;
    if (voice.stream) {
        voice.stream->seek(frame);
    }
}

// Returns a pointer to the voice's current frame. Clips in memory are read in place; streamed ones
// share one buffer, so the result holds only until the next streamed read. The decoder moves on by
// reading, and mix then adds the same count to position.
const float* Mixer::samples_from(Voice& voice, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(voice.clip->channels());
    if (!voice.clip->streamed()) {
        return voice.clip->samples().data() + voice.position * channels;
    }
    // Grows but never shrinks, so that once it is large enough, mixing allocates nothing here.
    decoded_.resize(std::max(decoded_.size(), frames * channels));
    const std::size_t got = voice.stream ? voice.stream->read(decoded_.data(), frames) : 0;
    // A sound that ends short of its stated length, or a decoder that could not be made,
    // finishes in silence.
    std::fill(decoded_.begin() + static_cast<std::ptrdiff_t>(got * channels),
              decoded_.begin() + static_cast<std::ptrdiff_t>(frames * channels), 0.0f);
    return decoded_.data();
}

// With 44100 Hz and a clip of 44100 frames, 1.5 s is frame 66150: a looping voice wraps to 22050,
// any other stops at 44100, the end. Negative times give 0, and an empty looping clip takes the
// second path because fmod by zero has no usable result.
std::size_t Mixer::frame_at(const Voice& voice, double seconds) const {
    const std::size_t length = voice.clip->frames();
    const double frame = std::max(0.0, std::round(seconds * rate_));
    if (voice.settings.loop && length > 0) {
        return static_cast<std::size_t>(std::fmod(frame, static_cast<double>(length)));
    }
    return std::min(static_cast<std::size_t>(frame), length);
}

} // namespace platform::detail

// Sounds written by tests: WAV files of a constant level, so mixed samples are easy to predict.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

// A 16-bit PCM WAV file of `seconds` at `rate`, every sample of channel c at level[c] (-1..1).
inline std::string wav_file(double seconds, int rate, int channels, const float* level) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate + 0.5);
    const std::uint32_t data_bytes = frames * static_cast<std::uint32_t>(channels) * 2;
    std::string out;
    const auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    const auto u16 = [&out](std::uint32_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>((v >> 8) & 0xff));
    };
    out += "RIFF";
    u32(36 + data_bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint32_t>(channels * 2));
    u16(16);
    out += "data";
    u32(data_bytes);
    for (std::uint32_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(level[c] * 32767)));
        }
    }
    return out;
}

// A mono WAV file at one level.
inline std::string wav_file(double seconds, int rate = 44100, float level = 0.5f) {
    return wav_file(seconds, rate, 1, &level);
}

} // namespace testing_support

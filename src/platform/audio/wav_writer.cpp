/*
 * Streams float samples to disk as 16-bit little-endian PCM behind a 44-byte header. The header is
 * written twice: open() puts one with zero sizes in front to reserve the space, and finish()
 * returns to the start and overwrites it with the real sizes. Samples must therefore all arrive
 * between the two, and later ones are ignored. Stream errors stick, so finish() can report a write
 * that failed long before.
 */
#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr std::uint64_t kHeaderBytes = 44;

// Shifting out the bytes gives little-endian order on any host: 44100, or 0xAC44, is written as 44
// AC 00 00.
void put_u32(std::ofstream& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff),
                           static_cast<char>((v >> 24) & 0xff)};
    out.write(bytes, 4);
}

void put_u16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
    out.write(bytes, 2);
}

} // namespace

std::unique_ptr<WavWriter> WavWriter::open(const std::filesystem::path& file, int rate,
                                           std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = file.string() + ": cannot write (" + std::strerror(errno) + ")";
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    auto writer = std::unique_ptr<WavWriter>(new WavWriter(std::move(out), rate));
    writer->write_header();
    return writer;
}

WavWriter::WavWriter(std::ofstream out, int rate) : out_(std::move(out)), rate_(rate) {}

WavWriter::~WavWriter() {
    // The result is lost here; call finish() directly to learn whether the writes succeeded.
    finish();
}

void WavWriter::write_header() {
    // The sizes are those of the samples so far; finish() writes the final ones.
    const auto data_bytes = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(samples_ * kBytesPerSample, 0xffffffffu - kHeaderBytes));
    out_.write("RIFF", 4);
    // Counts everything after the first 8 bytes: the other 36 of the header plus the samples. The
    // cap on data_bytes keeps this sum within 32 bits.
    put_u32(out_, data_bytes + 36);
    out_.write("WAVEfmt ", 8);
    put_u32(out_, 16);
    put_u16(out_, 1);
    put_u16(out_, kChannels);
    put_u32(out_, static_cast<std::uint32_t>(rate_));
    // Bytes per second: 44100 Hz with 2 channels of 2 bytes gives 176400.
    put_u32(out_, static_cast<std::uint32_t>(rate_ * kChannels * kBytesPerSample));
    put_u16(out_, kChannels * kBytesPerSample);
    put_u16(out_, 8 * kBytesPerSample);
    out_.write("data", 4);
    put_u32(out_, data_bytes);
}

void WavWriter::write(std::span<const float> samples) {
    if (finished_) {
        return;
    }
    std::vector<char> bytes(samples.size() * kBytesPerSample);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767. A
        // sample of 0.5 gives 16383.5, rounded to 16384 and stored as 00 40.
        const auto v =
            static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        const auto u = static_cast<std::uint16_t>(v);
        bytes[2 * i] = static_cast<char>(u & 0xff);
        bytes[2 * i + 1] = static_cast<char>(u >> 8);
    }
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Counts single samples, not frames; the header sizes and frames() both derive from it.
    samples_ += samples.size();
}

bool WavWriter::finish() {
    if (finished_) {
        return static_cast<bool>(out_);
    }
    // Set first, so that the destructor's later call returns early and does not write to the
    // closed file.
    finished_ = true;
    out_.seekp(0);
    write_header();
    out_.close();
    return !out_.fail();
}

} // namespace platform

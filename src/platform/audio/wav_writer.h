// Writes the mixer's output to a WAV file as it is made (16-bit PCM, stereo), so that a
// headless run can be listened to afterwards.
//
//     auto wav = WavWriter::open("run.wav", AudioSystem::rate, error);
//     audio.set_tap([&](std::span<const float> block) { wav->write(block); });
//     ...
//     wav->finish();   // also done by the destructor
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>

namespace platform {

class WavWriter {
public:
    // Creates (or replaces) `file`; null with `error` set when it cannot be written.
    static std::unique_ptr<WavWriter> open(const std::filesystem::path& file, int rate,
                                           std::string& error);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Appends interleaved stereo samples in -1..1 (louder ones are clipped).
    void write(std::span<const float> samples);
    // Fills in the header's sizes and closes the file; false if a write failed on the way.
    bool finish();
    // Sample frames written so far.
    std::uint64_t frames() const { return samples_ / 2; }

private:
    WavWriter(std::ofstream out, int rate);
    void write_header();

    std::ofstream out_;
    int rate_;
    std::uint64_t samples_ = 0;
    bool finished_ = false;
};

} // namespace platform

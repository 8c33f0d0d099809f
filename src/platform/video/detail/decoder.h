// The decoding side of the video player: a worker thread that reads a video file with the FFmpeg
// libraries, turns its pictures into RGBA frames no larger than the limits and queues a few of
// them for the main thread, and decodes the sound track once into a clip for the mixer.
//
// The queue holds at most `queued_frames` pictures; the thread waits while it is full, so a long
// or large video costs the same memory as a short one. Whatever goes wrong (a file that is not a
// video, cut short, too large) ends the thread and leaves one error text to read.
#pragma once

#include "platform/audio/audio.h"
#include "platform/render/renderer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform::video::detail {

// What the decoder accepts and makes.
struct DecoderLimits {
    // Pictures are scaled down (keeping their proportions) to fit this box.
    int max_width = 1280;
    int max_height = 720;
    // Videos whose pictures have more pixels than this are refused: decoding one picture
    // alone would take more memory than a promotion is worth.
    std::int64_t max_source_pixels = 3840LL * 2160;
    // Decoded pictures waiting for the main thread.
    int queued_frames = 4;
    // Sound longer than this is cut (it still loops with the pictures' own length).
    double max_audio_seconds = 60;
};

// One decoded picture and when it is due, in seconds from the start of playback (counting on
// over loops, so times only grow).
struct VideoFrame {
    double time = 0;
    render::Image image;
};

// How the decoding stands.
enum class DecoderState { Starting, Running, Finished, Failed };

class Decoder {
public:
    // Starts the thread on `file`; `loop` starts the file over at its end; `with_sound` also
    // decodes the sound track (at the mixer's rate, stereo).
    Decoder(std::filesystem::path file, bool loop, bool with_sound, DecoderLimits limits = {});
    // Stops the thread and waits for it.
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // The newest queued frame due at `clock` (older due ones are dropped), or nothing when the
    // next frame is not due yet or none is decoded.
    std::optional<VideoFrame> take_due(double clock);
    // The time of the next queued frame, if any (the first frame sets the start of playback).
    std::optional<double> next_time() const;
    // How many decoded pictures wait in the queue.
    std::size_t queued() const;
    // The decoded sound, once, as soon as it is ready; null before, after or without sound.
    std::shared_ptr<const AudioClip> take_sound();
    DecoderState state() const { return state_.load(); }
    // Why decoding failed ("" unless Failed).
    std::string error() const;
    // Size of the pictures as decoded and as delivered (0 until the file is open).
    int width() const { return width_.load(); }
    int height() const { return height_.load(); }
    // The length of one pass through the file in seconds (0 until known).
    double length() const { return length_.load(); }
    // Whether the worker thread is still running.
    bool thread_running() const { return running_.load(); }

private:
    struct Codec;
    void run();
    void decode_sound(const std::filesystem::path& file);
    void decode_pictures();
    // Waits for room in the queue and adds the frame; false once stopping.
    bool push(VideoFrame frame);
    void fail(std::string why);

    std::filesystem::path file_;
    bool loop_;
    bool with_sound_;
    DecoderLimits limits_;

    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::deque<VideoFrame> queue_;
    std::shared_ptr<const AudioClip> sound_;
    std::string error_;
    std::atomic<DecoderState> state_{DecoderState::Starting};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> running_{true};
    std::atomic<int> width_{0};
    std::atomic<int> height_{0};
    std::atomic<double> length_{0};
    std::thread thread_;
};

} // namespace platform::video::detail

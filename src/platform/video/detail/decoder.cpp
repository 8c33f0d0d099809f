/*
 * Runs the worker thread that fills the decoder's queue, and the calls by which another thread
 * empties it. run() decodes the whole sound track first and then the pictures, each through its
 * own open_stream(), so the two never share a file position or codec. Pictures go through push(),
 * which blocks while the queue is full, and leave through take_due(), which wakes it again. mutex_
 * guards the queue, the sound and the error text; state, sizes and length are atomics that can be
 * read without it. Failures while opening or decoding pictures end in fail(), while trouble with
 * the sound only leaves the video silent.
 */
#include "platform/video/detail/decoder.h"

#include "platform/video/detail/ffmpeg.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace platform::video::detail {
namespace {

// The decoder's thread starts only once the libraries are loaded.
const Ffmpeg& ff() {
    return *load_ffmpeg();
}

std::string av_error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff().av_strerror(code, text, sizeof text);
    return text;
}

// These deleters let unique_ptr own the FFmpeg objects. Most of the free functions take the
// address of a pointer in order to null it; here that is only the parameter, which goes away with
// the call.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { ff().avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { ff().avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { ff().av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { ff().av_packet_free(&p); }
};
struct ScalerFree {
    void operator()(SwsContext* s) const { ff().sws_freeContext(s); }
};
struct ResamplerFree {
    void operator()(SwrContext* s) const { ff().swr_free(&s); }
};
using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecContext = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;

// An opened file and one of its streams with its decoder, or the reason there is none.
struct Opened {
    // Members are destroyed in reverse order, so the codec goes before the format it was set up
    // from. An empty `error` is the mark of success; the other members may be partly filled when
    // it is set.
    Format format;
    CodecContext codec;
    int stream = -1;
    std::string error;
};

// How many bytes past the end of the file the container's index places pictures or sound: a
// file cut short in a download (0 when it is whole or its container has no index).
std::int64_t bytes_missing(AVFormatContext* format) {
    const std::int64_t size = format->pb != nullptr ? ff().avio_size(format->pb) : -1;
    if (size < 0) {
        return 0;
    }
    std::int64_t end = 0;
    for (unsigned s = 0; s < format->nb_streams; ++s) {
        AVStream* stream = format->streams[s];
        const int entries = ff().avformat_index_get_entries_count(stream);
        if (entries > 0) {
            const AVIndexEntry* last = ff().avformat_index_get_entry(stream, entries - 1);
            // Takes the furthest end over the last index entry of each stream. If an entry starts
            // at byte 1500 and has 200 bytes in a file of 1000, the end is 1700 and 700 bytes are
            // missing.
            end = std::max(end, last->pos + last->size);
        }
    }
    return std::max<std::int64_t>(0, end - size);
}

Opened open_stream(const std::filesystem::path& file, AVMediaType type) {
    Opened opened;
    AVFormatContext* raw = nullptr;
    if (const int r = ff().avformat_open_input(&raw, file.c_str(), nullptr, nullptr); r < 0) {
        opened.error = "cannot be read as a video (" + av_error_text(r) + ")";
        return opened;
    }
    // Ownership passes only now: when opening fails, avformat_open_input frees the context itself
    // and there is nothing to close.
    opened.format.reset(raw);
    if (const int r = ff().avformat_find_stream_info(raw, nullptr); r < 0) {
        opened.error = "cannot be read as a video (" + av_error_text(r) + ")";
        return opened;
    }
    if (const std::int64_t missing = bytes_missing(raw); missing > 0) {
        opened.error = "is cut short: " + std::to_string(missing) + " bytes of it are missing";
        return opened;
    }
    const AVCodec* decoder = nullptr;
    // Picks the stream and a decoder for it in one call; a negative index means that there is no
    // usable stream of this type.
    opened.stream = ff().av_find_best_stream(raw, type, -1, -1, &decoder, 0);
    if (opened.stream < 0 || decoder == nullptr) {
        opened.error = type == AVMEDIA_TYPE_VIDEO ? "holds no pictures we can decode"
                                                  : "holds no sound we can decode";
        return opened;
    }
    opened.codec.reset(ff().avcodec_alloc_context3(decoder));
    if (!opened.codec || ff().avcodec_parameters_to_context(
                             opened.codec.get(), raw->streams[opened.stream]->codecpar) < 0) {
        opened.error = "has a stream whose settings cannot be used";
        return opened;
    }
    // Has to be set before avcodec_open2, which creates the decoding threads.
    opened.codec->thread_count = 2;
    if (const int r = ff().avcodec_open2(opened.codec.get(), decoder, nullptr); r < 0) {
        opened.error = "cannot be decoded (" + av_error_text(r) + ")";
    }
    return opened;
}

// The largest size of the picture's proportions inside the limits (even sides, at least 2).
std::pair<int, int> fitted_size(int width, int height, const DecoderLimits& limits) {
    // The 1.0 keeps small pictures from being enlarged. With limits of 1280 x 720, a 1080 x 1920
    // picture gets k = 0.375, which gives 405 x 720, and the odd side is rounded to 406.
    const double k = std::min({1.0, static_cast<double>(limits.max_width) / width,
                               static_cast<double>(limits.max_height) / height});
    auto even = [](double v) { return std::max(2, static_cast<int>(std::lround(v / 2)) * 2); };
    return {even(width * k), even(height * k)};
}

} // namespace

Decoder::Decoder(std::filesystem::path file, bool loop, bool with_sound, DecoderLimits limits)
    : file_(std::move(file)), loop_(loop), with_sound_(with_sound), limits_(limits) {
    // Started in the body, when all members are constructed, because run() uses them right away.
    thread_ = std::thread([this] { run(); });
}

Decoder::~Decoder() {
    {
        // Set under the lock: a thread between checking for room and starting to wait would
        // otherwise miss the wake-up and never end.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    room_.notify_all();
    thread_.join();
}

std::optional<VideoFrame> Decoder::take_due(double clock) {
    std::optional<VideoFrame> due;
    {
        std::lock_guard lock(mutex_);
        // Drops every due frame but the last. With frames at 0, 0.04, 0.08 and 0.12 and a clock of
        // 0.09, the one at 0.08 is returned and the one at 0.12 stays queued.
        while (!queue_.empty() && queue_.front().time <= clock) {
            due = std::move(queue_.front());
            queue_.pop_front();
        }
    }
    if (due) {
        // Notified after the lock is released, so the woken worker does not run straight into a
        // held mutex.
        room_.notify_all();
    }
    return due;
}

std::optional<double> Decoder::next_time() const {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) {
        return std::nullopt;
    }
    return queue_.front().time;
}

std::size_t Decoder::queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

std::shared_ptr<const AudioClip> Decoder::take_sound() {
    std::lock_guard lock(mutex_);
    return std::exchange(sound_, nullptr);
}

std::string Decoder::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void Decoder::fail(std::string why) {
    {
        std::lock_guard lock(mutex_);
        error_ = std::move(why);
        queue_.clear();
        sound_ = nullptr;
    }
    // Set after the text is stored, so whoever sees Failed also finds the reason in error().
    state_ = DecoderState::Failed;
}

bool Decoder::push(VideoFrame frame) {
    std::unique_lock lock(mutex_);
    // The wait gives up the mutex, so the other thread can take frames meanwhile. It also ends on
    // stopping_, without which the destructor would wait forever in join() for a worker facing a
    // full queue.
    room_.wait(lock, [this] {
        return stopping_ || static_cast<int>(queue_.size()) < limits_.queued_frames;
    });
    if (stopping_) {
        return false;
    }
    queue_.push_back(std::move(frame));
    return true;
}

void Decoder::run() {
    if (std::string why; load_ffmpeg(&why) == nullptr) {
        fail("cannot be played: " + why);
        running_ = false;
        return;
    }
    // The state stays Starting while the sound is decoded, as only decode_pictures() sets it to
    // Running.
    if (with_sound_) {
        decode_sound(file_);
    }
    if (!stopping_) {
        decode_pictures();
    }
    running_ = false;
}

void Decoder::decode_sound(const std::filesystem::path& file) {
    // A video without usable sound still plays, silently.
    Opened opened = open_stream(file, AVMEDIA_TYPE_AUDIO);
    if (!opened.error.empty()) {
        return;
    }
    AVCodecContext* codec = opened.codec.get();
    // The resampler needs to know which channels it gets. When the file gives only their number,
    // the usual layout for that number is assumed, and a count of 0 is treated as one channel.
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        const int channels = codec->ch_layout.nb_channels;
        ff().av_channel_layout_uninit(&codec->ch_layout);
        ff().av_channel_layout_default(&codec->ch_layout, std::max(1, channels));
    }
    SwrContext* raw_resampler = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (ff().swr_alloc_set_opts2(&raw_resampler, &stereo, AV_SAMPLE_FMT_FLT, AudioSystem::rate,
                                 &codec->ch_layout, codec->sample_fmt, codec->sample_rate, 0,
                                 nullptr) < 0) {
        return;
    }
    std::unique_ptr<SwrContext, ResamplerFree> resampler(raw_resampler);
    if (ff().swr_init(resampler.get()) < 0) {
        return;
    }
    // Counted in stereo frames, of which each takes two floats in `samples`; hence the factors of
    // 2 below.
    const auto max_frames = static_cast<std::size_t>(limits_.max_audio_seconds * AudioSystem::rate);
    std::vector<float> samples;
    auto convert = [&](const AVFrame* frame) {
        // This is an upper bound, so the buffer is first grown to it and then cut to what was
        // really made: with room for 1100 frames and 1024 made, it grows by 2200 floats and keeps
        // 2048. A null frame drains what the resampler still holds back.
        const int room = ff().swr_get_out_samples(resampler.get(), frame ? frame->nb_samples : 0);
        if (room <= 0) {
            return;
        }
        const std::size_t old = samples.size();
        samples.resize(old + static_cast<std::size_t>(room) * 2);
        auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + old);
        const int made =
            frame ? ff().swr_convert(resampler.get(), &out, room,
                                     const_cast<const std::uint8_t**>(frame->extended_data),
                                     frame->nb_samples)
                  : ff().swr_convert(resampler.get(), &out, room, nullptr, 0);
        samples.resize(old + static_cast<std::size_t>(std::max(made, 0)) * 2);
    };
    Packet packet(ff().av_packet_alloc());
    Frame frame(ff().av_frame_alloc());
    bool more = true;
    // The limit is tested between packets only, so the last one may overshoot it; the resize after
    // the loop cuts the rest.
    while (more && !stopping_ && samples.size() / 2 < max_frames) {
        const int r = ff().av_read_frame(opened.format.get(), packet.get());
        if (r < 0) {
            // A null packet tells the decoder that no more input comes, and the loop below then
            // collects the frames it still held. A read error is treated like the end of the file,
            // so the sound decoded so far is kept.
            ff().avcodec_send_packet(codec, nullptr);
            more = false;
        } else if (packet->stream_index == opened.stream) {
            ff().avcodec_send_packet(codec, packet.get());
        }
        ff().av_packet_unref(packet.get());
        while (ff().avcodec_receive_frame(codec, frame.get()) == 0) {
            convert(frame.get());
            ff().av_frame_unref(frame.get());
        }
    }
    convert(nullptr);
    samples.resize(std::min(samples.size(), max_frames * 2));
    if (samples.empty() || stopping_) {
        return;
    }
    // Built before the lock is taken, so the main thread waits only for the pointer to be stored.
    auto clip = std::make_shared<const AudioClip>(std::move(samples), 2, AudioSystem::rate, false);
    std::lock_guard lock(mutex_);
    sound_ = std::move(clip);
}

void Decoder::decode_pictures() {
    Opened opened = open_stream(file_, AVMEDIA_TYPE_VIDEO);
    if (!opened.error.empty()) {
        fail(opened.error);
        return;
    }
    AVFormatContext* format = opened.format.get();
    AVCodecContext* codec = opened.codec.get();
    AVStream* stream = format->streams[opened.stream];
    const int source_w = codec->width;
    const int source_h = codec->height;
    if (source_w <= 0 || source_h <= 0) {
        fail("has pictures without a size");
        return;
    }
    // Widened to 64 bits before multiplying, so huge sizes cannot overflow an int. A picture of
    // exactly the limit is still accepted.
    if (static_cast<std::int64_t>(source_w) * source_h > limits_.max_source_pixels) {
        fail("has pictures of " + std::to_string(source_w) + " x " + std::to_string(source_h) +
             " pixels, more than the player decodes");
        return;
    }
    const std::pair<int, int> out_size = fitted_size(source_w, source_h, limits_);
    const int out_w = out_size.first;
    const int out_h = out_size.second;
    width_ = out_w;
    height_ = out_h;

    const double time_base = av_q2d(stream->time_base);
    const AVRational rate = ff().av_guess_frame_rate(format, stream, nullptr);
    // The length of one picture is the inverse of the frame rate: 30000/1001 gives about 0.0334 s.
    // Without a known rate, 25 pictures a second are assumed, which is 0.04 s.
    const double frame_length = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25;
    // Timestamps need not begin at 0, so the start is subtracted from each. With a time base of
    // 1/90000 and a start of 9000, a timestamp of 12600 becomes 0.14 - 0.1 = 0.04 s.
    const double start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time * time_base : 0;
    // The file's own claim, from the stream or else from the container. It serves until the first
    // pass has been measured.
    const double claimed = stream->duration > 0 ? stream->duration * time_base
                           : format->duration > 0
                               ? static_cast<double>(format->duration) / AV_TIME_BASE
                               : 0;
    length_ = claimed;
    state_ = DecoderState::Running;

    std::unique_ptr<SwsContext, ScalerFree> scaler;
    Packet packet(ff().av_packet_alloc());
    Frame frame(ff().av_frame_alloc());
    double pass_offset = 0;
    double pass_end = 0;
    // One picture before zero, so that a first picture without a timestamp lands at 0.
    double last_time = -frame_length;
    int pictures_in_pass = 0;

    // Converts and queues one decoded picture; false when stopping.
    auto deliver = [&](AVFrame* picture) {
        // The cached context is kept while the pictures keep their size and format; otherwise
        // it is freed and a new one made.
        scaler.reset(ff().sws_getCachedContext(scaler.release(), picture->width, picture->height,
                                               static_cast<AVPixelFormat>(picture->format), out_w,
                                               out_h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                               nullptr, nullptr));
        if (!scaler) {
            return false;
        }
        render::Image image{out_w, out_h, {}};
        image.rgba.resize(static_cast<std::size_t>(out_w) * out_h * 4);
        std::uint8_t* planes[1] = {image.rgba.data()};
        const int strides[1] = {out_w * 4};
        ff().sws_scale(scaler.get(), picture->data, picture->linesize, 0, picture->height, planes,
                       strides);
        const std::int64_t pts = picture->best_effort_timestamp;
        const double at =
            pts != AV_NOPTS_VALUE ? pts * time_base - start : last_time + frame_length;
        last_time = at;
        // Tracks when the last picture stops showing, not when it starts: pictures at 0, 0.04 and
        // 0.08 with a length of 0.04 give 0.12, which is where the next pass begins.
        pass_end = std::max(pass_end, at + frame_length);
        ++pictures_in_pass;
        return push({pass_offset + at, std::move(image)});
    };

    while (!stopping_) {
        const int r = ff().av_read_frame(format, packet.get());
        const bool at_end = r == AVERROR_EOF;
        if (r < 0 && !at_end) {
            fail("could not be read to its end (" + av_error_text(r) + ")");
            return;
        }
        if (at_end) {
            ff().avcodec_send_packet(codec, nullptr);
        } else if (packet->stream_index == opened.stream) {
            const int sent = ff().avcodec_send_packet(codec, packet.get());
            ff().av_packet_unref(packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                fail("has damaged pictures (" + av_error_text(sent) + ")");
                return;
            }
        } else {
            ff().av_packet_unref(packet.get());
            continue;
        }
        int got = 0;
        // One packet may yield no picture or several, so this runs until the decoder asks for more
        // input (EAGAIN) or is drained (EOF). Any other code is an error.
        while ((got = ff().avcodec_receive_frame(codec, frame.get())) == 0) {
            const bool delivered = deliver(frame.get());
            ff().av_frame_unref(frame.get());
            if (!delivered) {
                // deliver() returns false both when stopping and when no scaler could be made;
                // only the second is a failure to report.
                if (!stopping_) {
                    fail("has pictures that cannot be converted");
                }
                return;
            }
        }
        if (got != AVERROR(EAGAIN) && got != AVERROR_EOF) {
            fail("has damaged pictures (" + av_error_text(got) + ")");
            return;
        }
        if (!at_end) {
            continue;
        }
        // Without this check a looping file that yields no pictures would be read over and over
        // without ever queuing a frame.
        if (pictures_in_pass == 0) {
            fail("holds no pictures");
            return;
        }
        // The offset is 0 only in the first pass, so the measured length replaces the claimed one
        // once and later passes leave it alone.
        if (pass_offset == 0) {
            length_ = pass_end;
        }
        if (!loop_) {
            // Unlike fail(), this leaves the queue alone, so the last pictures can still be taken
            // after the thread has ended.
            state_ = DecoderState::Finished;
            return;
        }
        // Added up over the passes, so queued times keep growing: after a pass of 0.12 s, the
        // first picture of the next one is due at 0.12 and not at 0.
        pass_offset += pass_end;
        pass_end = 0;
        last_time = -frame_length;
        pictures_in_pass = 0;
        if (ff().av_seek_frame(format, opened.stream,
                               stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0,
                               AVSEEK_FLAG_BACKWARD) < 0) {
            fail("cannot be started over");
            return;
        }
        // After the null packet the decoder accepts no more input until it is flushed, so the next
        // pass could not start without this.
        ff().avcodec_flush_buffers(codec);
    }
}

} // namespace platform::video::detail

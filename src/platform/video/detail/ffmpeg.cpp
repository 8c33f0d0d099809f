/*
 * Binds the FFmpeg functions at run time and hands out one table of pointers shared by the whole
 * process. The first load_ffmpeg() call runs load(), which opens the libraries, fills the table
 * and keeps the loader's error text beside it. Later calls read that stored result, so a failed
 * load is not tried again. Callers must check the returned pointer for null before calling through
 * it.
 */
#include "platform/video/detail/ffmpeg.h"

#include "platform/engine/shared_libraries.h"

#include <mutex>

namespace platform::video::detail {
namespace {

// The libraries of the major versions the program was built against.
#define PIZZERIA_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)

// Result of the load: `functions` may be used only while `error` is empty, since after a failed
// lookup some pointers can be unset.
struct Loaded {
    Ffmpeg functions{};
    std::string error;
};

// The library names carry the major versions of the FFmpeg headers compiled in, because the
// function types and struct layouts used through the table hold only within one major version.
Loaded load() {
    Loaded loaded;
    // Kept open for the rest of the run: decoders come and go, and the libraries hold state.
    SharedLibraries libraries("video", {PIZZERIA_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
                                        PIZZERIA_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
                                        PIZZERIA_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
                                        PIZZERIA_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
                                        PIZZERIA_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)});
#undef PIZZERIA_SONAME
    // The lookups run straight through without a check after each; the loader's error is read
    // once, after the last.
    Ffmpeg& f = loaded.functions;
    libraries.find(f.av_strerror, "av_strerror");
    libraries.find(f.av_log_set_level, "av_log_set_level");
    libraries.find(f.av_channel_layout_default, "av_channel_layout_default");
    libraries.find(f.av_channel_layout_uninit, "av_channel_layout_uninit");
    libraries.find(f.av_frame_alloc, "av_frame_alloc");
    libraries.find(f.av_frame_free, "av_frame_free");
    libraries.find(f.av_frame_unref, "av_frame_unref");
    libraries.find(f.av_packet_alloc, "av_packet_alloc");
    libraries.find(f.av_packet_free, "av_packet_free");
    libraries.find(f.av_packet_unref, "av_packet_unref");
    libraries.find(f.av_find_best_stream, "av_find_best_stream");
    libraries.find(f.av_guess_frame_rate, "av_guess_frame_rate");
    libraries.find(f.av_read_frame, "av_read_frame");
    libraries.find(f.av_seek_frame, "av_seek_frame");
    libraries.find(f.avio_size, "avio_size");
    libraries.find(f.avformat_open_input, "avformat_open_input");
    libraries.find(f.avformat_close_input, "avformat_close_input");
    libraries.find(f.avformat_find_stream_info, "avformat_find_stream_info");
    libraries.find(f.avformat_index_get_entries_count, "avformat_index_get_entries_count");
    libraries.find(f.avformat_index_get_entry, "avformat_index_get_entry");
    libraries.find(f.avcodec_alloc_context3, "avcodec_alloc_context3");
    libraries.find(f.avcodec_free_context, "avcodec_free_context");
    libraries.find(f.avcodec_parameters_to_context, "avcodec_parameters_to_context");
    libraries.find(f.avcodec_open2, "avcodec_open2");
    libraries.find(f.avcodec_send_packet, "avcodec_send_packet");
    libraries.find(f.avcodec_receive_frame, "avcodec_receive_frame");
    libraries.find(f.avcodec_flush_buffers, "avcodec_flush_buffers");
    libraries.find(f.swr_alloc_set_opts2, "swr_alloc_set_opts2");
    libraries.find(f.swr_init, "swr_init");
    libraries.find(f.swr_get_out_samples, "swr_get_out_samples");
    libraries.find(f.swr_convert, "swr_convert");
    libraries.find(f.swr_free, "swr_free");
    libraries.find(f.sws_getCachedContext, "sws_getCachedContext");
    libraries.find(f.sws_scale, "sws_scale");
    libraries.find(f.sws_freeContext, "sws_freeContext");
    loaded.error = libraries.error();
    // Leaves before the first call through the table, whose pointers may not have been filled.
    if (!loaded.error.empty()) {
        return loaded;
    }
    // FFmpeg writes its own complaints to stderr; the player reports one line of its own.
    f.av_log_set_level(AV_LOG_QUIET);
    return loaded;
}

} // namespace

const Ffmpeg* load_ffmpeg(std::string* error) {
    static std::once_flag once;
    // Static, so the pointer returned below outlives the call and is the same for each caller.
    static Loaded loaded;
    // Threads that arrive during the first load wait here until it ends, so none sees a
    // half-filled table.
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.error.empty()) {
        if (error != nullptr) {
            *error = loaded.error;
        }
        return nullptr;
    }
    return &loaded.functions;
}

} // namespace platform::video::detail

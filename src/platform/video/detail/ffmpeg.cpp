#include "platform/video/detail/ffmpeg.h"

#include <dlfcn.h>
#include <mutex>
#include <type_traits>
#include <vector>

namespace platform::video::detail {
namespace {

// The libraries of the major versions the program was built against.
#define PIZZERIA_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)
constexpr const char* kLibraries[] = {
    PIZZERIA_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    PIZZERIA_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    PIZZERIA_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
    PIZZERIA_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    PIZZERIA_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
};
#undef PIZZERIA_SONAME

struct Loaded {
    Ffmpeg functions{};
    std::string error;
};

Loaded load() {
    Loaded loaded;
    // Kept open for the rest of the run: decoders come and go, and the libraries hold state.
    std::vector<void*> handles;
    for (const char* library : kLibraries) {
        void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            loaded.error = std::string("the video library ") + library + " cannot be loaded (" +
                           (why != nullptr ? why : "unknown error") + ")";
            return loaded;
        }
        handles.push_back(handle);
    }
    const auto find = [&](auto& function, const char* name) {
        for (void* handle : handles) {
            if (void* symbol = dlsym(handle, name)) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
                return true;
            }
        }
        loaded.error = std::string("the video libraries lack ") + name;
        return false;
    };
    Ffmpeg& f = loaded.functions;
#define PIZZERIA_FIND(name)                                                                        \
    if (!find(f.name, #name)) {                                                                    \
        return loaded;                                                                             \
    }
    PIZZERIA_FIND(av_strerror)
    PIZZERIA_FIND(av_log_set_level)
    PIZZERIA_FIND(av_channel_layout_default)
    PIZZERIA_FIND(av_channel_layout_uninit)
    PIZZERIA_FIND(av_frame_alloc)
    PIZZERIA_FIND(av_frame_free)
    PIZZERIA_FIND(av_frame_unref)
    PIZZERIA_FIND(av_packet_alloc)
    PIZZERIA_FIND(av_packet_free)
    PIZZERIA_FIND(av_packet_unref)
    PIZZERIA_FIND(av_find_best_stream)
    PIZZERIA_FIND(av_guess_frame_rate)
    PIZZERIA_FIND(av_read_frame)
    PIZZERIA_FIND(av_seek_frame)
    PIZZERIA_FIND(avio_size)
    PIZZERIA_FIND(avformat_open_input)
    PIZZERIA_FIND(avformat_close_input)
    PIZZERIA_FIND(avformat_find_stream_info)
    PIZZERIA_FIND(avformat_index_get_entries_count)
    PIZZERIA_FIND(avformat_index_get_entry)
    PIZZERIA_FIND(avcodec_alloc_context3)
    PIZZERIA_FIND(avcodec_free_context)
    PIZZERIA_FIND(avcodec_parameters_to_context)
    PIZZERIA_FIND(avcodec_open2)
    PIZZERIA_FIND(avcodec_send_packet)
    PIZZERIA_FIND(avcodec_receive_frame)
    PIZZERIA_FIND(avcodec_flush_buffers)
    PIZZERIA_FIND(swr_alloc_set_opts2)
    PIZZERIA_FIND(swr_init)
    PIZZERIA_FIND(swr_get_out_samples)
    PIZZERIA_FIND(swr_convert)
    PIZZERIA_FIND(swr_free)
    PIZZERIA_FIND(sws_getCachedContext)
    PIZZERIA_FIND(sws_scale)
    PIZZERIA_FIND(sws_freeContext)
#undef PIZZERIA_FIND
    // FFmpeg writes its own complaints to stderr; the player reports one line of its own.
    f.av_log_set_level(AV_LOG_QUIET);
    return loaded;
}

} // namespace

const Ffmpeg* load_ffmpeg(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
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

// Shared by the fuzz targets: a private scratch folder and a silent log.
#pragma once

#include "platform/engine/log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz_support {

// A folder of this process's own, made on first use; the log is silenced at the same time
// (every bad input logs, and the output would drown the fuzzer's).
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        platform::set_log_sink([](platform::LogLevel, std::string_view, std::string_view) {});
        std::string name =
            (std::filesystem::temp_directory_path() / "pizzeria-fuzz-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) {
            std::abort();
        }
        return std::filesystem::path(name);
    }();
    return folder;
}

inline void write_file(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace fuzz_support

/*
 * Keeps one process-wide path in a function-local static, so it is built before its first read or
 * write.
 */
#include "platform/files/data_folder.h"

namespace platform::files {
namespace {

std::filesystem::path& folder() {
    static std::filesystem::path path = ".";
    return path;
}

} // namespace

const std::filesystem::path& data_folder() {
    return folder();
}

void set_data_folder(std::filesystem::path path) {
    folder() = std::move(path);
}

} // namespace platform::files

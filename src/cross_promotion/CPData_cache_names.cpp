// Cache file names from the server's addresses; kept apart so the fuzz target builds it alone.
#include "cross_promotion/CPData.h"

#include <cstdint>
#include <cstdio>

namespace Nuvo {
namespace {

// Longest cache file name kept as it is; longer ones are cut and fingerprinted.
constexpr std::size_t kMaxNameLength = 120;

std::string fingerprint(std::string_view text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

bool safe_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

} // namespace

std::string CPData::CacheFileName(std::string_view url) {
    const std::size_t slash = url.rfind('/');
    const std::string_view raw = slash == std::string_view::npos ? url : url.substr(slash + 1);
    std::string name;
    bool changed = false;
    for (char c : raw) {
        changed |= !safe_char(c);
        name += safe_char(c) ? c : '_';
    }
    const bool only_dots = name.find_first_not_of('.') == std::string::npos;
    if (name.size() > kMaxNameLength) {
        name.resize(kMaxNameLength);
        changed = true;
    }
    // A downloaded name must never look like a download in progress, which the clean-up keeps.
    changed |= only_dots || name.ends_with(kTempSuffix);
    if (!changed) {
        return name;
    }
    return (only_dots ? std::string("cp") : name) + "-" + fingerprint(raw);
}

} // namespace Nuvo

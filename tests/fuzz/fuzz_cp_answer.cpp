// The promotion server's answers on any bytes: reading them as the client does never crashes,
// and every address they name maps to a cache file name that stays inside the cache folder.
#include "cross_promotion/CPData.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using Nuvo::CPData;
using Nuvo::CPServer;

namespace {

void check_name(std::string_view url) {
    const std::string name = CPData::CacheFileName(url);
    const bool plain = !name.empty() && name != "." && name != ".." && name.size() <= 140 &&
                       name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789._-") == std::string::npos &&
                       !name.ends_with(CPData::kTempSuffix);
    if (!plain || CPData::CacheFileName(url) != name) {
        std::abort();
    }
}

template <class T> void read_as(const std::string& text) {
    try {
        const platform::Json parsed = platform::Json::parse(text);
        if (!parsed.is_null()) {
            (void)parsed.get<T>();
        }
    } catch (const platform::Json::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_name(text);
    read_as<CPServer::CPResponceDownloadAll>(text);
    read_as<CPData::SlotsJsonWrapper>(text);
    try {
        const auto answer = platform::Json::parse(text).get<CPServer::CPResponceSlotsData>();
        for (const auto& slot : answer.slots) {
            for (const auto* url : {&slot.iconUrl, &slot.logoUrl, &slot.bigImageUrl, &slot.videoUrl}) {
                check_name(*url);
            }
        }
    } catch (const platform::Json::exception&) {
    }
    return 0;
}

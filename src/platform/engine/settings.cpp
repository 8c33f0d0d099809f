/*
 * Merges the settings files and then the command-line overrides into one JSON object, each layer
 * writing over the keys of those before it. A bad file or override throws, and the layers merged
 * before it stay in place.
 */
#include "platform/engine/settings.h"

#include "platform/files/files.h"

namespace platform {

void Settings::load(const std::vector<std::filesystem::path>& files,
                    const std::vector<std::string>& overrides) {
    for (const auto& file : files) {
        const files::ReadResult read = files::read_file(file, files::kMaxDataFileBytes);
        if (read.missing) {
            continue;
        }
        if (!read.bytes) {
            throw DataError(file.string() + ": " + read.error);
        }
        Json layer;
        try {
            layer = files::parse_json<Json>(*read.bytes);
        } catch (const files::JsonSyntaxError& e) {
            throw DataError(file.string() + ":" + e.what());
        }
        if (!layer.is_object()) {
            throw DataError(file.string() + ": expected an object of settings");
        }
        for (const auto& [key, value] : layer.items()) {
            // A key is replaced as a whole: an object set by a later file is not merged with the
            // earlier one.
            values_[key] = value;
        }
    }
    for (const auto& item : overrides) {
        // Only the first '=' splits, so "a=b=c" sets a to "b=c".
        const auto eq = item.find('=');
        if (eq == std::string::npos || eq == 0) {
            throw DataError("--set " + item + ": expected key=value");
        }
        const std::string key = item.substr(0, eq);
        const std::string value = item.substr(eq + 1);
        try {
            values_[key] = files::parse_json<Json>(value);
        } catch (const files::JsonSyntaxError&) {
            values_[key] = Json(value);
        }
    }
}

Settings& settings() {
    static Settings instance;
    return instance;
}

} // namespace platform

#include "platform/engine/settings.h"

#include "platform/engine/detail/scene_file.h"

namespace platform {

void Settings::load(const std::vector<std::filesystem::path>& files,
                    const std::vector<std::string>& overrides) {
    for (const auto& file : files) {
        const auto text = detail::read_text_file(file);
        if (!text) {
            continue;
        }
        Json layer;
        try {
            layer = Json::parse(*text);
        } catch (const Json::parse_error& e) {
            throw DataError(file.string() + ": " + e.what());
        }
        if (!layer.is_object()) {
            throw DataError(file.string() + ": expected an object of settings");
        }
        for (const auto& [key, value] : layer.items()) {
            values_[key] = value;
        }
    }
    for (const auto& item : overrides) {
        const auto eq = item.find('=');
        if (eq == std::string::npos || eq == 0) {
            throw DataError("--set " + item + ": expected key=value");
        }
        const std::string key = item.substr(0, eq);
        const std::string value = item.substr(eq + 1);
        values_[key] = Json::accept(value) ? Json::parse(value) : Json(value);
    }
}

Settings& settings() {
    static Settings instance;
    return instance;
}

} // namespace platform

// The game's settings: addresses, names and switches from assets/settings.json, overridden by
// <data>/settings.json and then by --set key=value on the command line.
#pragma once

#include "platform/engine/reflection.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class Settings {
public:
    // Reads the layers in order; a later layer's keys win. A missing file is skipped; a
    // malformed one throws DataError naming it. Overrides are "key=value"; a value that reads
    // as JSON (a number, true, a quoted string) is taken as such, otherwise as a string.
    void load(const std::vector<std::filesystem::path>& files,
              const std::vector<std::string>& overrides);
    // The value of `key`, or `fallback` when it is missing or of another type.
    template <class T> T get(const std::string& key, T fallback) const {
        auto it = values_.find(key);
        if (it == values_.end()) {
            return fallback;
        }
        try {
            return it->template get<T>();
        } catch (const Json::exception&) {
            return fallback;
        }
    }
    // Sets one value (tests).
    void set(const std::string& key, Json value) { values_[key] = std::move(value); }
    // Forgets one value (tests).
    void remove(const std::string& key) { values_.erase(key); }
    bool has(const std::string& key) const { return values_.contains(key); }

private:
    Json values_ = Json::object();
};

// The settings of this run.
Settings& settings();

} // namespace platform

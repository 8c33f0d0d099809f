// The preferences store: small int, float and string values by key that survive a restart.
//
// The file is one JSON object with a section per value type, each mapping key to value:
//
//   { "ints": { "level": 3 }, "floats": { "volume": 0.8 }, "strings": { "name": "Mia" } }
//
// Every section is optional. A change is on disk by the end of the frame in which it was made
// (the engine calls flush_if_dirty() after every frame); save() writes at once. Writes are atomic:
// a uniquely named temporary file beside the real one is written, synced and renamed over it, so
// the file on disk is always a complete earlier or later version; a symbolic link keeps pointing
// at its target, which is the file replaced. A file that is not JSON of this shape is moved aside
// as "<file>.corrupt-<unix time>" and play starts from defaults; a single value of the wrong type
// is dropped and the rest kept. A file that cannot be read at all (no permission, a folder, far
// too large) is never written: play starts from defaults in memory. A read-only file is read and
// never written. Each of these logs one line naming the file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace platform::prefs {

// Whether a store writes its file.
enum class Saving {
    ToFile,
    // Loads the file but never writes it, e.g. while another copy of the game owns the folder.
    Never,
};

class PreferencesStore {
public:
    // A store persisted at `file` and loaded from it now; an empty path keeps values in memory
    // only.
    explicit PreferencesStore(std::filesystem::path file, Saving saving = Saving::ToFile);

    // The int stored under `key`, or `def` if there is none or the key holds another type.
    int get_int(std::string_view key, int def = 0) const;
    // The float stored under `key`, or `def` if there is none or the key holds another type.
    float get_float(std::string_view key, float def = 0) const;
    // The string stored under `key`, or `def` if there is none or the key holds another type.
    std::string get_string(std::string_view key, std::string def = "") const;

    // Stores an int under `key`, replacing any value of any type.
    void set_int(std::string_view key, int value);
    // Stores a finite float under `key`; NaN or infinity is refused with an error (JSON has none).
    void set_float(std::string_view key, float value);
    // Stores a string under `key`, replacing any value of any type.
    void set_string(std::string_view key, std::string value);

    // Whether any value is stored under `key`.
    bool has_key(std::string_view key) const;
    // Removes the value under `key`, if any.
    void delete_key(std::string_view key);
    // Removes every value.
    void delete_all();

    // Writes the values to disk now; on failure logs an error, keeps the values and returns false.
    // A store that does not save returns false at once.
    bool save();
    // Writes the values if they changed since the last successful write.
    void flush_if_dirty();

private:
    using Value = std::variant<int, float, std::string>;

    void load();
    void set(std::string_view key, Value value);

    std::filesystem::path file_;
    Saving saving_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // Set while writes keep failing, so a missing folder logs once rather than every frame.
    bool write_failing_ = false;
};

// The store the game reads and writes; an in-memory store that never writes until one is installed.
PreferencesStore& preferences();
// Installs the process-wide store; nullptr goes back to a fresh in-memory store.
void set_preferences(std::unique_ptr<PreferencesStore> store);

} // namespace platform::prefs

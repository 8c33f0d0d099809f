/*
 * Keeps preferences in a map in memory and mirrors them in a JSON file with one section per value
 * type. The constructor loads the file; setters and deletes change only the map and raise dirty_,
 * and save(), called directly or through flush_if_dirty(), writes the whole map. Trouble while
 * loading leaves a usable store that starts from defaults, and saving is switched off where the
 * old file could be neither read nor moved aside. Code elsewhere reaches the shared store through
 * preferences().
 */
#include "platform/prefs/prefs.h"

#include "platform/engine/log.h"
#include "platform/files/files.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/stat.h>

namespace platform::prefs {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kModule = "prefs";

using Value = std::variant<int, float, std::string>;

std::optional<Value> read_int(const json& v) {
    // The library counts unsigned numbers as integers too, so they are tested first and compared
    // in their own type. 3000000000 is above INT_MAX and is refused, not wrapped to a negative
    // int.
    if (v.is_number_unsigned()) {
        if (auto u = v.get<std::uint64_t>(); u <= INT_MAX) {
            return static_cast<int>(u);
        }
    } else if (v.is_number_integer()) {
        if (auto i = v.get<std::int64_t>(); i >= INT_MIN && i <= INT_MAX) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<Value> read_float(const json& v) {
    if (v.is_number()) {
        // Whole numbers are accepted as well, so 1 loads as 1.0f. The check follows the narrowing
        // because a double such as 1e300 is finite while no float can hold it.
        if (auto f = static_cast<float>(v.get<double>()); std::isfinite(f)) {
            return f;
        }
    }
    return std::nullopt;
}

std::optional<Value> read_string(const json& v) {
    if (v.is_string()) {
        return v.get<std::string>();
    }
    return std::nullopt;
}

// Ties a section's name in the file to the reader for its entries and to the wording used when an
// entry is refused.
struct Section {
    std::string_view name;
    std::string_view expected;
    std::optional<Value> (*read)(const json&);
};

// In the order of Value's alternatives, so a value's index names its section.
constexpr std::array<Section, 3> kSections = {{
    {"ints", "an integer that fits an int", read_int},
    {"floats", "a finite number", read_float},
    {"strings", "a string", read_string},
}};

const Section* find_section(std::string_view name) {
    for (const Section& s : kSections) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

// The double whose shortest text is the float's shortest text, so the file reads "0.8", not
// "0.800000011920929", and still loads back to the same float.
double as_written(float f) {
    // The shortest text of any float fits in 32 characters, so the conversion's error code is not
    // looked at.
    std::array<char, 32> buf{};
    auto end = std::to_chars(buf.data(), buf.data() + buf.size(), f).ptr;
    double d = 0;
    std::from_chars(buf.data(), end, d);
    return d;
}

json to_json(const Value& value) {
    return std::visit(
        [](const auto& v) -> json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                return as_written(v);
            } else {
                return v;
            }
        },
        value);
}

// A key held under another type counts as absent, with no conversion: after set_int("a", 1),
// get_float("a", 0.5f) returns 0.5.
template <class T, class Map> T typed_get(const Map& values, std::string_view key, T def) {
    if (auto it = values.find(key); it != values.end()) {
        if (const T* v = std::get_if<T>(&it->second)) {
            return *v;
        }
    }
    return def;
}

// A name beside `file` that no earlier corrupt copy uses.
fs::path corrupt_name(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    fs::path candidate = base;
    std::error_code ec;
    // Two corrupt files within one second would share a name, so "-2", "-3" and so on are tried
    // until one is free. An error from exists() reads as false and ends the search.
    for (int n = 2; fs::exists(candidate, ec); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Whether the file (a link's target) has no write permission for its owner. Checked on the
// mode, not with access(), so that a file a parent made read-only stays so for root as well.
bool read_only(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// Why `doc` is not a preferences file, or nothing if its shape is right.
std::optional<std::string> shape_problem(const json& doc) {
    if (!doc.is_object()) {
        return std::string("top level is ") + doc.type_name() + ", expected an object";
    }
    for (const auto& [name, section] : doc.items()) {
        // Unknown names pass whatever their type, because load() skips them one by one; only a
        // known section of the wrong type condemns the whole file.
        if (find_section(name) && !section.is_object()) {
            return "\"" + name + "\" is " + section.type_name() + ", expected an object";
        }
    }
    return std::nullopt;
}

} // namespace

PreferencesStore::PreferencesStore(std::filesystem::path file, Saving saving)
    : file_(std::move(file)), saving_(saving) {
    // Runs after both members are set, since it reads the path and may change saving_ to Never.
    load();
}

void PreferencesStore::load() {
    if (file_.empty()) {
        return;
    }
    const std::string origin = file_.string();
    const files::ReadResult read = files::read_file(file_, files::kMaxPreferencesBytes);
    // A file that does not exist yet is an ordinary first start: nothing is logged and saving_
    // stays as given.
    if (read.missing) {
        return;
    }
    if (!read.bytes) {
        // What could not be read may still be a child's progress: it is never written over.
        saving_ = Saving::Never;
        log_error(kModule, origin + ": " + read.error +
                               "; starting from defaults, and the file is left as it is");
        return;
    }

    json doc;
    std::optional<std::string> problem;
    try {
        doc = files::parse_json<json>(*read.bytes);
        problem = shape_problem(doc);
    } catch (const files::JsonSyntaxError& e) {
        problem = std::string("not JSON (") + e.what() + ")";
    }
    if (problem) {
        std::error_code ec;
        const fs::path aside = corrupt_name(file_);
        // Moved before any save can run, so the unreadable content survives under another name. If
        // the move fails, the file is still in place, and Saving::Never keeps save() from
        // replacing it.
        fs::rename(file_, aside, ec);
        const std::string kept =
            ec ? "could not move it aside (" + ec.message() + ")" : "moved to " + aside.string();
        if (ec) {
            saving_ = Saving::Never;
        }
        log_error(kModule, origin + ": " + *problem + "; " + kept + "; starting from defaults");
        return;
    }
    // Values are still loaded below; only writing back is given up.
    if (saving_ == Saving::ToFile && read_only(file_)) {
        saving_ = Saving::Never;
        log_info(kModule, origin + ": read-only; changes are kept in memory and not saved");
    }

    for (const auto& [name, entries] : doc.items()) {
        const Section* section = find_section(name);
        // Skipped sections and dropped entries never enter values_, so the next successful save()
        // writes the file without them.
        if (!section) {
            log_error(kModule, origin + ": unknown section \"" + name + "\" ignored");
            continue;
        }
        for (const auto& [key, raw] : entries.items()) {
            const std::string where = origin + ": " + name + "." + key;
            std::optional<Value> value = section->read(raw);
            if (!value) {
                log_error(kModule, where + " is " + raw.dump() + ", expected " +
                                       std::string(section->expected) + "; dropped");
            } else if (!values_.emplace(key, std::move(*value)).second) {
                // emplace() keeps the value that came first. The library walks an object's names
                // in sorted order, so a key in both "floats" and "ints" keeps its float.
                log_error(kModule, where + " repeats a key of another section; dropped");
            }
        }
    }
}

int PreferencesStore::get_int(std::string_view key, int def) const {
    return typed_get(values_, key, def);
}

float PreferencesStore::get_float(std::string_view key, float def) const {
    return typed_get(values_, key, def);
}

std::string PreferencesStore::get_string(std::string_view key, std::string def) const {
    return typed_get(values_, key, std::move(def));
}

// Replaces a value of any type, so a key has one type at a time and belongs to one section when
// saved. Setting an equal value still marks the store dirty.
void PreferencesStore::set(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
}

void PreferencesStore::set_int(std::string_view key, int value) {
    set(key, value);
}

void PreferencesStore::set_float(std::string_view key, float value) {
    // JSON has no infinity or NaN; the library would write null, which read_float() refuses on the
    // next load. The key's earlier value stays.
    if (!std::isfinite(value)) {
        log_error(kModule, "set_float(\"" + std::string(key) + "\", " + std::to_string(value) +
                               ") refused: only finite numbers can be stored");
        return;
    }
    set(key, value);
}

void PreferencesStore::set_string(std::string_view key, std::string value) {
    set(key, std::move(value));
}

bool PreferencesStore::has_key(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferencesStore::delete_key(std::string_view key) {
    // Only a real removal raises dirty_, so deleting an absent key causes no write.
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void PreferencesStore::delete_all() {
    if (!values_.empty()) {
        values_.clear();
        dirty_ = true;
    }
}

bool PreferencesStore::save() {
    // A store without a path lives in memory only; saving it counts as done.
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    if (saving_ == Saving::Never) {
        return false;
    }
    json doc = json::object();
    // Sections are created up front so that one without values still appears as an empty object.
    for (const Section& s : kSections) {
        doc[s.name] = json::object();
    }
    for (const auto& [key, value] : values_) {
        doc[kSections[value.index()].name][key] = to_json(value);
    }
    if (auto error = files::write_atomically(file_, doc.dump(2) + "\n")) {
        // Kept dirty so a later frame retries, e.g. once the folder is back.
        dirty_ = true;
        // Logs only the first failure in a row, as the retries would otherwise repeat it each
        // frame. A successful write resets the flag, so a later failure is logged again.
        if (!write_failing_) {
            log_error(kModule, file_.string() + ": not saved, " + *error +
                                   "; values kept in memory, retrying each frame");
        }
        write_failing_ = true;
        return false;
    }
    dirty_ = false;
    write_failing_ = false;
    return true;
}

void PreferencesStore::flush_if_dirty() {
    // With Saving::Never the store may stay dirty for good, so the mode is tested here as well.
    if (dirty_ && saving_ == Saving::ToFile) {
        save();
    }
}

namespace {

// The store sits inside a function so that it is constructed on first use, whichever caller comes
// first.
std::unique_ptr<PreferencesStore>& installed_store() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}

} // namespace

// Callers need no null check: before a store is installed they get one held in memory only. Its
// values are not carried over when set_preferences() replaces it.
PreferencesStore& preferences() {
    auto& store = installed_store();
    if (!store) {
        store = std::make_unique<PreferencesStore>(std::filesystem::path{});
    }
    return *store;
}

// The previous store is destroyed here, so references taken from preferences() must not be kept
// across this call. Passing null makes the next preferences() call start an empty in-memory store.
void set_preferences(std::unique_ptr<PreferencesStore> store) {
    installed_store() = std::move(store);
}

} // namespace platform::prefs

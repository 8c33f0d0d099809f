#include "platform/prefs/prefs.h"

#include "platform/engine/log.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <unistd.h>

namespace platform::prefs {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kModule = "prefs";

using Value = std::variant<int, float, std::string>;

std::optional<Value> read_int(const json& v) {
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

template <class T, class Map> T typed_get(const Map& values, std::string_view key, T def) {
    if (auto it = values.find(key); it != values.end()) {
        if (const T* v = std::get_if<T>(&it->second)) {
            return *v;
        }
    }
    return def;
}

std::string errno_text(std::string_view step) {
    return std::string(step) + ": " + std::strerror(errno);
}

bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces `file` with `text` so that a crash at any point leaves either the old or the new
// content; returns the failed step, or nothing on success.
std::optional<std::string> write_atomically(const fs::path& file, const std::string& text) {
    const fs::path temp = fs::path(file).concat(".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return errno_text("creating " + temp.string());
    }
    std::optional<std::string> error;
    if (!write_all(fd, text)) {
        error = errno_text("writing " + temp.string());
    } else if (::fsync(fd) != 0) {
        error = errno_text("syncing " + temp.string());
    }
    if (::close(fd) != 0 && !error) {
        error = errno_text("closing " + temp.string());
    }
    if (!error && ::rename(temp.c_str(), file.c_str()) != 0) {
        error = errno_text("renaming " + temp.string());
    }
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    // The rename is only durable once the folder entry itself is synced.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return errno_text("opening " + folder.string());
    }
    if (::fsync(dir) != 0) {
        error = errno_text("syncing " + folder.string());
    }
    ::close(dir);
    return error;
}

// A name beside `file` that no earlier corrupt copy uses.
fs::path corrupt_name(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Why `doc` is not a preferences file, or nothing if its shape is right.
std::optional<std::string> shape_problem(const json& doc) {
    if (!doc.is_object()) {
        return std::string("top level is ") + doc.type_name() + ", expected an object";
    }
    for (const auto& [name, section] : doc.items()) {
        if (find_section(name) && !section.is_object()) {
            return "\"" + name + "\" is " + section.type_name() + ", expected an object";
        }
    }
    return std::nullopt;
}

} // namespace

PreferencesStore::PreferencesStore(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

void PreferencesStore::load() {
    std::error_code ec;
    if (file_.empty() || !fs::exists(file_, ec)) {
        return;
    }
    const std::string origin = file_.string();
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        log_error(kModule, origin + ": cannot be read; starting from defaults");
        return;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();

    json doc;
    std::optional<std::string> problem;
    try {
        doc = json::parse(text);
        problem = shape_problem(doc);
    } catch (const json::parse_error& e) {
        problem = std::string("not JSON (") + e.what() + ")";
    }
    if (problem) {
        const fs::path aside = corrupt_name(file_);
        fs::rename(file_, aside, ec);
        const std::string kept =
            ec ? "could not move it aside (" + ec.message() + ")" : "moved to " + aside.string();
        log_error(kModule, origin + ": " + *problem + "; " + kept + "; starting from defaults");
        return;
    }

    for (const auto& [name, entries] : doc.items()) {
        const Section* section = find_section(name);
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

void PreferencesStore::set(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
}

void PreferencesStore::set_int(std::string_view key, int value) {
    set(key, value);
}

void PreferencesStore::set_float(std::string_view key, float value) {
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
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    json doc = json::object();
    for (const Section& s : kSections) {
        doc[s.name] = json::object();
    }
    for (const auto& [key, value] : values_) {
        doc[kSections[value.index()].name][key] = to_json(value);
    }
    if (auto error = write_atomically(file_, doc.dump(2) + "\n")) {
        // Kept dirty so a later frame retries, e.g. once the folder is back.
        dirty_ = true;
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
    if (dirty_) {
        save();
    }
}

namespace {

std::unique_ptr<PreferencesStore>& installed_store() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}

} // namespace

PreferencesStore& preferences() {
    auto& store = installed_store();
    if (!store) {
        store = std::make_unique<PreferencesStore>(std::filesystem::path{});
    }
    return *store;
}

void set_preferences(std::unique_ptr<PreferencesStore> store) {
    installed_store() = std::move(store);
}

} // namespace platform::prefs

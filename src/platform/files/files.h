// Reading and writing the game's own files so that odd files cannot hang, exhaust or crash the
// game, and a write cut short (a crash, a full disk) never leaves a half-written file.
//
// Readers open regular files only (a folder, a FIFO or a device is refused without blocking)
// and read at most a cap per kind of file, far above any real asset. JSON is parsed with a
// nesting limit, and every parser failure, a number too large for a double included, comes back
// as one JsonSyntaxError with its line and column. Writers write a uniquely named temporary file
// beside the target, sync it and rename it over the target; a symbolic link keeps pointing at
// the file it named, which is the one replaced. A data folder is shared between copies of the
// game through an advisory lock.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::files {

// Caps on what one reader reads, by kind of file.
constexpr std::size_t kMaxDataFileBytes = 64u << 20;    // scenes, templates, animations, settings
constexpr std::size_t kMaxPreferencesBytes = 16u << 20; // the preferences store
constexpr std::size_t kMaxInputScriptBytes = 16u << 20; // input scripts
constexpr std::size_t kMaxMediaFileBytes = 256u << 20;  // sounds and images
// Deeper JSON than this is refused; the game's own files nest fewer than twenty levels.
constexpr int kMaxJsonDepth = 256;

// The whole content of a file, or why it could not be had.
struct ReadResult {
    std::optional<std::string> bytes;
    // Empty on success, else a phrase such as "is a directory" or "cannot be read (Permission
    // denied)", to follow the file's name in a message.
    std::string error;
    // Whether the file does not exist at all (many readers skip a missing file quietly).
    bool missing = false;
};

// Reads `file` if it is a regular file of at most `max_bytes` bytes (symbolic links followed).
ReadResult read_file(const std::filesystem::path& file, std::size_t max_bytes);

// Replaces the file at `file` (or the file a symbolic link there points at) with `bytes` so that
// any crash leaves the old or the new content. A failed write removes its temporary file and
// leaves the old file untouched. Returns the failed step with its reason, or nothing.
std::optional<std::string> write_atomically(const std::filesystem::path& file,
                                            std::string_view bytes);

// Removes temporary files that an earlier run's write_atomically(file) left behind when it was
// killed. Only call it while holding the folder's lock: another copy may be writing one.
void remove_stray_temporaries(const std::filesystem::path& file);

// An advisory lock on a data folder, held until destroyed (or the process ends).
class FolderLock {
public:
    // Takes the lock on `folder` without waiting; nothing when another process holds it or
    // the lock file cannot be made, with the reason in `error`.
    static std::optional<FolderLock> try_lock(const std::filesystem::path& folder,
                                              std::string& error);
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// A JSON text that cannot be read: a syntax error, a number out of range, too deep a nesting.
class JsonSyntaxError : public std::runtime_error {
public:
    JsonSyntaxError(int line, int column, const std::string& message);
    int line() const { return line_; }
    int column() const { return column_; }
    // The message without the position.
    const std::string& message() const { return message_; }

private:
    int line_;
    int column_;
    std::string message_;
};

// Parses `text` as one JSON value nested at most kMaxJsonDepth deep; throws JsonSyntaxError.
// Defined for nlohmann::json and nlohmann::ordered_json.
template <class JsonT> JsonT parse_json(std::string_view text);

} // namespace platform::files

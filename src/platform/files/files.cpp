/*
 * Reads, replaces and locks files through POSIX calls, and parses JSON with a limit on nesting.
 * File failures come back as text built from errno, while bad JSON throws JsonSyntaxError. A write
 * fills a temporary file beside the target, syncs it and renames it over the target, so a reader
 * opens either the old content or the new; leftovers of interrupted writes are found again by the
 * same name prefix. Parser events pass through a depth counter to the library's tree builder, and
 * the byte offset of an error becomes a line and column.
 */
#include "platform/files/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::files {
namespace {

namespace fs = std::filesystem;

// Reads errno as it stands, so it must run before another call can change it.
std::string reason() {
    return std::strerror(errno);
}

std::string errno_text(std::string_view step) {
    return std::string(step) + ": " + reason();
}

// Loops because write may take fewer bytes than asked. On false the cause is in errno, ready for
// errno_text; empty input succeeds without a call.
bool write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A zero return sets no errno, so EIO is stored to keep the message from naming an
            // older error.
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file a chain of symbolic links at `file` ends in (itself when it is no link), so that a
// write replaces the link's target and the link stays.
fs::path link_target(fs::path file) {
    std::error_code ec;
    // The hop limit ends a cycle of links. A dangling link still yields its target's path, since a
    // missing file is no symlink.
    for (int hops = 0; hops < 40 && fs::is_symlink(file, ec); ++hops) {
        fs::path next = fs::read_symlink(file, ec);
        if (ec) {
            break;
        }
        // A relative link counts from the folder holding it, not the current one: /a/b pointing to
        // c gives /a/c.
        file = next.is_absolute() ? next : file.parent_path() / next;
    }
    return file;
}

// Temporary files of `file` are "<name>.tmp-XXXXXX" beside it; earlier builds used "<name>.tmp".
std::string temporary_prefix(const fs::path& file) {
    return file.filename().string() + ".tmp";
}

} // namespace

// Fills either bytes or error. Only ENOENT sets missing, so a caller can tell an absent file from
// an unreadable one.
ReadResult read_file(const std::filesystem::path& file, std::size_t max_bytes) {
    ReadResult result;
    // Non-blocking, so that opening a FIFO with no writer returns at once; it is refused below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.missing = errno == ENOENT;
        result.error = result.missing ? "does not exist" : "cannot be read (" + reason() + ")";
        return result;
    }
    // Checks the open descriptor rather than the path, so the file judged is the file read even if
    // the name is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = "cannot be read (" + reason() + ")";
    } else if (S_ISDIR(st.st_mode)) {
        result.error = "is a directory, not a file";
    } else if (!S_ISREG(st.st_mode)) {
        result.error = "is not a regular file";
    } else if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
        result.error = "is larger than the " + std::to_string(max_bytes) + " bytes allowed";
    }
    if (!result.error.empty()) {
        ::close(fd);
        return result;
    }
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    // One byte beyond the cap tells a file that grew while being read.
    for (;;) {
        // A full buffer grows towards max_bytes + 1. With a cap of 10 and a 10-byte file it
        // becomes 11, the next read returns 0 and done stays 10. Had the file grown, done would
        // reach 11, no room could be added and the size check after the loop would refuse it.
        if (done == bytes.size()) {
            bytes.resize(std::min(max_bytes + 1, bytes.size() + 4096));
            if (done == bytes.size()) {
                break;
            }
        }
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n < 0) {
            result.error = "cannot be read (" + reason() + ")";
            break;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (result.error.empty() && done > max_bytes) {
        result.error = "is larger than the " + std::to_string(max_bytes) + " bytes allowed";
    }
    if (result.error.empty()) {
        // Cuts the unused zero bytes off the end, also when the file shrank after fstat.
        bytes.resize(done);
        result.bytes = std::move(bytes);
    }
    return result;
}

// Returns nullopt on success, otherwise the step that failed. An error up to the rename leaves the
// target as it was; one from opening or syncing the folder comes after the new content is in
// place.
std::optional<std::string> write_atomically(const std::filesystem::path& file,
                                            std::string_view bytes) {
    const fs::path target = link_target(file);
    // A bare file name has no parent path, hence ".". The temporary must share the target's folder
    // because rename cannot cross file systems.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (folder / (temporary_prefix(target) + "-XXXXXX")).string();
    // Replaces the six X in temp itself, so the later rename and unlink use the real name.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno_text("creating a temporary file in " + folder.string());
    }
    // mkstemp makes the file private; a replaced file keeps its mode, a new one is 0644.
    struct stat old {};
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type.
    // fchmod then applies the mode without the umask.
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    std::optional<std::string> error;
    if (::fchmod(fd, mode) != 0) {
        error = errno_text("setting the mode of " + temp);
    } else if (!write_all(fd, bytes)) {
        error = errno_text("writing " + temp);
    } else if (::fsync(fd) != 0) {
        error = errno_text("syncing " + temp);
    }
    // Close runs after a failure too, but its own error is kept only when no earlier step has
    // failed.
    if (::close(fd) != 0 && !error) {
        error = errno_text("closing " + temp);
    }
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno_text("renaming " + temp);
    }
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    // The rename is only durable once the folder entry itself is synced.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return errno_text("opening " + folder.string());
    }
    if (::fsync(dir) != 0) {
        error = errno_text("syncing " + folder.string());
    }
    ::close(dir);
    return error;
}

// Follows links as write_atomically does, to search the same folder. Don't run it during a write
// of the same file: the live temporary matches too. Errors are ignored, and one in listing the
// folder ends the search.
void remove_stray_temporaries(const std::filesystem::path& file) {
    const fs::path target = link_target(file);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = temporary_prefix(target);
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The 7 is the dash plus six random characters. For save.json the prefix save.json.tmp has
        // 13, so a name such as save.json.tmp-a1B2c3 must have 20.
        const bool ours =
            name == prefix || (name.size() == prefix.size() + 7 && name.starts_with(prefix + "-"));
        std::error_code ignored;
        if (ours && it->is_regular_file(ignored)) {
            fs::remove(it->path(), ignored);
        }
    }
}

// The lock belongs to the open descriptor, not to the existence of .lock, so a file left by an
// earlier run blocks nothing. The kernel drops the lock when the process ends.
std::optional<FolderLock> FolderLock::try_lock(const std::filesystem::path& folder,
                                               std::string& error) {
    const fs::path file = folder / ".lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno_text("opening " + file.string());
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // LOCK_NB fails at once instead of waiting. A second try within this process, while the
        // first lock is held, gets this answer too.
        error = errno == EWOULDBLOCK ? "another copy of the game is using " + folder.string()
                                     : errno_text("locking " + file.string());
        ::close(fd);
        return std::nullopt;
    }
    return FolderLock(fd);
}

// The source is left with -1, so its destructor closes nothing and the lock has one owner.
FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    // Moving onto itself must not close the descriptor it still holds; otherwise the old lock is
    // released before the new one is taken over.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// what() carries the place, as in "3:7: message", while message_ keeps the bare text.
JsonSyntaxError::JsonSyntaxError(int line, int column, const std::string& message)
    : std::runtime_error(std::to_string(line) + ":" + std::to_string(column) + ": " + message),
      line_(line), column_(column), message_(message) {}

namespace {

// Line and column (from 1) of the byte at `offset`.
std::pair<int, int> position_of(std::string_view text, std::size_t offset) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// Where the first bracket beyond `limit` levels opens.
std::size_t too_deep_at(std::string_view text, int limit) {
    // Counts brackets without matching their kinds, and skips those inside strings. With a limit
    // of 2, "[[[" returns offset 2.
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                // Steps over the escaped character, so \" does not end the string.
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// The library's own reader, stopped at too deep a nesting and keeping the place of an error.
template <class JsonT> class LimitedReader {
public:
    // The false turns off the tree builder's exceptions; parse_error below records the failure
    // instead.
    explicit LimitedReader(JsonT& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(typename JsonT::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(typename JsonT::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(typename JsonT::number_float_t v, const typename JsonT::string_t& s) {
        return dom_.number_float(v, s);
    }
    bool string(typename JsonT::string_t& v) { return dom_.string(v); }
    bool binary(typename JsonT::binary_t& v) { return dom_.binary(v); }
    bool key(typename JsonT::string_t& v) { return dom_.key(v); }
    // Depth is checked before the builder sees the container. Returning false stops the parse
    // without a parse_error call, so too_deep is the only trace.
    bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
    bool end_object() { return shallower() && dom_.end_object(); }
    bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
    bool end_array() { return shallower() && dom_.end_array(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) {
        // A number out of range is read whole before it is judged: point at its first digit.
        constexpr int kNumberOverflow = 406;
        // Positions count from 1. In "[1e999]" the 5-byte token ends at position 6, and 6 - 5 + 1
        // = 2 is its first digit.
        error_at = e.id == kNumberOverflow && token.size() < position ? position - token.size() + 1
                                                                      : position;
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
        if (auto colon = what.find(": ");
            what.starts_with("[json.exception.parse_error") && colon != std::string::npos) {
            what = what.substr(colon + 2);
        } else if (auto bracket = what.find("] "); bracket != std::string::npos) {
            what = what.substr(bracket + 2);
        }
        error = what;
        return false;
    }

    bool too_deep = false;
    std::size_t error_at = 0;
    std::string error;

private:
    bool deeper() {
        // The outermost container is level 1, so exactly kMaxJsonDepth levels pass.
        too_deep = ++depth_ > kMaxJsonDepth;
        return !too_deep;
    }
    bool shallower() {
        --depth_;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<JsonT> dom_;
    int depth_ = 0;
};

} // namespace

template <class JsonT> JsonT parse_json(std::string_view text) {
    JsonT root;
    LimitedReader<JsonT> reader(root);
    if (JsonT::sax_parse(text, &reader)) {
        return root;
    }
    // Tested first because error is empty in this case. Start events carry no position, so the
    // text is scanned again to find the bracket.
    if (reader.too_deep) {
        const auto [line, column] = position_of(text, too_deep_at(text, kMaxJsonDepth));
        throw JsonSyntaxError(line, column,
                              "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
    }
    // The library counts the offending byte from 1.
    const auto [line, column] = position_of(text, reader.error_at > 0 ? reader.error_at - 1 : 0);
    throw JsonSyntaxError(line, column, reader.error.empty() ? "not valid JSON" : reader.error);
}

// The template's body is visible only in this source file, so another JSON type needs its own line
// here to link.
template nlohmann::json parse_json<nlohmann::json>(std::string_view);
template nlohmann::ordered_json parse_json<nlohmann::ordered_json>(std::string_view);

} // namespace platform::files

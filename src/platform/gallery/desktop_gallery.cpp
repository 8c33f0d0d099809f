/*
 * Saves pictures as PNG files under the user's pictures folder and lets the player pick one
 * through zenity, keeping slow work off the calling thread. A save checks the album folder on the
 * caller's thread, so that its permission can be answered at once, then encodes and writes on a
 * worker; a pick runs the chooser on a worker too. Both hand their result to post_to_main_thread,
 * refusals included, instead of calling the callback directly. The process-wide service sits in
 * one static pointer, which holds a refusing gallery unless another is installed.
 */
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/files/files.h"
#include "platform/gallery/gallery.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace platform::gallery {

namespace {

std::string reason(int error) {
    return std::strerror(error);
}

fs::path home_folder() {
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) : fs::path(".");
}

// XDG_PICTURES_DIR from a user-dirs.dirs file: `XDG_PICTURES_DIR="$HOME/Pictures"`.
std::optional<fs::path> pictures_from_user_dirs(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // The key must start the line, so commented or indented entries are passed over; the first
        // line that matches decides the result.
        if (line.rfind(key, 0) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.rfind("$HOME", 0) == 0) {
            // relative_path drops the leading slash, because joining an absolute path would
            // discard the home folder: "$HOME/Pictures" leaves "/Pictures", then "Pictures", and
            // with HOME=/home/u gives /home/u/Pictures.
            return home_folder() / fs::path(value.substr(5)).relative_path();
        }
        if (!value.empty() && value.front() == '/') {
            return fs::path(value);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Whether pictures may go into `folder`, which is made when missing; the reason when not.
std::optional<std::string> refuse_folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return folder.string() + " cannot be made (" + ec.message() + ")";
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return folder.string() + " is not a folder";
    }
    // A folder marked read-only stays so for every user, the administrator included.
    if ((info.st_mode & 0222) == 0 || ::access(folder.c_str(), W_OK) != 0) {
        return folder.string() + " is read-only";
    }
    return std::nullopt;
}

// `name` with " (n)" before its extension from the second try on.
std::string numbered(const std::string& name, int n) {
    if (n == 1) {
        return name;
    }
    const fs::path path(name);
    return path.stem().string() + " (" + std::to_string(n) + ")" + path.extension().string();
}

// The process id and a random draw keep two writers of the same picture name apart, in one process
// or in several. The generator is per thread because workers may call this at the same time.
std::string temporary_name(const std::string& file_name) {
    static thread_local std::mt19937 draw{std::random_device{}()};
    return "." + file_name + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(draw());
}

// The first executable named `program` on PATH.
std::optional<fs::path> find_program(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "";
    std::size_t start = 0;
    while (start <= list.size()) {
        // Without a further colon find gives npos, which min turns into the end of the list. For
        // "/a::/b" the pieces are 0-2, the empty 3-3, which is skipped, and 4-6; start then
        // becomes 7, past the size of 6, and the loop ends.
        const std::size_t end = std::min(list.find(':', start), list.size());
        const fs::path candidate = fs::path(list.substr(start, end - start)) / program;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// Runs zenity's file chooser (no shell: each argument is passed as it is) and returns the
// chosen path, or nothing when the player cancels or the chooser cannot start.
std::optional<fs::path> run_chooser(const fs::path& zenity, const std::string& title,
                                    const std::string& mime) {
    int out[2];
    // Close-on-exec keeps the pipe out of programs started elsewhere in the process; a stray copy
    // of the write end would hold back the end of file the read loop waits for. The copy made by
    // dup2 below lacks the flag, so the chooser keeps its standard output.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string filter =
        mime.rfind("image/", 0) == 0
            ? "--file-filter=Pictures | *.png *.jpg *.jpeg *.gif *.bmp *.webp"
            : "--file-filter=*";
    std::vector<std::string> args{"zenity", "--file-selection", "--title=" + title, filter};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change or go away before the spawn.
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, zenity.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        log_error("gallery", "the file chooser cannot start (" + reason(spawned) + ")");
        return std::nullopt;
    }
    std::string chosen;
    char buffer[4096];
    // Reads until end of file, since the path may arrive in pieces. That end only comes because
    // the parent closed its own write end above.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            break;
        }
        chosen.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) {
        chosen.pop_back();
    }
    // Cancelling makes zenity exit with a non-zero status, so it ends here like a crash or an
    // empty answer.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || chosen.empty()) {
        return std::nullopt;
    }
    return fs::path(chosen);
}

} // namespace

// One background thread and its finished flag. The thread is declared last so that it is
// destroyed, and thereby joined, first, while the flag it sets still exists.
struct DesktopGallery::Worker {
    std::atomic<bool> done{false};
    std::jthread thread;
};

DesktopGallery::DesktopGallery() = default;
DesktopGallery::~DesktopGallery() = default;

void DesktopGallery::run_in_background(std::function<void()> work) {
    // Destroying a Worker joins its thread, so only those whose work has returned are dropped;
    // waiting for a running one would stall the caller. workers_ has no lock, so calls must come
    // from one thread at a time.
    std::erase_if(workers_, [](const std::unique_ptr<Worker>& w) { return w->done.load(); });
    auto worker = std::make_unique<Worker>();
    worker->thread = std::jthread([w = worker.get(), work = std::move(work)] {
        work();
        w->done = true;
    });
    workers_.push_back(std::move(worker));
}

fs::path DesktopGallery::pictures_folder() {
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env) {
        return env;
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path config_folder = config && *config ? fs::path(config) : home_folder() / ".config";
    if (auto from_file = pictures_from_user_dirs(config_folder / "user-dirs.dirs")) {
        return *from_file;
    }
    return home_folder() / "Pictures";
}

Permission DesktopGallery::save_image(const render::Image& image, const std::string& album,
                                      const std::string& file_name, SaveDone done) {
    const fs::path folder = pictures_folder() / album;
    if (auto refused = refuse_folder(folder)) {
        log_error("gallery", "picture not saved: " + *refused);
        post_to_main_thread([done = std::move(done), why = *refused] { done({{}, why}); });
        return Permission::Denied;
    }
    // Everything is captured by value, since the caller's arguments may be gone before the worker
    // runs, and without the gallery itself, so the callback posted later does not depend on it.
    run_in_background([image, folder, file_name, done = std::move(done)] {
        SaveOutcome outcome;
        const std::vector<std::uint8_t> png = render::encode_png(image);
        if (png.empty()) {
            outcome.error = "the picture is empty";
        } else {
            NewFileResult written = write_new_file(folder, file_name, png);
            outcome.file = std::move(written.file);
            outcome.error = std::move(written.error);
        }
        post_to_main_thread([done, outcome] {
            if (!outcome.saved()) {
                log_error("gallery", "picture not saved: " + outcome.error);
            }
            done(outcome);
        });
    });
    // Granted only tells that the folder passed its checks; encoding or writing can still fail,
    // which done hears later.
    return Permission::Granted;
}

void DesktopGallery::pick_image(const std::string& title, const std::string& mime, PickDone done) {
    const std::optional<fs::path> zenity = find_program("zenity");
    if (!zenity) {
        post_to_main_thread([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    run_in_background([zenity = *zenity, title, mime, done = std::move(done)] {
        std::optional<fs::path> chosen = run_chooser(zenity, title, mime);
        post_to_main_thread([done, chosen] { done(chosen); });
    });
}

NewFileResult write_new_file(const fs::path& folder, const std::string& file_name,
                             const std::vector<std::uint8_t>& bytes) {
    // The temporary file sits in the target folder because a hard link cannot cross file systems.
    const fs::path temporary = folder / temporary_name(file_name);
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto failed = files::write_atomically(temporary, content)) {
        return {{}, "cannot write " + temporary.string() + " (" + *failed + ")"};
    }
    // A hard link never replaces a file that exists, so an earlier picture is never lost.
    for (int n = 1; n < 10000; ++n) {
        const fs::path target = folder / numbered(file_name, n);
        // link checks and creates in one step, so of two writers after the same name one gets
        // EEXIST and goes on to the next number. With "a.png" and "a (2).png" taken, the third try
        // makes "a (3).png".
        if (::link(temporary.c_str(), target.c_str()) == 0) {
            ::unlink(temporary.c_str());
            return {target, {}};
        }
        if (errno != EEXIST) {
            // The reason is put together before unlink, which may overwrite errno.
            const std::string why = "cannot name " + target.string() + " (" + reason(errno) + ")";
            ::unlink(temporary.c_str());
            return {{}, why};
        }
    }
    ::unlink(temporary.c_str());
    return {{}, "every name like " + file_name + " is taken in " + folder.string()};
}

std::optional<render::Image> GalleryService::load_image(const fs::path& file) {
    return render::read_image(file);
}

namespace {
class RefusingGallery : public GalleryService {
public:
    Permission save_image(const render::Image&, const std::string&, const std::string&,
                          SaveDone done) override {
        post_to_main_thread([done = std::move(done)] { done({{}, "no gallery on this device"}); });
        return Permission::Denied;
    }
    void pick_image(const std::string&, const std::string&, PickDone done) override {
        post_to_main_thread([done = std::move(done)] { done(std::nullopt); });
    }
};

// Built on first use, so the service is there even for callers running during static
// initialisation; returned by reference so that set_service can replace it.
std::unique_ptr<GalleryService>& installed() {
    static std::unique_ptr<GalleryService> current = std::make_unique<RefusingGallery>();
    return current;
}
} // namespace

GalleryService& service() {
    return *installed();
}

// The old service is destroyed here, so references from an earlier service() call end; for a
// DesktopGallery this waits for its threads.
void set_service(std::unique_ptr<GalleryService> service) {
    installed() = service ? std::move(service) : std::make_unique<RefusingGallery>();
}

const char* permission_name(Permission permission) {
    switch (permission) {
    case Permission::Denied:
        return "denied";
    case Permission::Granted:
        return "granted";
    case Permission::ShouldAsk:
        return "should-ask";
    }
    return "denied";
}

} // namespace platform::gallery

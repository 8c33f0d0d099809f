/*
 * Runs the desktop gallery against a temporary pictures folder, a replaced environment and a fake
 * file chooser. Saves and picks answer through callbacks that arrive as main-thread posts, so the
 * tests pump those posts until an answer shows up. The fixture points XDG_PICTURES_DIR into its
 * own folder, and process-wide settings such as variables and the file size limit are put back
 * afterwards.
 */
#include "platform/engine/main_thread.h"
#include "platform/gallery/gallery.h"
#include "test_world.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace platform;
using namespace platform::gallery;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    // Passing nullopt removes the variable. The old value is recorded just the first time a name
    // is set, so setting PATH three times in one test still restores the PATH from before the
    // test.
    void set(const std::string& name, const std::optional<std::string>& value) {
        if (!saved_.contains(name)) {
            // getenv returns null for an unset variable, and that is stored as nullopt so the
            // destructor unsets it again instead of leaving it empty.
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// A picture with enough detail that its PNG is a few kilobytes.
render::Image noisy_picture(int size = 64) {
    // Four bytes per pixel: size 8 gives 256 bytes and size 64 gives 16384.
    render::Image image{size, size,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    // The fixed seed gives the same bytes on each run, so comparisons after a round trip are
    // repeatable. Noise hardly compresses, which keeps the PNG large.
    std::uint32_t x = 12345;
    for (auto& byte : image.rgba) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the low bits of this kind of generator repeat after short
        // cycles.
        byte = static_cast<std::uint8_t>(x >> 16);
    }
    return image;
}

// Runs main-thread posts until `done` holds (workers answer within moments).
template <class Done> void deliver_until(Done done) {
    // Gives up after 5000 rounds of at least a millisecond, roughly five seconds, so a lost answer
    // fails the test instead of hanging it. The caller must check the condition itself afterwards.
    for (int i = 0; i < 5000 && !done(); ++i) {
        run_main_thread_posts();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    // With an error code the iterator does not throw on opening a folder that is missing or is not
    // a folder; the result is then an empty list.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted before tests compare them.
    std::sort(names.begin(), names.end());
    return names;
}

// Members are destroyed in reverse order: the gallery goes first, then the variables are restored,
// and the temporary folder goes last, after its users.
struct Gallery : testing::Test {
    Gallery() { env.set("XDG_PICTURES_DIR", (dir.path() / "Pictures").string()); }

    // Saves and waits for the outcome.
    std::pair<Permission, SaveOutcome> save(const render::Image& image, const std::string& name) {
        std::optional<SaveOutcome> outcome;
        // The permission is returned at once, while the outcome reaches the local variable later,
        // through the posts pumped below.
        const Permission p = gallery.save_image(image, "Tiny Pizzeria", name,
                                                [&](const SaveOutcome& o) { outcome = o; });
        deliver_until([&] { return outcome.has_value(); });
        EXPECT_TRUE(outcome.has_value()) << "no outcome was delivered";
        // The fallback avoids reading an empty optional when no outcome came; the expectation
        // above has already recorded the failure.
        return {p, outcome.value_or(SaveOutcome{})};
    }
    fs::path album() const { return dir.path() / "Pictures" / "Tiny Pizzeria"; }

    TempDir dir;
    Environment env;
    DesktopGallery gallery;
};

TEST(PicturesFolder, FollowsTheEnvironmentThenTheUserDirsFileThenHome) {
    TempDir dir;
    const fs::path home = dir.path() / "home";
    const fs::path config = dir.path() / "config";
    struct Case {
        const char* name;
        std::optional<std::string> env_pictures;
        std::optional<std::string> user_dirs_line;
        fs::path expected;
    };
    // Ordered by precedence: the variable beats the user-dirs file, which beats Pictures under
    // home. A file without the wanted entry counts the same as no file, and $HOME inside an entry
    // is expanded.
    const std::vector<Case> cases{
        {"the environment wins", "/srv/photos", "XDG_PICTURES_DIR=\"$HOME/Photos\"", "/srv/photos"},
        {"user-dirs under home", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Photos\"",
         home / "Photos"},
        {"user-dirs absolute", std::nullopt, "XDG_PICTURES_DIR=\"/media/pics\"", "/media/pics"},
        {"no line: ~/Pictures", std::nullopt, "XDG_MUSIC_DIR=\"$HOME/Music\"", home / "Pictures"},
        {"no file: ~/Pictures", std::nullopt, std::nullopt, home / "Pictures"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case restores the variables before the next one starts.
        Environment env;
        env.set("HOME", home.string());
        env.set("XDG_CONFIG_HOME", config.string());
        env.set("XDG_PICTURES_DIR", c.env_pictures);
        // Removes the file left by the previous case; otherwise the last row would still find one.
        fs::remove_all(config);
        if (c.user_dirs_line) {
            dir.write("config/user-dirs.dirs",
                      "# written by xdg-user-dirs-update\n" + *c.user_dirs_line + "\n");
        }
        EXPECT_EQ(DesktopGallery::pictures_folder(), c.expected) << c.name;
    }
}

TEST_F(Gallery, SavesAPngIntoTheAlbumAndNeverReplacesAnEarlierPicture) {
    // Both pictures start from the same seed, so the second begins with the same bytes as the
    // first; their sizes are what tell them apart.
    const render::Image first = noisy_picture(8);
    const render::Image second = noisy_picture(16);
    const auto [permission, outcome] = save(first, "Italy_2026-03-07_09-05-03.png");
    EXPECT_EQ(permission, Permission::Granted);
    ASSERT_TRUE(outcome.saved()) << outcome.error;
    EXPECT_EQ(outcome.file, album() / "Italy_2026-03-07_09-05-03.png");
    const auto [again, second_outcome] = save(second, "Italy_2026-03-07_09-05-03.png");
    ASSERT_TRUE(second_outcome.saved()) << second_outcome.error;
    EXPECT_EQ(second_outcome.file, album() / "Italy_2026-03-07_09-05-03 (2).png");
    // The numbered name sorts first because a space comes before a dot in byte order.
    EXPECT_EQ(names_in(album()), (std::vector<std::string>{"Italy_2026-03-07_09-05-03 (2).png",
                                                           "Italy_2026-03-07_09-05-03.png"}));
    // Reading the first file back after the second save proves that its pixels were left alone.
    const auto read_back = render::read_image(outcome.file);
    ASSERT_TRUE(read_back.has_value());
    EXPECT_EQ(read_back->rgba, first.rgba);
    EXPECT_EQ(render::read_image(second_outcome.file)->width, 16);
}

TEST_F(Gallery, AFolderThatCannotBeMadeOrWrittenIsDeniedAndGetsNoFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& pictures)> prepare;
    };
    const std::vector<Case> cases{
        {"the pictures folder is a file",
         [](const fs::path& pictures) { std::ofstream(pictures) << "not a folder"; }},
        {"the album is read-only",
         [](const fs::path& pictures) {
             // The album has to exist before its write permission is taken away; mode 0555 still
             // allows listing it, which the check for leftovers needs.
             fs::create_directories(pictures / "Tiny Pizzeria");
             ::chmod((pictures / "Tiny Pizzeria").c_str(), 0555);
         }},
    };
    for (const Case& c : cases) {
        // Each case works in its own folder named after it, so the obstacle built for one does not
        // affect the other.
        const fs::path pictures = dir.path() / c.name;
        env.set("XDG_PICTURES_DIR", pictures.string());
        c.prepare(pictures);
        // Created inside the loop so that the count of exactly one error applies to a single case.
        testing_support::LogCapture log;
        const auto [permission, outcome] = save(noisy_picture(), "Italy.png");
        EXPECT_EQ(permission, Permission::Denied) << c.name;
        EXPECT_FALSE(outcome.saved()) << c.name;
        ASSERT_EQ(log.errors.size(), 1u) << c.name;
        EXPECT_NE(log.errors[0].find(pictures.string()), std::string::npos) << log.errors[0];
        // In the first case this path runs through a regular file, so listing fails and yields no
        // names.
        EXPECT_TRUE(names_in(pictures / "Tiny Pizzeria").empty()) << c.name;
    }
}

TEST_F(Gallery, AFullDiskLeavesNoPartialFile) {
    // The file size limit stands in for a full disk: a write past it fails as one would.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, the write
    // just returns an error that the save can report.
    auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The raw picture is 16384 bytes of noise, so its PNG cannot fit in 1024. Just the soft limit
    // is lowered, since an unprivileged process could not raise a hard limit again.
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const auto [permission, outcome] = save(noisy_picture(), "Italy.png");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(permission, Permission::Granted) << "the folder itself is writable";
    EXPECT_FALSE(outcome.saved());
    EXPECT_NE(outcome.error.find("cannot write"), std::string::npos) << outcome.error;
    EXPECT_TRUE(names_in(album()).empty()) << "neither the picture nor its temporary file stays";
}

// A stand-in for zenity that records its arguments, one a line, and answers as told.
void install_chooser(const TempDir& dir, const std::string& answer, int exit_code) {
    // The script writes its arguments to a file named args, prints the answer and exits with the
    // given code. The answer is placed between single quotes, so it must not contain one.
    dir.write("bin/zenity", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                (dir.path() / "args").string() + "\"\nprintf '%s\\n' '" + answer +
                                "'\nexit " + std::to_string(exit_code) + "\n");
    ::chmod((dir.path() / "bin/zenity").c_str(), 0755);
}

TEST_F(Gallery, ThePickerAsksTheFileChooserWithoutAShellOrAnswersNothing) {
    struct Case {
        const char* name;
        bool installed;
        int exit_code;
        std::optional<fs::path> expected;
    };
    // The cancelled row still prints a path, so the nonzero exit code alone must turn the answer
    // into nothing.
    const std::vector<Case> cases{
        {"a picture chosen", true, 0, "/home/kid/pizza.png"},
        {"the chooser cancelled", true, 1, std::nullopt},
        {"no chooser installed", false, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        TempDir bin;
        if (c.installed) {
            install_chooser(bin, "/home/kid/pizza.png", c.exit_code);
        }
        // PATH holds just this folder, so a real chooser on the machine cannot be found. The fake
        // still runs because its interpreter is named by absolute path.
        env.set("PATH", (bin.path() / "bin").string());
        bool answered = false;
        // Starts with a value no case expects, so an empty result can come only from the callback.
        std::optional<fs::path> picked{"unset"};
        gallery.pick_image("Pick; rm -rf $HOME", "image/*", [&](std::optional<fs::path> path) {
            answered = true;
            picked = std::move(path);
        });
        deliver_until([&] { return answered; });
        ASSERT_TRUE(answered) << c.name;
        EXPECT_EQ(picked, c.expected) << c.name;
        if (c.installed) {
            std::ifstream args(bin.path() / "args");
            std::string line;
            std::vector<std::string> lines;
            while (std::getline(args, line)) {
                lines.push_back(line);
            }
            ASSERT_GE(lines.size(), 2u) << c.name;
            EXPECT_EQ(lines[0], "--file-selection");
            // If a shell had seen the title, the semicolon would have split it and $HOME would
            // have been expanded.
            EXPECT_EQ(lines[1], "--title=Pick; rm -rf $HOME")
                << "the title is one argument, as written";
        }
    }
}

TEST(GalleryService, WithNoneInstalledSavesAreDenied) {
    set_service(nullptr);
    std::optional<SaveOutcome> outcome;
    EXPECT_EQ(service().save_image(noisy_picture(4), "Album", "a.png",
                                   [&](const SaveOutcome& o) { outcome = o; }),
              Permission::Denied);
    // One round of posts is enough here, with no waiting: even a denied save delivers its outcome
    // through the callback.
    run_main_thread_posts();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->saved());
    EXPECT_STREQ(permission_name(Permission::ShouldAsk), "should-ask");
}

} // namespace

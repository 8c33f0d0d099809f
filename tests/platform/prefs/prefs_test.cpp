/*
 * Runs the preferences store against real files and checks three things: the bytes on disk, the
 * values a second store reads back, and the lines that were logged. The fixture gives each test
 * its own folder and sorts captured log messages by level. A store loads when it is constructed,
 * so a test prepares or damages the file first and builds the store afterwards. Values set later
 * live in memory until save() or flush_if_dirty() writes them, and opening another store on the
 * same path shows what really reached the file.
 */
#include "platform/engine/log.h"
#include "platform/files/files.h"
#include "platform/prefs/prefs.h"
#include "test_world.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::prefs {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// A missing or unreadable file gives an empty string rather than a failure, which matters wherever
// the result is parsed or compared.
std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any existing content. The stream is a temporary, so it is flushed and closed by the end
// of the statement, before a store can open the file.
void write_text(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A store in a fresh temporary folder, with every logged error captured.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test programs running side by side, and the counter separates
        // tests within one program: process 812 gets folders ending in 812-0, 812-1 and so on.
        dir_ = fs::temp_directory_path() /
               ("pizzeria-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.json";
        // The sink holds a pointer to this fixture, so TearDown must detach it before the fixture
        // is destroyed. Messages arrive as views and are copied into strings here.
        set_log_sink([this](LogLevel level, std::string_view, std::string_view message) {
            (level == LogLevel::Error ? errors_ : lines_).emplace_back(message);
        });
    }

    void TearDown() override {
        set_log_sink({});
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing. Some tests have already
        // removed or rebuilt the folder themselves.
        fs::remove_all(dir_, ec);
    }

    std::vector<std::string> files_in_dir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order; sorting lets callers compare against a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<fs::path> corrupt_copies() const {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) {
                copies.push_back(entry.path());
            }
        }
        return copies;
    }

    fs::path dir_;
    // SetUp only picks this path. Unless a test writes the file itself, its first store starts
    // with no file.
    fs::path file_;
    // Collects errors from all stores a test creates, so tests that loop over cases clear it
    // before each one.
    std::vector<std::string> errors_;
    std::vector<std::string> lines_;
};

TEST_F(PrefsTest, ValuesFlushedAtFrameEndAreReadByANewStore) {
    {
        PreferencesStore store(file_);
        store.set_int("unlockedLevel", -7);
        store.set_float("musicVolume", 0.8f);
        store.set_string("chefName", "Mia \"🍕\"");
        store.set_string("empty", "");
        store.set_int("removed", 1);
        store.delete_key("removed");
        store.flush_if_dirty();
    }
    PreferencesStore reloaded(file_);
    EXPECT_EQ(reloaded.get_int("unlockedLevel"), -7);
    // 0.8 has no exact binary form, so exact equality holds only if the float survives the trip
    // through JSON text without losing a bit.
    EXPECT_EQ(reloaded.get_float("musicVolume"), 0.8f);
    EXPECT_EQ(reloaded.get_string("chefName"), "Mia \"🍕\"");
    // An empty string is a stored value and must not be confused with a missing key.
    EXPECT_TRUE(reloaded.has_key("empty"));
    EXPECT_FALSE(reloaded.has_key("removed"));
    EXPECT_THAT(errors_, SizeIs(0));
}

TEST_F(PrefsTest, DeleteAllIsPersisted) {
    PreferencesStore store(file_);
    store.set_int("a", 1);
    store.set_string("b", "x");
    store.save();
    // The file already holds both keys, so deleting must count as a change. Otherwise the flush
    // would write nothing and a new store would find them again.
    store.delete_all();
    store.flush_if_dirty();
    EXPECT_FALSE(PreferencesStore(file_).has_key("a"));
    EXPECT_FALSE(PreferencesStore(file_).has_key("b"));
}

TEST_F(PrefsTest, TypedGetOfMissingOrOtherTypedKeyReturnsTheDefault) {
    PreferencesStore store(file_);
    store.set_int("count", 3);
    store.set_float("volume", 0.5f);
    store.set_string("name", "Leo");

    EXPECT_EQ(store.get_int("missing", 42), 42);
    // Numbers are not converted between types: the int 3 read as a float gives the default 2.5,
    // not 3.0.
    EXPECT_EQ(store.get_float("count", 2.5f), 2.5f);
    EXPECT_EQ(store.get_string("count", "none"), "none");
    EXPECT_EQ(store.get_int("volume", -1), -1);
    EXPECT_EQ(store.get_int("name"), 0);
    EXPECT_EQ(store.get_float("name"), 0.0f);

    // A key has one type at a time. Storing a string under it replaces the int, so get_int falls
    // back to its default.
    store.set_string("count", "three");
    EXPECT_EQ(store.get_int("count", -1), -1);
    EXPECT_EQ(store.get_string("count"), "three");
}

TEST_F(PrefsTest, SaveLeavesOnlyTheRealFileHoldingDocumentedJson) {
    PreferencesStore store(file_);
    store.set_int("level", 2);
    store.set_float("volume", 0.25f);
    store.set_string("name", "Ada");
    ASSERT_TRUE(store.save());

    EXPECT_THAT(files_in_dir(), ::testing::ElementsAre("prefs.json"));
    const auto doc = nlohmann::json::parse(read_text(file_));
    EXPECT_EQ(doc["ints"]["level"], 2);
    // 0.25 is exact in binary, so it equals the parsed double without a tolerance.
    EXPECT_EQ(doc["floats"]["volume"], 0.25);
    EXPECT_EQ(doc["strings"]["name"], "Ada");
}

TEST_F(PrefsTest, LeftoverTemporaryFilesFromACrashAreHarmlessAndCleanedAway) {
    write_text(file_, R"({"ints":{"level":4}})");
    write_text(dir_ / "prefs.json.tmp", R"({"ints":{"lev)");
    write_text(dir_ / "prefs.json.tmp-a1B2c3", R"({"ints":{"lev)");
    // Shares the temporary prefix but must survive, so the clean-up has to match more narrowly
    // than by prefix alone.
    write_text(dir_ / "prefs.json.tmp-notes", "a file of someone else's");
    PreferencesStore store(file_);
    EXPECT_EQ(store.get_int("level"), 4);
    store.set_int("level", 5);
    ASSERT_TRUE(store.save());
    files::remove_stray_temporaries(file_);
    EXPECT_THAT(files_in_dir(), ::testing::ElementsAre("prefs.json", "prefs.json.tmp-notes"));
    EXPECT_EQ(PreferencesStore(file_).get_int("level"), 5);
}

// What cannot be read may be a child's progress: it is never written over, and play goes on
// from defaults in memory.
TEST_F(PrefsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
        const char* error;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }, "is a directory"},
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
         "is not a regular file"},
        {"far too large",
         [](const fs::path& file) {
             write_text(file, R"({"ints":{"level":4}})");
             // One byte over the limit. Growing the file keeps the valid JSON at its start and
             // pads the rest with zeros, so size is the reason for refusal.
             fs::resize_file(file, files::kMaxPreferencesBytes + 1);
         },
         "is larger than"},
        {"no permission to read",
         [](const fs::path& file) {
             write_text(file, R"({"ints":{"level":4}})");
             fs::permissions(file, fs::perms::none);
         },
         "cannot be read (Permission denied)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string_view(c.name) == "no permission to read" && ::geteuid() == 0) {
            continue; // root reads every file
        }
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        errors_.clear();
        c.make(file_);
        // Taken before the store exists, to show afterwards that neither the load, the save nor
        // the flush changed the file's type or size.
        const fs::file_status before = fs::status(file_);
        const auto size = fs::is_regular_file(before) ? fs::file_size(file_) : 0;

        PreferencesStore store(file_);
        EXPECT_EQ(store.get_int("level", 1), 1);
        store.set_int("level", 6);
        EXPECT_FALSE(store.save());
        store.flush_if_dirty();
        EXPECT_EQ(store.get_int("level"), 6);
        // One error covers the failed load, the refused save and the flush together; repeats would
        // fill the log frame after frame.
        ASSERT_THAT(errors_, SizeIs(1));
        EXPECT_THAT(errors_[0], HasSubstr(file_.string() + ": " + c.error));
        EXPECT_EQ(fs::status(file_).type(), before.type());
        if (fs::is_regular_file(before)) {
            EXPECT_EQ(fs::file_size(file_), size);
            // The case without read permission needs it back before the content can be compared.
            // The JSON is exactly 20 characters, so any padding is left out.
            fs::permissions(file_, fs::perms::owner_all);
            EXPECT_EQ(read_text(file_).substr(0, 20), R"({"ints":{"level":4}})");
        }
        // Unreadable is not the same as corrupt: the file stays in place and is not moved aside.
        EXPECT_TRUE(corrupt_copies().empty());
    }
}

TEST_F(PrefsTest, AReadOnlyFileIsReadAndKeptUnwrittenWithOneLine) {
    const std::string text = R"({"ints":{"level":4}})";
    write_text(file_, text);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read);
    PreferencesStore store(file_);
    EXPECT_EQ(store.get_int("level"), 4);
    store.set_int("level", 5);
    EXPECT_FALSE(store.save());
    store.flush_if_dirty();
    EXPECT_EQ(store.get_int("level"), 5);
    EXPECT_EQ(read_text(file_), text);
    // Unlike an unreadable file, a read-only one loads normally, so its single message comes at a
    // level other than Error.
    EXPECT_THAT(errors_, SizeIs(0));
    ASSERT_THAT(lines_, SizeIs(1));
    EXPECT_THAT(lines_[0], HasSubstr(file_.string() + ": read-only"));
}

TEST_F(PrefsTest, ALinkedFileIsWrittenThroughTheLink) {
    fs::create_directories(dir_ / "elsewhere");
    write_text(dir_ / "elsewhere/real.json", R"({"ints":{"level":4}})");
    // A distinct mode to compare later: the save must carry the target's permissions over to the
    // new content.
    fs::permissions(dir_ / "elsewhere/real.json", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("elsewhere/real.json", file_);
    PreferencesStore store(file_);
    EXPECT_EQ(store.get_int("level"), 4);
    store.set_int("level", 5);
    ASSERT_TRUE(store.save());
    // Renaming a new file onto the link's own path would replace the link and leave the real file
    // at level 4.
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(PreferencesStore(dir_ / "elsewhere/real.json").get_int("level"), 5);
    EXPECT_EQ(fs::status(dir_ / "elsewhere/real.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THAT(files_in_dir(), ::testing::ElementsAre("elsewhere", "prefs.json"));
}

// A file-size limit makes the write of the new file fail part-way.
TEST_F(PrefsTest, ASaveCutShortLeavesTheOldFileByteIdentical) {
    {
        PreferencesStore store(file_);
        store.set_int("level", 4);
        store.set_string("name", "Ada");
        ASSERT_TRUE(store.save());
    }
    const std::string before = read_text(file_);
    PreferencesStore store(file_);
    // At 100000 characters the new content is far beyond the 4096-byte limit below, so the write
    // starts and then fails.
    store.set_string("story", std::string(100000, 'x'));

    bool saved = true;
    {
        // The block confines the limit to the save, so the checks after it run without one.
        testing_support::FileSizeLimit limit(4096);
        saved = store.save();
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(read_text(file_), before);
    EXPECT_THAT(files_in_dir(), ::testing::ElementsAre("prefs.json"));
    ASSERT_THAT(errors_, SizeIs(1));
    EXPECT_THAT(errors_[0], HasSubstr("File too large"));
}

// Two writers on one file (each with its own temporary file) never leave a reader a torn or
// invalid file, and neither write fails.
TEST_F(PrefsTest, TwoProcessesSavingInALoopOnlyEverLeaveValidFiles) {
    // Fixed before forking, so the parent and both writers work towards the same deadline.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<pid_t> writers;
    for (int id = 0; id < 2; ++id) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit and never returns into the test framework; otherwise it
        // would run TearDown and delete the folder the others are using.
        if (pid == 0) {
            PreferencesStore store(file_);
            int failed = 0;
            for (int n = 0; std::chrono::steady_clock::now() < until; ++n) {
                store.set_int("writer", id);
                store.set_int("count", n);
                store.set_string("padding", std::string(4000, static_cast<char>('a' + id)));
                failed += store.save() ? 0 : 1;
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    int snapshots = 0;
    int invalid = 0;
    // A file that does not exist yet reads as empty text, which would count as invalid JSON. The
    // deadline keeps this from waiting forever if no save succeeds.
    while (!fs::exists(file_) && std::chrono::steady_clock::now() < until) {
        // until the first save
    }
    while (std::chrono::steady_clock::now() < until) {
        const std::string text = read_text(file_);
        ++snapshots;
        // Empty text is not valid JSON either, so a moment in which the file was missing or
        // truncated between saves would also be counted.
        invalid += nlohmann::json::accept(text) ? 0 : 1;
    }
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's save failed";
    }
    EXPECT_GT(snapshots, 0);
    EXPECT_EQ(invalid, 0) << "of " << snapshots << " snapshots";
    EXPECT_THAT(files_in_dir(), ::testing::ElementsAre("prefs.json"));
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideReportedOnceAndPlayStartsFromDefaults) {
    // Covers text that does not parse, a wrong top-level type, sections of the wrong type, a
    // number beyond the range of a double, and 100000 nested arrays, which could exhaust the stack
    // of code that recurses per level.
    const std::vector<std::string> corrupt = {
        "",
        "not json at all",
        R"({"ints":{"level":3})",
        "[1, 2, 3]",
        R"({"ints": 5})",
        R"({"strings": ["a"]})",
        R"({"floats":{"x":1e999}})",
        R"({"ints":{"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}}",
    };
    for (const std::string& text : corrupt) {
        SCOPED_TRACE(text.substr(0, 40));
        // The cases share one folder, so earlier copies must go before exactly one can be
        // expected.
        for (const fs::path& old : corrupt_copies()) {
            fs::remove(old);
        }
        errors_.clear();
        write_text(file_, text);

        PreferencesStore store(file_);
        EXPECT_FALSE(store.has_key("level"));
        EXPECT_EQ(store.get_int("level", 1), 1);
        ASSERT_THAT(errors_, SizeIs(1));
        EXPECT_THAT(errors_[0], HasSubstr(file_.string()));
        // The broken file is moved, not copied, which leaves the path free for the next save.
        EXPECT_FALSE(fs::exists(file_));
        const auto copies = corrupt_copies();
        ASSERT_THAT(copies, SizeIs(1));
        EXPECT_EQ(read_text(copies[0]), text);
    }
}

TEST_F(PrefsTest, TwoCorruptLoadsKeepBothCopiesAside) {
    write_text(file_, "first broken");
    PreferencesStore first(file_);
    // The first load moved its file away, so this creates a new one. The second copy needs a name
    // of its own, or it would replace the first.
    write_text(file_, "second broken");
    PreferencesStore second(file_);

    std::vector<std::string> kept;
    for (const fs::path& copy : corrupt_copies()) {
        kept.push_back(read_text(copy));
    }
    EXPECT_THAT(kept, ::testing::UnorderedElementsAre("first broken", "second broken"));
    EXPECT_THAT(errors_, SizeIs(2));
}

TEST_F(PrefsTest, WrongTypedValueIsDroppedAndTheRestKept) {
    // A bad entry costs only itself. 2.5 is not cut to 2, and 3000000000 exceeds the 32-bit
    // maximum of 2147483647, yet the whole number 2 is accepted as a float.
    write_text(file_, R"({
        "ints": {"level": 3, "word": "x", "fraction": 2.5, "huge": 3000000000},
        "floats": {"volume": 0.5, "whole": 2, "nothing": null},
        "strings": {"name": "Ada", "number": 5},
        "colours": {"crust": "brown"}
    })");
    PreferencesStore store(file_);

    EXPECT_EQ(store.get_int("level"), 3);
    EXPECT_EQ(store.get_float("volume"), 0.5f);
    EXPECT_EQ(store.get_float("whole"), 2.0f);
    EXPECT_EQ(store.get_string("name"), "Ada");
    for (const char* dropped : {"word", "fraction", "huge", "nothing", "number", "crust"}) {
        EXPECT_FALSE(store.has_key(dropped)) << dropped;
    }
    // Five bad values plus one unknown section, which is reported by its own name, "colours", and
    // not by the key inside it.
    ASSERT_THAT(errors_, SizeIs(6));
    for (const char* key : {"word", "fraction", "huge", "nothing", "number", "colours"}) {
        EXPECT_THAT(errors_, ::testing::Contains(HasSubstr(key)));
    }
    for (const std::string& error : errors_) {
        EXPECT_THAT(error, HasSubstr(file_.string()));
    }
    EXPECT_TRUE(corrupt_copies().empty());
}

TEST_F(PrefsTest, NonFiniteFloatIsRefusedAndTheOldValueKept) {
    PreferencesStore store(file_);
    store.set_float("volume", 0.5f);
    // JSON has no form for NaN or infinity, so they are refused when set, with one error each,
    // before they can spoil a later save.
    store.set_float("volume", std::numeric_limits<float>::quiet_NaN());
    store.set_float("volume", std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.get_float("volume"), 0.5f);
    EXPECT_THAT(errors_, SizeIs(2));
}

TEST_F(PrefsTest, FailedWriteLogsOnceKeepsValuesAndRetriesNextFrame) {
    struct Case {
        const char* name;
        void (*break_folder)(const fs::path& dir);
    };
    const Case cases[] = {
        {"folder removed", [](const fs::path& dir) { fs::remove_all(dir); }},
        {"folder is a file",
         [](const fs::path& dir) {
             fs::remove_all(dir);
             write_text(dir, "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        fs::remove_all(dir_);
        fs::create_directories(dir_);

        PreferencesStore store(file_);
        // Broken only after the store has loaded, so the one error expected below comes from
        // writing.
        c.break_folder(dir_);
        store.set_int("level", 6);
        EXPECT_FALSE(store.save());
        // Two more failed attempts after the save, and still one error in total.
        store.flush_if_dirty();
        store.flush_if_dirty();
        EXPECT_EQ(store.get_int("level"), 6);
        ASSERT_THAT(errors_, SizeIs(1));
        EXPECT_THAT(errors_[0], HasSubstr(file_.string()));

        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Nothing was set since the failure, so this writes only because a failed save leaves the
        // store marked as changed.
        store.flush_if_dirty();
        EXPECT_EQ(PreferencesStore(file_).get_int("level"), 6);
    }
}

TEST_F(PrefsTest, FlushWritesOnlyWhenSomethingChanged) {
    PreferencesStore store(file_);
    store.set_int("level", 1);
    store.flush_if_dirty();

    const std::string outside = R"({"ints":{"outside":1}})";
    // Serves as a marker: had the next flush written anything, this text would be gone.
    write_text(file_, outside);
    store.flush_if_dirty();
    EXPECT_EQ(read_text(file_), outside);

    store.set_int("level", 2);
    store.flush_if_dirty();
    EXPECT_EQ(PreferencesStore(file_).get_int("level"), 2);
    // A save writes the store's own values and does not merge in what others put into the file
    // meanwhile.
    EXPECT_FALSE(PreferencesStore(file_).has_key("outside"));
}

TEST_F(PrefsTest, ProcessStoreIsInMemoryUntilOneIsInstalled) {
    // Start from the in-memory store whatever ran earlier in this process. Its save() reports
    // success although no file is involved.
    set_preferences(nullptr);
    preferences().set_int("level", 9);
    EXPECT_TRUE(preferences().save());
    EXPECT_EQ(preferences().get_int("level"), 9);

    set_preferences(std::make_unique<PreferencesStore>(file_));
    // Installing a store replaces the old one outright; values held in memory are not carried
    // over.
    EXPECT_FALSE(preferences().has_key("level"));
    preferences().set_int("level", 3);
    preferences().flush_if_dirty();
    EXPECT_EQ(PreferencesStore(file_).get_int("level"), 3);

    // The installed store is global and would outlive this test's folder, so it is taken out here.
    // The in-memory store that follows starts empty, without the earlier 9.
    set_preferences(nullptr);
    EXPECT_FALSE(preferences().has_key("level"));
    EXPECT_THAT(files_in_dir(), ::testing::ElementsAre("prefs.json"));
}

} // namespace
} // namespace platform::prefs

/*
 * Checks whole-file reads, atomic replacement, folder locking and JSON parsing against real files
 * in a temporary folder. Failures come back as text, except that the JSON parser throws one error
 * type carrying line, column and message. The table-driven tests run one loop over their cases and
 * use a scoped trace to name the row that failed.
 */
#include "platform/files/files.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace platform::files {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing_support::NotAFile;
using testing_support::TempDir;

TEST(ReadFile, ReadsARegularFileWhole) {
    TempDir dir;
    // The explicit length 3 keeps the zero byte, which a plain C string constructor would stop at.
    // The total is 10003 bytes, and passing that same number as the limit shows that a file
    // exactly at the limit is accepted.
    const std::string bytes = std::string("a\0b", 3) + std::string(10000, 'x');
    dir.write("f.bin", bytes);
    const ReadResult read = read_file(dir.path() / "f.bin", bytes.size());
    ASSERT_TRUE(read.bytes) << read.error;
    EXPECT_EQ(*read.bytes, bytes);
}

TEST(ReadFile, RefusesWhatIsNotAReadableFileOfAllowedSize) {
    struct Case {
        const char* name;
        std::optional<NotAFile> odd;
        std::string bytes;
        const char* error;
        bool missing = false;
    };
    // The limit below is 100 bytes, so 101 is the smallest size that must be refused. Just the
    // first row expects the missing flag, which lets callers tell an absent file from an unusable
    // one.
    const Case cases[] = {
        {"missing", std::nullopt, "", "does not exist", true},
        {"folder", NotAFile::Folder, "", "is a directory, not a file"},
        {"fifo", NotAFile::Fifo, "", "is not a regular file"},
        {"device", NotAFile::Device, "", "is not a regular file"},
        {"too large", std::nullopt, std::string(101, 'x'), "is larger than the 100 bytes allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "f";
        // A row with neither an odd kind nor bytes creates nothing, which is how the missing case
        // arises.
        if (c.odd) {
            testing_support::place_not_a_file(file, *c.odd);
        } else if (!c.bytes.empty()) {
            dir.write("f", c.bytes);
        }
        const ReadResult read = read_file(file, 100);
        EXPECT_FALSE(read.bytes);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.missing, c.missing);
    }
}

TEST(WriteAtomically, ReplacesTheFileKeepingItsModeAndLeavesNoTemporaryFile) {
    TempDir dir;
    dir.write("f", "old");
    // Mode 0640 is set explicitly so that the later check compares against a known value and not
    // whatever the umask gave.
    fs::permissions(dir.path() / "f",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(write_atomically(dir.path() / "f", "new"), std::nullopt);
    EXPECT_EQ(*read_file(dir.path() / "f", 100).bytes, "new");
    EXPECT_EQ(fs::status(dir.path() / "f").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // One directory entry means just the target is left; a forgotten temporary file would make it
    // two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WriteAtomically, AFailedWriteNamesTheStepAndChangesNothing) {
    TempDir dir;
    // The parent folder does not exist, so the very first step, making the temporary file beside
    // the target, is the one that fails.
    const auto error = write_atomically(dir.path() / "gone" / "f", "new");
    ASSERT_TRUE(error);
    EXPECT_THAT(*error,
                HasSubstr("creating a temporary file in " + (dir.path() / "gone").string()));
    EXPECT_THAT(*error, HasSubstr("No such file or directory"));
    EXPECT_FALSE(fs::exists(dir.path() / "gone"));
}

TEST(FolderLock, OnlyOneHolderAtATimeAndReleasedWhenDestroyed) {
    TempDir dir;
    std::string error;
    {
        auto first = FolderLock::try_lock(dir.path(), error);
        ASSERT_TRUE(first) << error;
        EXPECT_FALSE(FolderLock::try_lock(dir.path(), error));
        EXPECT_EQ(error, "another copy of the game is using " + dir.path().string());
        // Ownership moves with the object: the folder stays locked through the new holder, and
        // both go out of scope at the closing brace.
        FolderLock moved = std::move(*first);
        EXPECT_FALSE(FolderLock::try_lock(dir.path(), error));
    }
    // The lock returned here is a temporary and is released at the end of the statement.
    EXPECT_TRUE(FolderLock::try_lock(dir.path(), error));
    EXPECT_FALSE(FolderLock::try_lock(dir.path() / "missing", error));
    EXPECT_THAT(error, HasSubstr("No such file or directory"));
}

// Builds balanced empty arrays, so nested(3) is "[[[]]]" and its depth equals the argument.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(ParseJson, EveryFailureIsOneErrorWithItsPlace) {
    struct Case {
        std::string text;
        int line;
        int column;
        const char* message;
    };
    // Columns count from 1. An unterminated string of 13 characters is reported at 14, just past
    // the end, while an overflowing number is reported at its first character. With one leading
    // space, the 257th bracket sits at column 258, or 2 + 256. In the last row the object is
    // already level one and the brackets inside the string do not count, so the 256th real
    // bracket, after 19 characters, is the one too many.
    const Case cases[] = {
        {"{\"a\": 1,\n  \"b\": }", 2, 8, "syntax error while parsing value"},
        {"[1,\n 2, 1e999]", 2, 5, "number overflow parsing '1e999'"},
        {"[-1e400]", 1, 2, "number overflow parsing '-1e400'"},
        {"", 1, 1, "syntax error"},
        {"\"unterminated", 1, 14, "syntax error"},
        {"[1] [2]", 1, 5, "syntax error"},
        {std::string(" ").append(nested(100000)), 1, 2 + kMaxJsonDepth,
         "nested more than 256 levels deep"},
        {std::string(R"({"a": "[[[[", "b": )").append(nested(300)), 1, 19 + kMaxJsonDepth,
         "nested more than 256 levels deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 30));
        try {
            parse_json<nlohmann::json>(c.text);
            // Reached when parsing did not throw; it records a failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "parsed";
        } catch (const JsonSyntaxError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
            EXPECT_THAT(e.message(), HasSubstr(c.message));
            EXPECT_EQ(std::string(e.what()),
                      std::to_string(c.line) + ":" + std::to_string(c.column) + ": " + e.message());
        }
    }
}

TEST(ParseJson, ReadsValuesUpToTheDepthLimitInBothKindsOfDocument) {
    // Exactly the limit must still parse, and the compact dump gives back the same brackets.
    EXPECT_EQ(parse_json<nlohmann::json>(nested(kMaxJsonDepth)).dump(), nested(kMaxJsonDepth));
    // The ordered document keeps "z" before "a", where the plain type would sort the keys.
    const auto ordered = parse_json<nlohmann::ordered_json>(R"({"z": 1, "a": [true, null, "s"]})");
    EXPECT_EQ(ordered.dump(), R"({"z":1,"a":[true,null,"s"]})");
}

} // namespace
} // namespace platform::files

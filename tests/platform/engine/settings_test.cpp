/*
 * Checks how settings are built up from several sources and how a bad one is reported. One test
 * loads a list of JSON files followed by name=value texts and reads the merged result back by
 * type. The other runs a table of bad inputs, each in a fresh folder, and compares the start of
 * the error with the file's path and the expected text.
 */
#include "platform/engine/settings.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::HasSubstr;
using testing_support::NotAFile;
using testing_support::TempDir;

TEST(Settings, LaterLayersWinAndAMissingFileIsSkipped) {
    TempDir dir;
    dir.write("a.json", R"({"name": "a", "speed": 1})");
    dir.write("b.json", R"({"speed": 2})");
    Settings s;
    // a.json gives speed 1 and b.json replaces it with 2, while the absent file between them stops
    // nothing. The name=value texts are applied after the files, so name ends as "c".
    s.load({dir.path() / "a.json", dir.path() / "missing.json", dir.path() / "b.json"},
           {"name=c", "flag=true", "word=1e999"});
    EXPECT_EQ(s.get<std::string>("name", ""), "c");
    EXPECT_EQ(s.get<int>("speed", 0), 2);
    EXPECT_TRUE(s.get<bool>("flag", false));
    EXPECT_EQ(s.get<std::string>("word", ""), "1e999") << "not a number: kept as text";
}

// Every way a settings file can be bad gives one DataError naming the file (and the place).
TEST(Settings, ABadFileIsRefusedWithItsNameAndPlace) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<NotAFile> odd;
        std::string error; // after the file's path
    };
    // Places are line:column, counted from 1. In the deep case the object is level 1 and its first
    // bracket, at column 7, is level 2, so level 257 opens at column 6 + 256 = 262.
    const Case cases[] = {
        {"syntax", "{\n  \"a\": }", std::nullopt, ":2:8: syntax error"},
        {"number too large", R"({"x": 1e999})", std::nullopt,
         ":1:7: number overflow parsing '1e999'"},
        {"too deep", R"({"x": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         std::nullopt, ":1:262: nested more than 256 levels deep"},
        {"not an object", "[1]", std::nullopt, ": expected an object of settings"},
        {"folder", "", NotAFile::Folder, ": is a directory, not a file"},
        {"fifo", "", NotAFile::Fifo, ": is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.path() / "settings.json";
        if (c.odd) {
            testing_support::place_not_a_file(file, *c.odd);
        } else {
            dir.write("settings.json", c.text);
        }
        Settings s;
        try {
            s.load({file}, {});
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            // Only the beginning is compared, so any detail after the expected text does not
            // matter.
            EXPECT_EQ(std::string(e.what()).substr(0, file.string().size() + c.error.size()),
                      file.string() + c.error);
        }
    }
}

} // namespace
} // namespace platform

/*
 * Checks how an identifier is generated, kept in a folder, replaced when damaged and handed to a
 * callback. The free functions are called directly on temporary folders, while the service answers
 * through Recorder, whose contents are read only after the service has been destroyed. The test of
 * the folder's location changes the process environment and has to put it back.
 */
#include "platform/appsetid/appsetid.h"
#include "test_world.h"

#include <atomic>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>
#include <set>

using namespace platform::appsetid;
using testing_support::TempDir;

namespace {

const std::regex kUuidV4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

// Notes the answer and the thread it came on.
struct Recorder : Callback {
    void onSuccess(std::string id) override {
        value = id;
        thread = std::this_thread::get_id();
        done = true;
    }
    void onError(std::string msg) override {
        error = msg;
        thread = std::this_thread::get_id();
        done = true;
    }
    std::string value, error;
    std::thread::id thread;
    // Set last in both callbacks, so whoever sees it true can also read the plain strings and
    // thread id written before it.
    std::atomic<bool> done{false};
};

TEST(AppSetId, IsAFreshVersionFourUuidEachTime) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string id = random_uuid_v4();
        EXPECT_TRUE(std::regex_match(id, kUuidV4)) << id;
        // Duplicates collapse in the set, so 100 entries at the end mean 100 different
        // identifiers.
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(AppSetId, IsMadeOnceAndThenKept) {
    TempDir dir;
    const std::string first = read_or_make_app_set_id(dir.path() / "Maker");
    EXPECT_EQ(read_or_make_app_set_id(dir.path() / "Maker"), first);
    std::ifstream in(dir.path() / "Maker" / "app-set-id");
    std::string stored;
    std::getline(in, stored);
    EXPECT_EQ(stored, first);
}

TEST(AppSetId, ADamagedFileIsReplacedByANewIdentifier) {
    TempDir dir;
    // Lies directly in the folder passed below, under the name the identifier is stored by, so the
    // call finds it and has to reject its text.
    dir.write("app-set-id", "not an id\n");
    const std::string id = read_or_make_app_set_id(dir.path());
    EXPECT_TRUE(std::regex_match(id, kUuidV4));
}

TEST(AppSetId, AFolderThatCannotBeMadeIsAnErrorNamingTheFile) {
    TempDir dir;
    dir.write("blocked", "a file where the folder should be");
    try {
        read_or_make_app_set_id(dir.path() / "blocked");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("blocked/app-set-id"));
    }
}

TEST(AppSetId, TheDesktopServiceAnswersOnAThreadOfItsOwn) {
    TempDir dir;
    auto ok = std::make_shared<Recorder>();
    auto failed = std::make_shared<Recorder>();
    dir.write("blocked", "x");
    {
        // Leaving this block destroys both services before the recorders are read; nothing else
        // here waits for the answers.
        DesktopAppSetId service(dir.path() / "ids");
        service.Init(ok);
        DesktopAppSetId broken(dir.path() / "blocked");
        broken.Init(failed);
    }
    ASSERT_TRUE(ok->done && failed->done) << "answers finish before the service is gone";
    EXPECT_TRUE(std::regex_match(ok->value, kUuidV4));
    EXPECT_NE(ok->thread, std::this_thread::get_id());
    EXPECT_THAT(failed->error, testing::HasSubstr("cannot write the identifier"));
}

TEST(AppSetId, TheSharedFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(app_set_id_folder("Quillmoor"), std::filesystem::path("/tmp/xdg-test/Quillmoor"));
    // A variable that was unset is removed again, not left behind as an empty string.
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

} // namespace

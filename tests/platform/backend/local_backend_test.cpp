/*
 * Exercises LocalBackend in a temporary folder: the readiness check, the analytics file and the
 * crash report. The readiness answer arrives through a callback, so those tests step the fixture's
 * world before they look at it. The file tests need no frame: they read the lines back as soon as
 * the logging calls return.
 */
#include "platform/backend/backend.h"
#include "platform/engine/settings.h"
#include "test_world.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace platform::backend;
using testing::ElementsAre;
using testing::MatchesRegex;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct LocalBackendTest : testing::Test {
    // The settings outlive the fixture, so a fail flag left set would make the next test's check
    // answer Unavailable.
    ~LocalBackendTest() override { platform::settings().set("backend.fail", false); }
    TempDir dir;
    TestWorld world{{"A"}};
};

TEST_F(LocalBackendTest, ReadinessIsAnsweredInALaterFrameOnTheMainThread) {
    LocalBackend backend(dir.path());
    std::vector<DependencyStatus> answers;
    backend.check_and_fix_dependencies([&](DependencyStatus s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty()) << "never inside the call that asked";
    EXPECT_FALSE(backend.ready());
    world.frames(1);
    EXPECT_THAT(answers, ElementsAre(DependencyStatus::Available));
    EXPECT_TRUE(backend.ready());
    EXPECT_EQ(status_name(answers[0]), "available");
}

TEST_F(LocalBackendTest, TheFailSettingMakesTheCheckAnswerUnavailable) {
    platform::settings().set("backend.fail", true);
    LocalBackend backend(dir.path());
    std::vector<DependencyStatus> answers;
    backend.check_and_fix_dependencies([&](DependencyStatus s) { answers.push_back(s); });
    world.frames(1);
    EXPECT_THAT(answers, ElementsAre(DependencyStatus::Unavailable));
    EXPECT_FALSE(backend.ready());
}

TEST_F(LocalBackendTest, EventsAreOneJsonLineEachWithTimeUserNameAndParameters) {
    LocalBackend backend(dir.path());
    backend.log_event("before_id", {});
    backend.set_user_id("u-1");
    backend.log_event("qv_cp_pizza_dsply", {{"level", "Original"}, {"slot", "2"}});
    // The backend is still alive here, so an event has to be in the file by the time log_event
    // returns, not only when the backend is destroyed.
    const auto lines = Lines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    const auto event = nlohmann::json::parse(lines[1]);
    EXPECT_THAT(event["time"].get<std::string>(),
                MatchesRegex(R"([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z)"));
    EXPECT_EQ(event["userId"], "u-1");
    EXPECT_EQ(event["name"], "qv_cp_pizza_dsply");
    EXPECT_EQ(event["parameters"], (nlohmann::json{{"level", "Original"}, {"slot", "2"}}));
    // The user id applies from set_user_id onward; the event logged before it is written all the
    // same.
    EXPECT_EQ(nlohmann::json::parse(lines[0])["userId"], "");
}

TEST_F(LocalBackendTest, CrashReportsAreOneLineEachEvenForMultiLineMessages) {
    LocalBackend backend(dir.path());
    backend.record_exception("boom\nat frame 3");
    backend.log("https://127.0.0.1/x 500");
    const auto lines = Lines(dir.path() / "crash-report.log");
    ASSERT_EQ(lines.size(), 2u);
    // In the raw string the pattern \\n matches a backslash followed by the letter n, so the line
    // break in the message has to be written as those two characters.
    EXPECT_THAT(lines[0], MatchesRegex(R"(.*Z non-fatal: boom\\nat frame 3)"));
    EXPECT_THAT(lines[1], MatchesRegex(R"(.*Z log: https://127\.0\.0\.1/x 500)"));
}

TEST_F(LocalBackendTest, AnUnwritableFolderIsReportedOnceAndLosesNothingElse) {
    testing_support::LogCapture log;
    // Two missing folder levels make both events fail to be written, yet together they log one
    // error.
    LocalBackend backend(dir.path() / "missing" / "deeper");
    backend.log_event("a", {});
    backend.log_event("b", {});
    EXPECT_EQ(log.errors.size(), 1u);
}

} // namespace

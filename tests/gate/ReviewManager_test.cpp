/*
 * Checks the day-long wait between review prompts against a fake review service and a moved clock.
 * A prompt takes two steps: a preparation sends a request to the service, and a later try launches
 * the review; the tests run a frame and give the fake's answer for each. The manager is shared by
 * the whole process, so the fixture brings it to an idle state and replaces the store before each
 * test.
 */
#include "gate/MBRateUsHelper.h"
#include "gate/ReviewManager.h"
#include "gate/UtcClock.h"
#include "gate_test_support.h"
#include "platform/review/fake_review.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;
using review::ReviewErrorCode;
using std::chrono::hours;
using std::chrono::seconds;
using std::chrono::system_clock;

namespace {

const std::string kKey = "cmn_lsttimereviw";

class ReviewTest : public testing::Test {
protected:
    ReviewTest() {
        auto service = std::make_unique<review::FakeReview>();
        // The raw pointer is usable only while the service stays installed, so no test may touch
        // the fake after set_service(nullptr).
        fake = service.get();
        review::set_service(std::move(service));
        helper = world->create_object("RateUs").add_component<MBRateUsHelper>();
        world.frames(1);
        GateEnvironment::set_now(start);
        // The manager lives for the process: a preparation that is not due leaves it idle, and
        // the stored time it needed is dropped with the store.
        Common::ReviewManager::Instance().SetLastTimeReview(Common::UtcNow());
        helper->Prepeare();
        world.frames(1);
        prefs::set_preferences(std::make_unique<prefs::PreferencesStore>(""));
    }
    ~ReviewTest() override { review::set_service(nullptr); }

    // Prepares and answers the request, then launches and answers the launch.
    void prompt_at(system_clock::time_point at) {
        GateEnvironment::set_now(at);
        helper->Prepeare();
        world.frames(1);
        // The two lists hold what is still unanswered, so one entry is expected here however many
        // prompts came before. A failed ASSERT leaves only this helper, not the test that called
        // it.
        ASSERT_EQ(fake->requests.size(), 1u);
        fake->answer_request(ReviewErrorCode::NoError);
        world.frames(1);
        helper->TryReview();
        world.frames(1);
        ASSERT_EQ(fake->launches.size(), 1u);
        fake->answer_launch(ReviewErrorCode::NoError);
        world.frames(1);
    }
    std::string stored() { return prefs::preferences().get_string(kKey, "none"); }
    // The stored time, in seconds after 2025-01-01 (the moved clock is exact to well under one).
    double stored_seconds_after_start() {
        // One second is 1e7 ticks. A double near 6.4e17 is exact to 128 ticks, about 13
        // microseconds, far finer than the one second the tests allow.
        return (std::stod(stored()) - 638712864000000000.0) / 1e7;
    }

    GateEnvironment env;
    LogCapture log;
    TestWorld world{{"A"}, 0.1};
    review::FakeReview* fake = nullptr;
    MBRateUsHelper* helper = nullptr;
    const system_clock::time_point start =
        std::chrono::sys_days{std::chrono::year{2025} / std::chrono::January / 1};
};

TEST_F(ReviewTest, AFreshInstallPromptsAtOnceAndStoresTheTimeAsTicks) {
    prompt_at(start);
    // 2025-01-01 is 638712864000000000 ticks of 100 ns after the start of year 1.
    EXPECT_NEAR(stored_seconds_after_start(), 0, 1);
    EXPECT_FALSE(Common::ReviewManager::Instance().Preapred());
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(ReviewTest, TheNextPromptWaitsADay) {
    prompt_at(start);
    GateEnvironment::set_now(start + hours(23));
    helper->Prepeare();
    world.frames(2);
    EXPECT_TRUE(fake->requests.empty()) << "23 hours later";
    helper->TryReview();
    world.frames(1);
    EXPECT_TRUE(fake->launches.empty());
    // One second past the full day; at 23 hours neither a request nor a launch was made.
    prompt_at(start + hours(24) + seconds(1));
    EXPECT_EQ(fake->launched.size(), 2u);
}

TEST_F(ReviewTest, TryingWithoutAPreparationShowsNothingAndKeepsTheStoredTime) {
    helper->TryReview();
    world.frames(1);
    EXPECT_TRUE(fake->launches.empty());
    EXPECT_EQ(stored(), "none");

    helper->Prepeare();
    // No frame and no answer come between the two calls, so the try finds nothing prepared and
    // must not store a time, which would hold back the next prompt for a day.
    helper->TryReview();
    world.frames(1);
    EXPECT_TRUE(fake->launches.empty()) << "the request is still pending";
    EXPECT_EQ(stored(), "none");
}

TEST_F(ReviewTest, OnlyTheNewestPreparationsAnswerPrepares) {
    helper->Prepeare();
    helper->Prepeare();
    world.frames(1);
    ASSERT_EQ(fake->requests.size(), 2u);
    // The fake answers the oldest request first. Its success belongs to the replaced preparation
    // and must not count.
    fake->answer_request(ReviewErrorCode::NoError);
    world.frames(1);
    EXPECT_FALSE(Common::ReviewManager::Instance().Preapred()) << "an answer to an older request";
    fake->answer_request(ReviewErrorCode::NoError);
    world.frames(1);
    EXPECT_TRUE(Common::ReviewManager::Instance().Preapred());
}

TEST_F(ReviewTest, AnUnreadableStoredTimeIsLoggedAndSuppressesPrompts) {
    // Unlike a missing time, which prompts at once, a value that is not a number blocks the
    // request.
    prefs::preferences().set_string(kKey, "abc");
    helper->Prepeare();
    world.frames(1);
    EXPECT_TRUE(fake->requests.empty());
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors.back().find("can't parse abc to long"), std::string::npos);
}

TEST_F(ReviewTest, ServiceErrorsAreLoggedByName) {
    helper->Prepeare();
    world.frames(1);
    fake->answer_request(ReviewErrorCode::PlayStoreNotFound);
    world.frames(1);
    EXPECT_FALSE(Common::ReviewManager::Instance().Preapred());
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors.back().find("PlayStoreNotFound"), std::string::npos);
    helper->TryReview();
    world.frames(1);
    EXPECT_TRUE(fake->launches.empty());

    // The failed request stored no time, so a second preparation at the same moment is still due.
    helper->Prepeare();
    world.frames(1);
    fake->answer_request(ReviewErrorCode::NoError);
    world.frames(1);
    helper->TryReview();
    world.frames(1);
    fake->answer_launch(ReviewErrorCode::InternalError);
    world.frames(1);
    EXPECT_NE(log.errors.back().find("InternalError"), std::string::npos);
    EXPECT_NEAR(stored_seconds_after_start(), 0, 1) << "a failed launch still counts as the prompt";
}

TEST_F(ReviewTest, TheDesktopServiceGrantsRequestsAndLogsLaunches) {
    review::set_service(nullptr);
    // Nothing is answered by hand here: the service that takes the fake's place grants the request
    // within the two frames.
    helper->Prepeare();
    world.frames(2);
    ASSERT_TRUE(Common::ReviewManager::Instance().Preapred());
    helper->TryReview();
    world.frames(2);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "review: review flow launched"),
              log.lines.end());
}

} // namespace

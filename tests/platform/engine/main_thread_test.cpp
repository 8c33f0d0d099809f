/*
 * Checks the main-thread queue: work posted from another thread waits for the world's next frame
 * and runs there in posting order, and an exception from one post does not hold up the rest.
 */
#include "platform/engine/main_thread.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using testing::ElementsAre;

namespace {

TEST(MainThread, WorkPostedFromAnyThreadRunsAtTheStartOfTheNextFrameInOrder) {
    testing_support::TestWorld world({"A"});
    std::vector<std::string> ran;
    std::thread::id ran_on;
    // Joining first shows that the posts wait for a frame and not merely for their thread to
    // finish.
    std::jthread([&] {
        platform::post_to_main_thread([&] {
            ran.push_back("first");
            ran_on = std::this_thread::get_id();
        });
        platform::post_to_main_thread([&] { ran.push_back("second"); });
    }).join();
    EXPECT_TRUE(ran.empty());
    world.frames(1);
    EXPECT_THAT(ran, ElementsAre("first", "second"));
    EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(MainThread, AFailingPostIsLoggedAndTheOthersStillRun) {
    testing_support::TestWorld world({"A"});
    testing_support::LogCapture log;
    bool later_ran = false;
    platform::post_to_main_thread([] { throw std::runtime_error("bad answer"); });
    platform::post_to_main_thread([&] {
        later_ran = true;
        // Posted while the queue runs: waits for the next frame.
        platform::post_to_main_thread([&] { later_ran = false; });
    });
    // The flag turns true in this frame and false in the next, which tells in which frame the
    // nested post ran.
    world.frames(1);
    EXPECT_TRUE(later_ran);
    EXPECT_THAT(log.errors, ElementsAre("engine: a posted answer failed: bad answer"));
    world.frames(1);
    EXPECT_FALSE(later_ran);
}

} // namespace

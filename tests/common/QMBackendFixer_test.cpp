/*
 * Tests the component that checks the backend's dependencies at start-up and decides whether the
 * backend may be used. A fixer starts the check in its first frames, and the fake holds the reply
 * until a test gives it, so the time in between can be examined.
 */
#include "common/QMBackendFixer.h"
#include "platform/backend/fake_backend.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

struct BackendFixerTest : testing::Test {
    BackendFixerTest() {
        // The raw pointer is taken before ownership moves away and is good until the destructor
        // clears the backend.
        auto fake = std::make_unique<backend::FakeBackend>();
        backend = fake.get();
        backend::set_backend(std::move(fake));
    }
    ~BackendFixerTest() override { backend::set_backend(nullptr); }

    QMBackendFixer& add_fixer(const std::string& name) {
        return *world->create_object(name).add_component<QMBackendFixer>();
    }

    TestWorld world;
    LogCapture log;
    backend::FakeBackend* backend = nullptr;
};

TEST_F(BackendFixerTest, IsReadyOnlyOnceTheCheckAnswersAvailable) {
    EXPECT_FALSE(QMBackendFixer::Ready()) << "no fixer: never ready";
    Object& busy = world->create_object("Busy");
    QMBackendFixer& fixer = add_fixer("Fixer");
    fixer.busyIndicator = &busy;
    // The overlay starts hidden, so seeing it active after one frame proves that the fixer
    // switched it on.
    busy.set_active(false);
    world.frames(1);
    EXPECT_TRUE(busy.active_self()) << "the busy overlay shows while the check runs";
    EXPECT_FALSE(QMBackendFixer::Ready());
    backend->answer(backend::DependencyStatus::Available);
    EXPECT_TRUE(QMBackendFixer::Ready());
    EXPECT_FALSE(busy.active_self());
}

TEST_F(BackendFixerTest, AFailedCheckLeavesTheBackendUnusedForTheRun) {
    add_fixer("Fixer");
    world.frames(1);
    backend->answer(backend::DependencyStatus::Unavailable);
    // Extra frames give a retry the chance to show up in the count of checks.
    world.frames(3);
    EXPECT_FALSE(QMBackendFixer::Ready());
    EXPECT_THAT(log.errors, ElementsAre(HasSubstr("unavailable")));
    EXPECT_EQ(backend->checks, 1) << "no retry";
}

TEST_F(BackendFixerTest, ASecondFixerRemovesItselfAndDoesNotAskAgain) {
    QMBackendFixer& first = add_fixer("First");
    add_fixer("Second");
    // The second fixer needs frames to start, notice the first and be removed together with its
    // object.
    world.frames(2);
    EXPECT_EQ(QMBackendFixer::Instance.get(), &first);
    EXPECT_EQ(world->find_object("Second"), nullptr);
    EXPECT_EQ(backend->checks, 1);
}

} // namespace

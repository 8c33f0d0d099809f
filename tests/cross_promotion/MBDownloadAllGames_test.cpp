/*
 * Checks the pop-up that MBDownloadAllGames::Show puts into a world: a single one at a time, a
 * download button that leads through the gate to a store link, and a close button that takes it
 * away. The fixture runs on a fixed frame step, so frame counts stand for times. The link lives in
 * the static CPData, which the fixture resets after each test.
 */
#include "common/CommonUtils.h"
#include "cross_promotion/CPData.h"
#include "cross_promotion/MBDownloadAllGames.h"
#include "gate/gate_test_support.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using Nuvo::MBDownloadAllGames;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::GateEnvironment;
using testing_support::LogCapture;
using testing_support::TestGate;

namespace {

const std::filesystem::path assets = std::filesystem::path(PIZZERIA_SOURCE_DIR) / "assets";

class DownloadAllTest : public testing::Test {
protected:
    DownloadAllTest() { world.time().set_fixed_frame_delta(0.05); }
    ~DownloadAllTest() override { Nuvo::CPData::Reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step();
        }
    }
    std::vector<MBDownloadAllGames*> shown() const {
        return world.find_components<MBDownloadAllGames>();
    }
    // Needs a pop-up on screen: at(0) throws when there is none.
    Button& control(const char* name) const {
        return *Common::CommonUtils::RecursiveFindChild<Button>(shown().at(0)->transform(), name);
    }

    // Built before the world and destroyed after it, so both exist for as long as the world does.
    GateEnvironment env;
    LogCapture log;
    World world{{assets, {"MainMenu"}}};
};

TEST_F(DownloadAllTest, FadesInOnceOpensTheMakersPageBehindTheGateAndGoesWhenClosed) {
    TestGate gate(world);
    MBDownloadAllGames::Show(world, "audio/sfx/click.ogg");
    MBDownloadAllGames::Show(world, "audio/sfx/click.ogg");
    frames(1);
    ASSERT_EQ(shown().size(), 1u) << "a second call while one shows does nothing";
    auto* group = shown()[0]->object().get_component<CanvasGroup>();
    // One frame is 0.05 s; the ten that follow bring the total to 0.55 s, by when the fade must be
    // complete.
    EXPECT_LT(group->alpha, 0.5f);
    frames(10);
    EXPECT_FLOAT_EQ(group->alpha, 1);

    // Set with the pop-up already up, so the link has to be read at the press or later.
    Nuvo::CPData::DownloadAllData.GooglePlayLink = "https://store.test/developer";
    control("$DownloadAll").Press();
    EXPECT_THAT(env.opened, IsEmpty());
    gate.answer("1980");
    EXPECT_THAT(env.opened, ElementsAre("https://store.test/developer"));

    control("$CloseBtn").Press();
    frames(12);
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_FALSE(MBDownloadAllGames::inShow);
    MBDownloadAllGames::Show(world, "");
    frames(1);
    EXPECT_EQ(shown().size(), 1u) << "once gone, it can show again";
    control("$CloseBtn").Press();
    frames(20);
    EXPECT_THAT(log.errors, IsEmpty());
}

TEST_F(DownloadAllTest, APopupRemovedWithItsSceneDoesNotBlockTheNextOne) {
    MBDownloadAllGames::Show(world, "");
    frames(1);
    // Removed without its close button, so a flag that only closing clears would block the next
    // Show.
    world.destroy(shown().at(0)->object());
    frames(1);
    MBDownloadAllGames::Show(world, "");
    frames(1);
    EXPECT_EQ(shown().size(), 1u);
}

TEST(DownloadAllWithoutLayout, SaysSoAndShowsNothing) {
    LogCapture log;
    testing_support::TestWorld world{{"A"}, 0.1};
    MBDownloadAllGames::Show(*world, "");
    EXPECT_TRUE(world->find_components<MBDownloadAllGames>().empty());
    // An assert, because back() on an empty list is undefined.
    ASSERT_FALSE(log.errors.empty());
    EXPECT_TRUE(log.errors.back().ends_with("can'y find DownloadAllGames")) << log.errors.back();
}

} // namespace

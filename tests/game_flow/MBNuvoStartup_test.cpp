/*
 * Runs the start-up component against the project's real assets with a fake backend in place of
 * the services core. Once the core has answered, the component fills the promotion data, adds its
 * services to its own object and creates the pop-up for its orientation; if the core fails, none
 * of that happens. The fixture resets the global backend, preferences and promotion data, which
 * would otherwise leak between tests.
 */
#include "common/media/MBSFX.h"
#include "cross_promotion/CPData.h"
#include "cross_promotion/CPServer.h"
#include "cross_promotion/MenuCP.h"
#include "game_flow/MBNuvoStartup.h"
#include "platform/backend/fake_backend.h"
#include "platform/prefs/prefs.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using Nuvo::EScreenOrientation;
using Nuvo::MBNuvoStartup;

namespace {

const std::filesystem::path assets = std::filesystem::path(PIZZERIA_SOURCE_DIR) / "assets";

class StartupTest : public testing::Test {
protected:
    StartupTest() {
        prefs::set_preferences(std::make_unique<prefs::PreferencesStore>(""));
        auto fake = std::make_unique<backend::FakeBackend>();
        backend = fake.get();
        backend::set_backend(std::move(fake));
        world.time().set_fixed_frame_delta(0.1);
    }
    ~StartupTest() override {
        backend::set_backend(nullptr);
        prefs::set_preferences(nullptr);
        Nuvo::CPData::Reset();
    }
    MBNuvoStartup& place(EScreenOrientation orientation) {
        Object& o = world.create_object("NuvoStartup");
        // Inactive while it is configured, so that the start-up code sees the orientation and the
        // default data.
        o.set_active(false);
        auto* startup = o.add_component<MBNuvoStartup>();
        startup->_screenOrientation = orientation;
        startup->CPDefaultData.DefualtPopupButtons = {{.AnalyticsName = "default_ppb"}};
        o.set_active(true);
        return *startup;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step();
        }
    }

    // Declared before the world and therefore destroyed after it, so messages logged while the
    // world is torn down are captured too.
    testing_support::LogCapture log;
    World world{{assets, {"MainMenu"}}};
    // Shares its name with the namespace. In backend::set_backend the name before the colons can't
    // refer to a variable, so both uses work side by side.
    backend::FakeBackend* backend = nullptr;
};

TEST_F(StartupTest,
       AfterTheCoreStartsItFillsTheDataAddsItsServicesAndMakesThePopupOfItsOrientation) {
    const std::pair<EScreenOrientation, const char*> cases[] = {
        {EScreenOrientation::LANDSCAPE, "MenuCPLandscape (Clone)"},
        {EScreenOrientation::PORTRAIT, "MenuCPProtrait (Clone)"}};
    for (const auto& [orientation, layout] : cases) {
        // A separate world per orientation, because start-up is done once per run and a second
        // component in the same world would remove itself.
        World fresh{{assets, {"MainMenu"}}};
        Object& o = fresh.create_object("NuvoStartup");
        o.add_component<MBNuvoStartup>()->_screenOrientation = orientation;
        // Adding the component isn't enough: the services wait for the core's answer, which
        // arrives within the three steps below.
        EXPECT_EQ(o.get_component<Nuvo::CPServer>(), nullptr) << "nothing before the core answers";
        for (int i = 0; i < 3; ++i) {
            fresh.step();
        }
        ASSERT_NE(Nuvo::MenuCP::Instance.get(), nullptr) << layout;
        EXPECT_EQ(Nuvo::MenuCP::Instance->object().name, layout);
        EXPECT_NE(o.get_component<Nuvo::CPServer>(), nullptr);
        EXPECT_NE(o.get_component<Common::MBSFX>(), nullptr);
    }
    // One entry for each of the two worlds, so the core was started once in each.
    EXPECT_EQ(backend->environments, (std::vector<std::string>{"production", "production"}));
}

TEST_F(StartupTest, RunsOncePerRunAndTheDataHoldsItsDefaults) {
    MBNuvoStartup& first = place(EScreenOrientation::LANDSCAPE);
    frames(3);
    EXPECT_EQ(Nuvo::CPData::PopupGameButtons.at(0).AnalyticsName, "default_ppb");
    // Held by handle because the object is expected to be destroyed; a plain reference would
    // dangle by the time it is checked.
    const Handle<Object> second(&place(EScreenOrientation::PORTRAIT).object());
    frames(3);
    EXPECT_EQ(MBNuvoStartup::instance.get(), &first);
    EXPECT_FALSE(second);
    // The second component went away without starting the core again.
    EXPECT_EQ(backend->environments.size(), 1u);
    EXPECT_EQ(world.find_components<Nuvo::MenuCP>().size(), 1u);
}

TEST_F(StartupTest, ACoreThatFailsLeavesTheRunWithoutPromotionsOrEffectsPlayer) {
    // Must be set before the component is placed, as the fake answers according to it.
    backend->core_starts = false;
    MBNuvoStartup& startup = place(EScreenOrientation::LANDSCAPE);
    frames(3);
    EXPECT_EQ(startup.object().get_component<Nuvo::CPServer>(), nullptr);
    EXPECT_EQ(startup.object().get_component<Common::MBSFX>(), nullptr);
    EXPECT_EQ(Nuvo::MenuCP::Instance.get(), nullptr);
    // The default buttons given in place() aren't applied either when the core fails.
    EXPECT_TRUE(Nuvo::CPData::PopupGameButtons.empty());
    // Stops the test here if nothing was logged, since back() on an empty list is undefined.
    ASSERT_FALSE(log.errors.empty());
    EXPECT_EQ(log.errors.back(),
              "MBNuvoStartup: the services core did not start: no cross-promotion in this run");
}

} // namespace

/*
 * Checks the static helpers that lead from a promoted app's id to a store address, an analytics
 * name, an event or an opened page. Each test builds what it needs, with no shared fixture.
 * Settings and the backend are process-wide, so the tests that change them put them back at the
 * end.
 */
#include "common/QMBackendFixer.h"
#include "cross_promotion/CPUtils.h"
#include "gate/gate_test_support.h"
#include "platform/backend/fake_backend.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using Nuvo::CPUtils;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

TEST(CPUtilsBundleIds, OnlyDottedNamesBecomeStorePages) {
    struct Case {
        const char* id;
        bool valid;
    };
    // A valid id has at least two parts joined by dots, none of them empty, and starts with a
    // letter.
    const Case cases[] = {
        {"com.example.tinyzoo", true},
        {"com.Example_2.app", true},
        {"a.b", true},
        {"", false},
        {"tinyzoo", false},
        {"com..zoo", false},
        {".com.zoo", false},
        {"com.zoo.", false},
        {"1com.zoo", false},
        {"com.zoo&x=1", false},
        {"com.zoo/../x", false},
        {"com.zoo#top", false},
        {"com.zoo id", false},
        {"-n.x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPUtils::IsBundleId(c.id), c.valid) << c.id;
    }
    // All 202 characters are allowed ones, so only the length can refuse this id.
    EXPECT_FALSE(CPUtils::IsBundleId("a." + std::string(200, 'b'))) << "over-long";
    settings().set("cp.androidStorePagePrefix", "https://store.test/details?id=");
    EXPECT_EQ(CPUtils::StorePageAddress("com.example.zoo"),
              "https://store.test/details?id=com.example.zoo");
    // A refused id gives an empty address, not the bare prefix.
    EXPECT_EQ(CPUtils::StorePageAddress("com.zoo&x=1"), "");
    settings().remove("cp.androidStorePagePrefix");
}

TEST(CPUtilsSlotNames, EachPlaceHasItsSuffixAndAnUnknownOneIsReported) {
    testing_support::LogCapture log;
    EXPECT_EQ(CPUtils::Analytics::GetSlotName("zoo", "popup_video"), "zoo_ppv");
    EXPECT_EQ(CPUtils::Analytics::GetSlotName("zoo", "popup_big_image"), "zoo_ppbi");
    EXPECT_EQ(CPUtils::Analytics::GetSlotName("zoo", "end_game_button"), "zoo_egb");
    EXPECT_EQ(CPUtils::Analytics::GetSlotName("zoo", "popup_button"), "zoo_ppb");
    EXPECT_THAT(log.errors, IsEmpty());
    // An unknown place keeps the name without a suffix and logs one error.
    EXPECT_EQ(CPUtils::Analytics::GetSlotName("zoo", "banner"), "zoo");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.errors[0].ends_with("GetSlotName : can't find type banner")) << log.errors[0];
}

TEST(CPUtilsEvents, AreSentOnlyWhileTheBackendIsReady) {
    auto owned = std::make_unique<backend::FakeBackend>();
    backend::FakeBackend* fake = owned.get();
    backend::set_backend(std::move(owned));
    testing_support::TestWorld world;
    // Sent before the backend is ready, this event is dropped and not queued; it is absent from
    // the names checked below.
    CPUtils::Analytics::OnDisplay("early");
    world->create_object("Fixer").add_component<QMBackendFixer>();
    // The fixer needs a frame to ask about dependencies before the fake can answer.
    world.frames(1);
    fake->answer(backend::DependencyStatus::Available);
    CPUtils::Analytics::OnDisplay("zoo");
    CPUtils::Analytics::OnClicked("zoo");
    CPUtils::Analytics::OnOpenLink("zoo");
    std::vector<std::string> names;
    for (const auto& e : fake->events) {
        names.push_back(e.name);
        EXPECT_THAT(e.parameters, IsEmpty());
    }
    EXPECT_THAT(names, ElementsAre("qv_cp_zoo_dsply", "qv_cp_zoo_clck", "qv_cp_zoo_olnk"));
    backend::set_backend(nullptr);
}

TEST(CPUtilsClickPath, AnAppWithoutAStorePageOpensNothingEvenPastTheGate) {
    testing_support::GateEnvironment env;
    testing_support::TestWorld world;
    testing_support::TestGate gate(*world);
    world.frames(1);
    // The id has spaces and no dot, so no address can be built, and even the passing answer opens
    // nothing.
    CPUtils::OnCPClicked("not an id", "1", "broken");
    gate.answer("1980");
    EXPECT_THAT(env.opened, IsEmpty());
}

} // namespace

/*
 * Checks what one press of the escape key does, depending on the open scene and the pop-ups
 * present. The fixture writes two scene files, opens one by index and adds pop-ups in code; a
 * press reports whether anything was done. Marker objects named after the scenes show which scene
 * is open afterwards.
 */
#include "game_flow/CloseOnEscape.h"
#include "game_flow/QMSceneManager.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// A menu and a level, each carrying the scene manager and a marker that names the scene.
class CloseOnEscapeTest : public testing::Test {
protected:
    CloseOnEscapeTest() {
        // The order matches the scene list given to the world, so open(0) is the menu and open(1)
        // the level.
        for (const char* name : {"Menu", "Level"}) {
            world.assets.write("scenes/" + std::string(name) + ".json",
                               R"({"objects": [{"name": "Services", "components": [{"type": )"
                               R"("QMSceneManager"}]}, {"name": "In)" +
                                   std::string(name) + R"("}]})");
        }
    }
    void open(int scene) {
        world->open_scene(scene);
        world.frames(1);
    }
    CloseOnEscape& popup(const std::string& name) {
        Object& o = world->create_object(name);
        return *o.add_component<CloseOnEscape>();
    }
    bool escape() {
        const bool acted = CloseOnEscape::Escape(*world);
        // Gives a scene change time to finish before the caller looks for its marker.
        world.frames(2);
        return acted;
    }
    TestWorld world{{"Menu", "Level"}, 0.1};
};

TEST_F(CloseOnEscapeTest, InALevelPopUpsCloseLastFirstThenTheMenuOpens) {
    open(1);
    // Creation order matters: Gate is made after Settings, so the first press has to close Gate.
    CloseOnEscape& settings = popup("Settings");
    CloseOnEscape& gate = popup("Gate");
    EXPECT_TRUE(escape());
    EXPECT_FALSE(gate.object().active_self());
    EXPECT_TRUE(settings.object().active_self());
    EXPECT_TRUE(escape());
    EXPECT_FALSE(settings.object().active_self());
    EXPECT_NE(world->find_object("InLevel"), nullptr) << "closing a pop-up stays in the level";
    EXPECT_TRUE(escape());
    EXPECT_NE(world->find_object("InMenu"), nullptr);
}

TEST_F(CloseOnEscapeTest, InTheMenuWithNothingOpenTheKeyDoesNothing) {
    open(0);
    EXPECT_FALSE(escape());
    EXPECT_NE(world->find_object("InMenu"), nullptr);
}

TEST_F(CloseOnEscapeTest, APopUpWithCloseActionsClosesThroughThem) {
    open(0);
    CloseOnEscape& offer = popup("Offer");
    Object& fader = world->create_object("Fader");
    // Stands for a call of SetActive(false) on the fader.
    offer.closeActions.calls.push_back({&fader, "Object", "SetActive", {Json(false), {}}});
    EXPECT_TRUE(escape());
    EXPECT_FALSE(fader.active_self()) << "its own way of closing";
    // The pop-up stays active because its close actions replace the default hiding; they don't add
    // to it.
    EXPECT_TRUE(offer.object().active_self());
}

} // namespace

/*
 * Checks how scene loads are requested, delayed, counted and carried out, in a small world of two
 * scenes. The fixture writes both scene files, opens the menu and steps one frame; a test then
 * asks for a load, steps some frames and looks for the marker object that tells which scene is
 * open. Requests end in the static LoadScene, which works through the one manager instance, while
 * the overlay counts the loads still running. Two tests need no fixture: one compares the shipped
 * scene list with the manager's enum, the other checks a level's defaults.
 */
#include "game_flow/CanvasLoading.h"
#include "game_flow/JumpToMainMenu.h"
#include "game_flow/LevelScriptable.h"
#include "game_flow/QMSceneManager.h"
#include "game_flow/SceneLoader.h"
#include "game_flow/SceneLoaderEndScreen.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Scenes are reached by number, not by name: MainMenu is 0 and opens "Menu" with Marker0,
// GameOriginal is 1 and opens "Level" with Marker1. A frame lasts 0.1 s, so ten frames make a
// second.
class SceneFlowTest : public testing::Test {
protected:
    SceneFlowTest() {
        // Both scenes carry the long-lived services, as every scene of the game does.
        const char* scene = R"({"objects": [
            {"name": "Services", "components": [{"type": "QMSceneManager"}, {"type": "CanvasLoading"}]},
            {"id": "loader", "name": "Loader", "components": [{"type": "SceneLoader", "scene": "GameOriginal"}]},
            {"name": "Marker%d"}]})";
        for (int i = 0; i < 2; ++i) {
            // The %d in the marker's name is the template's one conversion. Text longer than the
            // buffer would be cut by snprintf and leave broken JSON, so enlarge the buffer if the
            // scene grows.
            char text[512];
            std::snprintf(text, sizeof text, scene, i);
            world.assets.write("scenes/" + std::string(i == 0 ? "Menu" : "Level") + ".json", text);
        }
        world->open_scene(0);
        world.frames(1);
    }
    TestWorld world{{"Menu", "Level"}, 0.1};
};

TEST_F(SceneFlowTest, TheFirstManagerServesLoadsAndASecondOneRemovesItself) {
    QMSceneManager* first = QMSceneManager::instance.get();
    ASSERT_NE(first, nullptr);
    QMSceneManager::LoadScene(QMSceneManager::scene::GameOriginal);
    world.frames(3);
    EXPECT_NE(world->find_object("Marker1"), nullptr);
    // "Level" brings a Services object of its own. One manager left, and still the same pointer,
    // shows that the old one survives the switch and the newcomer goes.
    EXPECT_EQ(QMSceneManager::instance.get(), first);
    EXPECT_EQ(world->find_components<QMSceneManager>().size(), 1u);
    EXPECT_EQ(first->sceneToLoad, QMSceneManager::scene::GameOriginal);
    QMSceneManager::LoadScene(QMSceneManager::scene::MainMenu);
    world.frames(2);
    EXPECT_NE(world->find_object("Marker0"), nullptr);
}

TEST_F(SceneFlowTest, AFailedLoadLogsItsErrorAndOpensTheOpenSceneAfresh) {
    world.assets.write("scenes/Level.json",
                       R"({"objects": [{"template": "templates/missing_kitchen"}]})");
    // No scene file holds this object, so its absence at the end, with Marker0 present, proves
    // that the menu was built again and not simply kept.
    world->create_object("LeftBehindByTheLeavingMenu");
    testing_support::LogCapture log;
    QMSceneManager::LoadScene(QMSceneManager::scene::GameOriginal);
    world.frames(4);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("scenes/Level.json: objects[0].template: "
                                 "resources/templates/missing_kitchen.json: does not exist"),
              std::string::npos)
        << log.errors[0];
    EXPECT_EQ(world->scene_index(), 0);
    EXPECT_NE(world->find_object("Marker0"), nullptr);
    EXPECT_EQ(world->find_object("LeftBehindByTheLeavingMenu"), nullptr);
    // A failed load must count down too, or the counter would stay at 1 after it.
    EXPECT_EQ(CanvasLoading::instance->counter, 0);
}

// The build's scene list is written once, in the settings; the scene manager numbers the same
// scenes, and each has its file.
TEST(SceneList, TheSettingsListIsTheSceneManagersNumbering) {
    const std::vector<std::string> scenes = testing_support::shipped_scenes();
    const auto& names = EnumNames<QMSceneManager::scene>::names;
    ASSERT_EQ(scenes.size(), std::size(names));
    for (const auto& [value, name] : names) {
        // The enum's value serves as the index into the settings' list, so a scene inserted or
        // moved on one side fails here on its name.
        const auto index = static_cast<std::size_t>(value);
        ASSERT_LT(index, scenes.size());
        EXPECT_EQ(scenes[index], name);
        EXPECT_TRUE(std::filesystem::is_regular_file(testing_support::shipped_assets() / "scenes" /
                                                     (scenes[index] + ".json")))
            << name;
    }
}

TEST_F(SceneFlowTest, TheOverlayCountsRunningLoads) {
    CanvasLoading* overlay = CanvasLoading::instance.get();
    ASSERT_NE(overlay, nullptr);
    QMSceneManager::LoadScene(QMSceneManager::scene::GameOriginal);
    QMSceneManager::LoadScene(QMSceneManager::scene::MainMenu);
    EXPECT_EQ(overlay->counter, 2);
    world.frames(1);
    EXPECT_EQ(overlay->counter, 2) << "the switch happens at the end of the frame";
    world.frames(1);
    EXPECT_EQ(overlay->counter, 0) << "both loads count down in the frame after the switch";
    EXPECT_EQ(CanvasLoading::instance.get(), overlay);
}

TEST_F(SceneFlowTest, LoadWithoutAManagerDoesNothing) {
    // The manager shares its object with the overlay, so this removes both. LoadScene then has no
    // instance to work through and must leave the menu open.
    world->destroy(QMSceneManager::instance->object());
    world.frames(1);
    QMSceneManager::LoadScene(QMSceneManager::scene::GameOriginal);
    world.frames(2);
    EXPECT_NE(world->find_object("Marker0"), nullptr);
}

TEST_F(SceneFlowTest, DelayedLoaderLoadsAfterItsDelay) {
    auto* loader = world->find_object("Loader")->get_component<SceneLoader>();
    loader->LoadSceneDelayed(2);
    // 19 frames are 1.9 s, just short of the delay of 2 s; three more make 2.2 s, enough for the
    // load and the switch at the end of a frame.
    world.frames(19);
    EXPECT_NE(world->find_object("Marker0"), nullptr);
    world.frames(3);
    EXPECT_NE(world->find_object("Marker1"), nullptr);
}

TEST_F(SceneFlowTest, JumpToMainMenuLoadsTheMenuOnce) {
    QMSceneManager::LoadScene(QMSceneManager::scene::GameOriginal);
    world.frames(2);
    Object& jumper = world->create_object("Jumper");
    // Otherwise the jumper would go with the Level scene on its own jump, and the second half
    // could not show that it stays quiet afterwards.
    world->keep_across_loads(jumper);
    auto* jump = jumper.add_component<JumpToMainMenu>();
    world.frames(3);
    EXPECT_FALSE(jump->isFirstUpdate);
    EXPECT_NE(world->find_object("Marker0"), nullptr);
    QMSceneManager::LoadScene(QMSceneManager::scene::GameOriginal);
    world.frames(3);
    EXPECT_NE(world->find_object("Marker1"), nullptr) << "later frames do not jump again";
}

TEST(LevelScriptableTest, UnsetDefinitionNamesItalyInRedAndTheOriginalLevel) {
    const LevelScriptable level;
    EXPECT_EQ(level.levelName, "Italy");
    EXPECT_EQ(level.levelColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(level.scene, QMSceneManager::scene::GameOriginal);
}

} // namespace

namespace {

TEST_F(SceneFlowTest, AnEndScreenButtonLoadsItsSceneAfterItsDelayWithNoAudioOrHaptics) {
    Object& button = world->create_object("Home");
    auto* loader = button.add_component<SceneLoaderEndScreen>();
    loader->scene = QMSceneManager::scene::GameOriginal;
    // The delay is 15 frames of 0.1 s: after 14 the menu must still be open, and 18 cover the load
    // and the switch.
    loader->LoadSceneDelayed(1.5f);
    world.frames(14);
    EXPECT_NE(world->find_object("Marker0"), nullptr) << "not at the tap";
    world.frames(4);
    EXPECT_NE(world->find_object("Marker1"), nullptr) << "1.5 s later";
}

} // namespace

/*
 * Drives the start menu and its level map from Play to the loaded level and back, in scenes
 * generated as JSON. The first Play of an installation loads the first level directly and spends
 * the FIRSTTIME flag; later ones open the map, whose tiles are made from a single template.
 * Entering a tile records it in the tracker, flies the camera out and loads the scene a second
 * later. On the way back an activator, carried over from the level scene, opens the map at the
 * recorded tile. Preferences and theme are process-wide, so the fixture resets them for every
 * test.
 */
#include "common/media/VibrationManager.h"
#include "game_flow/LastLevelTracker.h"
#include "game_flow/LevelObject.h"
#include "game_flow/LevelSelector.h"
#include "game_flow/LevelSelectorActiavtor.h"
#include "game_flow/QMSceneManager.h"
#include "game_flow/StartMenu.h"
#include "game_flow/ThemeManager.h"
#include "platform/haptics/fake_haptics.h"
#include "platform/prefs/prefs.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// A menu with a Play button and a map of `levels` tiles 100 units wide, 20 apart; the row starts
// with tile 0 on the centre of the screen.
std::string menu_scene(const std::string& levels) {
    // Tile 0 is centred because the row's left edge is at -50 and the tile is 100 wide. With 20
    // between tiles the pitch is 120, so tile i reaches the centre when the row's x is -50 - 120 *
    // i. The scroll view is unrestricted and without inertia, so it neither pulls the row back nor
    // lets it coast. Icon and badge are no raycast targets and leave taps to the tile's button.
    // `levels` is inserted unquoted and must be a JSON array.
    return R"({"objects": [
        {"name": "Services", "components": [{"type": "QMSceneManager"}]},
        {"id": "cam", "name": "Camera", "transform": {"position": [0, 0, -5]},
         "components": [{"type": "CameraController"}]},
        {"id": "camIntro", "name": "CamIntro", "transform": {"position": [0, 0, -5]}},
        {"id": "camPlay", "name": "CamPlay", "transform": {"position": [0, 0, -10]}},
        {"id": "camLevel", "name": "CamLevel", "transform": {"position": [0, 10, -10]}},
        {"id": "camOutro", "name": "CamOutro", "transform": {"position": [0, 12, -4]}},
        {"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
            {"id": "play", "name": "Play", "components": [{"type": "RectTransform", "anchoredPosition": [0, -300]}, {"type": "Image"},
                                                          {"type": "Button"}]}]},
        {"name": "Menu", "components": [
            {"type": "StartMenu", "playButton": {"ref": "play"}, "levelSelector": {"ref": "map"},
             "cameraIntroPoint": {"ref": "camIntro"}, "cameraPlayPoint": {"ref": "camPlay"},
             "cameraLevelPoint": {"ref": "camLevel"}, "cameraOutroPoint": {"ref": "camOutro"}}]},
        {"name": "Tracker", "components": [{"type": "LastLevelTracker"}]},
        {"id": "map", "name": "Map", "components": [
            {"type": "Canvas"}, {"type": "RectTransform"}, {"type": "Image"},
            {"type": "ScrollRect", "content": {"ref": "row"}, "vertical": false,
             "movementType": "Unrestricted", "inertia": false},
            {"type": "LevelSelector", "levels": )" +
           levels + R"(, "levelButtons": [{"ref": "tile"}], "levelsHolder": {"ref": "row"},
             "scrollCenter": {"ref": "centre"}}],
         "children": [
            {"id": "centre", "name": "Centre", "components": [{"type": "RectTransform", "sizeDelta": [1, 1]}]},
            {"id": "row", "name": "Row", "components": [
                {"type": "RectTransform", "pivot": [0, 0.5], "anchoredPosition": [-50, 0], "sizeDelta": [0, 100]},
                {"type": "HorizontalLayoutGroup", "spacing": 20}],
             "children": [
                {"id": "tile", "name": "LevelObject", "components": [
                    {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}, {"type": "Button"},
                    {"type": "LevelObject", "levelButton": {"ref": "tile"}, "nameText": {"ref": "tile/Name"},
                     "levelIcon": {"ref": "tile/Icon"}, "PlayButton": {"ref": "tile/Badge"}}],
                 "children": [
                    {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                    {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]},
                    {"name": "Badge", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]}]}]}]})";
}

// Builds the array for menu_scene. A count of 1 gives one entry with "Level0", "icon0.svg" and
// "GameOriginal"; from the fifth entry on, the scenes repeat.
std::string level_list(int count) {
    static const char* scenes[] = {"GameOriginal", "GameHalloween", "GameChristmas", "GameCandy"};
    std::string list = "[";
    for (int i = 0; i < count; ++i) {
        list += std::string(i ? ", " : "") + R"({"levelName": "Level)" + std::to_string(i) +
                R"(", "levelIcon": "icon)" + std::to_string(i) + R"(.svg", "scene": ")" +
                scenes[i % 4] + "\"}";
    }
    return list + "]";
}

// A level scene that carries the activator, as the game's level scenes do.
constexpr const char* level_scene = R"({"objects": [
    {"name": "LevelMarker"},
    {"name": "Activator", "components": [{"type": "LevelSelectorActiavtor"}]}]})";

class StartMenuTest : public testing::Test {
protected:
    StartMenuTest() {
        prefs::set_preferences(std::make_unique<prefs::PreferencesStore>(""));
        // The theme manager outlives a test, so a level chosen in one would otherwise show up in
        // the checks of the next.
        ThemeManager::instance() = ThemeManager{};
    }
    ~StartMenuTest() override { prefs::set_preferences(nullptr); }

    // Opens the menu with `levels` tiles; every level scene but the last listed one exists.
    void open_menu(int levels = 4) {
        world.assets.write("scenes/MainMenu.json", menu_scene(level_list(levels)));
        for (const char* level : {"GameOriginal", "GameHalloween", "GameChristmas", "GameCandy"}) {
            world.assets.write(std::string("scenes/") + level + ".json", level_scene);
        }
        world->open_scene(0);
        world.frames(1);
    }
    // A real tap at the button's centre, through the UI's pointer routing.
    void tap(const Button& button) {
        const Vector2 at = button.object().get_component<RectTransform>()->rect().center();
        auto& ui = world->system<ui::UiSystem>();
        ui.process_pointer(at, true, true, false);
        ui.process_pointer(at, false, false, true);
    }
    void press_play() { tap(*find<Button>("Play")); }
    // Gives null when no object of that name is found, which includes inactive ones. Callers that
    // dereference the result rely on the object being active in the open scene.
    template <class T> T* find(const char* name) {
        Object* o = world->find_object(name);
        return o ? o->get_component<T>() : nullptr;
    }
    // Needs an open map, since it goes through the LevelSelector instance; a bad index throws from
    // at() instead of reading past the row.
    LevelObject& tile(int i) { return *LevelSelector::instance->levelButtons.at(i); }
    Vector3 camera() { return world->find_object("Camera")->transform().position(); }

    // The order has to match the scene enum, which is used as the index. GameUSA is listed but
    // gets no file, which gives the tests a level that is known and yet cannot be loaded.
    TestWorld world{
        {"MainMenu", "GameOriginal", "GameHalloween", "GameChristmas", "GameCandy", "GameUSA"},
        0.05};
};

TEST_F(StartMenuTest, TheFirstPlayOfTheInstallationGoesStraightIntoTheFirstLevel) {
    open_menu();
    EXPECT_FALSE(world->find_object("Map")) << "the map waits, inactive, until it is opened";
    world.frames(20);
    press_play();
    // The fallback of 1 tells a flag that was never written from one that was: 0 can be read here
    // only if Play stored it.
    EXPECT_EQ(prefs::preferences().get_int("FIRSTTIME", 1), 0);
    EXPECT_FALSE(LevelSelector::instance) << "the first Play does not open the map";
    // The intro and play points are both at height 0 and the map's stop is at 10, so y alone shows
    // whether the camera left for the map.
    EXPECT_NEAR(camera().y, 0, 1e-4) << "nor move the camera";
    world.frames(2);
    EXPECT_EQ(world->scene_name(), "GameOriginal");
}

TEST_F(StartMenuTest, EveryLaterPlayFliesToTheMapAndLocksTheButton) {
    prefs::preferences().set_int("FIRSTTIME", 0);
    open_menu();
    world.frames(20);
    press_play();
    // The first press has already locked the button, so this one must change nothing.
    press_play();
    ASSERT_TRUE(LevelSelector::instance);
    EXPECT_FALSE(find<Button>("Play")->interactable);
    world.frames(30);
    EXPECT_EQ(world->scene_name(), "MainMenu");
    EXPECT_NEAR(camera().y, 10, 1e-3) << "the camera flew to the map's stop";
    EXPECT_EQ(prefs::preferences().get_int("FIRSTTIME", 1), 0);
}

TEST_F(StartMenuTest, PlayPressedTwiceOnTheFirstRunLoadsTheLevelOnceAndNeverOpensTheMap) {
    open_menu();
    press_play();
    // By now the first press has spent the flag. If the flag alone decided, this press would count
    // as a later Play and open the map over the running load.
    press_play();
    EXPECT_FALSE(LevelSelector::instance);
    world.frames(3);
    EXPECT_EQ(world->scene_name(), "GameOriginal");
    EXPECT_EQ(world->find_components<QMSceneManager>().size(), 1u);
}

TEST_F(StartMenuTest, TheMapMakesOneTileForEachLevelFromTheTemplate) {
    prefs::preferences().set_int("FIRSTTIME", 0);
    open_menu(4);
    press_play();
    // No frame passes between the press and these checks, so the tiles must be made and filled
    // while Play is being handled.
    LevelSelector& map = *LevelSelector::instance;
    ASSERT_EQ(map.levelButtons.size(), 4u);
    EXPECT_TRUE(map.setUpDone);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tile(i).levelIndex, i);
        EXPECT_EQ(tile(i).levelName, "Level" + std::to_string(i));
        EXPECT_EQ(tile(i).nameText->text, "Level" + std::to_string(i));
        EXPECT_EQ(tile(i).levelIcon->sprite, "icon" + std::to_string(i) + ".svg");
    }
    // Tile 0 is the template itself, filled with the first level; the other three are copies. Four
    // levels thus need three new objects.
    EXPECT_EQ(tile(0).object().name, "LevelObject") << "the template keeps its name";
    EXPECT_NE(tile(1).object().name, "LevelObject");
    // The layout group places the copies when frames run, so positions mean nothing before this.
    world.frames(2);
    EXPECT_LT(tile(0).thisRectTransform->rect().center().x,
              tile(1).thisRectTransform->rect().center().x)
        << "the row lays the copies out beside the template";
}

TEST_F(StartMenuTest, AMapOfOneLevelShowsItOnTheTemplateAlone) {
    prefs::preferences().set_int("FIRSTTIME", 0);
    open_menu(1);
    press_play();
    // With one level the template is the whole row and no copy may be left over.
    ASSERT_EQ(LevelSelector::instance->levelButtons.size(), 1u);
    EXPECT_EQ(tile(0).levelName, "Level0");
}

TEST_F(StartMenuTest, TheNearestTileIsTrackedAfterTheCooldownAndATieKeepsTheCurrentOne) {
    prefs::preferences().set_int("FIRSTTIME", 0);
    open_menu(4);
    press_play();
    auto& row = *world->find_object("Row")->get_component<RectTransform>();
    world.frames(2);
    row.anchoredPosition.x = -50 - 2 * 120; // tile 2 on the centre
    // Together with the two frames above this is 0.2 s after opening, inside the cooldown, so the
    // moved row must go unnoticed for now. The ten frames that follow bring it to 0.7 s.
    world.frames(2);
    EXPECT_EQ(LevelSelector::instance->nearestButtonIndex, 0) << "no tracking in the first 0.5 s";
    world.frames(10);
    EXPECT_EQ(LevelSelector::instance->nearestButtonIndex, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tile(i).inFocus, i == 2) << i;
    }
    // Tile 2 now lies at -350 + 50 + 240 = -60 and tile 3 at +60. At equal distance the focus must
    // not jump, or it would flicker between two neighbours.
    row.anchoredPosition.x = -50 - 2.5f * 120; // halfway between tiles 2 and 3
    world.frames(2);
    EXPECT_EQ(LevelSelector::instance->nearestButtonIndex, 2);
}

TEST_F(StartMenuTest, EnteringATileBouncesClosesTheMapAndLoadsItsSceneASecondLater) {
    prefs::preferences().set_int("FIRSTTIME", 0);
    open_menu(4);
    press_play();
    world.frames(2);
    // This tile is 240 units to the right of the centre: a tile can be entered without being in
    // focus.
    tap(*tile(2).levelButton);
    EXPECT_FALSE(tile(2).levelButton->interactable);
    // The tracker is written at the tap, while the theme waits for the load, as the checks below
    // show.
    EXPECT_EQ(LastLevelTracker::Instance->LastLevelPlayed, 2);
    // 19 frames are 0.95 s, just before the load; three more pass the second and include the
    // switch.
    world.frames(19);
    EXPECT_EQ(world->scene_name(), "MainMenu");
    EXPECT_GT(camera().y, 11.5) << "the camera flies to the outro point";
    EXPECT_EQ(ThemeManager::instance().GetCurrentThemeName(), "Original")
        << "unchanged until the load";
    world.frames(3);
    EXPECT_EQ(world->scene_name(), "GameChristmas");
    EXPECT_EQ(ThemeManager::instance().currentLevelName, "Level2");
    EXPECT_EQ(ThemeManager::instance().currentLevelIdx, 2);
}

TEST_F(StartMenuTest, TapsOnTwoTilesInOneFrameOrDuringTheFlightEnterOnlyTheFirst) {
    prefs::preferences().set_int("FIRSTTIME", 0);
    open_menu(4);
    press_play();
    world.frames(2);
    // Press calls the button directly, without pointer routing, so that several tiles can be hit
    // within one frame.
    tile(1).levelButton->Press();
    tile(3).levelButton->Press();
    tile(1).levelButton->Press();
    world.frames(10);
    // Half a second into the flight the map is still open, and this tile must ignore the press
    // too.
    tile(2).levelButton->Press();
    world.frames(14);
    EXPECT_EQ(world->scene_name(), "GameHalloween");
    EXPECT_EQ(ThemeManager::instance().currentLevelIdx, 1);
    // The level scene has no tracker of its own, so this is the menu's, which survived the load.
    EXPECT_EQ(LastLevelTracker::Instance->LastLevelPlayed, 1);
    // A second entry would load its scene after one second; 1.5 s are enough to rule that out.
    world.frames(30);
    EXPECT_EQ(world->scene_name(), "GameHalloween") << "no second load follows";
}

TEST_F(StartMenuTest, ADragThatStartsOnATileScrollsTheMapAndEntersNothing) {
    prefs::preferences().set_int("FIRSTTIME", 0);
    open_menu(4);
    press_play();
    world.frames(2);
    const Vector2 from = tile(1).thisRectTransform->rect().center();
    auto& ui = world->system<ui::UiSystem>();
    ui.process_pointer(from, true, true, false);
    // Ten steps of 12 units add up to 120, one full pitch. The row follows, so the release lands
    // on the same tile that was pressed, and nothing but the movement sets this apart from a tap.
    for (int step = 1; step <= 10; ++step) {
        ui.process_pointer(from - Vector2(12.0f * static_cast<float>(step), 0), false, true, false);
    }
    ui.process_pointer(from - Vector2(120, 0), false, false, true);
    world.frames(30);
    EXPECT_EQ(world->scene_name(), "MainMenu");
    EXPECT_TRUE(tile(1).levelButton->interactable);
    // The bound is 100 and not the full 120, which leaves room for movement spent before the drag
    // takes hold.
    EXPECT_LT(tile(1).thisRectTransform->rect().center().x, from.x - 100) << "the row moved";
}

TEST_F(StartMenuTest, ATileWhoseSceneIsNotInTheBuildIsGreyedAndDoesNothing) {
    prefs::preferences().set_int("FIRSTTIME", 0);
    // The two bad entries fail for different reasons: GameUSA is in the scene list but has no
    // file, while 42 lies beyond the list. Both must be logged and greyed, and the good tile
    // beside them must keep working.
    const std::string levels = R"([{"levelName": "Good", "scene": "GameOriginal"},
        {"levelName": "Missing", "scene": "GameUSA"}, {"levelName": "Unknown", "scene": 42}])";
    world.assets.write("scenes/MainMenu.json", menu_scene(levels));
    world.assets.write("scenes/GameOriginal.json", level_scene);
    world->open_scene(0);
    world.frames(1);
    // Created after the menu has opened, so the two lines counted below come from opening the map.
    LogCapture log;
    press_play();
    ASSERT_EQ(log.errors.size(), 2u) << "one line for each bad tile";
    EXPECT_NE(log.errors[0].find("Missing"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[1].find("Unknown"), std::string::npos) << log.errors[1];
    for (int i : {1, 2}) {
        EXPECT_FALSE(tile(i).available);
        EXPECT_FALSE(tile(i).levelButton->interactable);
        EXPECT_LT(tile(i).levelIcon->color.r, 1);
        // Calls the method behind the button, because a tile has to refuse by itself and not just
        // through its locked button.
        tile(i).EnterLevel();
    }
    world.frames(30);
    EXPECT_EQ(world->scene_name(), "MainMenu");
    EXPECT_TRUE(tile(0).available);
    tile(0).levelButton->Press();
    world.frames(25);
    EXPECT_EQ(world->scene_name(), "GameOriginal");
}

TEST_F(StartMenuTest, ComingBackFromALevelReopensTheMapAtTheTileLastPlayed) {
    prefs::preferences().set_int("FIRSTTIME", 0);
    open_menu(4);
    press_play();
    world.frames(2);
    tile(3).levelButton->Press();
    world.frames(25);
    ASSERT_EQ(world->scene_name(), "GameCandy");
    // The activator of the level scene must travel through this load, as the menu scene has none
    // of its own.
    QMSceneManager::LoadScene(QMSceneManager::scene::MainMenu);
    world.frames(2);
    ASSERT_EQ(world->scene_name(), "MainMenu");
    world.frames(8);
    ASSERT_TRUE(LevelSelector::instance) << "opened within 0.35 s of the menu, without Play";
    EXPECT_EQ(world->find_components<StartMenu>().size(), 1u) << "the menu did not travel along";
    EXPECT_FALSE(LevelSelectorActiavtor::Instance) << "the activator is gone";
    // 0.6 s more takes the map past its tracking cooldown. If only the index had been set and the
    // row not moved, tracking would now have gone back to tile 0.
    world.frames(12);
    EXPECT_EQ(LevelSelector::instance->nearestButtonIndex, 3);
    EXPECT_TRUE(tile(3).inFocus);
}

TEST_F(StartMenuTest, OpeningScrollingAndEnteringGiveTheirHaptics) {
    using haptics::Pattern;
    auto fake = std::make_unique<haptics::FakeHaptics>();
    // The reference stays valid after the move below, since moving the pointer does not move the
    // object it owns. It ends when the service is replaced on the last line, so it must not be
    // read after that.
    const auto& played = fake->played;
    haptics::set_service(std::move(fake));
    prefs::preferences().set_int("FIRSTTIME", 0);
    open_menu(4);
    world->create_object("Haptics").add_component<VibrationManager>();
    press_play();
    EXPECT_EQ(played, std::vector<Pattern>{Pattern::Selection}) << "the menu closes";
    // 0.6 s passes the cooldown; a tile moved to the centre earlier would bring no haptic yet. The
    // new x of -170 centres tile 1.
    world.frames(12);
    world->find_object("Row")->get_component<RectTransform>()->anchoredPosition.x = -50 - 120;
    world.frames(2);
    EXPECT_EQ(played.back(), Pattern::LightImpact) << "a new tile in the middle";
    world.frames(4);
    tap(*tile(1).levelButton);
    EXPECT_EQ(played.back(), Pattern::Selection) << "the tile is entered";
    haptics::set_service(nullptr);
}

TEST_F(StartMenuTest, TheFirstLevelsWayBackOpensTheMapAndPlayStaysAMapButtonAfterwards) {
    open_menu();
    press_play();
    world.frames(3);
    ASSERT_EQ(world->scene_name(), "GameOriginal");
    QMSceneManager::LoadScene(QMSceneManager::scene::MainMenu);
    world.frames(12);
    ASSERT_TRUE(LevelSelector::instance);
    world.frames(12);
    // The first level was loaded by Play and not by a tile, so the tracker has nothing recorded
    // and the map opens at its first tile.
    EXPECT_EQ(LevelSelector::instance->nearestButtonIndex, 0)
        << "no level was entered from the map";
    // Opens the menu without coming from a level, so that Play itself has to open the map this
    // time.
    world->open_scene(0);
    world.frames(1);
    press_play();
    EXPECT_TRUE(LevelSelector::instance) << "the flag is spent for good";
}

TEST_F(StartMenuTest, ASecondMenuMapTrackerOrActivatorRemovesItself) {
    open_menu();
    // The extra StartMenu has none of its references set, so it has to step aside without using
    // them.
    world.assets.write("resources/extra.json", R"({"objects": [{"name": "Extra", "children": [
        {"name": "Menu", "components": [{"type": "StartMenu"}]},
        {"name": "Tracker", "components": [{"type": "LastLevelTracker"}]},
        {"name": "Activator", "components": [{"type": "LevelSelectorActiavtor"}]}]}]})");
    StartMenu* menu = StartMenu::instance.get();
    LastLevelTracker* tracker = LastLevelTracker::Instance.get();
    auto extra = world->load_template("extra");
    ASSERT_TRUE(extra);
    world->instantiate(*extra);
    // The open menu has no activator. The first copy therefore supplies the one that stays, and it
    // takes this second copy to test that a surplus one goes.
    world->instantiate(*extra);
    world.frames(1);
    EXPECT_EQ(StartMenu::instance.get(), menu);
    EXPECT_EQ(LastLevelTracker::Instance.get(), tracker);
    EXPECT_EQ(world->find_components<LevelSelectorActiavtor>().size(), 1u);
    EXPECT_EQ(world->find_components<StartMenu>().size(), 1u);
}

TEST_F(StartMenuTest, AnActivatorInALevelSceneWaitsForTheMenu) {
    world.assets.write("scenes/GameOriginal.json", level_scene);
    world->open_scene(1);
    // Two seconds are far more than the 0.35 s within which the map opens when a menu is there.
    world.frames(40);
    EXPECT_TRUE(LevelSelectorActiavtor::Instance) << "no menu here: it keeps waiting";
}

TEST_F(StartMenuTest, ATileWithItsOwnLevelAppliesItAtStart) {
    // Here a tile stands in a scene without a map, so it takes its name and scene from its own
    // level. The second tile has a null level and no button, and must start with its fields
    // untouched.
    world.assets.write("scenes/GameOriginal.json", R"({"objects": [
        {"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
            {"id": "t", "name": "Suggestion", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "Button"}, {"type": "LevelObject", "levelButton": {"ref": "t"},
                 "level": {"levelName": "Candy", "scene": "GameCandy"}}]},
            {"id": "u", "name": "Plain", "components": [{"type": "RectTransform"},
                {"type": "LevelObject", "level": null}]}]}]})");
    // Gives the tile's scene a file, so that its level can be loaded, as an available tile
    // requires.
    world.assets.write("scenes/GameCandy.json", level_scene);
    world->open_scene(1);
    world.frames(2);
    EXPECT_EQ(find<LevelObject>("Suggestion")->levelName, "Candy");
    EXPECT_EQ(find<LevelObject>("Suggestion")->scene, QMSceneManager::scene::GameCandy);
    EXPECT_EQ(find<LevelObject>("Plain")->levelName, "");
}

} // namespace

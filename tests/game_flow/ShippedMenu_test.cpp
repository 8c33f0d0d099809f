/*
 * Opens the menu scene that the game ships, with its real scene list and assets, and checks the
 * map that StartMenu opens through LevelSelector. One test compares the tiles with the build's
 * levels and pictures, the other flings the row past both ends and waits for it to settle. Time
 * advances in fixed steps of 1/60 s, so 60 frames are one second.
 */
#include "game_flow/LevelObject.h"
#include "game_flow/LevelSelector.h"
#include "game_flow/StartMenu.h"
#include "platform/prefs/prefs.h"
#include "test_world.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using namespace platform;

namespace {

const std::filesystem::path assets = testing_support::shipped_assets();

// The game's own menu scene, opened with the first-time flag spent and the map flown to.
class ShippedMenuTest : public testing::Test {
protected:
    ShippedMenuTest() {
        prefs::set_preferences(std::make_unique<prefs::PreferencesStore>(""));
        prefs::preferences().set_int("FIRSTTIME", 0);
        world.time().set_fixed_frame_delta(1.0 / 60);
        world.open_scene(0);
        world.step();
    }
    // This body runs before the members are destroyed, so the world is torn down with the test's
    // own store already withdrawn.
    ~ShippedMenuTest() override { prefs::set_preferences(nullptr); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step();
        }
    }
    // Declared before the world, so that errors logged while the world is set up and the scene is
    // loaded are captured as well.
    testing_support::LogCapture log;
    World world{{assets, testing_support::shipped_scenes()}};
};

TEST_F(ShippedMenuTest, TheMapShowsTheSevenLevelsEachWithItsOwnPictureAndScene) {
    ASSERT_TRUE(StartMenu::instance);
    StartMenu::instance->SwitchToLevelSelector();
    frames(2);
    ASSERT_TRUE(LevelSelector::instance);
    const auto& tiles = LevelSelector::instance->levelButtons;
    ASSERT_EQ(tiles.size(), 7u);
    std::set<std::string> icons, plays;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const LevelObject& tile = *tiles[i];
        EXPECT_TRUE(tile.available) << tile.levelName;
        // Scene 0 is the main menu, so tile 0 belongs to scene 1 and tile 6 to scene 7.
        EXPECT_EQ(static_cast<std::size_t>(tile.scene), i + 1) << "tiles follow the build's levels";
        EXPECT_TRUE(std::filesystem::exists(assets / tile.levelIcon->sprite))
            << tile.levelIcon->sprite;
        icons.insert(tile.levelIcon->sprite);
        plays.insert(tile.PlayButton->get_component<Image>()->sprite);
    }
    // Sets drop duplicates: fewer than seven entries would mean that two tiles share a picture.
    EXPECT_EQ(icons.size(), 7u);
    EXPECT_EQ(plays.size(), 7u);
    frames(60);
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

// Flung hard either way, far past the ends, the row springs back and rests with its first or
// last tile exactly in the middle and zoomed in, every other tile out of focus.
TEST_F(ShippedMenuTest, AHardFlingPastEitherEndSettlesOnTheEndTile) {
    StartMenu::instance->SwitchToLevelSelector();
    frames(90);
    auto& scroll = *world.find_object("Scroll")->get_component<ScrollRect>();
    const auto& tiles = LevelSelector::instance->levelButtons;
    const auto middle = [&] {
        return world.find_object("ScrollCenter")->get_component<RectTransform>()->rect().center().x;
    };
    EXPECT_EQ(tiles[0]->thisAnimator->GetCurrentStateName(), "LevelScaleUp");
    struct Case {
        float velocity;
        int tile;
    };
    // A negative velocity drives the row left, towards tile 6. The second fling starts from there
    // and has to cross the whole row. At 60000 units a second the first frame alone covers about
    // 1000.
    for (const Case c : {Case{-60000, 6}, Case{60000, 0}}) {
        scroll.set_velocity({c.velocity, 0});
        frames(300);
        EXPECT_EQ(LevelSelector::instance->nearestButtonIndex, c.tile) << c.velocity;
        EXPECT_NEAR(tiles[c.tile]->thisRectTransform->rect().center().x, middle(), 1) << c.velocity;
        for (int i = 0; i < 7; ++i) {
            // Comparing the two conditions checks both directions: the end tile is zoomed in, and
            // no other tile is.
            EXPECT_EQ(tiles[i]->thisAnimator->GetCurrentStateName() == "LevelScaleUp", i == c.tile)
                << c.velocity << " tile " << i;
            EXPECT_EQ(tiles[i]->inFocus, i == c.tile);
        }
    }
}

} // namespace

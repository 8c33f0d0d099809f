/*
 * Exercises the end screen: which level tiles it suggests, when it reveals them, how it fills the
 * promotion buttons, and which of two layouts suits the screen. The fixture builds a canvas with a
 * hidden container and two slots; fill() adds candidate tiles, WakeUpFunction() makes a draw, and
 * shown() reads the result from the tiles' own active flags. The played level comes from the
 * shared ThemeManager or, failing a recorded name, from the open scene. The promotion and layout
 * tests build their own worlds.
 */
#include "common/RandomSource.h"
#include "cross_promotion/CPData.h"
#include "game_flow/EndScreenCanvas.h"
#include "game_flow/EndScreenPicker.h"
#include "game_flow/ThemeManager.h"
#include "test_world.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace platform;
using testing_support::TestWorld;

namespace {

const std::vector<std::string> kLevels{"Italy",   "Halloween", "Christmas", "Candy",
                                       "Unicorn", "Animals",   "USA"};

// An end screen with two slots of candidate tiles, each tile named after its level, in the
// scene of the Halloween level.
class EndScreen : public testing::Test {
protected:
    EndScreen() : world({"MainMenu", "GameOriginal", "GameHalloween"}) {
        // A fixed seed makes the random draws repeat from run to run, so a failure can be
        // reproduced.
        Common::RandomSource::Seed(7);
        // Played in the Halloween scene.
        world.assets.write("scenes/GameHalloween.json", R"({"objects": []})");
        // Index 2 in the scene list is GameHalloween, the one scene given a file above.
        world->open_scene(2);
        Object& root = world->create_object("EndScreen");
        end = root.add_component<EndScreenCanvas>();
        content = &world->create_object("Content", &root);
        // Starts hidden, so that a test can tell whether the reveal has happened.
        content->set_active(false);
        end->container = content;
        slot1 = &world->create_object("Slot1", content);
        slot2 = &world->create_object("Slot2", content);
        world.frames(1);
    }
    // The theme manager outlives the fixture, so a level name left in it would change which tiles
    // the next test may see.
    ~EndScreen() override { ThemeManager::instance().currentLevelName = "Original"; }

    void fill(const std::vector<std::string>& first, const std::vector<std::string>& second) {
        for (const auto& name : first) {
            end->firstLevelsColumns.push_back(tile(*slot1, name));
        }
        for (const auto& name : second) {
            end->secondLevelsColumns.push_back(tile(*slot2, name));
        }
    }
    LevelObject* tile(Object& slot, const std::string& name) {
        Object& o = world->create_object(name, &slot);
        return o.add_component<LevelObject>();
    }
    // The names of the tiles shown in a slot.
    static std::vector<std::string> shown(const std::vector<Handle<LevelObject>>& tiles) {
        // Names keep the order of the column list, which lets the tests compare whole vectors.
        std::vector<std::string> names;
        for (const auto& t : tiles) {
            if (t->object().active_self()) {
                names.push_back(t->object().name);
            }
        }
        return names;
    }

    TestWorld world;
    EndScreenCanvas* end = nullptr;
    Object* content = nullptr;
    Object* slot1 = nullptr;
    Object* slot2 = nullptr;
};

TEST_F(EndScreen, SuggestsOneRandomOtherLevelPerSlotAndNeverTheOnePlayed) {
    fill(kLevels, kLevels);
    ThemeManager::instance().currentLevelName = "Candy";
    std::map<std::string, int> suggested;
    // Many draws serve two ends: a rule broken now and then gets caught, and each of the six other
    // levels has ample chances to appear.
    for (int draw = 0; draw < 500; ++draw) {
        end->WakeUpFunction();
        const auto first = shown(end->firstLevelsColumns);
        const auto second = shown(end->secondLevelsColumns);
        ASSERT_EQ(first.size(), 1u) << "draw " << draw;
        ASSERT_EQ(second.size(), 1u) << "draw " << draw;
        ASSERT_NE(first[0], "Candy");
        ASSERT_NE(second[0], "Candy");
        // Both slots hold the same candidates, so the second draw has to leave out what the first
        // one took.
        ASSERT_NE(first[0], second[0]) << "the two slots suggest two levels";
        ++suggested[first[0]];
        ++suggested[second[0]];
    }
    EXPECT_TRUE(content->active_self());
    // Seven levels less Candy leaves six, and Halloween is among them although its scene is open,
    // because a level name is recorded.
    EXPECT_EQ(suggested.size(), kLevels.size() - 1) << "every other level comes up";
}

TEST_F(EndScreen, SlotsFollowTheirCandidates) {
    struct Case {
        const char* name;
        std::string played;
        std::vector<std::string> first, second;
        std::vector<std::string> expected_first, expected_second;
    };
    // In the second case Italy is the played level, so both slots are down to Halloween; the first
    // slot takes it and the second stays empty. In the third, the first slot has nothing left
    // after Candy is dropped, while the second still offers USA.
    const std::vector<Case> cases{
        {"the played level is passed over", "Italy", {"Italy", "Halloween"}, {}, {"Halloween"}, {}},
        {"one other level is shown once",
         "Italy",
         {"Italy", "Halloween"},
         {"Halloween", "Italy"},
         {"Halloween"},
         {}},
        {"only the played level: the slot stays empty",
         "Candy",
         {"Candy"},
         {"Candy", "USA"},
         {},
         {"USA"}},
        // The first game of an installation records no name; its scene is the open one.
        {"the open scene's level counts as played", "Original", {"Halloween"}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Empties the lists, not the slots: tiles of earlier cases remain in the world but are no
        // longer candidates.
        end->firstLevelsColumns.clear();
        end->secondLevelsColumns.clear();
        fill(c.first, c.second);
        if (c.played == "Original") {
            LevelScriptable halloween;
            halloween.scene = QMSceneManager::scene::GameHalloween;
            // Ties the tile to the open scene, since the name Original matches no tile and can't
            // rule it out.
            end->firstLevelsColumns.back()->level = halloween;
        }
        ThemeManager::instance().currentLevelName = c.played;
        // The pick is random, so one draw could be right by luck; repeating it also shows that an
        // earlier reveal doesn't disturb the next.
        for (int draw = 0; draw < 20; ++draw) {
            end->WakeUpFunction();
            EXPECT_EQ(shown(end->firstLevelsColumns), c.expected_first) << c.name;
            EXPECT_EQ(shown(end->secondLevelsColumns), c.expected_second) << c.name;
        }
    }
}

TEST_F(EndScreen, ATileInTheLayoutNotShownIsPassedOver) {
    Object& hidden = world->create_object("SquareSlot1", content);
    hidden.set_active(false);
    // The tile itself starts active and just its parent is off. shown() looks at the tile's own
    // flag, so USA must be switched off explicitly to be missing from the result.
    end->firstLevelsColumns.push_back(tile(hidden, "USA"));
    end->firstLevelsColumns.push_back(tile(*slot1, "Candy"));
    for (int draw = 0; draw < 20; ++draw) {
        end->WakeUpFunction();
        EXPECT_EQ(shown(end->firstLevelsColumns), std::vector<std::string>{"Candy"});
    }
}

TEST_F(EndScreen, WakeUpRevealsAfterItsDelay) {
    end->wakeUpDelay = 0.5f;
    // WakeUp() waits for the delay, whereas WakeUpFunction() reveals at once. The container is
    // checked on both sides of the delay, after four frames and after six.
    end->WakeUp();
    world.frames(4);
    EXPECT_FALSE(content->active_self());
    world.frames(2);
    EXPECT_TRUE(content->active_self());
}

TEST(EndScreenPromotions, TheRevealShowsTheChosenAppsOnTheButtonsOfTheScreen) {
    TestWorld world;
    Nuvo::CPData::EndGameButtons = {{.Icon = "sprites/a.svg", .GooglePlayBundleId = "com.a"},
                                    {.Icon = "sprites/b.svg", .GooglePlayBundleId = "com.b"}};
    Object& root = world->create_object("EndScreen");
    // Held inactive until the buttons exist, because the canvas collects them when it starts.
    root.set_active(false);
    auto* end = root.add_component<EndScreenCanvas>();
    Object& content = world->create_object("Content", &root);
    content.set_active(false);
    end->container = &content;
    std::vector<Image*> icons;
    for (int i = 0; i < 2; ++i) {
        Object& button = world->create_object("Promotion", &content);
        auto* promo = button.add_component<Nuvo::MBCPButton>();
        promo->_cpType = Nuvo::ECPButtonType::Endgame;
        // The index selects the entry of EndGameButtons: button 0 gets a.svg and button 1 gets
        // b.svg.
        promo->_idx = i;
        icons.push_back(world->create_object("Icon", &button).add_component<Image>());
    }
    root.set_active(true);
    ASSERT_EQ(end->mbCPButtons.size(), 2u) << "inactive buttons are collected too";
    end->WakeUpFunction();
    EXPECT_EQ(icons[0]->sprite, "sprites/a.svg");
    EXPECT_EQ(icons[1]->sprite, "sprites/b.svg");
    // The promotion data is static and would otherwise carry these two apps into later tests.
    Nuvo::CPData::Reset();
}

TEST(EndScreenPickerTest, PicksTheLayoutByTheScreensShape) {
    struct Case {
        int width, height;
        bool wide;
    };
    // Width over height is 1.78 and 2.17 for the wide cases, 1.33 and 1.4 for the others, so the
    // dividing line lies somewhere between 1.4 and 1.78.
    for (const Case& c : std::vector<Case>{
             {1280, 720, true}, {1024, 768, false}, {2340, 1080, true}, {1400, 1000, false}}) {
        TestWorld world;
        world->screen() = {c.width, c.height, 96};
        Object& root = world->create_object("EndScreen");
        root.set_active(false);
        Object& wide = world->create_object("Wide", &root);
        Object& square = world->create_object("Square", &root);
        auto* picker = root.add_component<EndScreenPicker>();
        picker->normalEndScreen = &wide;
        picker->iPadEndScreen = &square;
        // Activation comes last so that the picker finds both layouts assigned when it chooses.
        root.set_active(true);
        EXPECT_EQ(wide.active_self(), c.wide) << c.width << "x" << c.height;
        EXPECT_EQ(square.active_self(), !c.wide) << c.width << "x" << c.height;
    }
}

} // namespace

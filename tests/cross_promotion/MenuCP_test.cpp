/*
 * Drives the MenuCP pop-up from opening to closing in a world of the game's assets: what its
 * buttons and video show, which analytics events go out, and how a tap reaches a store page
 * through the gate. The fixture installs a fake backend and fills the static CPData before it
 * instantiates the layout, and its destructor takes both back. Several checks read the event names
 * the fake backend recorded since its list was last cleared.
 */
#include "common/CommonUtils.h"
#include "common/QMBackendFixer.h"
#include "common/media/MBBGMusic.h"
#include "cross_promotion/CPData.h"
#include "cross_promotion/MBCpPopupButton.h"
#include "cross_promotion/MenuCP.h"
#include "game_flow/CloseOnEscape.h"
#include "gate/gate_test_support.h"
#include "platform/backend/fake_backend.h"
#include "platform/prefs/prefs.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using Nuvo::CPData;
using Nuvo::MBCPButton;
using Nuvo::MenuCP;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using testing_support::GateEnvironment;
using testing_support::LogCapture;
using testing_support::TestGate;

namespace {

const std::filesystem::path assets = std::filesystem::path(PIZZERIA_SOURCE_DIR) / "assets";

// promoted("zoo") gives the picture sprites/cp/zoo.svg and the id com.example.zoo, so one word
// ties together a button's sprites, its event names and its store page.
CPData::CPButtonData promoted(const std::string& name) {
    return {.Icon = "sprites/cp/" + name + ".svg",
            .Logo = "sprites/cp/" + name + "_logo.svg",
            .AnalyticsName = name,
            .GooglePlayBundleId = "com.example." + name,
            .AppleStoreGameID = "1"};
}

// The shipped pop-up layout made in a world of the game's own assets, with a ready backend.
class MenuCPTest : public testing::Test {
protected:
    // The backend goes in before the fixer's first step and answers after it, and the promotions
    // are in place before the pop-up is made. After the last step the pop-up exists, but its
    // canvas stays hidden until ShowUI.
    explicit MenuCPTest(const char* layout = "MenuCPLandscape") {
        settings().set("cp.androidStorePagePrefix", "https://store.test/details?id=");
        auto fake = std::make_unique<backend::FakeBackend>();
        // The raw pointer is taken before ownership moves to set_backend, and may be used only
        // until the destructor installs nullptr.
        backend = fake.get();
        backend::set_backend(std::move(fake));
        world.time().set_fixed_frame_delta(0.1);
        world.create_object("Fixer").add_component<QMBackendFixer>();
        world.step();
        backend->answer(backend::DependencyStatus::Available);
        CPData::PopupGameButtons = {promoted("bakery"), promoted("zoo")};
        CPData::VideoData.AnalyticsName = "farm";
        popup = world.instantiate(*world.load_template(layout)).get_component<MenuCP>();
        world.step();
    }
    // Setting, backend and promotions are global and would carry over into the next test. This
    // body runs while the world member still exists.
    ~MenuCPTest() override {
        settings().remove("cp.androidStorePagePrefix");
        backend::set_backend(nullptr);
        CPData::Reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step();
        }
    }
    Object& canvas() const { return *popup->object().children().front(); }
    // Keeps the order in which the events were logged, so ElementsAre also checks the sequence.
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& e : backend->events) {
            names.push_back(e.name);
        }
        return names;
    }
    MBCPButton& button(std::size_t i) const { return *popup->_cpButtons.at(i); }
    // Opens the pop-up and lets it come in.
    void show() {
        popup->ShowUI();
        // Five frames of 0.1 s give the pop-up half a second.
        frames(5);
    }

    GateEnvironment env;
    LogCapture log;
    World world{{assets, {"MainMenu"}}};
    backend::FakeBackend* backend = nullptr;
    MenuCP* popup = nullptr;
};

class MenuCPLayouts : public MenuCPTest, public testing::WithParamInterface<const char*> {
protected:
    // The layout name reaches the base constructor, so the whole setup has run with that layout
    // before the test body starts.
    MenuCPLayouts() : MenuCPTest(GetParam()) {}
};

TEST_P(MenuCPLayouts, OpensWithEachPromotionOnItsButtonAndClosesWithItsCloseButton) {
    ASSERT_EQ(MenuCP::Instance.get(), popup);
    ASSERT_EQ(popup->_cpButtons.size(), 2u);
    EXPECT_FALSE(canvas().active_self());
    show();
    EXPECT_TRUE(popup->IsShown);
    EXPECT_TRUE(canvas().active_self());
    EXPECT_EQ(button(0)._icon->sprite, "sprites/cp/bakery.svg");
    EXPECT_EQ(button(1)._logo->sprite, "sprites/cp/zoo_logo.svg");
    // The first time, the buttons are prepared as their canvas comes in, after the video.
    EXPECT_THAT(events(), ElementsAre("qv_cp_farm_dsply", "qv_cp_bakery_dsply", "qv_cp_zoo_dsply"));
    EXPECT_TRUE(popup->_cpVideo->Player->isPlaying());

    auto* close =
        Common::CommonUtils::RecursiveFindChild<Button>(canvas().transform(), "CloseButton");
    ASSERT_NE(close, nullptr);
    const ui::Rect r = close->object().get_component<RectTransform>()->rect();
    // The shorter side counts: on a screen 1000 high it must measure at least 70.
    EXPECT_GE(std::min(r.width, r.height), 0.07f * static_cast<float>(world.screen().height))
        << "the close button is large enough for one sure tap";
    close->Press();
    frames(5);
    EXPECT_FALSE(popup->IsShown);
    EXPECT_FALSE(popup->_cpVideo->Player->isPlaying()) << "nothing decodes behind a closed pop-up";
    EXPECT_FALSE(canvas().active_self());
    EXPECT_THAT(log.errors, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Shipped, MenuCPLayouts,
                         testing::Values("MenuCPLandscape", "MenuCPProtrait"));

TEST_F(MenuCPTest, MoreButtonsThanPromotionsNeverOpensAndSaysSoEachTime) {
    CPData::PopupGameButtons.pop_back();
    // Two refused calls must give two of each message, so a refusal is reported afresh and not
    // just the first time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        popup->ShowUI();
    }
    frames(3);
    EXPECT_FALSE(popup->IsShown);
    EXPECT_FALSE(canvas().active_self());
    EXPECT_EQ(std::count(log.errors.begin(), log.errors.end(),
                         "MenuCP: Define at least 2 default in MBNuvoStartup for popup"),
              2);
    EXPECT_EQ(std::count_if(log.errors.begin(), log.errors.end(),
                            [](const std::string& e) {
                                return e.ends_with(
                                    "_cpButtons.Length > CPData.PopupGameButtons.Length");
                            }),
              2);
}

TEST_F(MenuCPTest, ATapOpensTheGateAndOnlyAPassedGateOpensTheAppsStorePage) {
    TestGate gate(world);
    frames(1);
    show();
    button(1).object().get_component<Button>()->Press();
    EXPECT_TRUE(gate.gate->IsOpen());
    EXPECT_THAT(env.opened, IsEmpty());
    // Failed answers leave the gate usable: the third one goes through without another tap.
    gate.answer("2020");
    gate.answer("");
    EXPECT_THAT(env.opened, IsEmpty()) << "a child's year and an empty entry open nothing";
    gate.answer("1980");
    EXPECT_THAT(env.opened, ElementsAre("https://store.test/details?id=com.example.zoo"));
    // One tap and three answers give a single clck and a single olnk, so the failed answers count
    // nothing.
    EXPECT_THAT(events(), ElementsAre("qv_cp_farm_dsply", "qv_cp_bakery_dsply", "qv_cp_zoo_dsply",
                                      "qv_cp_zoo_clck", "qv_cp_zoo_olnk"));

    world.destroy(gate.gate->object());
    frames(1);
    button(0).object().get_component<Button>()->Press();
    EXPECT_EQ(env.opened.size(), 1u) << "without a gate the tap is only counted";
    EXPECT_EQ(events().back(), "qv_cp_bakery_clck");
}

TEST_F(MenuCPTest, APromotionWithoutAPictureOrAStorePageLeavesItsPlaceEmpty) {
    struct Case {
        const char* name;
        // Spoils one field or source of an otherwise usable promotion, so the case's name is the
        // one reason for the empty place.
        void (*spoil)(CPData::CPButtonData&);
    };
    const Case cases[] = {
        {"picture not on disk",
         [](CPData::CPButtonData& d) {
             d.Icon.clear();
             d.IconUrlPath = "http://promo.test/missing.png";
         }},
        {"no store id", [](CPData::CPButtonData& d) { d.GooglePlayBundleId.clear(); }},
        {"an id that is an address", [](CPData::CPButtonData& d) {
             d.GooglePlayBundleId = "com.x&redirect=https://elsewhere";
         }}};
    for (const Case& c : cases) {
        // Fresh data each round, or the damage of the previous case would still be there.
        CPData::PopupGameButtons = {promoted("bakery"), promoted("zoo")};
        c.spoil(CPData::PopupGameButtons[1]);
        backend->events.clear();
        show();
        EXPECT_TRUE(button(0).object().active_self()) << c.name;
        EXPECT_FALSE(button(1).object().active_self()) << c.name;
        // The order is left open, because a later opening may prepare the buttons before the
        // video.
        EXPECT_THAT(events(), UnorderedElementsAre("qv_cp_bakery_dsply", "qv_cp_farm_dsply"))
            << c.name;
        // ShowUI on an open pop-up prepares nothing, so it has to close before the next case.
        popup->HideUI();
        frames(5);
    }
    CPData::PopupGameButtons = {promoted("bakery"), promoted("zoo")};
    show();
    EXPECT_TRUE(button(1).object().active_self()) << "a usable promotion takes the place again";
}

TEST_F(MenuCPTest, MusicThatPlayedFadesOutWhileOpenAndComesBackSilentMusicStaysSilent) {
    Object& holder = world.create_object("Music");
    auto* music = holder.add_component<Common::MBBGMusic>();
    music->_bgMusics = {"audio/music/menu.ogg"};
    music->Play(0);
    frames(1);
    ASSERT_TRUE(music->IsPlaying);
    show();
    EXPECT_FALSE(music->IsPlaying);
    popup->HideUI();
    frames(1);
    EXPECT_TRUE(music->IsPlaying);

    // Stopped before the opening, so closing has nothing to bring back. The 25 frames, 2.5 s,
    // leave time for a late restart to show.
    music->Stop(0);
    frames(1);
    show();
    popup->HideUI();
    frames(25);
    EXPECT_FALSE(music->IsPlaying);
}

TEST_F(MenuCPTest, TheMuteButtonSwitchesTheVideoSoundAndItsPicture) {
    show();
    AudioSource& sound = *popup->VideoAudio;
    Image& picture = *popup->MuteButtonImage;
    popup->SwitchMuteVideo();
    EXPECT_TRUE(sound.mute);
    EXPECT_EQ(picture.sprite, popup->VolumeOffSprite);
    popup->SwitchMuteVideo();
    EXPECT_FALSE(sound.mute);
    EXPECT_EQ(picture.sprite, popup->VolumeOnSprite);

    // The sound is on at this point, so a press that still worked would leave IsVideoMuted true.
    popup->VolumeOffSprite.clear();
    popup->SwitchMuteVideo();
    EXPECT_FALSE(popup->IsVideoMuted) << "without both pictures the button does nothing";
}

TEST_F(MenuCPTest, EscapeClosesTheOpenPopup) {
    show();
    EXPECT_TRUE(CloseOnEscape::Escape(world));
    frames(5);
    EXPECT_FALSE(popup->IsShown);
}

TEST_F(MenuCPTest, ASecondPopupRemovesItself) {
    // The handle turns empty once its object is destroyed, which is how the removal is seen.
    const Handle<Object> second(&world.instantiate(*world.load_template("MenuCPLandscape")));
    frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(MenuCP::Instance.get(), popup);
}

TEST_F(MenuCPTest, TheOpenersShowOnlyAfterTheChildHasPlayedAndNeverOpenItTwice) {
    // The tag is passed only for its type. The object stays inactive until both components are on
    // it, so the opener becomes active with its Button already there.
    auto make = [&](auto tag) -> Object& {
        using Opener = decltype(tag);
        Object& o = world.create_object("Opener");
        o.set_active(false);
        o.add_component<Button>();
        o.add_component<Opener>();
        o.set_active(true);
        return o;
    };
    Object& first_run = make(Nuvo::MBCpPopupButton{});
    frames(1);
    EXPECT_FALSE(first_run.active_self()) << "no way to a promotion before the first level";

    prefs::preferences().set_int("FIRSTTIME", 0);
    // Both openers are made before the first round, since the list is evaluated once.
    for (Object* opener : {&make(Nuvo::MBCpPopupButton{}), &make(MBCanvasCPButton{})}) {
        frames(1);
        ASSERT_TRUE(opener->active_self());
        backend->events.clear();
        opener->get_component<Button>()->Press();
        frames(5);
        EXPECT_TRUE(popup->IsShown);
        opener->get_component<Button>()->Press();
        // The three are the farm, bakery and zoo dsply events of the first press; a second
        // preparation would add more.
        EXPECT_EQ(events().size(), 3u) << "a tap while open prepares nothing again";
        popup->HideUI();
        frames(5);
    }
}

} // namespace

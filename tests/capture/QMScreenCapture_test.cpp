/*
 * Tests the end-of-level picture from taking it to saving it, with a headless renderer and a
 * scripted gallery. The Capture fixture builds a small world and notes what drawn frames showed;
 * switching the capture object on and running frames takes the picture. Save builds on that
 * fixture: its tests begin with a picture already taken, and it adds the gallery and the two
 * result banners. The saving tests start a save, run a few frames so that it can finish, and then
 * look at the gallery and the banners. The file name format is tested by itself, without a world.
 */
#include "capture/MBDSaveImage.h"
#include "capture/MBPictureSavedMessage.h"
#include "capture/PictureSaver.h"
#include "capture/QMScreenCapture.h"
#include "capture/ScreenshotHeader.h"
#include "game_flow/CharacterAnimator.h"
#include "game_flow/EndScreenCanvas.h"
#include "platform/engine/main_thread.h"
#include "platform/gallery/fake_gallery.h"
#include "platform/render/renderer.h"
#include "platform/render/scene/sprite_renderer.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using Common::MoveOutOfScreen;
using testing_support::TestWorld;

namespace {

constexpr int kSize = 64;

// What each drawn frame showed: the interface, and the character.
struct FrameLog : FrameHooks {
    // Both pointers must be set before the first frame runs, because render() follows them
    // unchecked.
    Canvas* hud = nullptr;
    Object* character = nullptr;
    // One entry per render call, as {interface enabled, character active}. The fixture clears the
    // list after its setup frame, so the entries count from the test's own first frame.
    std::vector<std::pair<bool, bool>> frames;
    void render() override { frames.emplace_back(hud->enabled(), character->active_self()); }
};

// A level's end on a 64 x 64 headless screen: a red interface over the whole screen, a
// character, an end screen whose content waits inactive, and the capture, still off.
class Capture : public testing::Test {
protected:
    // Runs once per test suite. Save is a suite of its own, so display and renderer are made anew
    // for it after the teardown has emptied both pointers.
    static void SetUpTestSuite() {
        display_ = render::Display::create({.width = kSize, .height = kSize, .headless = true});
        ASSERT_NE(display_, nullptr);
        renderer_ = render::Renderer::create(*display_, {PIZZERIA_SOURCE_DIR "/assets"});
        ASSERT_NE(renderer_, nullptr);
    }
    static void TearDownTestSuite() {
        // The renderer was created from the display, so it has to go first.
        renderer_.reset();
        display_.reset();
    }

    Capture() : drawing(*world, *renderer_) {
        world->screen() = {kSize, kSize, 96};
        world->add_hooks(drawing);
        world->add_hooks(log);
        Object& hud = world->create_object("HUD");
        log.hud = hud.add_component<Canvas>();
        Object& panel = world->create_object("Panel", &hud);
        auto* rect = panel.add_component<RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        // Anchors at opposite corners with no size difference stretch the panel over the whole
        // canvas, so the middle pixel is red whenever the interface is drawn.
        rect->sizeDelta = {0, 0};
        panel.add_component<Image>()->color = {1, 0, 0, 1};
        Object& chef = world->create_object("Chef");
        chef.add_component<CharacterAnimator>();
        log.character = &chef;
        Object& end = world->create_object("EndScreen");
        end_screen = end.add_component<EndScreenCanvas>();
        content = &world->create_object("Content", &end);
        content->set_active(false);
        end_screen->container = content;
        Object& shooter = world->create_object("ScreenCapture");
        // The object is switched off before the component is added, so the setup frame below takes
        // no picture and each test decides when the capture starts.
        shooter.set_active(false);
        capture = shooter.add_component<QMScreenCapture>();
        capture->canvasesToHide = {log.hud};
        world.frames(1);
        log.frames.clear();
    }
    // Members are destroyed in reverse order, so log dies before world. It has to leave the
    // world's hooks before that, or the world would keep a pointer to a dead object.
    ~Capture() override { world->remove_hooks(log); }

    // Enables the capture and runs frames until it is over.
    void take_picture() {
        capture->object().set_active(true);
        // Four frames hold the one hidden frame and three more, enough for the interface to return
        // and the end screen to wake.
        world.frames(4);
    }

    static inline std::unique_ptr<render::Display> display_;
    static inline std::unique_ptr<render::Renderer> renderer_;
    TestWorld world;
    SceneRenderer drawing;
    FrameLog log;
    EndScreenCanvas* end_screen = nullptr;
    Object* content = nullptr;
    QMScreenCapture* capture = nullptr;
};

// Judges by the middle pixel alone, at 4 bytes per pixel: for 64 x 64 the index is (32 * 64 + 32)
// * 4 = 8320, the red byte, with green right after it. An empty image has no such pixel, so
// callers must pass a filled one.
bool is_red(const render::Image& image) {
    const std::size_t middle =
        (static_cast<std::size_t>(image.height / 2) * image.width + image.width / 2) * 4;
    return image.rgba[middle] > 200 && image.rgba[middle + 1] < 50;
}

TEST_F(Capture, HidesTheInterfaceAndTheCharacterForOneDrawnFrameAndPhotographsThatFrame) {
    take_picture();
    ASSERT_NE(capture->texture, nullptr);
    EXPECT_EQ(capture->texture->width(), kSize);
    // The texture holds the hidden frame, while the renderer returns what it drew last, three
    // frames later. The two must therefore differ.
    EXPECT_FALSE(is_red(capture->texture->pixels())) << "the interface is not in the picture";
    EXPECT_TRUE(is_red(renderer_->read_pixels())) << "the interface is back after the picture";
    // Frames drawn from the enabling on: one without the interface and the character, then
    // the interface again while the character stays away.
    const std::vector<std::pair<bool, bool>> expected{
        {false, false}, {true, false}, {true, false}, {true, false}};
    EXPECT_EQ(log.frames, expected);
    EXPECT_TRUE(content->active_self()) << "the end screen woke";
}

TEST_F(Capture, EachEnablingTakesANewPictureAndWakesTheEndScreenAgain) {
    take_picture();
    // Holding on to the first texture keeps its memory in use, so the second one cannot land at
    // the same address and make the comparison below fail by chance.
    const std::shared_ptr<Texture> first = capture->texture;
    content->set_active(false);
    // The object is still on from the first picture and must go off before it can be enabled
    // again. The content was put back to sleep above so that a second waking can be seen.
    capture->object().set_active(false);
    take_picture();
    EXPECT_NE(capture->texture, first);
    EXPECT_NE(capture->texture, nullptr);
    EXPECT_TRUE(content->active_self());
}

TEST_F(Capture, AnUnreadableFrameGivesNoPictureButTheEndScreenStillWakes) {
    testing_support::LogCapture lines;
    // A screen of width 0 makes reading the frame fail. The rest of the sequence must still run,
    // or the player would be left without interface and end screen.
    world->screen().width = 0;
    take_picture();
    EXPECT_EQ(capture->texture, nullptr);
    EXPECT_TRUE(content->active_self());
    EXPECT_TRUE(log.hud->enabled());
    EXPECT_FALSE(lines.errors.empty());
}

TEST_F(Capture, ThePreviewShowsThePictureAtItsShape) {
    take_picture();
    Object& frame = world->create_object("Frame");
    Object& photo = world->create_object("Photo", &frame);
    auto* rect = photo.add_component<RectTransform>();
    Image* image = photo.add_component<Image>();
    auto* header = frame.add_component<ScreenshotHeader>();
    header->ImageObject = image;
    world.frames(1);
    EXPECT_EQ(image->sprite, capture->texture->path());
    // The width stays the same and the height follows the picture's shape: a square gives equal
    // sides, and 1920 x 1080 gives about 247 * 1080 / 1920 = 138.9375.
    EXPECT_EQ(rect->sizeDelta, (Vector2{246.99998f, 246.99998f}));
    EXPECT_EQ(ScreenshotHeader::PreviewSize(1920, 1080), (Vector2{246.99998f, 138.9375f}));
}

// The capture with a gallery that answers as scripted, and the two banners.
class Save : public Capture {
protected:
    Save() {
        auto fake = std::make_unique<gallery::FakeGallery>();
        // The pointer is taken before ownership moves to the service. It may be used until the
        // destructor replaces the service.
        gallery = fake.get();
        gallery::set_service(std::move(fake));
        Object& canvas = world->create_object("Banners");
        canvas.add_component<Canvas>();
        banners = canvas.add_component<MBPictureSavedMessage>();
        for (auto* slot : {&banners->suc, &banners->failed}) {
            Object& b = world->create_object("Banner", &canvas);
            b.add_component<RectTransform>();
            *slot = b.add_component<MoveOutOfScreen>();
            (*slot)->Canvas = true;
        }
        take_picture();
    }
    ~Save() override { gallery::set_service(nullptr); }
    // A banner counts as shown only when its object is active and it has fully arrived; one still
    // moving does not.
    bool shown(const Handle<MoveOutOfScreen>& banner) const {
        return banner->object().active_self() && banner->State() == MoveOutOfScreen::EState::In;
    }

    // Hides the namespace of the same name inside the fixture, but gallery:: still works because a
    // lookup before :: ignores variables.
    gallery::FakeGallery* gallery = nullptr;
    MBPictureSavedMessage* banners = nullptr;
};

TEST_F(Save, TwoQuickPressesWriteOnePictureIntoTheAlbumAndShowSaved) {
    // The first two presses fall between the same two frames and the third comes after the save is
    // done. The picture must still be written just once.
    capture->StartSave();
    capture->StartSave();
    world.frames(3);
    capture->StartSave();
    world.frames(3);
    ASSERT_EQ(gallery->saved.size(), 1u);
    EXPECT_EQ(gallery->saved[0].album, "Tiny Pizzeria");
    EXPECT_EQ(gallery->saved[0].image.rgba, capture->texture->pixels().rgba);
    EXPECT_TRUE(gallery->saved[0].file_name.ends_with(".png"));
    EXPECT_TRUE(shown(banners->suc));
    EXPECT_FALSE(shown(banners->failed));
}

TEST_F(Save, AFailedSaveShowsSavingFailedAndMayBeTriedAgain) {
    struct Case {
        const char* name;
        gallery::Permission permission;
        std::string failure;
        // A refused permission stops the save before the gallery notes anything, whereas a failed
        // write is noted by the fake although it fails. Two tries thus give 0 and 2 entries.
        std::size_t recorded_per_try;
    };
    const std::vector<Case> cases{
        {"the folder is refused", gallery::Permission::Denied, "", 0},
        {"the disk is full", gallery::Permission::Granted, "cannot write (No space left on device)",
         1},
    };
    for (const Case& c : cases) {
        gallery->saved.clear();
        gallery->permission = c.permission;
        gallery->failure = c.failure;
        // Puts away the banner left by the previous case, so that a shown banner belongs to this
        // try.
        banners->MoveOutImmediately();
        capture->StartSave();
        world.frames(3);
        EXPECT_TRUE(shown(banners->failed)) << c.name;
        EXPECT_FALSE(shown(banners->suc)) << c.name;
        capture->StartSave();
        world.frames(3);
        EXPECT_EQ(gallery->saved.size(), 2 * c.recorded_per_try) << c.name;
    }
}

TEST_F(Save, WithoutAPictureNothingIsSaved) {
    world->screen().width = 0;
    // The constructor has already taken a good picture. Enabling the capture again with an
    // unreadable screen must not leave that old picture to be saved.
    capture->object().set_active(false);
    take_picture();
    capture->StartSave();
    world.frames(3);
    EXPECT_TRUE(gallery->saved.empty());
    EXPECT_FALSE(shown(banners->suc));
    EXPECT_FALSE(shown(banners->failed));
}

TEST_F(Save, TheDeveloperButtonSavesTheWholeScreenAsTest) {
    Object& tools = world->create_object("DeveloperTools");
    Object& button_object = world->create_object("Button", &tools);
    Button* button = button_object.add_component<Button>();
    tools.add_component<MBDSaveImage>();
    // The new component gets a frame to start before the button is pressed.
    world.frames(1);
    button->Press();
    world.frames(3);
    ASSERT_EQ(gallery->saved.size(), 1u);
    EXPECT_EQ(gallery->saved[0].file_name, "test.png");
    EXPECT_TRUE(is_red(gallery->saved[0].image)) << "the interface is in the developer's picture";
}

TEST_F(Save, APickedPictureIsLoggedAndLoaded) {
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> picked;
        std::string expected_line;
    };
    testing_support::TempDir dir;
    render::Image image{2, 2, std::vector<std::uint8_t>(16, 200)};
    ASSERT_TRUE(render::write_png(dir.path() / "pizza.png", image));
    const std::string good = (dir.path() / "pizza.png").string();
    const std::string missing = (dir.path() / "gone.png").string();
    // The file gone.png is never written, so loading it fails. A cancelled pick still logs the
    // path line, with nothing after the colon.
    const std::vector<Case> cases{
        {"a picture", good, "QMScreenCapture: Image path: " + good},
        {"cancelled", std::nullopt, "QMScreenCapture: Image path: "},
        {"unreadable", missing, "QMScreenCapture: Couldn't load texture from " + missing},
    };
    for (const Case& c : cases) {
        // Hides the fixture's frame log of the same name. A new capture per case keeps a line of
        // one case from satisfying the next.
        testing_support::LogCapture log;
        gallery->picked = c.picked;
        capture->pickImage();
        world.frames(1);
        EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), c.expected_line), log.lines.end())
            << c.name;
    }
    ASSERT_EQ(gallery->picks.size(), 3u);
    EXPECT_EQ(gallery->picks[0], (std::pair<std::string, std::string>{"", "image/*"}));
}

TEST(PictureFileName, NamesTheLevelAndTheTime) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March and appears as 03.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    struct Case {
        std::string level, expected;
    };
    // An empty level also drops the underscore. In "../Candy Land" the two dots, the slash and the
    // space each become a dash, so a level name cannot add a folder to the path.
    for (const Case& c :
         std::vector<Case>{{"Italy", "Italy_2026-03-07_09-05-03.png"},
                           {"", "2026-03-07_09-05-03.png"},
                           {"../Candy Land", "---Candy-Land_2026-03-07_09-05-03.png"}}) {
        EXPECT_EQ(PictureSaver::FileName(c.level, when), c.expected);
    }
}

} // namespace

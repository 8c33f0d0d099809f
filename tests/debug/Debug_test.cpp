/*
 * Exercises three debugging aids in small test worlds: a log window, a frame-rate label and a
 * panel made from a JSON template. The log window is revealed by a tap pattern and collects lines
 * in static text, which its fixture clears before and after each test. The panel is made by the
 * first Show(), then hidden and shown again as the same object; its template has to be in the
 * world's assets by then, and a frame has to run before the instance is looked at. Taps reach the
 * log window as method calls, but the panel's opener as injected pointer events.
 */
#include "common/_generatedData.h"
#include "debug/DebugPanelOpener.h"
#include "debug/MBDebugPannel.h"
#include "debug/MBFPS.h"
#include "debug/QMDebugger.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/input/input.h"
#include "platform/os/clipboard.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// A log window with its text field and a wrapper that starts invisible; N = 3.
class LogWindowTest : public testing::Test {
protected:
    LogWindowTest() {
        // Static, so lines from an earlier test would otherwise still be there.
        QMDebugger::savedText.clear();
        Object& holder = world->create_object("DebugTools");
        // Kept inactive while the fields are filled in, so that the window first runs with its
        // text, wrapper and logging object all in place.
        holder.set_active(false);
        window = holder.add_component<QMDebugger>();
        Object& view = world->create_object("LogView", &holder);
        window->loggingObject = &view;
        window->loggingText = view.add_component<Text>();
        window->wrapper = holder.add_component<CanvasGroup>();
        window->wrapper->alpha = 0;
        holder.set_active(true);
        world.frames(1);
    }
    ~LogWindowTest() override { QMDebugger::savedText.clear(); }

    // Calls one click handler per letter, in order; other characters do nothing.
    void taps(const std::string& pattern) {
        for (char c : pattern) {
            switch (c) {
            case 'L':
                window->LeftClick();
                break;
            case 'R':
                window->RightClick();
                break;
            case 'T':
                window->TopClick();
                break;
            case 'B':
                window->BottomClick();
                break;
            }
        }
    }

    LogCapture log;
    TestWorld world{{"A"}, 1.0 / 60.0};
    QMDebugger* window = nullptr;
};

TEST_F(LogWindowTest, TheTapPatternRevealsTheWindowAndAWrongTapStartsAgain) {
    // The full pattern is LR three times, then TB three times. A wrong tap clears the counters and
    // is not counted itself: LL leaves 0 lefts, not 1. LRLRLRTBTB lacks only the last pair, so its
    // 3 lefts stay. Completing the pattern clears the counters too, so the LR that follows in the
    // last case leaves 1 left while the window stays visible.
    const struct {
        const char* pattern;
        bool revealed;
        int left_after;
    } cases[] = {
        {"LRLRLRTBTBTB", true, 0}, {"LL", false, 0},       {"LRT", false, 0},
        {"LRLRLRTBTB", false, 3},  {"LRLRLRTT", false, 0}, {"LRLRLRTBTBTBLR", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        window->wrapper->alpha = 0;
        // Cases share one window, and a case such as LRLRLRTBTB leaves counts behind that would
        // spoil the next.
        window->ResetClickCounters();
        taps(c.pattern);
        EXPECT_EQ(window->wrapper->alpha, c.revealed ? 1 : 0);
        EXPECT_EQ(window->leftClickCounter, c.left_after);
    }
}

TEST_F(LogWindowTest, EveryLineTheRunLogsIsAddedAndTheWindowShowsTheNewestOnes) {
    QMDebugger::log("hello");
    EXPECT_EQ(QMDebugger::savedText, "  | hello\n");
    EXPECT_EQ(window->loggingText->text, "") << "an invisible window is not redrawn";
    log_info("game", "stage 0 started");
    log_error("files", "x.json: not JSON");
    world.frames(1);
    EXPECT_EQ(QMDebugger::savedText,
              "  | hello\n  | [game] stage 0 started\n  | error: [files] x.json: not JSON\n");
    // The error was logged after this line, yet `lines` still ends here: the capture does not put
    // errors among them.
    EXPECT_EQ(log.lines.back(), "game: stage 0 started") << "the lines still reach the log";

    // Together with the three lines above this makes 103 saved lines. The window shows only 72 to
    // 99, which is 28 lines of 12 characters each, 336 in all.
    for (int i = 0; i < 100; ++i) {
        QMDebugger::log("line " + std::to_string(i));
    }
    // Makes the window visible and redraws it, so the text that was held back so far appears at
    // once.
    window->Reveal();
    const std::string shown = window->loggingText->text;
    EXPECT_TRUE(shown.starts_with("  | line 72\n")) << shown.substr(0, 40);
    EXPECT_TRUE(shown.ends_with("  | line 99\n"));
    EXPECT_NE(QMDebugger::savedText.find("  | hello\n"), std::string::npos) << "never trimmed";

    window->SwitchShowing();
    EXPECT_FALSE(window->loggingObject->active_self());
    window->SwitchShowing();
    EXPECT_TRUE(window->loggingObject->active_self());
}

TEST_F(LogWindowTest, WithoutAWindowLinesAreDroppedAndASecondWindowRemovesItself) {
    // The first window holds the static instance, so this one goes away within a frame and leaves
    // that instance as it was.
    Object& second = world->create_object("Second");
    second.add_component<QMDebugger>();
    world.frames(1);
    EXPECT_EQ(QMDebugger::instance.get(), window);
    world->destroy(window->object());
    world.frames(1);
    // Static state can outlast the destroyed window, so the text reference and the saved lines are
    // cleared by hand before logging again.
    QMDebugger::staticLoggingText.reset();
    QMDebugger::savedText.clear();
    QMDebugger::log("lost");
    log_info("game", "also lost");
    EXPECT_EQ(QMDebugger::savedText, "");
}

TEST(FrameRateMeterTest, ShowsFramesPerSecondOfUnscaledTime) {
    TestWorld world{{"A"}, 1.0 / 60.0};
    Object& holder = world->create_object("FPS");
    Text* label = holder.add_component<Text>();
    auto* meter = holder.add_component<Common::MBFPS>();
    // 6 frames in 0.1 seconds are 60 per second; Refresh() then starts a new count from zero.
    meter->frameCount = 6;
    meter->timeOver = 0.1f;
    meter->Refresh();
    EXPECT_EQ(label->text, "60.0 FPS");
    EXPECT_EQ(meter->frameCount, 0);
    // At double speed each frame adds 2/60 seconds of scaled time, so a meter that used it would
    // show 30.0 FPS.
    world->time().set_time_scale(2);
    world.frames(31);
    EXPECT_EQ(label->text, "60.0 FPS") << "the game's speed does not change the rate";
    world->time().set_time_scale(1);
}

class DebugPanelTest : public testing::Test {
protected:
    DebugPanelTest() {
        // The writer keeps a pointer to this fixture, so the destructor has to replace it before
        // the fixture is gone.
        os::set_clipboard_writer([this](const std::string& text) { copied.push_back(text); });
    }
    ~DebugPanelTest() override { os::set_clipboard_writer({}); }
    void write_panel() {
        // Show() builds the panel from this template, so tests call this first. The object names
        // and nesting are the paths that child() looks up, and the Value texts start without
        // content.
        world.assets.write("resources/DebugPannel.json", R"({"objects": [{
            "name": "DebugPannel", "components": [{"type": "MBDebugPannel"}],
            "children": [
                {"name": "$CloseDebug", "children": [{"name": "X", "components": [{"type": "Button"}]}]},
                {"name": "Identity", "components": [{"type": "MBDUserIDS"}], "children": [
                    {"name": "$UserID", "children": [
                        {"name": "Value", "components": [{"type": "Text"}]},
                        {"name": "Copy", "components": [{"type": "Button"}]}]},
                    {"name": "$GITCommit", "children": [
                        {"name": "Value", "components": [{"type": "Text"}]},
                        {"name": "Copy", "components": [{"type": "Button"}]}]},
                    {"name": "$Version", "children": [
                        {"name": "Value", "components": [{"type": "Text"}]},
                        {"name": "Copy", "components": [{"type": "Button"}]}]}]}]}]})");
    }
    // Paths start at the panel itself, so a panel must exist: call this only after Show() and a
    // frame.
    Transform& child(const std::string& path) {
        Transform* at = Nuvo::MBDebugPannel::Instance->transform().find(path);
        EXPECT_NE(at, nullptr) << path;
        return *at;
    }

    LogCapture log;
    TestWorld world{{"A"}, 0.1};
    std::vector<std::string> copied;
};

TEST_F(DebugPanelTest, ShowMakesThePanelOnceAndItsCloseButtonHidesIt) {
    write_panel();
    Nuvo::MBDebugPannel::Show(*world);
    world.frames(1);
    ASSERT_TRUE(Nuvo::MBDebugPannel::Instance);
    // Kept to compare addresses later: closing only deactivates the object, and the next Show()
    // has to bring back this one, not a copy.
    Object* first = &Nuvo::MBDebugPannel::Instance->object();
    EXPECT_TRUE(first->active_self());
    child("$CloseDebug/X").object().get_component<Button>()->Press();
    EXPECT_FALSE(first->active_self());
    Nuvo::MBDebugPannel::Show(*world);
    world.frames(1);
    EXPECT_EQ(&Nuvo::MBDebugPannel::Instance->object(), first) << "the same panel again";
    EXPECT_TRUE(first->active_self());
}

TEST_F(DebugPanelTest, TheIdentityViewShowsAndCopiesTheRevisionAndVersion) {
    write_panel();
    Nuvo::MBDebugPannel::Show(*world);
    world.frames(1);
    EXPECT_EQ(child("Identity/$GITCommit/Value").object().get_component<Text>()->text,
              Common::_generatedData::GitCommit);
    EXPECT_EQ(child("Identity/$Version/Value").object().get_component<Text>()->text,
              Common::_generatedData::VersionName);
    EXPECT_EQ(child("Identity/$UserID/Value").object().get_component<Text>()->text, "")
        << "no identity component in this world";
    // The whole list is compared, so one press must copy exactly one text.
    child("Identity/$Version/Copy").object().get_component<Button>()->Press();
    EXPECT_EQ(copied, std::vector<std::string>{Common::_generatedData::VersionName});
}

TEST_F(DebugPanelTest, AMissingTemplateIsNamedAndNothingIsMade) {
    Nuvo::MBDebugPannel::Show(*world);
    world.frames(1);
    EXPECT_FALSE(Nuvo::MBDebugPannel::Instance);
    // Checked with ASSERT because front() on an empty list would be undefined behaviour.
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors.front().find("DebugPannel"), std::string::npos) << log.errors.front();
}

} // namespace

namespace {

TEST_F(DebugPanelTest, SixTapsInTheTopCornersOpenThePanelAndStrayTapsDoNot) {
    write_panel();
    world->screen() = {1000, 500};
    world->create_object("Opener").add_component<DebugPanelOpener>();
    world.frames(1);
    // y grows upwards, so 480 on a screen 500 high is near the top edge; the corners lie 20 in
    // from the sides.
    const Vector2 left{20, 480}, right{980, 480}, middle{500, 250};
    // Taps with the seconds waited before each.
    const struct {
        const char* what;
        // The wait comes on top of the two frames a tap takes: 0.3 puts 5 frames, or 0.5 seconds,
        // between two presses, and 1.5 puts 1.7 seconds.
        std::vector<std::pair<Vector2, double>> taps;
        bool opens;
    } cases[] = {
        {"left, right three times over",
         {{left, 0}, {right, 0.3}, {left, 0.3}, {right, 0.3}, {left, 0.3}, {right, 0.3}},
         true},
        {"a tap elsewhere in between",
         {{left, 0}, {right, 0.3}, {middle, 0.3}, {left, 0.3}, {right, 0.3}, {left, 0.3}},
         false},
        {"too slow",
         {{left, 0}, {right, 0.3}, {left, 1.5}, {right, 0.3}, {left, 0.3}, {right, 0.3}},
         false},
        {"two lefts start again",
         {{left, 0},
          {left, 0.3},
          {right, 0.3},
          {left, 0.3},
          {right, 0.3},
          {left, 0.3},
          {right, 0.3}},
         true},
    };
    // In the last case the second left begins a new sequence and counts as its first tap, so the
    // six taps from there on open the panel. The log window differs: it does not count the tap
    // that broke its pattern.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A panel opened by an earlier case still exists and would pass for this case's result.
        if (Nuvo::MBDebugPannel::Instance) {
            Nuvo::MBDebugPannel::Instance->Close();
        }
        // Seven idle seconds, so that taps of the case before no longer count towards this one.
        world.frames(70);
        for (const auto& [at, wait] : c.taps) {
            world.frames(static_cast<int>(wait * 10));
            world->system<Input>().inject_pointer_move(at);
            world->system<Input>().inject_pointer_down();
            // Press and release fall into separate frames, so the opener gets to see the press
            // before it ends.
            world.frames(1);
            world->system<Input>().inject_pointer_up();
            world.frames(1);
        }
        // A closed panel keeps its instance, so it must also be active to count as shown.
        const bool shown =
            Nuvo::MBDebugPannel::Instance && Nuvo::MBDebugPannel::Instance->object().active_self();
        EXPECT_EQ(shown, c.opens);
    }
}

TEST_F(DebugPanelTest, TheSettingOpensThePanelAtStart) {
    write_panel();
    settings().set("debug.panel", true);
    world->create_object("Opener").add_component<DebugPanelOpener>();
    world.frames(2);
    // Removed before the ASSERT, which returns at once on failure and would leave the setting on
    // for later tests.
    settings().remove("debug.panel");
    ASSERT_TRUE(Nuvo::MBDebugPannel::Instance);
    EXPECT_TRUE(Nuvo::MBDebugPannel::Instance->object().active_self());
}

} // namespace

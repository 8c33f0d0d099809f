/*
 * Covers scripted input from text to effect: first parsing, with exact error texts, then playback
 * into a live world. A parsed script goes to a player bound to the world's input, and stepping the
 * world plays the steps that have come due. Frames last 0.1 s, so script times translate directly
 * into frame numbers, and the expected lists hold one entry per frame.
 */
#include "platform/input/input.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::ElementsAre;
using testing_support::LogCapture;
using testing_support::TestWorld;
using Unit = ScriptStep::Coordinate::Unit;

namespace {

// For scripts that must be valid. A parse error is recorded as a failure, and the empty script
// returned lets the test go on without reading a missing value.
InputScript parsed(std::string_view text) {
    auto result = InputScript::parse(text, "test.input");
    EXPECT_EQ(result.error, "");
    return result.script.value_or(InputScript{});
}

TEST(InputScriptParse, ReadsEveryKindOfLine) {
    // Ten lines give eight steps, since the comment line and the blank line yield none.
    // Indentation, repeated spaces and trailing comments are accepted too.
    const auto script = parsed("# a tap and a drag\n"
                               "\n"
                               "at 1.50 move 640 360   # centre\n"
                               "at 1.6 down\n"
                               "  at 2.40   drag 50% 40% 0.5\n"
                               "at 2.5 up\n"
                               "at 3 touch 2 canceled -10 7.5\n"
                               "at 5 key c\n"
                               "at 6 resize 1 10000\n"
                               "at 7 minimise 1.5\n");
    const auto& steps = script.steps();
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].at, 1.5);
    EXPECT_EQ(steps[0].action, ScriptStep::Action::Move);
    EXPECT_EQ(steps[0].x.value, 640);
    // A bare number is in pixels; a percent sign switches the unit for that coordinate alone.
    EXPECT_EQ(steps[0].y.unit, Unit::Pixels);
    EXPECT_EQ(steps[1].action, ScriptStep::Action::Down);
    EXPECT_EQ(steps[2].action, ScriptStep::Action::Drag);
    EXPECT_EQ(steps[2].x.value, 50);
    EXPECT_EQ(steps[2].x.unit, Unit::Percent);
    EXPECT_EQ(steps[2].y.value, 40);
    EXPECT_EQ(steps[2].duration, 0.5);
    EXPECT_EQ(steps[3].action, ScriptStep::Action::Up);
    EXPECT_EQ(steps[4].action, ScriptStep::Action::Touch);
    EXPECT_EQ(steps[4].finger_id, 2);
    EXPECT_EQ(steps[4].phase, TouchPhase::Canceled);
    // Coordinates may be negative, that is, outside the window.
    EXPECT_EQ(steps[4].x.value, -10);
    EXPECT_EQ(steps[4].y.value, 7.5f);
    EXPECT_EQ(steps[5].action, ScriptStep::Action::Key);
    EXPECT_EQ(steps[5].key, "c");
    EXPECT_EQ(steps[6].action, ScriptStep::Action::Resize);
    EXPECT_EQ(steps[6].width, 1);
    EXPECT_EQ(steps[6].height, 10000);
    EXPECT_EQ(steps[7].action, ScriptStep::Action::Minimise);
    EXPECT_EQ(steps[7].duration, 1.5);
}

// The error is the complete expected text, including the script name and line number.
struct BadScript {
    const char* text;
    const char* error;
};

TEST(InputScriptParse, AMalformedLineIsReportedOnceWithItsNumber) {
    const BadScript cases[] = {
        {"move 1 2", "s.input:1: expected 'at <seconds> <action> ...'"},
        {"at 1", "s.input:1: expected 'at <seconds> <action> ...'"},
        {"# ok\nat soon down", "s.input:2: 'soon' is not a number of seconds"},
        {"at -1 down", "s.input:1: '-1' is not a number of seconds"},
        {"at 1 jump", "s.input:1: unknown action 'jump' (move, down, up, drag, touch, key, "
                      "resize, minimise)"},
        {"at 1 resize 640", "s.input:1: 'resize' takes width height"},
        {"at 1 resize 0 480", "s.input:1: '0' is not a window size (1 to 16384 pixels)"},
        {"at 1 resize 640 20000", "s.input:1: '20000' is not a window size (1 to 16384 pixels)"},
        {"at 1 resize 64.5 480", "s.input:1: '64.5' is not a window size (1 to 16384 pixels)"},
        {"at 1 minimise", "s.input:1: 'minimise' takes seconds"},
        {"at 1 move 5", "s.input:1: 'move' takes x y"},
        {"at 1 move 5 6 7", "s.input:1: 'move' takes x y"},
        {"at 1 down now", "s.input:1: 'down' takes nothing"},
        {"at 1 move 5 six", "s.input:1: 'six' is not a coordinate (pixels, or a percentage such "
                            "as 50%)"},
        {"at 1 move 5 %", "s.input:1: '' is not a coordinate (pixels, or a percentage such as "
                          "50%)"},
        {"at 1 drag 5 6", "s.input:1: 'drag' takes x y seconds"},
        {"at 1 drag 5 6 -2", "s.input:1: '-2' is not a number of seconds"},
        {"at 1 touch one began 1 1", "s.input:1: 'one' is not a finger number"},
        {"at 1 touch 1 lifted 1 1",
         "s.input:1: unknown touch phase 'lifted' (began, moved, stationary, ended, canceled)"},
        {"at 1 key", "s.input:1: 'key' takes a key name"},
        {"at 2 down\n\nat 1 up", "s.input:3: time 1 comes before the previous step's"},
        {"at 1 down\nat 3 up\nat 2 down", "s.input:3: time 2 comes before the previous step's"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that exactly one logged message is expected per bad
        // script.
        LogCapture log;
        const auto result = InputScript::parse(c.text, "s.input");
        // One bad line rejects the whole script; the good lines before it are not handed back.
        EXPECT_FALSE(result.script) << c.text;
        EXPECT_EQ(result.error, c.error) << c.text;
        EXPECT_THAT(log.errors, ElementsAre(std::string("input: ") + c.error)) << c.text;
    }
}

class InputScriptPlayerTest : public testing::Test {
protected:
    Input& input() { return world->system<Input>(); }
    // Runs frames until the player is done, noting the pointer position of each frame.
    std::vector<Vector2> positions_until_finished(const InputScriptPlayer& player) {
        std::vector<Vector2> seen;
        // The cap of 100 frames, ten seconds of play, stops a player that never finishes from
        // hanging the test.
        for (int i = 0; i < 100 && !player.finished(); ++i) {
            world->step();
            seen.push_back(input().pointer_position());
        }
        return seen;
    }
    TestWorld world; // frames of 0.1 s
};

TEST_F(InputScriptPlayerTest, StepsPlayOnTheFrameTheyAreDueInRealTime) {
    // Double speed makes game time advance 0.2 s a frame while real time advances 0.1 s. Going by
    // game time, the press due at 0.3 would come on the second frame; the expected list has it on
    // the third.
    world->time().set_time_scale(2); // a hint replaying at double speed
    // Two steps may share a time. They play in the same frame, in script order, so the press
    // happens at the new position.
    InputScriptPlayer player(input(), parsed("at 0.3 move 100 50\nat 0.3 down\nat 0.5 up\n"));
    std::vector<std::string> frames;
    while (!player.finished()) {
        world->step();
        frames.push_back(input().pointer_pressed()    ? "pressed"
                         : input().pointer_released() ? "released"
                                                      : "-");
    }
    EXPECT_THAT(frames, ElementsAre("-", "-", "pressed", "-", "released"));
    EXPECT_EQ(input().pointer_position(), Vector2(100, 50));
}

TEST_F(InputScriptPlayerTest, TimesCountFromWhenThePlayerStarts) {
    // Uses up one second before the player exists. If times counted from the start of the world,
    // the press at 0.2 would already be overdue and show on the first step.
    world.frames(10);
    InputScriptPlayer player(input(), parsed("at 0.2 down\n"));
    world->step();
    EXPECT_FALSE(input().pointer_pressed());
    world->step();
    EXPECT_TRUE(input().pointer_pressed());
}

TEST_F(InputScriptPlayerTest, ADragMovesOneStepPerFrame) {
    // The drag takes 0.4 s, or four frames, so it advances by a quarter: (25, 12.5) a frame. On
    // the frame where it starts, at 0.2, the pointer is still at (0, 0), which is why that
    // position appears twice, and the end is reached at 0.6.
    InputScriptPlayer player(input(), parsed("at 0.1 move 0 0\nat 0.2 drag 100 50 0.4\n"));
    EXPECT_THAT(positions_until_finished(player),
                ElementsAre(Vector2(0, 0), Vector2(0, 0), Vector2(25, 12.5f), Vector2(50, 25),
                            Vector2(75, 37.5f), Vector2(100, 50)));
}

TEST_F(InputScriptPlayerTest, AMoveStopsADrag) {
    // The drag would cover 10 pixels a frame until 1.1 s. At 0.2 it has reached (10, 0), then the
    // move at 0.3 replaces it. The list ending there shows that the dropped drag no longer keeps
    // the player unfinished.
    InputScriptPlayer player(input(),
                             parsed("at 0.1 move 0 0\nat 0.1 drag 100 0 1\nat 0.3 move 7 7\n"));
    EXPECT_THAT(positions_until_finished(player),
                ElementsAre(Vector2(0, 0), Vector2(10, 0), Vector2(7, 7)));
}

TEST_F(InputScriptPlayerTest, PercentagesFollowTheScreenSize) {
    // A screen of 1000 by 500 makes 50% equal 500 and 25% equal 125; unequal sides reveal a
    // percentage taken of the wrong one.
    world->screen() = {1000, 500};
    InputScriptPlayer player(input(), parsed("at 0.1 move 50% 25%\n"));
    EXPECT_THAT(positions_until_finished(player), ElementsAre(Vector2(500, 125)));
}

TEST_F(InputScriptPlayerTest, TouchesKeysAndWindowStepsArePlayedToo) {
    std::vector<std::string> keys;
    // Key and window hooks write into the same list so that their relative order can be checked.
    input().on_key = [&](const std::string& key) { keys.push_back(key); };
    input().on_window = [&](const ScriptStep& step) {
        keys.push_back(step.action == ScriptStep::Action::Resize ? "resize" : "minimise");
    };
    InputScriptPlayer player(input(), parsed("at 0.1 touch 3 began 10 20\n"
                                             "at 0.2 touch 3 moved 15 20\n"
                                             "at 0.2 key escape\n"
                                             "at 0.2 resize 10 10\n"
                                             "at 0.2 minimise 1\n"));
    world->step();
    ASSERT_EQ(input().touch_count(), 1);
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Began);
    world->step();
    EXPECT_EQ(input().touches()[0].fingerId, 3);
    EXPECT_EQ(input().touches()[0].phase, TouchPhase::Moved);
    // The delta is measured from the previous frame: 15 - 10 = 5 across and nothing up or down.
    EXPECT_EQ(input().touches()[0].deltaPosition, Vector2(5, 0));
    // Escape comes last although the script lists it first for that time: window steps reach their
    // hook ahead of the keys of the same frame.
    EXPECT_THAT(keys, ElementsAre("resize", "minimise", "escape"));
    EXPECT_TRUE(player.finished());
}

} // namespace

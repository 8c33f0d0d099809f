// Input: the pointer (the mouse, or the first finger on a touch screen), the touch list, keys,
// and the routing of pointer presses to colliders. Also the input scripts that drive headless
// runs and end-to-end tests.
//
// Everything that happens between two frames is queued (real SDL events through handle_event,
// tests and scripts through the inject_ calls, all by the same path) and becomes the frame's
// state in poll_input (frame step 4). "Pressed" and "released" are true for exactly one frame;
// a press and a release within one frame both show. Positions are screen pixels with the origin
// at the bottom-left corner, y up.
//
// After the state update, a press that is not over the UI is sent as OnMouseDown() to every
// enabled behaviour of the object whose collider the main camera's ray through the pointer meets
// first (all layers; a trigger only when no solid collider is on the ray); OnMouseOver() goes
// there every frame the pointer is over it and not over the UI.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/world.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace platform {

struct ScriptStep;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame.
struct Touch {
    // Stays the same from Began to Ended for one finger.
    int fingerId = 0;
    // Pixels, bottom-left origin.
    Vector2 position{0, 0};
    // How far it moved since the previous frame.
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class InputScriptPlayer;

// The world's input state (world.system<Input>()).
class Input : public FrameHooks {
public:
    explicit Input(World& world);
    ~Input() override;

    // ---- This frame's state ----
    // Where the pointer is (pixels, bottom-left origin).
    Vector2 pointer_position() const { return pointer_position_; }
    // The primary pointer button (or the first finger) went down this frame.
    bool pointer_pressed() const { return pressed_; }
    // It is down now.
    bool pointer_held() const { return held_; }
    // It went up this frame (also when the window lost focus while it was down).
    bool pointer_released() const { return released_; }
    // Named buttons: "Fire1" is the primary pointer button. An unknown name logs once, reads false.
    bool get_button_down(std::string_view button) const;
    bool get_button(std::string_view button) const;
    bool get_button_up(std::string_view button) const;
    // Fingers on the screen this frame, in the order they went down; empty without a touch
    // screen. A finger that lifts in the frame it went down shows Began, then Ended a frame later.
    const std::vector<Touch>& touches() const { return touches_; }
    int touch_count() const { return static_cast<int>(touches_.size()); }
    // Whether the pointer was over a UI element when this frame's input was read.
    bool is_pointer_over_ui() const { return over_ui_now_; }

    // ---- Hooks ----
    // Answers whether a screen point is over a UI element that catches rays (set by the UI).
    std::function<bool(Vector2)> over_ui;
    // Receives each key pressed since the previous frame ("c", "space", "escape"), in order.
    std::function<void(const std::string&)> on_key;
    // Receives a script's window steps (resize, minimise); the program owns the window.
    std::function<void(const ScriptStep&)> on_window;

    // ---- Feeding ----
    // Queues one SDL event from the window (mouse, finger, key, focus and leave events; others
    // are ignored). Minimising or hiding the window pauses the world's clock at once, and
    // restoring or showing it resumes the clock. Mouse events SDL makes up from touches are
    // ignored: the fingers drive the pointer themselves.
    void handle_event(const SDL_Event& event);
    // Takes every waiting window event from SDL into the queue; false once the window was closed.
    bool pump_window_events();
    // Queues the pointer moving to `position` (pixels, bottom-left origin).
    void inject_pointer_move(Vector2 position);
    // Queues the primary button going down or up where the pointer is.
    void inject_pointer_down();
    void inject_pointer_up();
    // Queues a finger event; the first finger down also drives the pointer.
    void inject_touch(int finger_id, TouchPhase phase, Vector2 position);
    // Queues a key press by name.
    void inject_key(std::string name);
    // Queues what losing the window does: a held pointer is released, fingers are cancelled.
    void inject_focus_lost();

    // Frame step 4: turns the queued events into this frame's state, then routes the pointer.
    void poll_input() override;

private:
    friend class InputScriptPlayer;
    struct Event;

    void apply(const Event& event);
    void apply_touch(int finger_id, TouchPhase phase, Vector2 position);
    void press();
    void release();
    void route_pointer();

    World& world_;
    std::vector<Event> queue_;
    Vector2 pointer_position_{0, 0};
    bool pressed_ = false, held_ = false, released_ = false;
    // Whether the pointer is somewhere on the screen (a mouse in the window, a finger down).
    bool pointer_present_ = false;
    bool over_ui_now_ = false;
    // The finger that drives the pointer, while it is down.
    std::optional<int> pointer_finger_;
    std::vector<Touch> touches_;
    // Fingers that lifted in the frame they went down: they end next frame.
    std::vector<std::pair<int, TouchPhase>> ends_next_frame_;
    // Scripts playing into this input, fed at the start of poll_input.
    std::vector<InputScriptPlayer*> players_;
};

// ---- Input scripts ----
//
// A script is text, one instruction per line:
//
//     # a comment (also after an instruction); blank lines are fine
//     at 1.50 move 640 360          the pointer moves to (640, 360)
//     at 1.60 down                  the primary button goes down
//     at 2.40 drag 900 300 0.5      the pointer moves from where it is to (900, 300) over 0.5 s,
//                                   one step per frame (a later move or drag stops it)
//     at 2.50 up                    the button goes up
//     at 3.00 touch 1 began 100 200 finger 1 goes down; phases: began moved stationary ended
//     at 3.10 touch 1 ended 100 200   canceled
//     at 5.0 key c                  a key press (goes to Input::on_key)
//     at 6.0 resize 640 480         the window becomes 640 x 480 pixels (goes to Input::on_window)
//     at 7.0 minimise 2             the window is minimised for 2 s, then restored (on_window)
//
// Times are seconds, never decreasing from line to line. Coordinates are screen pixels from the
// bottom-left corner, or a percentage of the screen's width / height ("move 50% 40%") so that a
// script works at any window size (percentages are resolved when the line is played).

// One instruction of a script.
struct ScriptStep {
    enum class Action { Move, Down, Up, Drag, Touch, Key, Resize, Minimise };
    // A coordinate in pixels or as a percentage of the screen's size along its axis.
    struct Coordinate {
        enum class Unit { Pixels, Percent };
        float value = 0;
        Unit unit = Unit::Pixels;
    };

    double at = 0;
    Action action = Action::Move;
    Coordinate x, y;
    // Drag: how long the move lasts.
    double duration = 0;
    // Touch: which finger and what it does.
    int finger_id = 0;
    TouchPhase phase = TouchPhase::Began;
    // Key: its name.
    std::string key;
    // Resize: the window's new size in pixels.
    int width = 0, height = 0;
};

class InputScript {
public:
    // A script, or the reason it could not be read.
    struct Parsed;
    // Reads a script. A malformed line makes it fail with "origin:line: what", which is also
    // logged (one line); the program running the script then exits with status 2.
    static Parsed parse(std::string_view text, std::string_view origin);

    const std::vector<ScriptStep>& steps() const { return steps_; }

private:
    std::vector<ScriptStep> steps_;
};

struct InputScript::Parsed {
    std::optional<InputScript> script;
    // "origin:line: what" when there is no script.
    std::string error;
};

// Plays a script into an Input for as long as it lives. Each frame, before the Input reads its
// queue, every step that is due is fed. Due means by real (unscaled) seconds since the player was
// made, so a raised time scale (a hint replaying at double speed) never shifts the child's timing.
// It must not outlive the Input it plays into.
class InputScriptPlayer {
public:
    InputScriptPlayer(Input& input, InputScript script);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    // Every step has been fed and no drag is still moving.
    bool finished() const;

private:
    friend class Input;
    struct Drag {
        Vector2 from, to;
        double start = 0, duration = 0;
    };
    // Feeds every step due by `now` seconds since the start.
    void feed(double now);
    void play(const ScriptStep& step);
    // Moves an ongoing drag to where it is at `now`.
    void advance_drag(double now);
    Vector2 resolve(const ScriptStep& step) const;
    void move_to(Vector2 position);

    Input& input_;
    InputScript script_;
    double start_;
    std::size_t next_ = 0;
    Vector2 position_;
    std::optional<Drag> drag_;
};

} // namespace platform

// Playing input scripts into an Input.
#include "platform/input/input.h"

#include <algorithm>

namespace platform {

namespace {
// Frame times add up in floating point; a step due "at 1.5" must not slip a frame at 1.4999999.
constexpr double due_slack = 1e-6;
} // namespace

// Step times count from this moment, whatever the world's clock already shows. Starting from the
// current pointer position gives a script that opens with a drag a place to drag from.
InputScriptPlayer::InputScriptPlayer(Input& input, InputScript script)
    : input_(input), script_(std::move(script)), start_(input.world_.time().unscaled_time()),
      position_(input.pointer_position()) {
    input_.players_.push_back(this);
}

InputScriptPlayer::~InputScriptPlayer() {
    std::erase(input_.players_, this);
}

bool InputScriptPlayer::finished() const {
    return next_ == script_.steps().size() && !drag_;
}

void InputScriptPlayer::feed(double now) {
    now -= start_;
    const auto& steps = script_.steps();
    while (next_ < steps.size() && steps[next_].at <= now + due_slack) {
        const ScriptStep& step = steps[next_++];
        // An ongoing drag is first brought to the step's own time, so a late frame does not change
        // where the step happens. With a drag from x 640 to 900 at 2.40 over 0.5 s and "up" at
        // 2.50, progress is 0.1 / 0.5 = 0.2 and the button goes up at x 692, even if the frame
        // runs at 2.52.
        advance_drag(step.at);
        play(step);
    }
    advance_drag(now);
}

void InputScriptPlayer::play(const ScriptStep& step) {
    switch (step.action) {
    case ScriptStep::Action::Move:
        // Without this the next advance_drag would pull the pointer back onto the old path.
        drag_.reset();
        move_to(resolve(step));
        break;
    case ScriptStep::Action::Down:
        input_.inject_pointer_down();
        break;
    case ScriptStep::Action::Up:
        input_.inject_pointer_up();
        break;
    case ScriptStep::Action::Drag:
        // The start is the scripted time, not the frame's, so a late frame does not stretch the
        // drag. Nothing is queued here; the advance_drag that follows in feed makes the first
        // move.
        drag_ = Drag{position_, resolve(step), step.at, step.duration};
        break;
    case ScriptStep::Action::Touch:
        input_.inject_touch(step.finger_id, step.phase, resolve(step));
        break;
    case ScriptStep::Action::Key:
        input_.inject_key(step.key);
        break;
    case ScriptStep::Action::Resize:
    case ScriptStep::Action::Minimise:
        if (input_.on_window) {
            input_.on_window(step);
        }
        break;
    }
}

void InputScriptPlayer::advance_drag(double now) {
    if (!drag_) {
        return;
    }
    const double elapsed = now - drag_->start;
    // A duration of zero takes the first branch, which avoids dividing by zero. The clamp covers a
    // step fed slightly early within due_slack, when elapsed is just below zero.
    const double progress = elapsed >= drag_->duration - due_slack
                                ? 1.0
                                : std::clamp(elapsed / drag_->duration, 0.0, 1.0);
    move_to(glm::mix(drag_->from, drag_->to, static_cast<float>(progress)));
    if (progress >= 1) {
        drag_.reset();
    }
}

Vector2 InputScriptPlayer::resolve(const ScriptStep& step) const {
    const Screen& screen = input_.world_.screen();
    const auto axis = [](const ScriptStep::Coordinate& c, int size) {
        return c.unit == ScriptStep::Coordinate::Unit::Percent
                   ? c.value / 100.0f * static_cast<float>(size)
                   : c.value;
    };
    return {axis(step.x, screen.width), axis(step.y, screen.height)};
}

void InputScriptPlayer::move_to(Vector2 position) {
    // Remembered here because the Input's own position changes only when the queue is applied,
    // after all due steps have been fed.
    position_ = position;
    input_.inject_pointer_move(position);
}

} // namespace platform

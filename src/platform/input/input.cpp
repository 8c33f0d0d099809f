/*
 * Collects injected input events in a queue and turns them, once per poll_input, into button,
 * pointer and touch state that holds until the next poll. Each poll lets the script players feed
 * first, clears the one-frame flags, applies the queued events in order and then sends the pointer
 * to the behaviours under it. The first finger down also acts as the pointer, so touch and mouse
 * share one press and release path.
 */
#include "platform/input/input.h"

#include "platform/engine/log.h"
#include "platform/physics/physics.h"
#include "platform/render/scene/camera.h"

#include <algorithm>
#include <cassert>
#include <set>

namespace platform {

struct Input::Event {
    enum class Kind { PointerMove, PointerDown, PointerUp, Touch, Key, FocusLost };
    Kind kind = Kind::PointerMove;
    Vector2 position{0, 0};
    int finger_id = 0;
    TouchPhase phase = TouchPhase::Began;
    std::string key;
};

namespace {

bool is_primary_button(std::string_view button) {
    if (button == "Fire1") {
        return true;
    }
    static std::set<std::string, std::less<>> reported;
    // The set remembers reported names for the whole process, so a query made every frame logs a
    // bad name once.
    if (reported.emplace(button).second) {
        log_error("input", "unknown button '" + std::string(button) + "' (known: Fire1)");
    }
    return false;
}

bool has_ended(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

} // namespace

Input::Input(World& world) : world_(world) {}

Input::~Input() {
    assert(players_.empty() && "an InputScriptPlayer outlives its Input; destroy the player first");
}

bool Input::get_button_down(std::string_view button) const {
    return is_primary_button(button) && pressed_;
}

bool Input::get_button(std::string_view button) const {
    return is_primary_button(button) && held_;
}

bool Input::get_button_up(std::string_view button) const {
    return is_primary_button(button) && released_;
}

void Input::inject_pointer_move(Vector2 position) {
    queue_.push_back({Event::Kind::PointerMove, position});
}

void Input::inject_pointer_down() {
    queue_.push_back({Event::Kind::PointerDown});
}

void Input::inject_pointer_up() {
    queue_.push_back({Event::Kind::PointerUp});
}

void Input::inject_touch(int finger_id, TouchPhase phase, Vector2 position) {
    queue_.push_back({Event::Kind::Touch, position, finger_id, phase});
}

void Input::inject_key(std::string name) {
    Event event{Event::Kind::Key};
    event.key = std::move(name);
    queue_.push_back(std::move(event));
}

void Input::inject_focus_lost() {
    queue_.push_back({Event::Kind::FocusLost});
}

void Input::poll_input() {
    // Players feed before the queue is taken, so what they inject counts this frame. The loop runs
    // over a copy, so the list may change meanwhile.
    for (InputScriptPlayer* player : std::vector(players_)) {
        player->feed(world_.time().unscaled_time());
    }
    pressed_ = released_ = false;
    // An ended touch stays visible for one frame and is dropped at the next poll.
    std::erase_if(touches_, [](const Touch& t) { return has_ended(t.phase); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // Ends put off by apply_touch show up now, after the touch was seen as Began for a frame.
    for (const auto& [finger_id, phase] : ends_next_frame_) {
        for (Touch& t : touches_) {
            if (t.fingerId == finger_id) {
                t.phase = phase;
            }
        }
    }
    ends_next_frame_.clear();
    // Taking the queue first leaves events injected by a callback such as on_key for the next
    // poll.
    const std::vector<Event> events = std::move(queue_);
    queue_.clear();
    for (const Event& event : events) {
        apply(event);
    }
    route_pointer();
}

void Input::apply(const Event& event) {
    switch (event.kind) {
    case Event::Kind::PointerMove:
        pointer_position_ = event.position;
        pointer_present_ = true;
        break;
    case Event::Kind::PointerDown:
        pointer_present_ = true;
        press();
        break;
    case Event::Kind::PointerUp:
        release();
        break;
    case Event::Kind::Touch:
        apply_touch(event.finger_id, event.phase, event.position);
        break;
    case Event::Kind::Key:
        if (on_key) {
            on_key(event.key);
        }
        break;
    case Event::Kind::FocusLost:
        release();
        pointer_present_ = false;
        // The copy keeps the loop apart from the entries apply_touch changes; passing each touch's
        // own position adds no movement.
        for (const Touch& t : std::vector(touches_)) {
            apply_touch(t.fingerId, TouchPhase::Canceled, t.position);
        }
        break;
    }
}

void Input::apply_touch(int finger_id, TouchPhase phase, Vector2 position) {
    auto touch = std::find_if(touches_.begin(), touches_.end(),
                              [&](const Touch& t) { return t.fingerId == finger_id; });
    if (touch == touches_.end()) {
        if (phase != TouchPhase::Began) {
            // A finger we never saw go down (or already cancelled): nothing to update.
            return;
        }
        touches_.push_back({finger_id, position, {0, 0}, TouchPhase::Began});
        touch = touches_.end() - 1;
    }
    const bool ending = std::any_of(ends_next_frame_.begin(), ends_next_frame_.end(),
                                    [&](const auto& end) { return end.first == finger_id; });
    // Once a finger has ended, its later events are ignored until the entry is removed.
    if (has_ended(touch->phase) || ending) {
        return;
    }
    // Several moves in one frame add up: x going 10, 14, 20 gives 4 + 6 = 10.
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    // A touch that began this frame keeps Began even when it moves.
    if (phase == TouchPhase::Moved && touch->phase == TouchPhase::Stationary) {
        touch->phase = TouchPhase::Moved;
    } else if (has_ended(phase)) {
        // A tap that starts and ends within one frame would otherwise never be seen as Began, so
        // its end waits for the next poll.
        if (touch->phase == TouchPhase::Began) {
            ends_next_frame_.emplace_back(finger_id, phase);
        } else {
            touch->phase = phase;
        }
    }

    // Only one finger drives the pointer; others stay plain touches while it is down.
    if (phase == TouchPhase::Began && !pointer_finger_) {
        pointer_finger_ = finger_id;
        pointer_present_ = true;
        press();
    }
    if (pointer_finger_ == finger_id) {
        pointer_position_ = position;
        if (has_ended(phase)) {
            pointer_finger_.reset();
            pointer_present_ = false;
            release();
        }
    }
}

void Input::press() {
    // A repeated press while held is no new press. Down and up in one poll leave pressed_ and
    // released_ set with held_ false.
    if (!held_) {
        held_ = true;
        pressed_ = true;
    }
}

void Input::release() {
    if (held_) {
        held_ = false;
        released_ = true;
    }
}

void Input::route_pointer() {
    // A finger that touched and lifted within the frame has left the screen but still pressed.
    const bool pointing = pointer_present_ || pressed_;
    // Asked anew on each poll; an empty over_ui counts as not over the UI.
    over_ui_now_ = pointing && over_ui && over_ui(pointer_position_);
    if (!pointing || over_ui_now_) {
        return;
    }
    Camera* camera = Camera::main(world_);
    if (!camera) {
        return;
    }
    // Triggers are contact zones (a ladle's bowl, the cheese areas over a pizza), not things to
    // press: a solid collider on the ray gets the press even behind one, and a trigger only when
    // nothing solid is there.
    const PhysicsWorld& physics = world_.system<PhysicsWorld>();
    const Ray ray = camera->screen_point_to_ray(pointer_position_);
    auto hit = physics.ray_cast(ray, PhysicsWorld::infinity, LayerMask::all(), Triggers::Ignore);
    if (!hit) {
        hit = physics.ray_cast(ray);
    }
    if (!hit) {
        return;
    }
    // Handles, because a callback may disable or destroy its neighbours.
    std::vector<Handle<Behaviour>> targets;
    for (const auto& component : hit->collider->object().components()) {
        if (auto* b = dynamic_cast<Behaviour*>(component.get()); b && b->is_active_and_enabled()) {
            targets.emplace_back(b);
        }
    }
    const auto each_target = [&](void (Behaviour::*callback)(), std::string_view name) {
        for (const auto& target : targets) {
            if (target && target->is_active_and_enabled()) {
                guarded_call(*target, name, [&] { (target.get()->*callback)(); });
            }
        }
    };
    if (pressed_) {
        each_target(&Behaviour::OnMouseDown, "OnMouseDown");
    }
    // Sent every frame the pointer is over the object, pressed or not, and after all OnMouseDown
    // calls; targets switched off by those are skipped.
    each_target(&Behaviour::OnMouseOver, "OnMouseOver");
}

} // namespace platform

/*
 * Follows one finger through the states NoTouch, Down and Drag and reports each step to the
 * listeners. Every Update first applies the queued registrations, then runs OnTouching or
 * OnReleased. `_touch` is the newest position; `_lastTouch` is the down point until a drag begins
 * and the last moved-to point after that, so comparing the two gives the travel of a press.
 * Distances are in screen pixels, and times are unscaled, so a changed time scale does not alter
 * what counts as a click.
 */
#include "common/media/MBTouches.h"

#include "common/CDebug.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/scene/camera.h"

#include <algorithm>
#include <cassert>
#include <glm/geometric.hpp>

namespace Common {

using platform::Vector2;

namespace {

// 2.5 mm in inches: the slop of a click.
constexpr float kClickInches = 0.0984252f;
// Positions closer than this (squared pixels) are the same point.
constexpr float kSamePoint = 1e-10f;

float Distance(Vector2 a, Vector2 b) {
    return glm::length(a - b);
}

} // namespace

void MBTouches::TouchData::SetScreenPoint(platform::World& world, Vector2 point) {
    _screenPoint = point;
    const platform::Camera* camera = platform::Camera::main(world);
    // A point at depth 0 in front of the camera: the camera's own place, as the engine puts it.
    _worldPoint = camera ? Vector2(camera->screen_point_to_ray(point).point_at(0)) : point;
}

void MBTouches::TouchData::SetWorldPoint(platform::World& world, Vector2 point) {
    _worldPoint = point;
    const platform::Camera* camera = platform::Camera::main(world);
    // The point is projected as lying at z = 0. Without a main camera, world and screen positions
    // are taken as the same.
    _screenPoint = camera ? Vector2(camera->world_to_screen_point({point, 0})) : point;
}

void MBTouches::Awake() {
    const float dpi = world().screen().dpi;
    // At 160 dpi this gives about 15.7 pixels for a click and 31.5 for a double click. Values set
    // through the setters before Awake are overwritten here.
    _clickTreshold = dpi * kClickInches;
    _doubleClickTreshold = dpi * kClickInches * 2;
}

bool MBTouches::Holds(const Entries& list, const IMBTouchesListener& l) {
    return std::ranges::any_of(list, [&l](const Entry& e) { return e.listener == &l; });
}

void MBTouches::Remove(Entries& list, const IMBTouchesListener& l) {
    std::erase_if(list, [&l](const Entry& e) { return e.listener == &l; });
}

void MBTouches::RegisterListener(IMBTouchesListener& l) {
    auto* owner = dynamic_cast<platform::Component*>(&l);
    assert(owner && "an IMBTouchesListener must be a component, so that its end is known");
    // Cancels a removal still waiting, so a listener that unregisters and registers again within
    // one frame keeps its place in the list.
    Remove(listenersToRemove, l);
    if (!Holds(listeners, l) && !Holds(listenersToAdd, l)) {
        listenersToAdd.push_back({owner, &l});
    }
}

void MBTouches::UnRegisterListener(IMBTouchesListener& l) {
    Remove(listenersToAdd, l);
    // An active listener is only queued for removal, because Notify may be walking `listeners` at
    // this moment. It can still be called during the rest of this frame.
    if (Holds(listeners, l) && !Holds(listenersToRemove, l)) {
        listenersToRemove.push_back({dynamic_cast<platform::Component*>(&l), &l});
    }
}

// The one place where `listeners` changes. It runs before any event of the frame, so callbacks
// that register or unregister cannot invalidate the loop in Notify.
void MBTouches::ApplyPending() {
    listeners.insert(listeners.end(), listenersToAdd.begin(), listenersToAdd.end());
    listenersToAdd.clear();
    for (const Entry& gone : listenersToRemove) {
        Remove(listeners, *gone.listener);
    }
    listenersToRemove.clear();
    // A destroyed listener's pointer means nothing any more: it leaves by its handle alone.
    std::erase_if(listeners, [](const Entry& e) { return !e.owner; });
}

template <class F> void MBTouches::Notify(F call) {
    for (const Entry& e : listeners) {
        // Checked right before each call, since a callback earlier in the same pass may have
        // destroyed this listener.
        if (e.alive()) {
            call(*e.listener);
        }
    }
}

void MBTouches::ReadTouch() {
    // Needs at least one touch for front(), which Update has checked. OnReleased does not read the
    // device, so `_touch` still holds the last position seen.
    _touch.SetScreenPoint(world(), world().system<platform::Input>().touches().front().position);
}

void MBTouches::Update() {
    ApplyPending();
    if (listeners.empty()) {
        return;
    }
    if (world().system<platform::Input>().touch_count() > 0) {
        OnTouching();
    } else {
        OnReleased();
    }
}

void MBTouches::OnTouching() {
    const double now = world().time().unscaled_time();
    ReadTouch();
    const Vector2 at = _touch.ScreenPoint();
    // Measured from `_lastTouch`: the whole travel since the down point in state Down, but only
    // the step since the last move in state Drag.
    const Vector2 delta = at - _lastTouch.ScreenPoint();
    const bool moved = glm::dot(delta, delta) >= kSamePoint;
    switch (_touchState) {
    case TouchState::NoTouch:
        _touchState = TouchState::Down;
        _lastTouch.SetScreenPoint(world(), at);
        _lastDownTick = now;
        Notify([this](IMBTouchesListener& l) { l.TouchDown(_touch, true); });
        break;
    case TouchState::Down:
        // With limits of 15 pixels and 1 s, a move of 10 pixels at 0.4 s reports nothing, while 20
        // pixels at 0.4 s, or 10 pixels at 1.2 s, starts a drag. A finger still on its down point
        // stays in Down however long it rests.
        if (!moved) {
            Notify([this](IMBTouchesListener& l) { l.TouchDown(_touch, false); });
        } else if (now - _lastDownTick < _clickDelteTime &&
                   Distance(at, _lastTouch.ScreenPoint()) < _clickTreshold) {
            // Still within the click's slop: nothing this frame.
        } else {
            _touchState = TouchState::Drag;
            _lastTouch.SetScreenPoint(world(), at);
            Notify([this](IMBTouchesListener& l) { l.TouchDrag(_touch, false); });
        }
        break;
    case TouchState::Drag:
        if (moved) {
            _lastTouch.SetScreenPoint(world(), at);
        }
        Notify([this, moved](IMBTouchesListener& l) { l.TouchDrag(_touch, !moved); });
        break;
    }
}

void MBTouches::OnReleased() {
    const double now = world().time().unscaled_time();
    if (_touchState == TouchState::Down) {
        // Reset before the listeners are told, so a callback that asks State() already sees
        // NoTouch.
        _touchState = TouchState::NoTouch;
        // Must be worked out before the last click is overwritten below. With the default 1.5 s,
        // releases at 10.0 and 11.2 close together make a double click, and a third at 12.0 pairs
        // with the second in turn.
        const bool doubleClick =
            now - _lastClickTick < _doubleClickDelteTime &&
            Distance(_touch.ScreenPoint(), _lastClickTouch) < _doubleClickTreshold;
        const bool clicked =
            now - _lastDownTick < _clickDelteTime &&
            Distance(_lastTouch.ScreenPoint(), _touch.ScreenPoint()) < _clickTreshold;
        // Recorded for every release without a drag, even when `clicked` is false because the
        // press lasted too long.
        _lastClickTouch = _lastTouch.ScreenPoint();
        _lastClickTick = now;
        Notify([&](IMBTouchesListener& l) { l.TouchUp(_lastTouch, clicked, doubleClick); });
    } else if (_touchState == TouchState::Drag) {
        _touchState = TouchState::NoTouch;
        // A drag ends with both flags false and leaves the record of the last click untouched.
        Notify([this](IMBTouchesListener& l) { l.TouchUp(_lastTouch, false, false); });
    }
}

MBTouches* IMBTouchesListenerHelper::RegisterToRoot(platform::World& world,
                                                    IMBTouchesListener& listener) {
    // Looks only at the root objects themselves, not their children, and the first dispatcher
    // found wins. Callers need the returned pointer to unregister later.
    for (const auto& root : world.roots()) {
        if (auto* touches = root->get_component<MBTouches>()) {
            touches->RegisterListener(listener);
            return touches;
        }
    }
    CDebug::LogError("Can't find register");
    return nullptr;
}

void MBTouches::Reflect(platform::TypeBuilder<MBTouches>&) {}

} // namespace Common

REGISTER_COMPONENT_AS(Common::MBTouches, "MBTouches");

// The touch dispatcher: turns the device's raw touches into a small gesture stream (down, drag,
// up with click and double-click flags) for the listeners registered with it. Only the first
// finger is followed; a gesture ends when no finger is left on the screen. With no listener it
// reads nothing. Registrations and removals, also from inside a callback, take effect on the
// next frame, and a listener destroyed in the meantime is never called again.
#pragma once

#include "platform/engine/reflection.h"

#include <vector>

namespace Common {

class IMBTouchesListener;

class MBTouches : public platform::Behaviour {
public:
    enum class TouchState { NoTouch = 0, Down = 1, Drag = 2 };

    // A touch position in screen pixels and on the main camera's plane; setting one sets both.
    struct TouchData {
        platform::Vector2 WorldPoint() const { return _worldPoint; }
        platform::Vector2 ScreenPoint() const { return _screenPoint; }
        void SetWorldPoint(platform::World& world, platform::Vector2 point);
        void SetScreenPoint(platform::World& world, platform::Vector2 point);

    private:
        platform::Vector2 _worldPoint{0, 0};
        platform::Vector2 _screenPoint{0, 0};
    };

    // Adds `l` from the next frame on (once, however often it is registered). `l` must be a
    // component, so that the dispatcher knows when it is gone.
    void RegisterListener(IMBTouchesListener& l);
    // Removes `l` from the next frame on.
    void UnRegisterListener(IMBTouchesListener& l);

    // How far (pixels) and how long (seconds) a press may move and last to count as a click.
    float ClickTreshold() const { return _clickTreshold; }
    void SetClickTreshold(float pixels) { _clickTreshold = pixels; }
    float ClickDelteTime() const { return _clickDelteTime; }
    void SetClickDelteTime(float seconds) { _clickDelteTime = seconds; }
    // How near (pixels) and how soon (seconds) a second click must follow for a double click.
    float DoubleClickTreshold() const { return _doubleClickTreshold; }
    void SetDoubleClickTreshold(float pixels) { _doubleClickTreshold = pixels; }
    float DoubleClickDelteTime() const { return _doubleClickDelteTime; }
    void SetDoubleClickDelteTime(float seconds) { _doubleClickDelteTime = seconds; }

    TouchState State() const { return _touchState; }

    void Awake() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<MBTouches>& t);

private:
    // A listener and the component it is, whose handle empties when it is destroyed.
    struct Entry {
        platform::Handle<platform::Component> owner;
        IMBTouchesListener* listener = nullptr;
        bool alive() const { return owner && !owner->destroy_pending(); }
    };
    using Entries = std::vector<Entry>;
    static bool Holds(const Entries& list, const IMBTouchesListener& l);
    static void Remove(Entries& list, const IMBTouchesListener& l);
    void ApplyPending();
    void ReadTouch();
    void OnTouching();
    void OnReleased();
    // Calls `call` on every listener still alive, in list order.
    template <class F> void Notify(F call);

    TouchState _touchState = TouchState::NoTouch;
    double _lastDownTick = 0;
    double _lastClickTick = 0;
    platform::Vector2 _lastClickTouch{0, 0};
    TouchData _touch;
    TouchData _lastTouch;
    Entries listeners;
    Entries listenersToAdd;
    Entries listenersToRemove;
    float _clickTreshold = 0;
    float _clickDelteTime = 1;
    float _doubleClickTreshold = 0;
    float _doubleClickDelteTime = 1.5f;
};

// Receives the dispatcher's gestures; each call gets a copy of the touch.
class IMBTouchesListener {
public:
    virtual ~IMBTouchesListener() = default;
    // firstTime on the frame the touch begins; later while the finger rests on its down point.
    virtual void TouchDown(MBTouches::TouchData touch, bool firstTime) = 0;
    // While dragging; samePonint when the position did not change since the last drag event.
    virtual void TouchDrag(MBTouches::TouchData touch, bool samePonint) = 0;
    // When the last finger lifts: the down point after a press, the last position after a drag.
    virtual void TouchUp(MBTouches::TouchData touch, bool clicked, bool doubleClick) = 0;
};

// Finds the dispatcher among the open scene's root objects.
class IMBTouchesListenerHelper {
public:
    // Registers `listener` with the first root object's dispatcher and returns it; without one
    // logs "Can't find register" and returns null.
    static MBTouches* RegisterToRoot(platform::World& world, IMBTouchesListener& listener);
    static void UnRegister(IMBTouchesListener& listener, MBTouches& mbTouches) {
        mbTouches.UnRegisterListener(listener);
    }
};

} // namespace Common

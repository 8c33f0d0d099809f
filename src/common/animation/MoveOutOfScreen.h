// Slides an interface element off the screen past one edge and back to its home position.
//
// The home position is where the element is (its anchored position) the first time any of these
// operations is used. Showing and hiding may interrupt each other: a slide starts from wherever
// the element is.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

namespace Common {

class MoveOutOfScreen : public platform::Behaviour {
public:
    enum class EState { Out = 0, In = 1 };
    enum class Direction { LEFT = 0, RIGHT = 1, DOWN = 2, UP = 3 };

    // The element is on an interface measured in screen pixels: it leaves the whole screen
    // rather than the main camera's view.
    bool Canvas = false;
    // The edge past which it leaves.
    Direction _direction = Direction::LEFT;
    // Seconds of each slide.
    float Duration = 1;

    // Activates the element and slides it home, unless it is there or going there.
    void MoveIn();
    // Slides the element out and then deactivates it, unless it is out or going out.
    void MoveOut();
    // The slide home, as a routine.
    platform::Routine MoveInAction();
    // The slide out, as a routine; the element is deactivated at its end.
    platform::Routine MoveOutAction();
    // Deactivates the element and puts it at once where a slide out would end.
    void MoveOutImmediately();
    // Activates the element and puts it at once at home.
    void MoveInImmediately();
    // Waits frame by frame while a slide is in progress.
    platform::Routine WaitFinishMoving();

    // Where the element is or is going.
    EState State() const { return _state; }
    // Whether a slide is in progress.
    bool InMoving() const { return _inMoving; }

    // A slide cut off by deactivation is over.
    void OnDisable() override { _inMoving = false; }

    static void Reflect(platform::TypeBuilder<MoveOutOfScreen>& t);

private:
    // Takes the rect transform and the home position once.
    void TakeStartData();
    // The pivot's screen x or y at which the element is out of sight past `_direction`.
    float OutPosition() const;

    platform::Vector3 _startPos{0, 0, 0};
    platform::Handle<platform::RectTransform> _rt;
    bool _didInit = false;
    EState _state = EState::In;
    bool _inMoving = false;
};

} // namespace Common

template <> struct platform::EnumNames<Common::MoveOutOfScreen::Direction> {
    static constexpr std::pair<Common::MoveOutOfScreen::Direction, const char*> names[] = {
        {Common::MoveOutOfScreen::Direction::LEFT, "LEFT"},
        {Common::MoveOutOfScreen::Direction::RIGHT, "RIGHT"},
        {Common::MoveOutOfScreen::Direction::DOWN, "DOWN"},
        {Common::MoveOutOfScreen::Direction::UP, "UP"}};
};

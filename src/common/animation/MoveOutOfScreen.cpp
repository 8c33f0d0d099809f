/*
 * Slides an interface element between its resting place and a point just past one screen edge, and
 * deactivates the object once it is out. The animated calls stop the component's running routines
 * and start an eased slide, while the immediate ones set the position directly. Both kinds share
 * one state value, so asking for the state already held moves nothing. The way out is computed in
 * screen coordinates along one axis, the way back in anchored coordinates.
 */
#include "common/animation/MoveOutOfScreen.h"

#include "common/animation/Animators.h"
#include "common/animation/ComponentsAnimationsExtention.h"

namespace Common {
namespace {

using CAE = ComponentsAnimationsExtention;

CAE::ScreenEdge EdgeOf(MoveOutOfScreen::Direction direction) {
    switch (direction) {
    case MoveOutOfScreen::Direction::LEFT:
        return CAE::ScreenEdge::Left;
    case MoveOutOfScreen::Direction::RIGHT:
        return CAE::ScreenEdge::Right;
    case MoveOutOfScreen::Direction::DOWN:
        return CAE::ScreenEdge::Down;
    case MoveOutOfScreen::Direction::UP:
        return CAE::ScreenEdge::Up;
    }
    return CAE::ScreenEdge::Left;
}

bool Horizontal(MoveOutOfScreen::Direction direction) {
    return direction == MoveOutOfScreen::Direction::LEFT ||
           direction == MoveOutOfScreen::Direction::RIGHT;
}

// The anchored position with the local z: where the element sits in its parent.
platform::Vector3 AnchoredPosition(const platform::RectTransform& rt) {
    return {rt.anchoredPosition.x, rt.anchoredPosition.y, rt.transform().local_position().z};
}

} // namespace

// Must run before anything moves the element: the position read by the first call is the one every
// later move in returns to. The flag is set even when no rect transform is found, so callers test
// _rt themselves.
void MoveOutOfScreen::TakeStartData() {
    if (_didInit) {
        return;
    }
    _rt = object().get_component<platform::RectTransform>();
    if (_rt) {
        _startPos = AnchoredPosition(*_rt);
    }
    _didInit = true;
}

// Needs a non-null _rt. With Canvas set, Right, a 1920 pixel wide screen and a 200 pixel wide
// element with a central pivot, the result is 2020.
float MoveOutOfScreen::OutPosition() const {
    return CAE::OutOfScreenEnd(*_rt, EdgeOf(_direction), Canvas);
}

void MoveOutOfScreen::MoveIn() {
    if (_state == EState::In) {
        return;
    }
    TakeStartData();
    object().set_active(true);
    // Ends a slide still in progress, so that two routines don't write the position in turn.
    stop_all_routines();
    start_routine(MoveInAction());
}

void MoveOutOfScreen::MoveOut() {
    if (_state == EState::Out) {
        return;
    }
    TakeStartData();
    stop_all_routines();
    start_routine(MoveOutAction());
}

platform::Routine MoveOutOfScreen::MoveInAction() {
    object().set_active(true);
    if (_state == EState::In) {
        co_return;
    }
    TakeStartData();
    if (!_rt) {
        co_return;
    }
    _inMoving = true;
    // Set before the slide, not after it: a repeated MoveIn is then ignored, while MoveOut can
    // still reverse the movement halfway.
    _state = EState::In;
    // Starting from the current position avoids a jump after an interrupted slide, which still
    // takes the full Duration.
    co_await CAE::AnimAnchorPosition(*_rt, AnchoredPosition(*_rt), _startPos, Duration,
                                     Animators::easeOutSine);
    _inMoving = false;
}

platform::Routine MoveOutOfScreen::MoveOutAction() {
    if (_state == EState::Out) {
        co_return;
    }
    TakeStartData();
    if (!_rt) {
        co_return;
    }
    _inMoving = true;
    _state = EState::Out;
    const float end = OutPosition();
    // Kept in a variable: awaiting the temporary of a conditional expression crashes with GCC 12.
    platform::Routine slide = Horizontal(_direction)
                                  ? CAE::AnimPositionX(*_rt, end, Duration, Animators::easeOutSine)
                                  : CAE::AnimPositionY(*_rt, end, Duration, Animators::easeOutSine);
    co_await std::move(slide);
    // Deactivating stops this routine, so the flag is cleared first.
    _inMoving = false;
    object().set_active(false);
}

void MoveOutOfScreen::MoveOutImmediately() {
    // Comes before the state test, so the object ends inactive even if it already counts as out.
    object().set_active(false);
    if (_state == EState::Out) {
        return;
    }
    _state = EState::Out;
    TakeStartData();
    if (!_rt) {
        return;
    }
    // Only the coordinate along the direction is replaced; the other and the local z are written
    // back as read.
    platform::Vector3 position = CAE::ElementPosition(*_rt);
    (Horizontal(_direction) ? position.x : position.y) = OutPosition();
    CAE::SetElementPosition(*_rt, position);
}

void MoveOutOfScreen::MoveInImmediately() {
    object().set_active(true);
    if (_state == EState::In) {
        return;
    }
    TakeStartData();
    _state = EState::In;
    if (_rt) {
        _rt->anchoredPosition = {_startPos.x, _startPos.y};
    }
}

platform::Routine MoveOutOfScreen::WaitFinishMoving() {
    while (_inMoving) {
        co_await platform::next_frame();
    }
}

void MoveOutOfScreen::Reflect(platform::TypeBuilder<MoveOutOfScreen>& t) {
    t.field("Canvas", &MoveOutOfScreen::Canvas)
        .field("_direction", &MoveOutOfScreen::_direction)
        .field("Duration", &MoveOutOfScreen::Duration)
        .method("MoveIn", &MoveOutOfScreen::MoveIn)
        .method("MoveOut", &MoveOutOfScreen::MoveOut)
        .method("MoveOutImmediately", &MoveOutOfScreen::MoveOutImmediately)
        .method("MoveInImmediately", &MoveOutOfScreen::MoveInImmediately);
}

} // namespace Common

REGISTER_COMPONENT_AS(Common::MoveOutOfScreen, "MoveOutOfScreen");

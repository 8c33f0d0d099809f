/*
 * Moves a content element inside a viewport by drags, scroll steps, free motion or a normalized
 * position. Each way ends in set_content_position, which respects the enabled axes, and all but
 * the last ask edge_offset how far the content has come away from the viewport's edges. Boxes are
 * compared in the units of the content's parent, the same that anchoredPosition uses. LateUpdate
 * runs the free motion, measures the drag speed and then reports changes, so listeners hear of
 * them at most once per frame.
 */
#include "platform/engine/log.h"
#include "platform/ui/detail/layout.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Speeds below this (units per second) count as stopped.
constexpr float kStopSpeed = 1;
// How quickly the speed measured while dragging follows the pointer's (per second).
constexpr float kDragSpeedFollow = 10;
// Gaps smaller than this (units) do not count as content past an edge.
constexpr float kEdgeSlack = 0.001f;

Vector2 screen_size(World& world) {
    return {static_cast<float>(world.screen().width), static_cast<float>(world.screen().height)};
}

// How far content dragged `overshoot` past an edge of a viewport `view_size` long is shown
// past it: it follows the pointer less the further it goes.
float rubber_band(float overshoot, float view_size) {
    if (view_size <= 0) {
        return 0;
    }
    // The result stays below view_size: in a view of 100, an overshoot of 100 shows as about 35
    // and one of 1000 as about 85.
    const float shown = (1 - 1 / (std::abs(overshoot) * 0.55f / view_size + 1)) * view_size;
    return overshoot < 0 ? -shown : shown;
}

// One step of a critically damped spring from `current` toward `target`, settling in about
// `smooth_time` seconds; `speed` carries from step to step. It never passes the target.
float smooth_damp(float current, float target, float& speed, float smooth_time, float dt) {
    // The floor keeps omega finite when smooth_time is 0.
    const float omega = 2 / std::max(0.0001f, smooth_time);
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any step length, so a slow frame cannot
    // make the spring diverge.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float pull = (speed + omega * change) * dt;
    speed = (speed - omega * pull) * decay;
    const float next = target + (change + pull) * decay;
    // Equal answers mean the step crossed the target, so it stops there instead of swinging back.
    if ((target > current) == (next > target)) {
        speed = 0;
        return target;
    }
    return next;
}

} // namespace

// Copies the settings but not the drag, speed and last reported state, so a copy starts at rest. A
// new setting must be added to this list or copies will lose it.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Behaviour(other), PointerHandler(other), content(other.content), viewport(other.viewport),
      horizontal(other.horizontal), vertical(other.vertical), movementType(other.movementType),
      elasticity(other.elasticity), inertia(other.inertia),
      decelerationRate(other.decelerationRate), scrollSensitivity(other.scrollSensitivity),
      onValueChanged(other.onValueChanged) {}

// Needs content to be set. The absolute value keeps a box's min below its max under a mirrored
// parent, and an axis of scale 0 counts as 1 so the callers can divide by it.
Vector2 ScrollRect::pixels_per_unit() const {
    const Vector2 scale =
        glm::abs(ui::detail::parent_placement(content->object(), screen_size(world())).scale);
    return {scale.x > 0 ? scale.x : 1, scale.y > 0 ? scale.y : 1};
}

ScrollRect::Box ScrollRect::view_box() const {
    const Object& view = viewport ? viewport->object() : object();
    const ui::Rect rect = ui::detail::placement_of(view, screen_size(world())).screen_rect();
    const Vector2 k = pixels_per_unit();
    return {rect.min() / k, rect.max() / k};
}

ScrollRect::Box ScrollRect::content_box() const {
    const ui::Rect rect =
        ui::detail::placement_of(content->object(), screen_size(world())).screen_rect();
    const Vector2 k = pixels_per_unit();
    Box box{rect.min() / k, rect.max() / k};
    // Content smaller than the view is widened to the view's size about its pivot, so the edge
    // tests treat it like content that fits exactly. Content of 60 in a view of 100 with pivot
    // 0.25 gains 10 before its min and 30 after its max.
    const Vector2 excess = view_box().size() - box.size();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0) {
            box.min[axis] -= excess[axis] * content->pivot[axis];
            box.max[axis] += excess[axis] * (1 - content->pivot[axis]);
        }
    }
    return box;
}

// Returns the extra move that brings the content back to the edge after a shift by delta, or 0 on
// an axis where the view stays covered. With a view of 0..100 and content of -50..150, a delta of
// 70 puts the low edge at 20 and gives -20.
Vector2 ScrollRect::edge_offset(Vector2 delta) const {
    Vector2 offset(0, 0);
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    const Box box = content_box();
    const Box view = view_box();
    const bool scrolls[] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!scrolls[axis]) {
            continue;
        }
        const float lo = box.min[axis] + delta[axis];
        const float hi = box.max[axis] + delta[axis];
        if (lo > view.min[axis] + kEdgeSlack) {
            offset[axis] = view.min[axis] - lo;
        } else if (hi < view.max[axis] - kEdgeSlack) {
            offset[axis] = view.max[axis] - hi;
        }
    }
    return offset;
}

// A locked axis keeps its current value, so callers can compute both axes without checking.
void ScrollRect::set_content_position(Vector2 position) {
    Vector2& current = content->anchoredPosition;
    current = {horizontal ? position.x : current.x, vertical ? position.y : current.y};
}

Vector2 ScrollRect::normalized_position() const {
    if (!content) {
        return {0, 0};
    }
    const Box box = content_box();
    const Box view = view_box();
    Vector2 position(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        // Position 0 shows the content's low edge and 1 its high edge. Content 300 long in a view
        // of 100 hides 200; with its min 50 below the view's, the position is 0.25. An axis that
        // hides nothing reports 0.
        const float hidden = box.size()[axis] - view.size()[axis];
        if (hidden > kEdgeSlack) {
            position[axis] = (view.min[axis] - box.min[axis]) / hidden;
        }
    }
    return position;
}

void ScrollRect::set_normalized_position(Vector2 position) {
    if (!content) {
        return;
    }
    const Box box = content_box();
    const Box view = view_box();
    const Vector2 hidden = box.size() - view.size();
    // Solves the formula of normalized_position for the content's min. A position outside 0..1 is
    // not limited here and puts the content past an edge.
    const Vector2 wanted_min = view.min - position * hidden;
    set_content_position(content->anchoredPosition + wanted_min - box.min);
}

void ScrollRect::set_horizontal_normalized_position(float value) {
    set_normalized_position({value, normalized_position().y});
}

void ScrollRect::set_vertical_normalized_position(float value) {
    set_normalized_position({normalized_position().x, value});
}

void ScrollRect::scroll(Vector2 steps) {
    if (!content || !is_active_and_enabled()) {
        return;
    }
    // When only one axis scrolls, the larger step of the other axis stands in for it, so a wheel
    // that reports only y can still move a horizontal list.
    if (vertical && !horizontal && std::abs(steps.x) > std::abs(steps.y)) {
        steps.y = steps.x;
    } else if (horizontal && !vertical && std::abs(steps.y) > std::abs(steps.x)) {
        steps.x = steps.y;
    }
    Vector2 position = content->anchoredPosition - steps * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) {
        position += edge_offset(position - content->anchoredPosition);
    }
    set_content_position(position);
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    if (!content) {
        return;
    }
    dragging_ = true;
    velocity_ = {0, 0};
    // OnDrag works from this starting pair rather than from the last position, so the shortening
    // past an edge does not build up from event to event.
    drag_start_pointer_ = event.position;
    drag_start_content_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    if (!dragging_ || !content) {
        return;
    }
    Vector2 position =
        drag_start_content_ + (event.position - drag_start_pointer_) / pixels_per_unit();
    const Vector2 offset = edge_offset(position - content->anchoredPosition);
    // The position is first pulled back to the edge, then Elastic lets a shortened part of the
    // overshoot show. The offset points back inside, so subtracting its shortened form moves
    // outward again: 100 too far in a view of 100 ends about 35 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vector2 view = view_box().size();
        for (int axis = 0; axis < 2; ++axis) {
            position[axis] -= rubber_band(offset[axis], view[axis]);
        }
    }
    set_content_position(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollRect::Awake() {
    ui::detail::check_range(*this, "elasticity", elasticity, 0, 10);
    ui::detail::check_range(*this, "decelerationRate", decelerationRate, 0, 1);
}

void ScrollRect::Start() {
    if (!content) {
        log_error("ui", ui::detail::describe(*this) + ": no content to move");
    }
}

void ScrollRect::LateUpdate() {
    if (!content) {
        return;
    }
    // Unscaled time keeps scrolling going while the game's time scale is 0.
    const float dt = world().time().unscaled_delta();
    const Vector2 offset = edge_offset({0, 0});
    if (!dragging_ && dt > 0 && (offset != Vector2(0) || velocity_ != Vector2(0))) {
        Vector2 position = content->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = velocity_[axis];
            // Past an edge the spring takes over from inertia on that axis, starting with the
            // speed the content already has.
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                const float edge = position[axis] + offset[axis];
                position[axis] = smooth_damp(position[axis], edge, speed, elasticity, dt);
                // The spring only nears the edge: settle on it once close enough.
                if (std::abs(edge - position[axis]) < kEdgeSlack) {
                    position[axis] = edge;
                    speed = 0;
                }
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.25, half a second leaves half the speed.
                speed *= std::pow(decelerationRate, dt);
                position[axis] += speed * dt;
                if (std::abs(speed) < kStopSpeed) {
                    speed = 0;
                }
            } else {
                speed = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            position += edge_offset(position - content->anchoredPosition);
        }
        set_content_position(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Blending evens out jerky pointer movement: a frame of 0.02 seconds takes over a fifth of
        // the new speed, and min caps the share at 1 on long frames. The speed held at release is
        // what inertia continues with.
        const Vector2 drag_speed = (content->anchoredPosition - previous_position_) / dt;
        velocity_ = glm::mix(velocity_, drag_speed, std::min(1.0f, dt * kDragSpeedFollow));
    }
    // Stored while not dragging too, so the first frame of a drag measures only its own movement.
    previous_position_ = content->anchoredPosition;
    notify_if_moved();
}

void ScrollRect::notify_if_moved() {
    const Box box = content_box();
    const Box view = view_box();
    // Measured from the view's min, so moving the whole scroll rect reports nothing, while
    // scrolling the content or resizing either box does.
    const std::pair<Box, Box> now{{box.min - view.min, box.max - view.min}, {{0, 0}, view.size()}};
    // The new state is stored before any listener runs. With nothing reported yet, value_or
    // compares now with itself, so the first call only records.
    if (std::exchange(reported_, now).value_or(now) == now) {
        return;
    }
    onValueChanged.Invoke();
    const Vector2 position = normalized_position();
    // A listener may add listeners: call the ones present now.
    const auto current = listeners;
    for (const auto& listener : current) {
        listener(position);
    }
}

void ScrollRect::OnDisable() {
    // If disabling cuts a drag short, a flag left on would keep LateUpdate from moving the content
    // once enabled again.
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .field("onValueChanged", &ScrollRect::onValueChanged)
        .method("StopMovement", &ScrollRect::stop_movement)
        .method("SetHorizontalNormalizedPosition", &ScrollRect::set_horizontal_normalized_position)
        .method("SetVerticalNormalizedPosition", &ScrollRect::set_vertical_normalized_position);
}

REGISTER_COMPONENT(ScrollRect);

} // namespace platform

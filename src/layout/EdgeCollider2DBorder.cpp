/*
 * Builds walls along the sides of a rectangle. Resize first stores the reported size in sizeDelta,
 * because ApplayEdges reads it from there, and reports its own size last. OnCreated puts the
 * anchors in the parent's centre, and the corners are computed around the local origin.
 */
#include "layout/EdgeCollider2DBorder.h"

#include "layout/detail/rects.h"
#include "platform/engine/world.h"
#include "platform/physics/physics.h"

namespace Core {

using platform::EdgeCollider2D;
using platform::Vector2;

void EdgeCollider2DBorder::OnCreated() {
    if (RT) {
        RT->anchorMin = RT->anchorMax = {0.5f, 0.5f};
        detail::ResetRect(*RT, {0.5f, 0.5f});
    }
    transform().set_local_position({0, 0, 0});
}

void EdgeCollider2DBorder::Resize(float p_w, float p_h) {
    if (RT) {
        RT->sizeDelta = {p_w, p_h};
    }
    ApplayEdges();
    ReporteSize();
}

void EdgeCollider2DBorder::ApplayEdges() {
    // Removes every edge collider on the object, including ones added by other code, so walls of
    // another kind belong on another object.
    for (EdgeCollider2D* old : object().get_components<EdgeCollider2D>()) {
        world().destroy(*old);
    }
    const Vector2 size = RT ? RT->sizeDelta : Vector2(0, 0);
    // A size of 10 by 6 gives l = -5, r = 5, b = -3 and t = 3. Without a rectangle the size is
    // zero and all the corners fall on the origin.
    const float l = -size.x / 2, r = size.x / 2, b = -size.y / 2, t = size.y / 2;
    const auto has = [this](ESIDE side) { return (Sides & static_cast<int>(side)) != 0; };
    const auto add = [this](std::vector<Vector2> points) {
        auto* edge = object().add_component<EdgeCollider2D>();
        edge->points = std::move(points);
        // New colliders take the stored flag, so a border that was disabled stays disabled when a
        // resize rebuilds it.
        edge->set_enabled(_enableCollider);
        return edge;
    };
    // The border runs counter-clockwise from the top-left corner; each side carries on the line
    // of the side before it when that one was built.
    EdgeCollider2D* left = has(ESIDE::LEFT) ? add({{l, t}, {l, b}}) : nullptr;
    EdgeCollider2D* bottom = nullptr;
    if (has(ESIDE::BOTTOM)) {
        // `bottom` may be the same collider as `left`, which lets the right side extend that line
        // too: LEFT, BOTTOM and RIGHT together make one collider of four points.
        bottom = left ? left : add({{l, b}, {r, b}});
        if (left) {
            left->points.push_back({r, b});
        }
    }
    EdgeCollider2D* right = nullptr;
    if (has(ESIDE::RIGHT)) {
        right = bottom ? bottom : add({{r, b}, {r, t}});
        if (bottom) {
            bottom->points.push_back({r, t});
        }
    }
    if (has(ESIDE::TOP)) {
        // With all four sides the top ends the line at its first corner, giving five points in one
        // collider. Without a right side the top goes in front of the left one, so LEFT and TOP
        // run (r, t), (l, t), (l, b).
        if (right) {
            right->points.push_back({l, t});
        } else if (left) {
            left->points.insert(left->points.begin(), {r, t});
        } else {
            add({{r, t}, {l, t}});
        }
    }
}

void EdgeCollider2DBorder::SetEnableCollider(bool enable) {
    _enableCollider = enable;
    for (EdgeCollider2D* edge : object().get_components<EdgeCollider2D>()) {
        edge->set_enabled(enable);
    }
}

void EdgeCollider2DBorder::Reflect(platform::TypeBuilder<EdgeCollider2DBorder>& t) {
    t.base<ABSMBListener>()
        .field("Sides", &EdgeCollider2DBorder::Sides)
        .field("_enableCollider", &EdgeCollider2DBorder::_enableCollider)
        .method("ApplayEdges", &EdgeCollider2DBorder::ApplayEdges)
        .method("SetEnableCollider", &EdgeCollider2DBorder::SetEnableCollider);
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::EdgeCollider2DBorder, "EdgeCollider2DBorder");

/*
 * Works out where UI elements land on the screen and in which order they draw. A canvas supplies
 * the first placement, scaled to the screen, and child_placement derives an element's placement
 * from its parent's. collect_elements applies this walking down from each active canvas, while
 * placement_of climbs the ancestors of a single object. Nothing is kept between calls, so results
 * follow the current fields and screen size.
 */
#include "platform/ui/detail/layout.h"

#include "platform/engine/log.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <sstream>

namespace platform::ui::detail {
namespace {

// The placement an object passes to its children and graphics (its parent's, unless it has a
// rect transform of its own).
Placement own_placement(const Object& object, const Placement& parent) {
    if (const auto* rect = object.get_component<RectTransform>()) {
        return child_placement(parent, *rect);
    }
    return parent;
}

// An element's anchor rectangle inside its parent, in the parent's units.
struct Anchors {
    Vector2 size;
    // Where the pivot sits with anchoredPosition zero.
    Vector2 pivot_point;
};

// Anchors are fractions of the parent's size. In a parent 200 wide that begins at -100, anchors
// 0.25 and 0.75 give a width of 100 from -50, and a pivot of 0.5 puts the pivot point at 0.
Anchors anchors_of(const Placement& parent, const RectTransform& rect) {
    const Vector2 anchor_min = parent.local_min + rect.anchorMin * parent.local_size;
    const Vector2 size = (rect.anchorMax - rect.anchorMin) * parent.local_size;
    return {size, anchor_min + size * rect.pivot};
}

// Handed down by value, so a group affects its own object and subtree but not its siblings.
struct GroupState {
    float alpha = 1;
    bool blocks_rays = true;
};

void collect_subtree(const Object& object, const Placement& placement, GroupState group,
                     std::vector<Element>& out) {
    for (const auto* g : object.get_components<CanvasGroup>()) {
        if (g->enabled()) {
            // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
            group.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            group.blocks_rays = group.blocks_rays && g->blocksRaycasts;
        }
    }
    // An object's graphics go in before its children's, so children draw on top of their parent.
    for (auto* graphic : object.get_components<Graphic>()) {
        if (graphic->enabled()) {
            out.push_back(
                {graphic, placement, group.alpha, graphic->raycastTarget && group.blocks_rays});
        }
    }
    for (const auto& child : object.children()) {
        // A canvas inside another draws on its own, in its own sorting order.
        if (!child->active_self() || child->get_component<Canvas>()) {
            continue;
        }
        collect_subtree(*child, own_placement(*child, placement), group, out);
    }
}

// A number as a person would write it in a scene file ("1.5", not "1.500000").
std::string number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

Rect Placement::screen_rect() const {
    const Vector2 a = origin + scale * local_min;
    const Vector2 b = origin + scale * (local_min + local_size);
    // A negative scale swaps the corners; sorting them again keeps width and height from going
    // negative.
    const Vector2 lo = glm::min(a, b);
    const Vector2 hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float scale_factor(const Canvas& canvas, Vector2 screen) {
    const Vector2 reference = canvas.referenceResolution;
    if (reference.x <= 0 || reference.y <= 0) {
        return 1;
    }
    // At least one pixel per side keeps the logarithms finite and the scale above 0 on a screen of
    // zero size.
    const Vector2 pixels = glm::max(screen, Vector2(1));
    const float match = std::clamp(canvas.matchWidthOrHeight, 0.0f, 1.0f);
    // Blending in log space makes a screen twice as wide and half as high come out even.
    const float log_width = std::log(pixels.x / reference.x);
    const float log_height = std::log(pixels.y / reference.y);
    // With a reference of 1920 x 1080, a screen of 3840 x 540 has ratios 2 and 0.5, whose
    // logarithms cancel at match 0.5 and give 1. Match 0 follows the width alone, match 1 the
    // height alone.
    return std::exp(log_width + (log_height - log_width) * match);
}

Placement canvas_placement(const Canvas& canvas, Vector2 screen) {
    const float scale = scale_factor(canvas, screen);
    return {{0, 0}, {scale, scale}, {0, 0}, screen / scale};
}

Placement child_placement(const Placement& parent, const RectTransform& rect) {
    const Anchors anchors = anchors_of(parent, rect);
    // sizeDelta is added to the anchor rectangle: it is the whole size when the anchors coincide,
    // and the difference from it when they are apart, so -20 on a width of 100 gives 80. With
    // pivot 0.5 those 80 units run from -40 to 40, which keeps the pivot at unit 0.
    const Vector2 size = anchors.size + rect.sizeDelta;
    const Vector2 pivot_in_parent = anchors.pivot_point + rect.anchoredPosition;
    const Vector2 local_scale(rect.transform().local_scale());
    return {parent.origin + parent.scale * pivot_in_parent, parent.scale * local_scale,
            -size * rect.pivot, size};
}

// Recurses through parent_placement until it meets a canvas, or a root object without one, where a
// unit is one pixel. A canvas ignores whatever lies above it.
Placement placement_of(const Object& object, Vector2 screen) {
    if (const auto* canvas = object.get_component<Canvas>()) {
        return canvas_placement(*canvas, screen);
    }
    return own_placement(object, parent_placement(object, screen));
}

Placement parent_placement(const Object& object, Vector2 screen) {
    return object.parent() ? placement_of(*object.parent(), screen)
                           : Placement{{0, 0}, {1, 1}, {0, 0}, screen};
}

Vector2 anchored_position_at(const Placement& parent, const RectTransform& rect, Vector2 pixels) {
    // Undoes the pivot step of child_placement: pixels become parent units, then the anchors'
    // share is taken off. The parent's scale must not be 0 on either axis.
    return (pixels - parent.origin) / parent.scale - anchors_of(parent, rect).pivot_point;
}

std::vector<Element> collect_elements(const World& world, Vector2 screen) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : world.find_components<Canvas>()) {
        if (canvas->is_active_and_enabled()) {
            canvases.push_back(canvas);
        }
    }
    // A stable sort keeps canvases of equal sortingOrder in the order the world listed them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<Element> elements;
    for (const Canvas* canvas : canvases) {
        collect_subtree(canvas->object(), canvas_placement(*canvas, screen), {}, elements);
    }
    return elements;
}

Matrix4 DrawContext::model(const Rect& rect) const {
    const Matrix4 at = glm::translate(Matrix4(1.0f), Vector3(rect.x, rect.y, 0));
    // Applied right to left: the quad is scaled to the rectangle's size, moved to its corner, and
    // turned last, so that turn works on screen pixels.
    return turn * glm::scale(at, Vector3(rect.width, rect.height, 1));
}

std::string describe(const Component& component) {
    std::string path = component.object().name;
    for (const Object* o = component.object().parent(); o; o = o->parent()) {
        path = o->name + "/" + path;
    }
    return std::string(component.type_name()) + " on '" + path + "'";
}

void check_range(const Component& component, std::string_view field, float& value, float lo,
                 float hi) {
    // NaN fails both comparisons and so reaches the repair, where it becomes hi; clamp could not
    // place it.
    if (value >= lo && value <= hi) {
        return;
    }
    const float fixed = std::isnan(value) ? hi : std::clamp(value, lo, hi);
    log_error("ui", describe(component) + ": " + std::string(field) + " " + number(value) +
                        " is outside " + number(lo) + ".." + number(hi) + "; using " +
                        number(fixed));
    value = fixed;
}

} // namespace platform::ui::detail

// Shared pieces of the UI tests: building UI trees in code and recording pointer events.
#pragma once

#include "platform/ui/ui.h"

#include <string>
#include <vector>

namespace ui_testing {

using platform::Vector2;

// The fields of a rect transform, with the defaults of a new one.
struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{0, 0};
    platform::Vector3 scale{1, 1, 1};
};

// A canvas object (reference 1920 x 1080) as a root of `world`.
inline platform::Canvas& make_canvas(platform::World& world, const std::string& name,
                                     int sorting_order = 0) {
    auto* canvas = world.create_object(name).add_component<platform::Canvas>();
    canvas->sortingOrder = sorting_order;
    return *canvas;
}

// A child of `parent` with a rect transform laid out as `layout`.
inline platform::Object& make_element(platform::Object& parent, const std::string& name,
                                      const Layout& layout) {
    platform::Object& o = parent.world().create_object(name, &parent);
    auto* rect = o.add_component<platform::RectTransform>();
    rect->anchorMin = layout.anchorMin;
    rect->anchorMax = layout.anchorMax;
    rect->pivot = layout.pivot;
    rect->sizeDelta = layout.sizeDelta;
    rect->anchoredPosition = layout.anchoredPosition;
    o.transform().set_local_scale(layout.scale);
    return o;
}

// Layout of a rectangle given by its bottom-left corner and size on a scale-1 canvas.
inline Layout at(float x, float y, float width, float height) {
    return {.anchorMin = {0, 0},
            .anchorMax = {0, 0},
            .pivot = {0, 0},
            .sizeDelta = {width, height},
            .anchoredPosition = {x, y}};
}

// Records the pointer events it receives as "tag:Down", "tag:Up", "tag:Click" (and the drag
// events as "tag:BeginDrag", "tag:Drag", "tag:EndDrag" when made a drag receiver).
struct PointerRecorder : platform::Behaviour, platform::PointerHandler {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void OnPointerDown(const platform::PointerEvent&) override { log->push_back(tag + ":Down"); }
    void OnPointerUp(const platform::PointerEvent&) override { log->push_back(tag + ":Up"); }
    void OnPointerClick(const platform::PointerEvent&) override { log->push_back(tag + ":Click"); }
    void OnBeginDrag(const platform::PointerEvent&) override { log->push_back(tag + ":BeginDrag"); }
    void OnDrag(const platform::PointerEvent& event) override {
        log->push_back(tag + ":Drag");
        drag_deltas.push_back(event.delta);
    }
    void OnEndDrag(const platform::PointerEvent&) override { log->push_back(tag + ":EndDrag"); }
    bool receives_drags() const override { return takes_drags; }

    bool takes_drags = false;
    // The delta of each drag event.
    std::vector<Vector2> drag_deltas;
};

} // namespace ui_testing

// A canvas whose units are screen pixels (1000 x 500) for the layout tests, and a helper that
// adds UI elements to it.
#pragma once

#include "platform/ui/ui.h"
#include "test_world.h"

namespace layout_test {

struct LayoutWorld {
    LayoutWorld() {
        world->screen() = {1000, 500};
        canvas = &world->create_object("Canvas");
        canvas->add_component<platform::Canvas>()->referenceResolution = {1000, 500};
    }
    // An element under `parent` (the canvas when null) of `size` at the parent's centre.
    platform::Object& Element(const std::string& name, platform::Vector2 size,
                              platform::Object* parent = nullptr) {
        platform::Object& o = world->create_object(name, parent ? parent : canvas);
        auto* rect = o.add_component<platform::RectTransform>();
        rect->sizeDelta = size;
        return o;
    }
    static platform::RectTransform& Rect(platform::Object& o) {
        return *o.get_component<platform::RectTransform>();
    }
    testing_support::TestWorld world{{"A"}, 1.0 / 60.0};
    platform::Object* canvas = nullptr;
};

} // namespace layout_test

// Internals of the UI: where elements land on the screen, the drawing order of every canvas,
// what an element needs to draw itself, and the checks of values read from scene files.
#pragma once

#include "platform/ui/ui.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui::detail {

// How an element's own canvas units map to screen pixels: pixel = origin + scale * unit, with
// the element's pivot at unit (0, 0).
struct Placement {
    Vector2 origin{0, 0};
    Vector2 scale{1, 1};
    // The element's rectangle in its own units.
    Vector2 local_min{0, 0};
    Vector2 local_size{0, 0};

    // The element's rectangle in screen pixels.
    Rect screen_rect() const;
};

// Screen pixels per canvas unit of `canvas` on a screen of `screen` pixels.
float scale_factor(const Canvas& canvas, Vector2 screen);
// The whole screen, measured in the canvas's units.
Placement canvas_placement(const Canvas& canvas, Vector2 screen);
// Where the element with rect transform `rect` lands inside its parent's placement.
Placement child_placement(const Placement& parent, const RectTransform& rect);
// Where `object`'s element lands, worked out through its ancestors up to its canvas.
Placement placement_of(const Object& object, Vector2 screen);
// The placement `object`'s element is laid out in (its parent's; the screen for a root).
Placement parent_placement(const Object& object, Vector2 screen);
// The anchoredPosition that puts `rect`'s pivot on screen point `pixels` inside `parent`.
Vector2 anchored_position_at(const Placement& parent, const RectTransform& rect, Vector2 pixels);

// One drawn element with what its canvas and canvas groups make of it.
struct Element {
    Graphic* graphic = nullptr;
    Placement placement;
    // The product of the canvas groups' alpha above it.
    float alpha = 1;
    // raycastTarget on, and every canvas group above blocks rays.
    bool catches_rays = false;
};

// Every enabled element of every active canvas, in drawing order (bottom-most first).
std::vector<Element> collect_elements(const World& world, Vector2 screen);

// What an element needs to draw itself.
struct DrawContext {
    render::Renderer& renderer;
    SpriteCache& sprites;
    Placement placement;
    // Turns the element's drawing by its local rotation about its pivot.
    Matrix4 turn{1.0f};
    float alpha = 1;

    // Model matrix of a quad (pivot at its bottom-left) covering `rect` in screen pixels.
    Matrix4 model(const Rect& rect) const;
};

// "Image on 'HUD/Play'": the component and where it is, for error lines.
std::string describe(const Component& component);
// Logs one error naming `component` and clamps `value` into lo..hi when it lies outside.
void check_range(const Component& component, std::string_view field, float& value, float lo,
                 float hi);

} // namespace platform::ui::detail

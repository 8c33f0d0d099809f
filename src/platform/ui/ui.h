// The user interface drawn over the world: screen-space canvases, rect transforms, images,
// rich-text labels, buttons, scroll views, canvas groups and elements that follow the pointer,
// and the system that lays them out, hit-tests the pointer against them, routes pointer events
// (press, release, click and drag) and draws them.
//
// A UI tree in a scene file:
//     { "name": "HUD", "components": [ { "type": "Canvas", "sortingOrder": 1 } ],
//       "children": [
//         { "name": "Play", "components": [
//             { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
//               "pivot": [0.5, 0], "sizeDelta": [300, 120], "anchoredPosition": [0, 40] },
//             { "type": "Image", "sprite": "sprites/ui/button.svg", "color": "#FFCC66" },
//             { "type": "Button", "onClick": [ { "target": { "ref": "menu" },
//                                                "method": "StartGame" } ] } ],
//           "children": [
//             { "name": "Label", "components": [
//                 { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
//                   "sizeDelta": [0, 0] },
//                 { "type": "Text", "text": "<b>Play</b>", "fontSize": 48,
//                   "alignment": "Center" } ] } ] } ] }
//
// Units: a canvas measures its elements in canvas units; one canvas unit is scaleFactor()
// screen pixels, so a layout made for the reference resolution fits any screen. Rectangles
// returned by the API are screen pixels with the origin at the bottom-left.
//
// Each frame the input module calls UiSystem::process_pointer (frame step 4) and the drawing
// module calls UiSystem::draw after the world cameras (frame step 9).
#pragma once

#include "platform/engine/action_list.h"
#include "platform/engine/animatable.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"
#include "platform/render/renderer.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace ui {
class UiSystem;
struct Rect;
namespace detail {
struct DrawContext;
}
} // namespace ui

namespace ui {

// An axis-aligned rectangle in screen pixels, origin bottom-left.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Whether `point` lies inside (edges included).
    bool contains(Vector2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace ui

// ---------------------------------------------------------------------------------------------
// Layout

// The root of a UI tree, drawn over the whole screen after the world cameras. Its object's
// children are laid out inside the screen rectangle.
class Canvas : public Behaviour {
public:
    // The screen size the layout was made for, in canvas units.
    Vector2 referenceResolution{1920, 1080};
    // How the scale follows the screen: 0 follows the width, 1 the height, between blends
    // the two in log space.
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in increasing order; a higher one is on top and is hit first.
    int sortingOrder = 0;

    // Screen pixels per canvas unit for the current screen size.
    float scaleFactor() const;

    void Awake() override;
    static void Reflect(TypeBuilder<Canvas>& t);
};

// Places a UI element inside its parent's rectangle (the canvas's: the whole screen). Put one
// on every UI object beside its transform; the transform's local scale scales the element
// (and its children) around the pivot, its local z rotation turns the element's own drawing.
// The transform's local position is not used: anchoredPosition places the element.
class RectTransform : public Component {
public:
    // Corners of the anchor rectangle as fractions of the parent's rectangle.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point of the element (fractions of its size) that sits at the anchored position.
    Vector2 pivot{0.5f, 0.5f};
    // The element's size minus the anchor rectangle's size, in canvas units.
    Vector2 sizeDelta{100, 100};
    // The pivot's offset from its place in the anchor rectangle, in canvas units.
    Vector2 anchoredPosition{0, 0};

    // The element's rectangle on the current screen, in screen pixels.
    ui::Rect rect() const;
    // The bottom-left corner's offset from the anchor rectangle's, in canvas units.
    Vector2 offset_min() const { return anchoredPosition - sizeDelta * pivot; }
    // The top-right corner's offset from the anchor rectangle's, in canvas units.
    Vector2 offset_max() const { return anchoredPosition + sizeDelta * (Vector2(1) - pivot); }
    // Moves the bottom-left corner, keeping the top-right one.
    void set_offset_min(Vector2 offset);
    // Moves the top-right corner, keeping the bottom-left one.
    void set_offset_max(Vector2 offset);

    static void Reflect(TypeBuilder<RectTransform>& t);
};

// Fades, locks or lets clicks through a whole subtree at once.
class CanvasGroup : public Behaviour {
public:
    // Multiplies the opacity of every element below (0..1).
    float alpha = 1;
    // False: buttons below ignore the pointer.
    bool interactable = true;
    // False: elements below neither catch the pointer nor hide the world from it.
    bool blocksRaycasts = true;

    void Awake() override;
    static void Reflect(TypeBuilder<CanvasGroup>& t);
};

// ---------------------------------------------------------------------------------------------
// Drawn elements

// Something drawn in its rect transform's rectangle: an image or a label. An element without a
// rect transform fills its parent's rectangle.
class Graphic : public Behaviour {
public:
    // The image's tint (its colour when it has no sprite), or the label's text colour.
    Color color;
    // Whether the element catches the pointer (and so hides what is below it).
    bool raycastTarget;

protected:
    Graphic(bool catches_rays, Color tint) : color(tint), raycastTarget(catches_rays) {}

private:
    friend class ui::UiSystem;
    virtual void draw(const ui::detail::DrawContext& context) const = 0;
};

// A sprite (or a solid colour) stretched over the rectangle.
class Image : public Graphic, public Animatable {
public:
    Image() : Graphic(true, Color{}) {}

    // Path below assets/ ("sprites/ui/star.svg"); "" draws a solid rectangle of `color`.
    std::string sprite;
    // How much is drawn, from the left (0..1): 0.25 shows the sprite's left quarter, uncut.
    float fillAmount = 1;
    // Keeps the sprite's width / height, centred in the rectangle, instead of stretching it.
    bool preserveAspect = false;

    Color animated_color() const override { return color; }
    void set_animated_color(const Color& c) override { color = c; }
    void set_animated_sprite(const std::string& path) override { sprite = path; }

    void Awake() override;
    static void Reflect(TypeBuilder<Image>& t);

private:
    void draw(const ui::detail::DrawContext& context) const override;
};

// Where the lines of a label sit across its rectangle.
enum class TextAlignment { Left, Center, Right };

template <> struct EnumNames<TextAlignment> {
    static constexpr std::pair<TextAlignment, const char*> names[] = {
        {TextAlignment::Left, "Left"},
        {TextAlignment::Center, "Center"},
        {TextAlignment::Right, "Right"}};
};

// A rich-text label, centred vertically in its rectangle. Tags: <color=#RRGGBB(AA)>, <b>,
// <size=N> (N in canvas units) and their closing tags.
class Text : public Graphic {
public:
    Text() : Graphic(false, Color{0.2f, 0.2f, 0.2f, 1}) {}

    std::string text;
    // Size of untagged text, in canvas units.
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::Left;
    // Breaks lines at spaces to fit the rectangle's width.
    bool wrap = true;

    void Awake() override;
    static void Reflect(TypeBuilder<Text>& t);

private:
    void draw(const ui::detail::DrawContext& context) const override;
};

// ---------------------------------------------------------------------------------------------
// Pointer events

// What a pointer event tells its receiver.
struct PointerEvent {
    // The pointer's position now, in screen pixels.
    Vector2 position;
    // Where the pointer went down.
    Vector2 press_position;
    // The object that received the pointer-down (empty once a drag has ended the press).
    Handle<Object> pressed;
    // How far the pointer moved since the previous frame, in screen pixels (zero on a press).
    Vector2 delta{0, 0};
};

// Implemented by behaviours that react to the pointer on UI elements. The element hit and then
// its ancestors are searched for the nearest object carrying an enabled PointerHandler; every
// handler on that object receives the event. Pointer-up goes to the object that received the
// pointer-down; a click follows when the pointer goes up over that same object.
//
// Drags go to the nearest object, from the element hit up, with an enabled handler whose
// receives_drags() is true; it may be an ancestor of the one pressed (a scroll view around its
// buttons). A drag begins once the held pointer has moved more than UiSystem::drag_threshold_px()
// from where it went down: the pressed object gets its pointer-up then and no click follows.
// The drag receiver gets OnBeginDrag, then OnDrag in every frame the pointer moves (the first
// one right after OnBeginDrag), then OnEndDrag when the pointer goes up or is lost.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // Whether this handler takes drags; return true where OnBeginDrag and the rest are used.
    virtual bool receives_drags() const { return false; }
};

// A clickable element. While held down, the Image on the same object draws darker.
class Button : public Behaviour, public PointerHandler {
public:
    Button() = default;
    // Copies the configured fields; listeners added from code stay with the original.
    Button(const Button& other)
        : Behaviour(other), onClick(other.onClick), interactable(other.interactable) {}

    // Calls made when the button is clicked (configured in scene data).
    ActionList onClick;
    // False: the button ignores the pointer.
    bool interactable = true;
    // Functions called on each click after onClick (added by code).
    std::vector<std::function<void()>> listeners;

    // Adds a function to call on each click.
    void add_listener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    // Interactable itself and under no canvas group that forbids interaction.
    bool is_interactable() const;
    // Whether the pointer went down on the button and has not gone up yet.
    bool is_held() const { return held_; }
    // Runs onClick and the listeners, as a click does.
    void Press();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnDisable() override { held_ = false; }

    static void Reflect(TypeBuilder<Button>& t);

private:
    bool held_ = false;
};

// How a scroll view's content may move past the viewport's edges.
enum class MovementType {
    // Anywhere.
    Unrestricted,
    // Past the edges while dragged, with growing resistance; it springs back when let go.
    Elastic,
    // Never past the edges.
    Clamped
};

template <> struct EnumNames<MovementType> {
    static constexpr std::pair<MovementType, const char*> names[] = {
        {MovementType::Unrestricted, "Unrestricted"},
        {MovementType::Elastic, "Elastic"},
        {MovementType::Clamped, "Clamped"}};
};

// A scroll view: dragging moves a content rectangle behind a viewport rectangle; let go, the
// content coasts and slows down (inertia) and, past an edge, springs back (Elastic) or stops
// there (Clamped). Drags that start on buttons inside the content scroll the view, and those
// buttons get no click. The pointer must hit an element that catches rays (an Image on the
// viewport, or the content's items). The content moves by its anchoredPosition; its rectangle
// is compared with the viewport's in canvas units. Movement runs in LateUpdate on unscaled time.
// Disabling the scroll view stops its movement.
class ScrollRect : public Behaviour, public PointerHandler {
public:
    ScrollRect() = default;
    // Copies the configured fields; the movement and listeners added from code stay behind.
    ScrollRect(const ScrollRect& other);

    // The rectangle that moves (usually a child of the viewport).
    Handle<RectTransform> content;
    // The rectangle the content is seen through; empty: this object's own rectangle.
    Handle<RectTransform> viewport;
    // The axes along which the content moves.
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Elastic: roughly the seconds the content takes to spring back inside the edges.
    float elasticity = 0.1f;
    // Whether the content keeps moving after a release (or a fling), slowing down.
    bool inertia = true;
    // The share of its speed coasting content keeps after one second (0..1).
    float decelerationRate = 0.135f;
    // Canvas units the content moves per mouse-wheel step.
    float scrollSensitivity = 1;
    // Calls made (without an argument) in each frame the content moved against the viewport.
    ActionList onValueChanged;
    // Functions called after onValueChanged with the new normalized position (added by code).
    std::vector<std::function<void(Vector2)>> listeners;

    // Adds a function to call with the normalized position whenever the content moves.
    void add_listener(std::function<void(Vector2)> listener) {
        listeners.push_back(std::move(listener));
    }
    // The content's speed in canvas units per second.
    Vector2 velocity() const { return velocity_; }
    // Flings the content (with inertia on; without it the speed is dropped next frame).
    void set_velocity(Vector2 velocity) { velocity_ = velocity; }
    // Where the viewport is over the content, per axis: 0 shows the left / bottom edge, 1 the
    // right / top edge. Content no larger than the viewport along an axis reads 0 there.
    Vector2 normalized_position() const;
    // Moves the content so that normalized_position() reads `position` on the scrolling axes.
    void set_normalized_position(Vector2 position);
    float horizontal_normalized_position() const { return normalized_position().x; }
    void set_horizontal_normalized_position(float value);
    float vertical_normalized_position() const { return normalized_position().y; }
    void set_vertical_normalized_position(float value);
    // Stops coasting and springing back.
    void stop_movement() { velocity_ = {0, 0}; }
    // Whether the pointer is dragging the content now.
    bool is_dragging() const { return dragging_; }
    // Scrolls as a mouse wheel does by `steps` (positive y shows what is above, positive x
    // what is to the right); a view that scrolls along one axis takes the larger step for it.
    void scroll(Vector2 steps);

    bool receives_drags() const override { return true; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<ScrollRect>& t);

private:
    // A rectangle in the units of the content's anchoredPosition.
    struct Box {
        Vector2 min{0, 0}, max{0, 0};
        Vector2 size() const { return max - min; }
        bool operator==(const Box&) const = default;
    };
    // Screen pixels per unit of the content's anchoredPosition.
    Vector2 pixels_per_unit() const;
    Box view_box() const;
    // The content's box, grown to the viewport's size (around the content's pivot) along axes
    // where it is smaller, so that smaller content rests where its pivot puts it.
    Box content_box() const;
    // How far content moved by `delta` must move back to lie within the edges, per axis.
    Vector2 edge_offset(Vector2 delta) const;
    // Moves the content to `position` along the scrolling axes.
    void set_content_position(Vector2 position);
    void notify_if_moved();

    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    Vector2 drag_start_pointer_{0, 0};
    Vector2 drag_start_content_{0, 0};
    Vector2 previous_position_{0, 0};
    // The content against the viewport when listeners were last told (empty before that).
    std::optional<std::pair<Box, Box>> reported_;
};

// Lines up the active children of its element from left to right, each on the element's
// vertical middle, `spacing` canvas units apart, and widens the element to the row. Children
// are placed by their sizeDelta, so a child's scale (a zoomed tile) does not move the others.
// It lays out on creation and in every Update, so children added from code find their place
// before the frame is drawn.
class HorizontalLayoutGroup : public Behaviour {
public:
    // Canvas units between two neighbours.
    float spacing = 0;

    // Places the children now.
    void layout();

    void Awake() override { layout(); }
    void Update() override { layout(); }
    static void Reflect(TypeBuilder<HorizontalLayoutGroup>& t);
};

// Keeps its rect transform's pivot on the pointer while enabled, as a picked item follows the
// finger. Put it beside a RectTransform; it places the element every frame in LateUpdate.
class FollowPointer : public Behaviour {
public:
    // Where the pivot sits from the pointer (lifts the item above a finger), in the units of
    // anchoredPosition: canvas units unless a parent is scaled.
    Vector2 offset{0, 0};
    // Where to follow instead of the pointer while it answers (a demonstration's virtual
    // pointer, in screen pixels); unset or answering none, the real pointer.
    std::function<std::optional<Vector2>()> pointerSource;

    void Awake() override;
    void OnEnable() override { follow(); }
    void LateUpdate() override { follow(); }
    static void Reflect(TypeBuilder<FollowPointer>& t);

private:
    void follow();
};

namespace ui {

// A screen position (pixels, bottom-left origin) in `canvas`'s units (its bottom-left is 0, 0).
Vector2 screen_to_canvas(const Canvas& canvas, Vector2 pixels);
// A position in `canvas`'s units as screen pixels.
Vector2 canvas_to_screen(const Canvas& canvas, Vector2 units);

namespace detail {
// Sprite ids of one renderer by path, so each path is looked up once.
class SpriteCache {
public:
    // The id of `path` (below assets/) on `renderer`; "" is the solid-colour id.
    render::SpriteId get(render::Renderer& renderer, const std::string& path);

private:
    const render::Renderer* renderer_ = nullptr;
    std::map<std::string, render::SpriteId, std::less<>> ids_;
};
} // namespace detail

// The world's UI: layout queries, pointer routing and drawing of every active canvas.
// Get it with world.system<ui::UiSystem>(). It takes the pointer from the world's input each
// frame, right after the input is polled, and tells the input where the UI catches it.
class UiSystem : public FrameHooks {
public:
    explicit UiSystem(World& world);
    // Routes the input's pointer of this frame (frame step 4).
    void poll_input() override;

    // Whether `pixels` (screen position) is over an element that catches the pointer: an
    // enabled Image or Text with raycastTarget on an active object, under no canvas group that
    // lets rays through.
    bool is_pointer_over_ui(Vector2 pixels) const;
    // Routes this frame's pointer state to the UI: pointer-down on the top-most element hit
    // when `pressed`, drag events while it is held and moves, pointer-up and perhaps click when
    // `released`. A press that ends without a release (the pointer lost) gets its pointer-up
    // (and end-drag) and no click.
    void process_pointer(Vector2 pixels, bool pressed, bool held, bool released);
    // How far (screen pixels) a held pointer must move from where it went down before a drag
    // begins: 10 pixels on screens up to 96 dpi, proportionally more on denser screens, so a
    // finger's wobble on a phone stays a tap.
    float drag_threshold_px() const;
    // Draws every active canvas in increasing sortingOrder, each element after its parent and
    // earlier siblings, over whatever the renderer holds (call after the world cameras).
    void draw(render::Renderer& renderer, int width_px, int height_px);

private:
    // The object of the top-most element that catches rays at `pixels`, or null.
    Object* object_at(Vector2 pixels) const;
    // Sends the drag events of a held or just released pointer at `pixels`.
    void route_drag(const PointerEvent& event, bool ended);

    World& world_;
    // Received the pointer-down and waits for its pointer-up.
    Handle<Object> pressed_;
    // Would receive a drag of the press in progress.
    Handle<Object> drag_target_;
    bool dragging_ = false;
    Vector2 press_position_{0, 0};
    // Where the pointer was in the previous call.
    Vector2 last_position_{0, 0};
    detail::SpriteCache sprites_;
};

} // namespace ui
} // namespace platform

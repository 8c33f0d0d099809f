/*
 * Turns the pointer state of each frame into callbacks on UI objects, and draws the elements those
 * objects carry. poll_input hands the state to process_pointer, which picks the target objects at
 * the press and holds on to them until the gesture ends, while route_drag decides when the press
 * becomes a drag. Hit tests and drawing both lay the elements out afresh through
 * detail::collect_elements, so no layout is kept between calls. The gesture lives in pressed_,
 * drag_target_, dragging_ and the two remembered positions, so process_pointer has to see the
 * frames in order.
 */
#include "platform/input/input.h"
#include "platform/ui/detail/layout.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace platform::ui {
namespace {

Vector2 screen_size(World& world) {
    return {static_cast<float>(world.screen().width), static_cast<float>(world.screen().height)};
}

// The enabled pointer handlers on an active object.
std::vector<PointerHandler*> handlers_on(const Object& object) {
    std::vector<PointerHandler*> found;
    if (!object.active_in_hierarchy()) {
        return found;
    }
    // Only components that are both a Behaviour and a PointerHandler are collected. send() relies
    // on this when it casts each handler back to Behaviour and dereferences the result unchecked.
    for (const auto& component : object.components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        auto* handler = dynamic_cast<PointerHandler*>(component.get());
        if (behaviour && handler && behaviour->enabled()) {
            found.push_back(handler);
        }
    }
    return found;
}

// Whether any enabled handler on `object` takes drags.
bool takes_drags(const Object& object) {
    const auto handlers = handlers_on(object);
    return std::ranges::any_of(handlers,
                               [](const PointerHandler* h) { return h->receives_drags(); });
}

// The nearest object from `start` up for which `fits` holds, or null.
template <class Fits> Object* nearest(Object* start, Fits fits) {
    for (Object* o = start; o; o = o->parent()) {
        if (fits(*o)) {
            return o;
        }
    }
    return nullptr;
}

// Whether `object` carries any enabled pointer handler.
bool has_handlers(const Object& object) {
    return !handlers_on(object).empty();
}

// The top-most element that catches rays at `pixels`, or null.
const detail::Element* top_hit(const std::vector<detail::Element>& elements, Vector2 pixels) {
    // Walks backwards because draw() paints in list order, so the last element lies on top. An
    // element that does not catch rays lets the pointer through to the ones below it. The result
    // points into `elements` and is valid only as long as that vector.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->catches_rays && it->placement.screen_rect().contains(pixels)) {
            return &*it;
        }
    }
    return nullptr;
}

// How a pointer callback is named in the log.
std::string_view pointer_callback_name(void (PointerHandler::*callback)(const PointerEvent&)) {
    using Callback = void (PointerHandler::*)(const PointerEvent&);
    static const std::pair<Callback, std::string_view> names[] = {
        {&PointerHandler::OnPointerDown, "OnPointerDown"},
        {&PointerHandler::OnPointerUp, "OnPointerUp"},
        {&PointerHandler::OnPointerClick, "OnPointerClick"},
        {&PointerHandler::OnBeginDrag, "OnBeginDrag"},
        {&PointerHandler::OnDrag, "OnDrag"},
        {&PointerHandler::OnEndDrag, "OnEndDrag"}};
    for (const auto& [known, name] : names) {
        if (known == callback) {
            return name;
        }
    }
    return "a pointer event";
}

void send(Object& target, void (PointerHandler::*callback)(const PointerEvent&),
          const PointerEvent& event) {
    // A handler may add or remove components: keep the ones found before the first call alive.
    const auto keep = target.components();
    for (PointerHandler* handler : handlers_on(target)) {
        guarded_call(*dynamic_cast<Behaviour*>(handler), pointer_callback_name(callback),
                     [&] { (handler->*callback)(event); });
    }
}

} // namespace

render::SpriteId detail::SpriteCache::get(render::Renderer& renderer, const std::string& path) {
    // Ids are kept for one renderer at a time: when another one is passed in, the old ids are
    // dropped and each path is loaded again on demand.
    if (&renderer != renderer_) {
        renderer_ = &renderer;
        ids_.clear();
    }
    if (path.empty()) {
        return {};
    }
    if (auto it = ids_.find(path); it != ids_.end()) {
        return it->second;
    }
    const std::string ext = std::filesystem::path(path).extension().string();
    const bool raster = ext == ".png" || ext == ".jpg" || ext == ".jpeg";
    const render::SpriteId id = raster ? renderer.load_image(path) : renderer.load_sprite(path);
    ids_.emplace(path, id);
    return id;
}

Object* UiSystem::object_at(Vector2 pixels) const {
    const auto elements = detail::collect_elements(world_, screen_size(world_));
    const detail::Element* hit = top_hit(elements, pixels);
    return hit ? &hit->graphic->object() : nullptr;
}

UiSystem::UiSystem(World& world) : world_(world) {
    // The input joins the frame first, so its state is fresh when poll_input below runs.
    Input& input = world.system<Input>();
    input.over_ui = [this](Vector2 p) { return is_pointer_over_ui(p); };
}

void UiSystem::poll_input() {
    const Input& input = world_.system<Input>();
    process_pointer(input.pointer_position(), input.pointer_pressed(), input.pointer_held(),
                    input.pointer_released());
}

bool UiSystem::is_pointer_over_ui(Vector2 pixels) const {
    return top_hit(detail::collect_elements(world_, screen_size(world_)), pixels) != nullptr;
}

float UiSystem::drag_threshold_px() const {
    constexpr float kThresholdPx = 10;
    constexpr float kBaseDpi = 96;
    // The threshold grows with the density of the screen but never drops below 10 pixels: 192 dpi
    // gives 20, while 72 dpi still gives 10.
    return kThresholdPx * std::max(1.0f, world_.screen().dpi / kBaseDpi);
}

void UiSystem::process_pointer(Vector2 pixels, bool pressed, bool held, bool released) {
    // On the frame of a press the last position may belong to an earlier gesture, so the jump from
    // there to here is not reported as movement.
    const Vector2 delta = pressed ? Vector2(0) : pixels - last_position_;
    last_position_ = pixels;
    if (pressed) {
        Object* hit = object_at(pixels);
        // The two targets are looked up separately and may differ. With a button that ignores
        // drags inside a list that takes them, the button gets the press and the list gets the
        // drag.
        pressed_ = nearest(hit, has_handlers);
        drag_target_ = nearest(hit, takes_drags);
        dragging_ = false;
        press_position_ = pixels;
        if (Object* target = pressed_.get()) {
            send(*target, &PointerHandler::OnPointerDown, {pixels, pixels, pressed_});
        }
    }
    // The pointer vanished without a release. This ends the gesture like a release, with
    // OnPointerUp and OnEndDrag where they are due, but without a click.
    const bool lost = !pressed && !held && !released;
    route_drag({pixels, press_position_, pressed_, delta}, released || lost);
    if (!(released || lost) || !pressed_) {
        return;
    }
    // Cleared before the callbacks run, so the press is already over in the system's state when a
    // handler reacts to it.
    const Handle<Object> target = std::exchange(pressed_, {});
    const PointerEvent event{pixels, press_position_, target, delta};
    send(*target, &PointerHandler::OnPointerUp, event);
    // A click needs the pointer to be released over the same handler object that took the press.
    // The handle is tested again because OnPointerUp may have destroyed the object.
    if (released && target && nearest(object_at(pixels), has_handlers) == target.get()) {
        send(*target, &PointerHandler::OnPointerClick, event);
    }
}

void UiSystem::route_drag(const PointerEvent& event, bool ended) {
    const Vector2 moved = event.position - press_position_;
    const float threshold = drag_threshold_px();
    // Compares squared lengths to avoid a root: with a threshold of 10, a move of (6, 8) gives 100
    // and is still a press, while (7, 8) gives 113 and starts the drag. A gesture that ends in
    // this frame no longer starts one.
    if (drag_target_ && !dragging_ && !ended && glm::dot(moved, moved) > threshold * threshold) {
        dragging_ = true;
        // The press becomes a drag: the pressed object lets go now and is not clicked.
        if (const Handle<Object> target = std::exchange(pressed_, {})) {
            send(*target, &PointerHandler::OnPointerUp, event);
        }
        send(*drag_target_, &PointerHandler::OnBeginDrag, {event.position, press_position_});
    }
    Object* target = drag_target_.get();
    // Runs in the frame that began the drag too, so OnBeginDrag can be followed at once by OnDrag.
    // The delta covers this frame's movement only, not the whole way from the press.
    if (dragging_ && target && event.delta != Vector2(0)) {
        send(*target, &PointerHandler::OnDrag, {event.position, press_position_, {}, event.delta});
    }
    if (!ended) {
        return;
    }
    drag_target_.reset();
    // dragging_ is reset even when the target is gone, so the next gesture starts clean.
    if (std::exchange(dragging_, false) && target) {
        send(*target, &PointerHandler::OnEndDrag, {event.position, press_position_});
    }
}

void UiSystem::draw(render::Renderer& renderer, int width_px, int height_px) {
    const Vector2 screen(width_px, height_px);
    renderer.set_viewport({0, 0, width_px, height_px});
    renderer.set_view_projection(render::ortho_pixels(screen.x, screen.y));
    for (const detail::Element& element : detail::collect_elements(world_, screen)) {
        const Vector3 pivot(element.placement.origin, 0);
        // Read from right to left: moves the pivot to the origin, rotates, and moves it back, so
        // the element turns around its own pivot and the pivot stays in place.
        const Matrix4 turn = glm::translate(Matrix4(1.0f), pivot) *
                             glm::mat4_cast(element.graphic->transform().local_rotation()) *
                             glm::translate(Matrix4(1.0f), -pivot);
        element.graphic->draw({renderer, sprites_, element.placement, turn, element.alpha});
    }
}

} // namespace platform::ui

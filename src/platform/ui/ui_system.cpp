#include "platform/input/input.h"
#include "platform/ui/detail/layout.h"
#include "platform/ui/ui.h"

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
    for (const auto& component : object.components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        auto* handler = dynamic_cast<PointerHandler*>(component.get());
        if (behaviour && handler && behaviour->enabled()) {
            found.push_back(handler);
        }
    }
    return found;
}

// The top-most element that catches rays at `pixels`, or null.
const detail::Element* top_hit(const std::vector<detail::Element>& elements, Vector2 pixels) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->catches_rays && it->placement.screen_rect().contains(pixels)) {
            return &*it;
        }
    }
    return nullptr;
}

void send(Object& target, void (PointerHandler::*callback)(const PointerEvent&),
          const PointerEvent& event) {
    // A handler may add or remove components: keep the ones found before the first call alive.
    const auto keep = target.components();
    for (PointerHandler* handler : handlers_on(target)) {
        (handler->*callback)(event);
    }
}

} // namespace

render::SpriteId detail::SpriteCache::get(render::Renderer& renderer, const std::string& path) {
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

Object* UiSystem::handler_at(Vector2 pixels) const {
    const auto elements = detail::collect_elements(world_, screen_size(world_));
    const detail::Element* hit = top_hit(elements, pixels);
    for (Object* o = hit ? &hit->graphic->object() : nullptr; o; o = o->parent()) {
        if (!handlers_on(*o).empty()) {
            return o;
        }
    }
    return nullptr;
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

void UiSystem::process_pointer(Vector2 pixels, bool pressed, bool held, bool released) {
    if (pressed) {
        pressed_ = handler_at(pixels);
        press_position_ = pixels;
        if (Object* target = pressed_.get()) {
            send(*target, &PointerHandler::OnPointerDown, {pixels, pixels, pressed_});
        }
    }
    const bool lost = !pressed && !held && !released;
    if (!(released || lost) || !pressed_) {
        return;
    }
    const Handle<Object> target = std::exchange(pressed_, {});
    const PointerEvent event{pixels, press_position_, target};
    send(*target, &PointerHandler::OnPointerUp, event);
    if (released && target && handler_at(pixels) == target.get()) {
        send(*target, &PointerHandler::OnPointerClick, event);
    }
}

void UiSystem::draw(render::Renderer& renderer, int width_px, int height_px) {
    const Vector2 screen(width_px, height_px);
    renderer.set_viewport({0, 0, width_px, height_px});
    renderer.set_view_projection(render::ortho_pixels(screen.x, screen.y));
    for (const detail::Element& element : detail::collect_elements(world_, screen)) {
        const Vector3 pivot(element.placement.origin, 0);
        const Matrix4 turn = glm::translate(Matrix4(1.0f), pivot) *
                             glm::mat4_cast(element.graphic->transform().local_rotation()) *
                             glm::translate(Matrix4(1.0f), -pivot);
        element.graphic->draw({renderer, sprites_, element.placement, turn, element.alpha});
    }
}

} // namespace platform::ui

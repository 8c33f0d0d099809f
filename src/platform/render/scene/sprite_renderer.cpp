/*
 * Each frame, the enabled cameras are drawn in order of depth, and the UI goes over them. For each
 * camera, a walk of the object tree turns sprites, particle systems and masks into flat lists; the
 * items are sorted, their new pictures loaded in one batch, and then they are drawn back to front,
 * with masks looked up sprite by sprite. The lists, the visit counter and the last mask set belong
 * to one camera's pass and are emptied before the next, while the picture ids are kept from frame
 * to frame. The table of sorting layers is shared by all worlds and gives layer names their
 * drawing rank.
 */
#include "platform/render/scene/sprite_renderer.h"

#include "platform/engine/log.h"
#include "platform/render/particles/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/scene/camera.h"
#include "platform/render/scene/material.h"
#include "platform/render/scene/screen_capture.h"
#include "platform/render/scene/sprite_mask.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <set>

namespace platform {
namespace {

std::vector<std::string>& sorting_layers() {
    static std::vector<std::string> layers{"Background", "Default",    "Items",
                                           "Toppings",   "Foreground", "Front"};
    return layers;
}

} // namespace

// The result is a position in the current list, so it goes stale when the list is replaced. Sort
// keys are rebuilt for each camera, which is how a new list takes effect. With the built-in list
// "Items" gives 2.
int sorting_layer_index(std::string_view name) {
    const auto& layers = sorting_layers();
    auto it = std::find(layers.begin(), layers.end(), name);
    if (it != layers.end()) {
        return static_cast<int>(it - layers.begin());
    }
    // Names are looked up for each sprite in each pass, so without this memory one misspelt layer
    // would fill the log.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second) {
        log_error("render",
                  "unknown sorting layer '" + std::string(name) + "'; drawn in \"Default\"");
    }
    // The list always holds "Default" (set_sorting_layers sees to it).
    return static_cast<int>(std::find(layers.begin(), layers.end(), "Default") - layers.begin());
}

// Both checks run on the argument before it is moved into place, so a throw leaves the layers in
// use untouched.
void set_sorting_layers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) {
        throw DataError("sortingLayers: the list of sorting layers must hold \"Default\"");
    }
    for (auto it = names.begin(); it != names.end(); ++it) {
        // The search covers only the names before this one and returns `it` when there is no
        // match. In {"Default", "Items", "Default"} the third entry finds the first and throws.
        if (std::find(names.begin(), it, *it) != it) {
            throw DataError("sortingLayers: \"" + *it + "\" is listed twice");
        }
    }
    sorting_layers() = std::move(names);
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("sortingLayerName", &SpriteRenderer::sortingLayerName)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .field("pivot", &SpriteRenderer::pivot)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("maskInteraction", &SpriteRenderer::maskInteraction)
        .field("material", &SpriteRenderer::material);
}
REGISTER_COMPONENT(SpriteRenderer);

void SortingGroup::Reflect(TypeBuilder<SortingGroup>& t) {
    t.field("sortingLayerName", &SortingGroup::sortingLayerName)
        .field("sortingOrder", &SortingGroup::sortingOrder);
}
REGISTER_COMPONENT(SortingGroup);

// One level of sorting: a group or the sprite itself.
struct SortKey {
    int layer;
    int order;
    float distance;
    // Number handed out during the tree walk, unique within one camera's pass. It settles ties in
    // tree order, which std::sort alone would not, and it also serves as the identity of a sorting
    // group.
    std::uint64_t visit;
    bool operator<(const SortKey& o) const {
        if (layer != o.layer) {
            return layer < o.layer;
        }
        if (order != o.order) {
            return order < o.order;
        }
        if (distance != o.distance) {
            return distance > o.distance; // farther first
        }
        return visit < o.visit;
    }
};

// A sprite or a particle system, sorted alike.
struct SceneRenderer::Item {
    // Keys of the enclosing groups, outermost first, then the item's own. They compare from the
    // front, so a group sorts as a block: a sprite on layer 5 in a group on layer 2 has keys (2,
    // 5) and draws below a lone sprite on layer 3.
    std::vector<SortKey> keys;
    const SpriteRenderer* sprite;
    // Set for a particle system, and then `sprite` is null; for a sprite it is the other way
    // round.
    const ParticleSystem* particles = nullptr;
};

// A mask with the sorting groups around it (its scope) and its range as (layer, order) keys.
struct SceneRenderer::MaskEntry {
    std::vector<SortKey> scope;
    const SpriteMask* mask;
    std::pair<int, int> back;
    std::pair<int, int> front;
};

// World and renderer are held by reference and must outlive this object. The world is told of the
// renderer here, and the destructor takes it back.
SceneRenderer::SceneRenderer(World& world, render::Renderer& renderer)
    : world_(world), renderer_(renderer) {
    detail::set_world_renderer(world_, &renderer_);
}

SceneRenderer::~SceneRenderer() {
    detail::set_world_renderer(world_, nullptr);
}

// Walks depth first, with `chain` holding the enabled groups from the root down to this object. An
// inactive object ends the walk for its whole subtree. On one object sprites are visited before
// particle systems, so at equal layer and order the sprites draw first.
void SceneRenderer::collect(const Object& object, std::vector<SortKey>& chain,
                            const Matrix4& view) {
    if (!object.active_self()) {
        return;
    }
    // View space looks along negative z, hence the sign: with an unrotated camera at z = 10, an
    // object at z = 0 has view z -10 and distance 10.
    auto distance = [&] { return -(view * Vector4(object.transform().position(), 1)).z; };
    bool grouped = false;
    // A disabled group adds no level, so its subtree sorts directly in the scope around it.
    if (const auto* group = object.get_component<SortingGroup>(); group && group->enabled()) {
        chain.push_back({sorting_layer_index(group->sortingLayerName), group->sortingOrder,
                         distance(), visit_++});
        grouped = true;
    }
    for (const auto* s : object.get_components<SpriteRenderer>()) {
        if (!s->enabled() || s->sprite.empty()) {
            continue;
        }
        // The item copies the chain before adding its own key, so the chain stays as it was for
        // siblings and children.
        Item item{chain, s};
        item.keys.push_back(
            {sorting_layer_index(s->sortingLayerName), s->sortingOrder, distance(), visit_++});
        items_.push_back(std::move(item));
    }
    for (const auto* m : object.get_components<SpriteMask>()) {
        if (!m->enabled() || m->sprite.empty()) {
            continue;
        }
        // A mask stores only its scope and no key of its own. A group on the mask's own object is
        // already in the chain, so it counts as part of that scope.
        masks_.push_back({chain,
                          m,
                          {sorting_layer_index(m->backSortingLayerName), m->backSortingOrder},
                          {sorting_layer_index(m->frontSortingLayerName), m->frontSortingOrder}});
    }
    for (const auto* p : object.get_components<ParticleSystem>()) {
        if (!p->enabled() || p->particleCount() == 0) {
            continue;
        }
        Item item{chain, nullptr, p};
        item.keys.push_back(
            {sorting_layer_index(p->sortingLayerName), p->sortingOrder, distance(), visit_++});
        items_.push_back(std::move(item));
    }
    for (const auto& child : object.children()) {
        collect(*child, chain, view);
    }
    // Undo this object's level, or its later siblings would sort inside its group.
    if (grouped) {
        chain.pop_back();
    }
}

// Only queues pictures with the renderer; the ids are still fetched by sprite_id when something is
// drawn. Pictures of particle systems are not gathered here.
void SceneRenderer::preload(const World::SceneObjects& objects) {
    std::vector<std::filesystem::path> paths;
    // As collect finds them: in active objects, on enabled sprites and masks.
    const auto wanted = [&](const auto* picture) {
        if (picture->enabled() && !picture->sprite.empty()) {
            paths.emplace_back(picture->sprite);
        }
    };
    for (const auto& root : objects) {
        for (const auto* s : root->get_components_in_children<SpriteRenderer>()) {
            wanted(s);
        }
        for (const auto* m : root->get_components_in_children<SpriteMask>()) {
            wanted(m);
        }
    }
    renderer_.preload_sprites(paths);
}

void SceneRenderer::load_new_sprites() {
    std::vector<std::filesystem::path> paths;
    const auto wanted = [&](const std::string& path) {
        if (!path.empty() && !sprite_ids_.contains(path)) {
            paths.emplace_back(path);
        }
    };
    for (const Item& item : items_) {
        wanted(item.sprite != nullptr ? item.sprite->sprite : item.particles->sprite);
    }
    for (const MaskEntry& mask : masks_) {
        wanted(mask.mask->sprite);
    }
    // A single new picture gains nothing from a batch and is left to sprite_id, which loads it
    // when it is drawn.
    if (paths.size() > 1) {
        renderer_.load_sprites(paths);
    }
}

render::SpriteId SceneRenderer::sprite_id(const std::string& path) {
    // One lookup both finds a known path and reserves a place for a new one; the 0 is replaced by
    // the loaded id just below.
    auto [it, fresh] = sprite_ids_.try_emplace(path, 0);
    if (fresh) {
        it->second = renderer_.load_sprite(path).value;
    }
    return {it->second};
}

render::QuadDraw SceneRenderer::picture_quad(const std::string& path, float pixels_per_unit,
                                             const Vector2& pivot, const Transform& transform) {
    render::QuadDraw quad;
    quad.sprite = sprite_id(path);
    const Vector2 px = renderer_.sprite_size_px(quad.sprite);
    // Scaling stands on the right, so it applies before the object's transform. A picture of 200
    // by 100 pixels at 100 pixels per unit becomes 2 by 1 units. The divisor must not be zero.
    quad.model =
        transform.local_to_world() * glm::scale(Matrix4(1), Vector3(px / pixels_per_unit, 1));
    quad.pivot = pivot;
    return quad;
}

void SceneRenderer::draw_particles(const ParticleSystem& particles, const Quaternion& facing) {
    // No sprite: solid squares of the particle's colour.
    const render::SpriteId id =
        particles.sprite.empty() ? render::SpriteId{} : sprite_id(particles.sprite);
    const Vector2 px = renderer_.sprite_size_px(id);
    // A particle's size is its width, and the height follows the picture: 64 by 32 pixels gives
    // 0.5, so size 2 draws 2 by 1. A width of zero falls back to a square.
    const float aspect = px.x > 0 ? px.y / px.x : 1.0f;
    const Matrix4 face = glm::mat4_cast(facing);
    for (const DrawnParticle& p : particles.drawn_particles()) {
        render::QuadDraw quad;
        quad.sprite = id;
        // Read from right to left: size the quad, spin it about its own axis, turn it to face the
        // camera, then move it into place. Spinning after the turn would tilt it out of the
        // camera's plane.
        quad.model = glm::translate(Matrix4(1), p.position) * face *
                     glm::rotate(Matrix4(1), glm::radians(p.rotation), Vector3(0, 0, 1)) *
                     glm::scale(Matrix4(1), Vector3(p.size, p.size * aspect, 1));
        quad.tint = p.color;
        renderer_.draw_quad(quad);
    }
}

// Returns indices into masks_ in rising order. `depth` is the length of the deepest matching scope
// so far; a deeper match discards what was found, and shallower ones are skipped.
std::vector<std::size_t> SceneRenderer::masks_over(const Item& item) const {
    // Groups are told apart by visit number, since two different groups may share layer, order and
    // distance.
    auto same_group = [](const SortKey& a, const SortKey& b) { return a.visit == b.visit; };
    std::vector<std::size_t> found;
    std::size_t depth = 0;
    for (std::size_t i = 0; i < masks_.size(); ++i) {
        const MaskEntry& m = masks_[i];
        // The last key is the sprite's own, so a scope as long as the chain holds no sprite.
        if (m.scope.size() >= item.keys.size() || m.scope.size() < depth ||
            !std::equal(m.scope.begin(), m.scope.end(), item.keys.begin(), same_group)) {
            continue;
        }
        // The key just below the mask's scope. For a sprite on (5, 7) in a group on (3, 1), a mask
        // outside the group tests (3, 1) and a mask within it tests (5, 7).
        const SortKey& k = item.keys[m.scope.size()];
        const std::pair key{k.layer, k.order};
        // From back (1, 0) to front (1, 5), key (1, 0) is out and (1, 5) is in. A mask that fails
        // here does not raise `depth`, so masks of an outer scope can still apply.
        if (m.mask->isCustomRangeActive && !(m.back < key && key <= m.front)) {
            continue;
        }
        // Only the innermost scope with masks for the sprite counts.
        if (m.scope.size() > depth) {
            found.clear();
            depth = m.scope.size();
        }
        found.push_back(i);
    }
    return found;
}

render::MaskSetId SceneRenderer::mark_masks(const std::vector<std::size_t>& masks) {
    // Neighbouring sprites under the same masks share one set: lists {0, 2}, {0, 2}, {1} add two.
    // Callers pass a list that is not empty, so it cannot match the emptied marked_ at the start
    // of a camera's pass.
    if (masks == marked_) {
        return {marked_set_};
    }
    std::vector<render::QuadDraw> quads;
    for (std::size_t i : masks) {
        const SpriteMask& m = *masks_[i].mask;
        quads.push_back(picture_quad(m.sprite, m.pixelsPerUnit, m.pivot, m.transform()));
    }
    marked_ = masks;
    marked_set_ = renderer_.add_masks(quads).value;
    return {marked_set_};
}

void SceneRenderer::draw_sprite(const Item& item) {
    const SpriteRenderer& s = *item.sprite;
    render::QuadDraw quad = picture_quad(s.sprite, s.pixelsPerUnit, s.pivot, s.transform());
    // The mirroring is applied before the object's transform, so it follows the picture's own axes
    // even when the object is rotated.
    quad.model =
        quad.model * glm::scale(Matrix4(1), Vector3(s.flipX ? -1 : 1, s.flipY ? -1 : 1, 1));
    quad.tint = s.color;
    if (const Material* material = s.material.get()) {
        quad.tint.a *= material->visibility();
    }
    if (s.maskInteraction != SpriteMaskInteraction::None) {
        const bool inside = s.maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
        const std::vector<std::size_t> over = masks_over(item);
        if (over.empty() && inside) {
            return; // nothing to show through
        }
        if (!over.empty()) {
            quad.mask = inside ? render::MaskMode::Inside : render::MaskMode::Outside;
            quad.masks = mark_masks(over);
        }
    }
    renderer_.draw_quad(quad);
    // Counts draws across all cameras of the frame, so a sprite drawn by two cameras counts twice.
    // Particle systems are not counted.
    ++sprites_drawn_;
}

// Stretches the quad over the current camera's viewport, replacing its model and pivot. It needs
// camera_ to be set, and puts the camera's projection back for the world drawing that follows.
void SceneRenderer::draw_over_viewport(render::QuadDraw quad) {
    const Camera::PixelRect r = camera_->pixel_rect();
    renderer_.set_view_projection(render::ortho_pixels(r.width, r.height));
    quad.model = glm::scale(Matrix4(1), Vector3(r.width, r.height, 1));
    quad.pivot = {0, 0};
    renderer_.draw_quad(quad);
    renderer_.set_view_projection(camera_->view_projection());
}

void SceneRenderer::render() {
    const Screen& screen = world_.screen();
    std::vector<Camera*> cameras;
    for (Camera* c : world_.find_components<Camera>()) {
        if (c->is_active_and_enabled()) {
            cameras.push_back(c);
        }
    }
    // Stable, so cameras of equal depth keep the order in which they were found.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Screens of another shape than the scene's show bars around it, in the first camera's
    // background colour so that they read as part of the picture.
    renderer_.begin_frame(cameras.empty() ? Color{0, 0, 0, 1} : cameras.front()->backgroundColor);
    sprites_drawn_ = 0;
    for (Camera* camera : cameras) {
        camera_ = camera;
        const Camera::PixelRect r = camera->pixel_rect();
        const render::ViewportRect viewport{static_cast<int>(r.x), static_cast<int>(r.y),
                                            static_cast<int>(r.width), static_cast<int>(r.height)};
        renderer_.set_viewport(viewport);
        // The camera's background fills its own viewport. The first camera's opaque background
        // is already there: the frame was cleared to it.
        if (camera != cameras.front() || camera->backgroundColor.a < 1) {
            render::QuadDraw background;
            background.tint = camera->backgroundColor;
            draw_over_viewport(background);
        }
        // Still needed when no background quad was drawn, as then nothing has set this camera's
        // projection yet.
        renderer_.set_view_projection(camera->view_projection());

        // Built from position and rotation alone, so scale on the camera's object does not distort
        // the sorting distances.
        const Matrix4 view =
            glm::inverse(glm::translate(Matrix4(1), camera->transform().position()) *
                         glm::mat4_cast(camera->transform().rotation()));
        // Distances depend on the camera, so everything is gathered anew. marked_ holds indices
        // into masks_ and has to be emptied with it, or an old set could pass for a new one.
        items_.clear();
        masks_.clear();
        marked_.clear();
        visit_ = 0;
        std::vector<SortKey> chain;
        for (const auto& root : world_.roots()) {
            collect(*root, chain, view);
        }
        std::sort(items_.begin(), items_.end(),
                  [](const Item& a, const Item& b) { return a.keys < b.keys; });
        load_new_sprites();
        for (const Item& item : items_) {
            if (item.particles) {
                draw_particles(*item.particles, camera->transform().rotation());
                continue;
            }
            draw_sprite(item);
        }
    }
    // Back to the full screen, or the UI would be confined to the last camera's viewport. This
    // part also runs when there are no cameras.
    renderer_.set_viewport({0, 0, screen.width, screen.height});
    world_.system<ui::UiSystem>().draw(renderer_, screen.width, screen.height);
    renderer_.end_frame();
}

} // namespace platform

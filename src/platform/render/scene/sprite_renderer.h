// Sprites in the world and the groups that sort them, and the drawing of a world's cameras.
#pragma once

#include "platform/engine/animatable.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

namespace render {
class Renderer;
class Display;
struct SpriteId;
struct QuadDraw;
struct MaskSetId;
} // namespace render
class ParticleSystem;
class Camera;
class Material;

// The index of a named sorting layer (later layers draw on top); unknown names log once and
// read as "Default".
int sorting_layer_index(std::string_view name);
// Sets the sorting layers, bottom first (from the game's settings). Throws DataError when the
// list lacks "Default" or names a layer twice, and keeps the layers it had.
void set_sorting_layers(std::vector<std::string> names);

// How a sprite reacts to sprite masks.
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };
template <> struct EnumNames<SpriteMaskInteraction> {
    static constexpr std::pair<SpriteMaskInteraction, const char*> names[] = {
        {SpriteMaskInteraction::None, "None"},
        {SpriteMaskInteraction::VisibleInsideMask, "VisibleInsideMask"},
        {SpriteMaskInteraction::VisibleOutsideMask, "VisibleOutsideMask"}};
};

// An SVG picture drawn at its object's transform, `pixelsPerUnit` pixels to a world unit.
class SpriteRenderer : public Behaviour, public Animatable {
public:
    // Path below assets/ ("sprites/original/egg.svg"); empty draws nothing.
    std::string sprite;
    Color color;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    float pixelsPerUnit = 100;
    // The point of the picture at the object's origin, (0,0) bottom-left.
    Vector2 pivot{0.5f, 0.5f};
    bool flipX = false;
    bool flipY = false;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    // Shared with other sprites; none draws the picture as it is.
    Handle<Material> material;

    Color animated_color() const override { return color; }
    void set_animated_color(const Color& c) override { color = c; }
    void set_animated_sprite(const std::string& path) override { sprite = path; }

    static void Reflect(TypeBuilder<SpriteRenderer>& t);
};

// Sorts its whole subtree as one item among the other sprites, by its own layer and order.
class SortingGroup : public Behaviour {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    static void Reflect(TypeBuilder<SortingGroup>& t);
};

// Draws a world: every camera's sprites and particle systems, sorted by layer, order, group and
// distance, then the UI canvases on top. Plugged into the frame as its render step.
//
// Masks (see sprite_mask.h) are handed to the renderer as a set for each run of sprites they
// cut, placed by the camera that draws them, so one group's masks never cut another group's
// sprites and a camera never uses another camera's.
class SceneRenderer : public FrameHooks {
public:
    SceneRenderer(World& world, render::Renderer& renderer);
    ~SceneRenderer() override;
    void render() override;
    // Starts loading, on other threads, the pictures that a scene read and about to be opened
    // shows at first: its first frame then finds them loaded.
    void preload(const World::SceneObjects& objects);
    // Sprites drawn in the last frame (for benchmarks and tests).
    int sprites_drawn() const { return sprites_drawn_; }

private:
    struct Item;
    struct MaskEntry;
    void collect(const Object& object, std::vector<struct SortKey>& chain, const Matrix4& view);
    render::SpriteId sprite_id(const std::string& path);
    // Loads the pictures this camera's items and masks draw that no frame has drawn yet, all
    // at once: a scene's first frame has dozens.
    void load_new_sprites();
    render::QuadDraw picture_quad(const std::string& path, float pixels_per_unit,
                                  const Vector2& pivot, const Transform& transform);
    void draw_particles(const ParticleSystem& particles, const Quaternion& facing);
    void draw_sprite(const Item& item);
    std::vector<std::size_t> masks_over(const Item& item) const;
    render::MaskSetId mark_masks(const std::vector<std::size_t>& masks);
    void draw_over_viewport(render::QuadDraw quad);
    World& world_;
    render::Renderer& renderer_;
    std::unordered_map<std::string, std::uint32_t> sprite_ids_;
    std::vector<Item> items_;
    std::vector<MaskEntry> masks_;
    std::uint64_t visit_ = 0;
    int sprites_drawn_ = 0;
    // The camera being drawn.
    const Camera* camera_ = nullptr;
    // The masks of the current camera's last set, and the set's number.
    std::vector<std::size_t> marked_;
    int marked_set_ = -1;
};

} // namespace platform

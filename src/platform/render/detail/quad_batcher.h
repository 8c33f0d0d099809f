// Collects a frame's quads in submission order and draws runs of quads that share texture,
// blending, masks, viewport and wash with one GL draw call each, from one streamed vertex
// buffer. GL state is set only where it changes.
#pragma once

#include "platform/render/renderer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::render::detail {

// One corner of a quad, already in clip space so that camera changes never split a batch.
struct Vertex {
    float x, y, z, w;
    float u, v;
    std::uint8_t r, g, b, a; // premultiplied tint
};

// A mask as the sprite shader tests a pixel against it: `to_square` takes the pixel's drawable
// coordinates (x, y, 1) to homogeneous coordinates on the mask's unit square, of which the
// texture holds the part `drawn` (s0, s1, t0, t1); `to_uv` maps the square to texture
// coordinates (u at s = 0, v at t = 0, du/ds, dv/dt).
struct MaskPicture {
    unsigned texture;
    glm::mat3 to_square;
    Vector4 drawn;
    Vector4 to_uv;
};

class QuadBatcher {
public:
    // Compiles the untinted shader and makes the buffers; false (logged) when GL refuses.
    bool init();
    // Compiles the tinted, washed and masked shaders, once: a program's first frame has them
    // built while its pictures are drawn, and draw() builds them otherwise. One that does not
    // build is logged, and what would be drawn with it is left out.
    void build_other_programs();
    ~QuadBatcher();

    // Forgets the queued quads.
    void clear();
    // Queues one quad of four corners (bottom-left, bottom-right, top-right, top-left). The
    // wash is a premultiplied colour laid over the quad's own as a translucent layer of it drawn
    // over everything below would lay it; transparent for none.
    // A quad cut by masks names a set made by add_mask_set.
    void add(unsigned texture, bool blend, MaskMode mask, int mask_set,
             const ViewportRect& viewport, const Color& wash, const Vertex (&corners)[4]);
    // A set of masks (at most Renderer::kMaxMasks) for quads to be cut by; sets are numbered
    // from 0 in the order they are added, and forgotten with the quads.
    void add_mask_set(std::vector<MaskPicture> masks);
    // Draws the queued quads; returns the number of GL draw calls.
    int draw();
    int quad_count() const { return static_cast<int>(vertices_.size() / 4); }

private:
    struct Batch {
        unsigned texture;
        bool blend;
        bool tinted; // a quad's tint is not opaque white
        MaskMode mask;
        int mask_set;
        ViewportRect viewport;
        Color wash;
        int first_quad;
        int quads;
    };

    // The sprite shader untinted, tinted, washed, tinted and washed, or cut by masks (tinted
    // and washed), and where its uniforms are.
    enum class Variant { Untinted, Tinted, Washed, TintedWashed, Masked };
    struct Program {
        unsigned id = 0;
        int wash = -1;
        int mask_count = -1;
        int inside = -1;
        int to_square = -1;
        int drawn = -1;
        int to_uv = -1;
        bool build(Variant variant);
    };

    // Binds a set's mask textures and sets the masked program's uniforms for it.
    void use_masks(const std::vector<MaskPicture>& masks, bool inside);

    Program untinted_;
    Program tinted_;
    Program washed_;
    Program tinted_washed_;
    Program masked_;
    unsigned vertex_array_ = 0;
    unsigned vertex_buffer_ = 0;
    unsigned index_buffer_ = 0;
    int index_capacity_quads_ = 0;
    std::ptrdiff_t vertex_capacity_bytes_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<std::vector<MaskPicture>> mask_sets_;
    bool other_programs_tried_ = false;
};

} // namespace platform::render::detail

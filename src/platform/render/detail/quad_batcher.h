// Collects a frame's quads in submission order and draws runs of quads that share texture,
// blending, stencil use, viewport and wash with one GL draw call each, from one streamed vertex
// buffer. GL state is set only where it changes, and the stencil is cleared only in frames
// that use it.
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

class QuadBatcher {
public:
    // Compiles the shader and makes the buffers; false (logged) when GL refuses.
    bool init();
    ~QuadBatcher();

    // Forgets the queued quads.
    void clear();
    // Queues one quad of four corners (bottom-left, bottom-right, top-right, top-left). The
    // wash is a premultiplied colour laid over the quad's own as a translucent layer of it drawn
    // over everything below would lay it; transparent for none.
    void add(unsigned texture, bool blend, StencilMode stencil, std::uint8_t stencil_ref,
             const ViewportRect& viewport, const Color& wash, const Vertex (&corners)[4]);
    // Draws the queued quads; returns the number of GL draw calls.
    int draw();
    int quad_count() const { return static_cast<int>(vertices_.size() / 4); }

private:
    struct Batch {
        unsigned texture;
        bool blend;
        StencilMode stencil;
        std::uint8_t stencil_ref;
        ViewportRect viewport;
        Color wash;
        int first_quad;
        int quads;
    };

    // The sprite shader with or without the wash, or for marking a mask, and where its wash is.
    enum class Variant { Plain, Washed, Mask };
    struct Program {
        unsigned id = 0;
        int wash = -1;
        bool build(Variant variant);
    };

    void apply_stencil(StencilMode stencil, std::uint8_t ref);

    Program plain_;
    Program washed_;
    Program mask_;
    unsigned vertex_array_ = 0;
    unsigned vertex_buffer_ = 0;
    unsigned index_buffer_ = 0;
    int index_capacity_quads_ = 0;
    std::ptrdiff_t vertex_capacity_bytes_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

} // namespace platform::render::detail

#include "platform/render/detail/quad_batcher.h"

#include "platform/engine/log.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <epoxy/gl.h>
#include <string>

namespace platform::render::detail {
namespace {

constexpr std::string_view kModule = "render";

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 tint;
out vec2 frag_uv;
out vec4 frag_tint;
void main() {
    gl_Position = position;
    frag_uv = uv;
    frag_tint = tint;
}
)";

// Textures and tint are premultiplied; the wash (premultiplied) moves the colour towards its own
// as far as its alpha says, in proportion to how much the pixel covers. A mask draw discards
// its (nearly) transparent pixels so that only the visible shape marks the stencil. Compiled
// three ways, plain, with the wash and for masks: the software driver pays for every
// instruction at every pixel, and a shader that can discard keeps it off its fast path for
// plain textured rectangles.
constexpr const char* kFragmentShader = R"(
in vec2 frag_uv;
in vec4 frag_tint;
uniform sampler2D sprite;
uniform vec4 wash;
out vec4 color;
void main() {
    color = texture(sprite, frag_uv) * frag_tint;
#ifdef WASH
    color.rgb = color.rgb * (1.0 - wash.a) + wash.rgb * color.a;
#endif
#ifdef MASK
    if (color.a <= 0.01) {
        discard;
    }
#endif
}
)";

GLuint compile(GLenum kind, const std::string& text) {
    const GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char message[1024] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        log_error(kModule, std::string("sprite shader does not compile: ") + message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool QuadBatcher::Program::build(Variant variant) {
    const char* defines = variant == Variant::Washed ? "#define WASH\n"
                          : variant == Variant::Mask ? "#define MASK\n"
                                                     : "";
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment =
        compile(GL_FRAGMENT_SHADER, std::string("#version 330 core\n") + defines + kFragmentShader);
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char message[1024] = {};
        glGetProgramInfoLog(id, sizeof message, nullptr, message);
        log_error(kModule, std::string("sprite shader does not link: ") + message);
        return false;
    }
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "sprite"), 0);
    wash = variant == Variant::Washed ? glGetUniformLocation(id, "wash") : -1;
    return true;
}

bool QuadBatcher::init() {
    if (!plain_.build(Variant::Plain) || !washed_.build(Variant::Washed) ||
        !mask_.build(Variant::Mask)) {
        return false;
    }

    glGenVertexArrays(1, &vertex_array_);
    glBindVertexArray(vertex_array_);
    glGenBuffers(1, &vertex_buffer_);
    glGenBuffers(1, &index_buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    return true;
}

QuadBatcher::~QuadBatcher() {
    glDeleteBuffers(1, &vertex_buffer_);
    glDeleteBuffers(1, &index_buffer_);
    glDeleteVertexArrays(1, &vertex_array_);
    glDeleteProgram(plain_.id);
    glDeleteProgram(washed_.id);
    glDeleteProgram(mask_.id);
}

void QuadBatcher::clear() {
    vertices_.clear();
    batches_.clear();
}

void QuadBatcher::add(unsigned texture, bool blend, StencilMode stencil, std::uint8_t stencil_ref,
                      const ViewportRect& viewport, const Color& wash, const Vertex (&corners)[4]) {
    const int quad = quad_count();
    vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.texture == texture && last.blend == blend && last.stencil == stencil &&
            last.viewport == viewport && last.wash == wash &&
            (stencil == StencilMode::None || last.stencil_ref == stencil_ref)) {
            ++last.quads;
            return;
        }
    }
    batches_.push_back({texture, blend, stencil, stencil_ref, viewport, wash, quad, 1});
}

void QuadBatcher::apply_stencil(StencilMode stencil, std::uint8_t ref) {
    switch (stencil) {
    case StencilMode::None:
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        break;
    case StencilMode::WriteMask:
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, ref, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        break;
    case StencilMode::InsideMask:
    case StencilMode::OutsideMask:
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(stencil == StencilMode::InsideMask ? GL_EQUAL : GL_NOTEQUAL, ref, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        break;
    }
}

int QuadBatcher::draw() {
    if (batches_.empty()) {
        return 0;
    }
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    // Orphaning a store of the same size each frame lets the driver recycle memory instead of
    // waiting for the previous frame to finish reading it; the size only grows.
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
    vertex_capacity_bytes_ =
        std::max(vertex_capacity_bytes_,
                 static_cast<GLsizeiptr>(std::bit_ceil(static_cast<std::size_t>(bytes))));
    glBufferData(GL_ARRAY_BUFFER, vertex_capacity_bytes_, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    if (quad_count() > index_capacity_quads_) {
        index_capacity_quads_ =
            static_cast<int>(std::bit_ceil(static_cast<unsigned>(quad_count())));
        std::vector<GLuint> indices;
        indices.reserve(static_cast<std::size_t>(index_capacity_quads_) * 6);
        for (GLuint quad = 0; quad < static_cast<GLuint>(index_capacity_quads_); ++quad) {
            const GLuint base = quad * 4;
            indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
    }
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    // What the previous batch set; the first batch sets everything.
    const Batch* previous = nullptr;
    const Program* current = nullptr;
    bool stencil_cleared = false;
    for (const Batch& batch : batches_) {
        if (!previous || previous->viewport != batch.viewport) {
            glViewport(batch.viewport.x, batch.viewport.y, batch.viewport.width,
                       batch.viewport.height);
        }
        if (!previous || previous->blend != batch.blend) {
            (batch.blend ? glEnable : glDisable)(GL_BLEND);
        }
        if (batch.stencil != StencilMode::None && !stencil_cleared) {
            glStencilMask(0xFF);
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            stencil_cleared = true;
        }
        const StencilMode was = previous ? previous->stencil : StencilMode::None;
        if (was != batch.stencil ||
            (batch.stencil != StencilMode::None && previous->stencil_ref != batch.stencil_ref)) {
            apply_stencil(batch.stencil, batch.stencil_ref);
        }
        // A mask's colour is not drawn, so it needs no wash.
        const bool masks = batch.stencil == StencilMode::WriteMask;
        const bool washes = !masks && batch.wash != Color{0, 0, 0, 0};
        const Program& program = masks ? mask_ : washes ? washed_ : plain_;
        if (current != &program) {
            // A program keeps its own uniforms: the one switched to gets this batch's.
            glUseProgram(program.id);
            if (washes) {
                glUniform4f(program.wash, batch.wash.r, batch.wash.g, batch.wash.b, batch.wash.a);
            }
            current = &program;
        } else if (washes && previous->wash != batch.wash) {
            glUniform4f(program.wash, batch.wash.r, batch.wash.g, batch.wash.b, batch.wash.a);
        }
        if (!previous || previous->texture != batch.texture) {
            glBindTexture(GL_TEXTURE_2D, batch.texture);
        }
        previous = &batch;
        glDrawElements(GL_TRIANGLES, batch.quads * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(batch.first_quad) * 6 *
                                               sizeof(GLuint)));
    }
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
    return static_cast<int>(batches_.size());
}

} // namespace platform::render::detail

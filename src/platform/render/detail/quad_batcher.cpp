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
// as far as its alpha says, in proportion to how much the pixel covers. A draw cut by masks
// shows inside (or outside) the union of their visible pixels: each mask is tested where the
// pixel lands on its picture. Compiled five ways, untinted, tinted, washed, tinted and washed, and
// cut by masks: the software driver pays for every instruction and every interpolated input at
// every pixel (a stage darkened under a hint is all washed pictures), and only the untinted
// shader can take its fast path for plain textured rectangles. That path gets tinted pictures
// wrong (their colours dimmed and alpha lost), so the tinted shaders have a discard, which keeps
// them off it.
constexpr const char* kFragmentShader = R"(
in vec2 frag_uv;
in vec4 frag_tint;
uniform sampler2D sprite;
uniform vec4 wash;
out vec4 color;
#ifdef MASKS
uniform sampler2D masks[MASKS];
uniform int mask_count;
uniform bool inside;
uniform mat3 to_square[MASKS];
uniform vec4 drawn[MASKS];
uniform vec4 to_uv[MASKS];

bool covers(sampler2D picture, int i) {
    vec3 p = to_square[i] * vec3(gl_FragCoord.xy, 1.0);
    if (p.z <= 0.0) {
        return false;
    }
    vec2 st = p.xy / p.z;
    vec4 part = drawn[i];
    if (st.x < part.x || st.x > part.y || st.y < part.z || st.y > part.w) {
        return false;
    }
    return textureLod(picture, to_uv[i].xy + st * to_uv[i].zw, 0.0).a > 0.01;
}
#endif
void main() {
#ifdef TINT
    if (frag_tint.a <= 0.0) {
        discard;
    }
    color = texture(sprite, frag_uv) * frag_tint;
#else
    color = texture(sprite, frag_uv);
#endif
#ifdef WASH
    color.rgb = color.rgb * (1.0 - wash.a) + wash.rgb * color.a;
#endif
#ifdef MASKS
    bool covered = false;
    TEST_MASKS
    if (covered != inside) {
        discard;
    }
#endif
}
)";

// The masked shader's test of each mask in turn: samplers in an array may only be picked by a
// constant index.
std::string mask_defines() {
    std::string text = "#define TINT\n#define WASH\n#define MASKS " +
                       std::to_string(Renderer::kMaxMasks) + "\n#define TEST_MASKS";
    for (int i = 0; i < Renderer::kMaxMasks; ++i) {
        const std::string n = std::to_string(i);
        text += " if (!covered && " + n + " < mask_count) { covered = covers(masks[" + n + "], " +
                n + "); }";
    }
    return text + "\n";
}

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
    const std::string defines = variant == Variant::Tinted         ? "#define TINT\n"
                                : variant == Variant::Washed       ? "#define WASH\n"
                                : variant == Variant::TintedWashed ? "#define TINT\n#define WASH\n"
                                : variant == Variant::Masked       ? mask_defines()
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
        glDeleteProgram(id);
        id = 0;
        return false;
    }
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "sprite"), 0);
    // -1 in the shaders that do not use it.
    wash = glGetUniformLocation(id, "wash");
    if (variant == Variant::Masked) {
        // The masks' textures take the units after the sprite's.
        std::vector<GLint> units;
        for (int i = 0; i < Renderer::kMaxMasks; ++i) {
            units.push_back(1 + i);
        }
        glUniform1iv(glGetUniformLocation(id, "masks"), Renderer::kMaxMasks, units.data());
        mask_count = glGetUniformLocation(id, "mask_count");
        inside = glGetUniformLocation(id, "inside");
        to_square = glGetUniformLocation(id, "to_square");
        drawn = glGetUniformLocation(id, "drawn");
        to_uv = glGetUniformLocation(id, "to_uv");
    }
    return true;
}

bool QuadBatcher::init() {
    if (!untinted_.build(Variant::Untinted)) {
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
    glDeleteProgram(untinted_.id);
    glDeleteProgram(tinted_.id);
    glDeleteProgram(washed_.id);
    glDeleteProgram(tinted_washed_.id);
    glDeleteProgram(masked_.id);
}

void QuadBatcher::build_other_programs() {
    if (other_programs_tried_) {
        return;
    }
    other_programs_tried_ = true;
    // A shader that does not build is logged by build(); its batches are left out.
    tinted_.build(Variant::Tinted);
    washed_.build(Variant::Washed);
    tinted_washed_.build(Variant::TintedWashed);
    masked_.build(Variant::Masked);
}

void QuadBatcher::clear() {
    vertices_.clear();
    batches_.clear();
    mask_sets_.clear();
}

void QuadBatcher::add(unsigned texture, bool blend, MaskMode mask, int mask_set,
                      const ViewportRect& viewport, const Color& wash, const Vertex (&corners)[4]) {
    // No mask (or a set that is not there) shows nothing inside it and everything outside it.
    if (mask != MaskMode::None &&
        (mask_set < 0 || mask_set >= static_cast<int>(mask_sets_.size()) ||
         mask_sets_[static_cast<std::size_t>(mask_set)].empty())) {
        if (mask == MaskMode::Inside) {
            return;
        }
        mask = MaskMode::None;
    }
    if (mask == MaskMode::None) {
        mask_set = -1;
    }
    const bool tinted = std::any_of(std::begin(corners), std::end(corners), [](const Vertex& v) {
        return v.r != 255 || v.g != 255 || v.b != 255 || v.a != 255;
    });
    const int quad = quad_count();
    vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.texture == texture && last.blend == blend && last.mask == mask &&
            last.mask_set == mask_set && last.viewport == viewport && last.wash == wash) {
            last.tinted = last.tinted || tinted;
            ++last.quads;
            return;
        }
    }
    batches_.push_back({texture, blend, tinted, mask, mask_set, viewport, wash, quad, 1});
}

void QuadBatcher::add_mask_set(std::vector<MaskPicture> masks) {
    mask_sets_.push_back(std::move(masks));
}

void QuadBatcher::use_masks(const std::vector<MaskPicture>& masks, bool inside) {
    std::vector<float> to_square, drawn, to_uv;
    for (std::size_t i = 0; i < masks.size(); ++i) {
        const MaskPicture& mask = masks[i];
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE1 + i));
        glBindTexture(GL_TEXTURE_2D, mask.texture);
        to_square.insert(to_square.end(), &mask.to_square[0][0], &mask.to_square[0][0] + 9);
        drawn.insert(drawn.end(), &mask.drawn[0], &mask.drawn[0] + 4);
        to_uv.insert(to_uv.end(), &mask.to_uv[0], &mask.to_uv[0] + 4);
    }
    glActiveTexture(GL_TEXTURE0);
    const auto count = static_cast<GLsizei>(masks.size());
    glUniform1i(masked_.mask_count, count);
    glUniform1i(masked_.inside, inside ? 1 : 0);
    glUniformMatrix3fv(masked_.to_square, count, GL_FALSE, to_square.data());
    glUniform4fv(masked_.drawn, count, drawn.data());
    glUniform4fv(masked_.to_uv, count, to_uv.data());
}

int QuadBatcher::draw() {
    if (batches_.empty()) {
        return 0;
    }
    build_other_programs();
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
    glActiveTexture(GL_TEXTURE0);
    // What the previous batch set; the first batch sets everything.
    const Batch* previous = nullptr;
    const Program* current = nullptr;
    for (const Batch& batch : batches_) {
        const bool masked = batch.mask != MaskMode::None;
        const bool washed = batch.wash != Color{0, 0, 0, 0};
        const Program& program = masked         ? masked_
                                 : washed       ? (batch.tinted ? tinted_washed_ : washed_)
                                 : batch.tinted ? tinted_
                                                : untinted_;
        if (program.id == 0) {
            continue;
        }
        if (!previous || previous->viewport != batch.viewport) {
            glViewport(batch.viewport.x, batch.viewport.y, batch.viewport.width,
                       batch.viewport.height);
        }
        if (!previous || previous->blend != batch.blend) {
            (batch.blend ? glEnable : glDisable)(GL_BLEND);
        }
        // A program keeps its own uniforms: the one switched to gets this batch's.
        const bool switched = current != &program;
        if (switched) {
            glUseProgram(program.id);
            current = &program;
        }
        if (program.wash >= 0 && (switched || previous->wash != batch.wash)) {
            glUniform4f(program.wash, batch.wash.r, batch.wash.g, batch.wash.b, batch.wash.a);
        }
        if (masked &&
            (switched || previous->mask != batch.mask || previous->mask_set != batch.mask_set)) {
            use_masks(mask_sets_[static_cast<std::size_t>(batch.mask_set)],
                      batch.mask == MaskMode::Inside);
        }
        if (!previous || previous->texture != batch.texture) {
            glBindTexture(GL_TEXTURE_2D, batch.texture);
        }
        previous = &batch;
        glDrawElements(GL_TRIANGLES, batch.quads * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(batch.first_quad) * 6 *
                                               sizeof(GLuint)));
    }
    glBindVertexArray(0);
    return static_cast<int>(batches_.size());
}

} // namespace platform::render::detail

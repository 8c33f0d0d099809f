/*
 * Makes textures on the renderer that draws a world, from the last frame or from a given image.
 * Each world holds one shared owner record with the current renderer pointer, and each texture
 * keeps a reference to that record. Clearing the pointer therefore reaches all textures at once:
 * from then on they read back empty, refuse new pixels and release nothing. set_world_renderer has
 * to supply a renderer before a capture or texture can succeed.
 */
#include "platform/render/scene/screen_capture.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

using namespace platform;

namespace platform::detail {

// The renderer that draws a world, shared with the textures made on it so that a texture
// outliving the renderer frees nothing.
struct TextureOwner {
    render::Renderer* renderer = nullptr;
    // Counts up and is never reset, so no two textures of one owner share a path, even after one
    // is freed.
    std::uint64_t made = 0;

    // Takes the pixels: a captured frame is megabytes, and is not copied on its way up.
    static std::shared_ptr<Texture> make(const std::shared_ptr<TextureOwner>& owner,
                                         render::Image pixels, render::TextureSampling sampling) {
        std::string path = "textures/picture-" + std::to_string(++owner->made) + ".png";
        // The size is read before the pixels are moved into the renderer.
        const int width = pixels.width;
        const int height = pixels.height;
        const render::SpriteId id =
            owner->renderer->create_texture(std::move(pixels), path, sampling);
        // The constructor is private and open to this struct as a friend, which std::make_shared
        // could not use.
        return std::shared_ptr<Texture>(new Texture(owner, width, height, std::move(path), id));
    }
};

namespace {
// Per world: which renderer draws it.
class WorldRenderer : public FrameHooks {
public:
    explicit WorldRenderer(World&) {}
    // Textures may outlive the world; they hold the owner record, so they find null here instead
    // of a dangling pointer.
    ~WorldRenderer() override { owner->renderer = nullptr; }
    std::shared_ptr<TextureOwner> owner = std::make_shared<TextureOwner>();
};
} // namespace

void set_world_renderer(World& world, render::Renderer* renderer) {
    // Changes the pointer inside the shared record rather than replacing the record, so that
    // existing textures see the change too.
    world.system<WorldRenderer>().owner->renderer = renderer;
}

} // namespace platform::detail

Texture::Texture(std::shared_ptr<detail::TextureOwner> owner, int width, int height,
                 std::string path, render::SpriteId id)
    : owner_(std::move(owner)), width_(width), height_(height), path_(std::move(path)), id_(id) {}

Texture::~Texture() {
    if (owner_->renderer) {
        owner_->renderer->release_texture(id_);
    }
}

bool Texture::replace(const render::Image& image) {
    return owner_->renderer && owner_->renderer->update_texture(id_, image);
}

render::Image Texture::pixels() const {
    return owner_->renderer ? owner_->renderer->read_texture(id_) : render::Image{};
}

namespace {
// Logs and returns null when nothing draws the world. Otherwise the result points at the shared
// pointer held by the world's system, so it is for use during the call, not for keeping.
const std::shared_ptr<detail::TextureOwner>* drawing_owner(World& world, const char* what) {
    auto& owner = world.system<detail::WorldRenderer>().owner;
    if (!owner->renderer) {
        log_error("capture", std::string(what) + ": no renderer draws this world");
        return nullptr;
    }
    return &owner;
}
} // namespace

std::shared_ptr<Texture> platform::capture_screen(World& world) {
    const auto* owner = drawing_owner(world, "screen capture");
    if (!owner) {
        return nullptr;
    }
    // Checked before the read, so that a window without pixels gets its own message.
    if (world.screen().width <= 0 || world.screen().height <= 0) {
        log_error("capture", "screen capture: the screen has no pixels to read");
        return nullptr;
    }
    render::Image frame = (*owner)->renderer->read_pixels();
    if (frame.width <= 0 || frame.height <= 0 || frame.rgba.empty()) {
        log_error("capture", "screen capture: the frame could not be read back");
        return nullptr;
    }
    // A frame is shown no smaller than a preview at half its size: mipmaps would only cost the
    // frame its budget.
    return detail::TextureOwner::make(*owner, std::move(frame), render::TextureSampling::Bilinear);
}

bool platform::draws_pictures(World& world) {
    // Asks without logging, unlike drawing_owner, so a caller can test first and skip the picture
    // quietly.
    return world.system<detail::WorldRenderer>().owner->renderer != nullptr;
}

std::shared_ptr<Texture> platform::create_texture(World& world, render::Image image,
                                                  render::TextureSampling sampling) {
    const auto* owner = drawing_owner(world, "texture");
    if (!owner) {
        return nullptr;
    }
    if (image.width <= 0 || image.height <= 0 || image.rgba.empty()) {
        log_error("capture", "texture: the image is empty");
        return nullptr;
    }
    return detail::TextureOwner::make(*owner, std::move(image), sampling);
}

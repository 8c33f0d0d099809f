// Pictures for the game: the frame just drawn read back into a texture, and textures made from
// images. Interface images draw a texture by its path(); its pixels are read back for saving.
//
//     co_await end_of_frame();                        // the frame is drawn and readable
//     std::shared_ptr<Texture> shot = capture_screen(world());
//     if (shot) { image->sprite = shot->path(); }
#pragma once

#include "platform/render/renderer.h"

#include <memory>
#include <string>

namespace platform {

class World;

namespace detail {
struct TextureOwner;
} // namespace detail

// A picture held by the renderer. The renderer's copy is freed with the last reference.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The path an Image's `sprite` names to draw this texture (unique to it).
    const std::string& path() const { return path_; }
    // The pixels, rows from the top, read back from the renderer (which alone keeps them: a
    // captured frame is megabytes); empty once the renderer is gone.
    render::Image pixels() const;
    // Shows `image` (of the same size) from now on, under the same path; false, keeping the
    // old pixels, for another size or once the renderer is gone.
    bool replace(const render::Image& image);

private:
    friend struct detail::TextureOwner;
    Texture(std::shared_ptr<detail::TextureOwner> owner, int width, int height, std::string path,
            render::SpriteId id);
    std::shared_ptr<detail::TextureOwner> owner_;
    int width_;
    int height_;
    std::string path_;
    render::SpriteId id_;
};

// The frame drawn in this frame as a new texture; call it once drawing is done (from a routine
// resumed at the end of the frame). Null, with one logged line, when there is nothing to read:
// no renderer draws this world, or the screen has no pixels (a minimised or zero-sized window).
std::shared_ptr<Texture> capture_screen(World& world);
// A texture holding `image`; null, with one logged line, when no renderer draws this world or
// the image is empty.
std::shared_ptr<Texture>
create_texture(World& world, render::Image image,
               render::TextureSampling sampling = render::TextureSampling::Mipmapped);
// Whether a renderer draws `world`, so that textures can be made for it.
bool draws_pictures(World& world);

namespace detail {
// Called by SceneRenderer: `renderer` draws `world` from now on (null: nothing does any more).
void set_world_renderer(World& world, render::Renderer* renderer);
} // namespace detail

} // namespace platform

/*
 * Opens an SDL window with an OpenGL 3.3 core context, resizes and presents it, and computes the
 * letterboxed area to draw in. Creation runs in a fixed order: video subsystem, GL attributes,
 * window, context, swap interval. A Display exists only once the window and context do, and its
 * destructor undoes those steps in reverse. Headless mode differs in its driver, window flags,
 * vsync and the way it resizes.
 */
#include "platform/engine/log.h"
#include "platform/render/renderer.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <string>

namespace platform::render {
namespace {

constexpr std::string_view kModule = "render";

// Call this before any cleanup: SDL keeps one error message per thread, and a later SDL call may
// overwrite it.
void fail(std::string_view what) {
    log_error(kModule, std::string(what) + ": " + SDL_GetError());
}

} // namespace

std::unique_ptr<Display> Display::create(const DisplayConfig& config) {
    // The hint only matters when the video subsystem starts here; headless runs force the
    // offscreen driver so that no display server is needed.
    if (config.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail("cannot start SDL video");
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // Neither depth nor stencil: nothing uses them, and without them the software driver
    // draws plain textured rectangles on its fast path.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= config.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(config.width, 1), std::max(config.height, 1), flags);
    if (window == nullptr) {
        fail("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        fail("cannot create an OpenGL 3.3 core context");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Applies to the current context, which SDL_GL_CreateContext has just made this one. Headless
    // runs never wait for vsync.
    SDL_GL_SetSwapInterval(config.vsync && !config.headless ? 1 : 0);
    return std::unique_ptr<Display>(new Display(window, context, config.headless));
}

Display::Display(SDL_Window* window, void* context, bool headless)
    : window_(window), context_(context), headless_(headless) {}

Display::~Display() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In pixels, which on a high-DPI screen can exceed the window size that resize takes.
int Display::drawable_width() const {
    int width = 0;
    SDL_GL_GetDrawableSize(window_, &width, nullptr);
    return width;
}

int Display::drawable_height() const {
    int height = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &height);
    return height;
}

void Display::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!headless_) {
        SDL_SetWindowSize(window_, width, height);
        return;
    }
    // An off-screen window keeps the surface it was made with, whatever size it is given.
    SDL_Window* bigger = SDL_CreateWindow(SDL_GetWindowTitle(window_), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // The context moves to the new window before the old one is destroyed, so textures and other
    // GL objects survive. On failure the old window stays in use at its old size.
    if (bigger == nullptr || SDL_GL_MakeCurrent(bigger, context_) != 0) {
        fail("cannot resize the off-screen surface");
        if (bigger != nullptr) {
            SDL_DestroyWindow(bigger);
        }
        SDL_GL_MakeCurrent(window_, context_);
        return;
    }
    SDL_DestroyWindow(window_);
    window_ = bigger;
}

void Display::swap() {
    SDL_GL_SwapWindow(window_);
}

void Display::finish() {
    glFinish();
}

void Display::make_current() {
    SDL_GL_MakeCurrent(window_, context_);
}

// The largest centred rectangle of the given aspect (width over height). A 1920x1080 drawable at
// 4:3 is too wide, so the width becomes 1440 with x = 240; 1000x1000 at 2:1 is too tall, so the
// height becomes 500 with y = 250.
ViewportRect letterbox_viewport(int drawable_width, int drawable_height, float aspect) {
    // Written as a negation so that a NaN aspect also lands here and gets the whole drawable, with
    // negative sides clamped to 0.
    if (drawable_width <= 0 || drawable_height <= 0 || !(aspect > 0.0f)) {
        return {0, 0, std::max(drawable_width, 0), std::max(drawable_height, 0)};
    }
    const float drawable_aspect = static_cast<float>(drawable_width) / drawable_height;
    if (drawable_aspect > aspect) {
        const int width = static_cast<int>(std::lround(drawable_height * aspect));
        return {(drawable_width - width) / 2, 0, width, drawable_height};
    }
    const int height = static_cast<int>(std::lround(drawable_width / aspect));
    return {0, (drawable_height - height) / 2, drawable_width, height};
}

} // namespace platform::render

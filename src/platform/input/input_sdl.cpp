// Turning the window's SDL events into the input queue.
#include "platform/input/input.h"

#include <SDL.h>
#include <cctype>

namespace platform {

namespace {

// SDL gives mouse positions in window points from the top-left; the game wants drawable pixels
// from the bottom-left. Without a live window (tests) points and pixels are taken as equal.
Vector2 mouse_to_screen(World& world, Uint32 window_id, int x, int y) {
    const Screen& screen = world.screen();
    Vector2 scale{1, 1};
    if (SDL_Window* window = SDL_GetWindowFromID(window_id)) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        // A window reporting a zero size keeps the scale of 1 instead of dividing by zero.
        if (width > 0 && height > 0) {
            // On a high-density display the two sizes differ. A 640 x 360 window drawn at 1280 x
            // 720 pixels has a scale of 2, so a mouse at y 90 from the top lands at 720 - 180 =
            // 540 from the bottom.
            scale = {static_cast<float>(screen.width) / static_cast<float>(width),
                     static_cast<float>(screen.height) / static_cast<float>(height)};
        }
    }
    return {static_cast<float>(x) * scale.x,
            static_cast<float>(screen.height) - static_cast<float>(y) * scale.y};
}

// Fingers come normalised to 0..1 across the window, y down.
Vector2 finger_to_screen(World& world, const SDL_TouchFingerEvent& finger) {
    const Screen& screen = world.screen();
    // The flip happens before scaling: y 0.25 on a screen 720 pixels high gives 0.75 * 720 = 540.
    return {finger.x * static_cast<float>(screen.width),
            (1 - finger.y) * static_cast<float>(screen.height)};
}

// SDL's own key names, such as "Space" and "Escape", in lower case, so real keys reach on_key in
// the form it documents.
std::string key_name(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold for bytes outside ASCII.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

} // namespace

void Input::handle_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            inject_pointer_move(
                mouse_to_screen(world_, event.motion.windowID, event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            // The move is queued ahead of the button, so the press or release takes effect at the
            // click's own position even when no motion event came before it.
            inject_pointer_move(
                mouse_to_screen(world_, event.button.windowID, event.button.x, event.button.y));
            event.type == SDL_MOUSEBUTTONDOWN ? inject_pointer_down() : inject_pointer_up();
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
        inject_touch(static_cast<int>(event.tfinger.fingerId), phase,
                     finger_to_screen(world_, event.tfinger));
        break;
    }
    case SDL_KEYDOWN:
        // Holding a key down makes SDL send repeats; dropping them leaves one key press for each
        // time the key goes down.
        if (!event.key.repeat) {
            inject_key(key_name(event.key.keysym.sym));
        }
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        // The mouse leaving the window is queued just like lost focus, so a drag carried out of
        // the window ends with a release.
        case SDL_WINDOWEVENT_LEAVE:
            inject_focus_lost();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Nobody sees the game: it stands still until the window is back.
            world_.time().set_paused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back maximised, so this event resumes the clock as well.
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            world_.time().set_paused(false);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

bool Input::pump_window_events() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A quit request does not end the loop: the events behind it are still queued, and the
        // result stays false for this call. The quit event itself falls through to the default
        // case of handle_event.
        if (event.type == SDL_QUIT) {
            open = false;
        }
        handle_event(event);
    }
    return open;
}

} // namespace platform

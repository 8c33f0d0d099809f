/*
 * Turns a feedback pattern into a rumble of a game controller through SDL. Each play looks up an
 * attached controller, translates the pattern into two motor strengths and a duration, and sends
 * them; without a controller it returns quietly. The installed service lives in one static
 * pointer, which holds a silent one unless another is set.
 */
#include "platform/haptics/haptics.h"

#include <SDL.h>
#include <algorithm>

namespace platform::haptics {
namespace {

class Silent : public HapticsService {
public:
    void play(Pattern) override {}
};

std::unique_ptr<HapticsService>& installed() {
    static std::unique_ptr<HapticsService> service = std::make_unique<Silent>();
    return service;
}

SDL_GameController* as_controller(void* p) {
    return static_cast<SDL_GameController*>(p);
}

} // namespace

Rumble rumble_for(Pattern pattern) {
    switch (pattern) {
    case Pattern::Selection:
        return {0.0f, 0.25f, 20};
    case Pattern::Success:
        return {0.3f, 0.6f, 120};
    case Pattern::Warning:
        return {0.5f, 0.4f, 150};
    case Pattern::Failure:
        return {0.8f, 0.3f, 250};
    case Pattern::LightImpact:
        return {0.1f, 0.3f, 30};
    case Pattern::MediumImpact:
        return {0.35f, 0.5f, 40};
    case Pattern::HeavyImpact:
        return {0.7f, 0.8f, 50};
    case Pattern::RigidImpact:
        return {0.2f, 0.9f, 25};
    case Pattern::SoftImpact:
        return {0.4f, 0.1f, 60};
    }
    // Only a value outside the enumeration gets here; it yields a zero rumble.
    return {};
}

ControllerRumble::ControllerRumble() {
    initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

ControllerRumble::~ControllerRumble() {
    // The controller is closed before its subsystem is shut down.
    if (controller_) {
        SDL_GameControllerClose(as_controller(controller_));
    }
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void* ControllerRumble::controller() {
    if (!initialised_) {
        return nullptr;
    }
    // A controller pulled out is closed first, so that the search below can pick another in the
    // same call.
    if (controller_ && !SDL_GameControllerGetAttached(as_controller(controller_))) {
        SDL_GameControllerClose(as_controller(controller_));
        controller_ = nullptr;
    }
    if (!controller_) {
        // Plugging in is only seen once SDL has looked at the devices again.
        SDL_GameControllerUpdate();
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
            if (SDL_IsGameController(i)) {
                // A failed open leaves null, so the loop goes on to the next device.
                controller_ = SDL_GameControllerOpen(i);
            }
        }
    }
    return controller_;
}

void ControllerRumble::play(Pattern pattern) {
    void* pad = controller();
    if (!pad) {
        return;
    }
    const Rumble r = rumble_for(pattern);
    // Scales 0..1 to SDL's 16-bit range, cutting off the fraction: 0.25 gives 16383. Clamping
    // keeps the cast within range.
    auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xffff); };
    // A controller without motors answers -1; there is nothing to tell anyone.
    SDL_GameControllerRumble(as_controller(pad), motor(r.low), motor(r.high), r.milliseconds);
}

HapticsService& service() {
    return *installed();
}

void set_service(std::unique_ptr<HapticsService> service) {
    installed() = service ? std::move(service) : std::make_unique<Silent>();
}

} // namespace platform::haptics

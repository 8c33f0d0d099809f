// Vibration feedback: the preset patterns a device plays on request.
//
//     platform::haptics::service().play(platform::haptics::Pattern::LightImpact);
//
// On the desktop the patterns are rumbles of an attached game controller (ControllerRumble);
// with no controller, or none that rumbles, a pattern does nothing. Failures are never reported:
// feedback is a nicety, and a missing motor is not an error.
#pragma once

#include <memory>

namespace platform::haptics {

enum class Pattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

class HapticsService {
public:
    virtual ~HapticsService() = default;
    virtual void play(Pattern pattern) = 0;
};

// The desktop service: rumbles the first attached game controller, opening one when it is
// plugged in and letting go of it when it is pulled out.
class ControllerRumble : public HapticsService {
public:
    ControllerRumble();
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;
    void play(Pattern pattern) override;

private:
    // The open controller, opened now if one is attached; null when there is none.
    void* controller();

    bool initialised_ = false;
    void* controller_ = nullptr;
};

// A rumble's two motors (0..1) and how long it lasts.
struct Rumble {
    float low = 0;
    float high = 0;
    unsigned milliseconds = 0;
};
Rumble rumble_for(Pattern pattern);

// The service the game uses; one that does nothing until another is installed.
HapticsService& service();
// Installs the process-wide service; nullptr goes back to the silent one.
void set_service(std::unique_ptr<HapticsService> service);

} // namespace platform::haptics

// The frame-rate meter: counts frames and unscaled time, and every RefreshInterval seconds
// shows frames per second in the label on its own object. MBFPSCanvas is the canvas that
// carries it, one per run, kept across scene loads.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

#include <cstdint>

namespace Common {

class MBFPS : public platform::Behaviour {
public:
    std::int32_t frameCount = 0;
    float timeOver = 0;
    float RefreshInterval = 0.1f;

    // Shows the rate of the frames counted so far and starts counting again.
    void Refresh();

    void OnEnable() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<MBFPS>& t);

private:
    platform::Routine Refreshing();
};

class MBFPSCanvas : public platform::Behaviour {
public:
    inline static platform::Handle<MBFPSCanvas> Instance;

    void Awake() override;
    static void Reflect(platform::TypeBuilder<MBFPSCanvas>&) {}
};

} // namespace Common

// A coloured overlay over the whole screen that fades in and out, for screens that open with a
// flash.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/ui/ui.h"

class MBFlash : public platform::Behaviour {
public:
    inline static platform::Handle<MBFlash> Instance;
    // The overlay; its own object's Image when not set.
    platform::Handle<platform::Image> img;

    // Makes the overlay clear, keeping its colour.
    void ResetFlash();
    // Fades the overlay in over 0.25 s.
    platform::Routine PlayIn();
    // Fades the overlay out over 1 s.
    platform::Routine PlayOut();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(platform::TypeBuilder<MBFlash>& t);
};

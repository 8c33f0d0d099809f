// Runs the review manager's sequences on an object kept across scene loads, so a prompt asked
// as a level starts loading carries on in the new scene.
#pragma once

#include "platform/engine/reflection.h"

class MBRateUsHelper : public platform::Behaviour {
public:
    inline static platform::Handle<MBRateUsHelper> Instance;

    void Prepeare();
    void TryReview();

    void Awake() override;
    static void Reflect(platform::TypeBuilder<MBRateUsHelper>& t);
};

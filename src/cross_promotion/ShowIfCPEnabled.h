// Shows an object exactly while cross-promotion is on.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"

class ShowIfCPEnabled : public platform::Behaviour {
public:
    platform::Handle<platform::Object> ObjectToShowAndHide;

    void Update() override;

    static void Reflect(platform::TypeBuilder<ShowIfCPEnabled>& t);
};

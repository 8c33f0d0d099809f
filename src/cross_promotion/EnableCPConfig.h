// Switches groups of objects when cross-promotion is off: once, at its start.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"

#include <vector>

class EnableCPConfig : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::Object>> ThingsToDisable;
    std::vector<platform::Handle<platform::Object>> ThingsToEnable;

    void Start() override;

    static void Reflect(platform::TypeBuilder<EnableCPConfig>& t);
};

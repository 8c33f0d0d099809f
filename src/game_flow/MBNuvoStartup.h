// The framework's start-up: keeps its object for the whole run, fills the cross-promotion data
// with the built-in defaults and attaches the promotion server's client.
#pragma once

#include "cross_promotion/CPData.h"
#include "platform/engine/reflection.h"

namespace Nuvo {

class MBNuvoStartup : public platform::Behaviour {
public:
    // The start-up of this run; a copy brought by a later scene removes itself.
    inline static platform::Handle<MBNuvoStartup> instance;
    // The built-in promotions; the download-all links come from the settings.
    CPData::InitData CPDefaultData;

    void Awake() override;

    static void Reflect(platform::TypeBuilder<MBNuvoStartup>& t);
};

} // namespace Nuvo

// The framework's start-up, once per run in the first scene: counts the run, starts the hosted
// services core, and once it has started fills the cross-promotion data with the built-in
// defaults, attaches the promotion server's client and the effects player, and makes the menu's
// cross-promotion pop-up. A core that does not start leaves the run without cross-promotion;
// the game itself plays on.
#pragma once

#include "cross_promotion/CPData.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

#include <cstdint>

namespace Nuvo {

// Which layout of the menu pop-up the game uses.
enum class EScreenOrientation : std::int32_t { LANDSCAPE = 0, PORTRAIT = 1 };

} // namespace Nuvo

template <> struct platform::EnumNames<Nuvo::EScreenOrientation> {
    static constexpr std::pair<Nuvo::EScreenOrientation, const char*> names[] = {
        {Nuvo::EScreenOrientation::LANDSCAPE, "LANDSCAPE"},
        {Nuvo::EScreenOrientation::PORTRAIT, "PORTRAIT"}};
};

namespace Nuvo {

class MBNuvoStartup : public platform::Behaviour {
public:
    // The start-up of this run; every scene carries one, and a later scene's copy removes itself.
    inline static platform::Handle<MBNuvoStartup> instance;
    EScreenOrientation _screenOrientation = EScreenOrientation::LANDSCAPE;
    // The built-in promotions; the download-all links come from the settings.
    CPData::InitData CPDefaultData;

    void Awake() override;
    static void Reflect(platform::TypeBuilder<MBNuvoStartup>& t);

private:
    platform::Routine StartUp();
};

} // namespace Nuvo

// Buttons of the game's own screens that open the menu's cross-promotion pop-up. Neither shows
// before the child has played a level: at the very first start nothing leads to a promotion.
#pragma once

#include "platform/engine/reflection.h"

#include <string>

namespace Nuvo {

// A tap opens the pop-up when it is closed, with a click sound through the effects player.
class MBCpPopupButton : public platform::Behaviour {
public:
    // The click sound (a clip path); none plays when empty.
    std::string _click;

    void Awake() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<MBCpPopupButton>& t);
};

} // namespace Nuvo

// A tap asks the pop-up to open (it stays as it is when already open).
class MBCanvasCPButton : public platform::Behaviour {
public:
    void Awake() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<MBCanvasCPButton>&) {}
};

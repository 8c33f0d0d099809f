// The left-handed switch of the settings pop-up: mirrors the level's on-screen controls (the
// topping strip, the done and home buttons, the order card, the hint button) to the other side
// of the screen, so that a left-handed child reaches them without reaching across the pizza.
// Kept in the preferences ("leftHanded", 1 = mirrored); before the first press the setting
// "controls.leftHanded" decides. The button's icon sits on the side the controls are on.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

class LeftHandToggle : public platform::Behaviour {
public:
    // The icon that moves to the side of the controls; may be empty.
    platform::Handle<platform::RectTransform> icon;
    // How far (canvas units) the icon sits from the button's middle.
    float iconShift = 30;

    // Whether the controls are mirrored now.
    static bool IsLeftHanded();
    // Counts the presses of any switch, so that controls notice a change with one comparison.
    static int Revision() { return revision_; }
    // Flips the setting and stores it (buttons pass anything; it is not looked at).
    void Toggle(bool unused);

    void Start() override { ShowState(); }
    static void Reflect(platform::TypeBuilder<LeftHandToggle>& t);

private:
    void ShowState();

    inline static int revision_ = 0;
};

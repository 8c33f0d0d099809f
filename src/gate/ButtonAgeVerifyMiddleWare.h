// Puts the parental gate in front of the button on its object: a click opens the gate, and only
// a passed gate runs `listeners`.
#pragma once

#include "platform/engine/action_list.h"
#include "platform/engine/reflection.h"

#include <string>

class ButtonAgeVerifyMiddleWare : public platform::Behaviour {
public:
    // The calls to run once the gate is passed.
    platform::ActionList listeners;
    // Names the promoted app the button belongs to; the gate does not use it.
    std::string gameName;

    // Replaces the button's code listeners with one that opens the gate for `givenListeners`.
    // Without a gate or a button nothing happens.
    void SetUp(platform::ActionList givenListeners);

    void Start() override;
    static void Reflect(platform::TypeBuilder<ButtonAgeVerifyMiddleWare>& t);
};

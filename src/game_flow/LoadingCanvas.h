// Keeps its object (the loading overlay's canvas) alive across scene loads.
#pragma once

#include "platform/engine/reflection.h"

class LoadingCanvas : public platform::Behaviour {
public:
    void Start() override;
    static void Reflect(platform::TypeBuilder<LoadingCanvas>&) {}
};

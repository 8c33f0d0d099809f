// Gives the game the scene's main camera.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/render/scene/camera.h"

class MainCamera : public platform::Behaviour {
public:
    inline static platform::Handle<MainCamera> instance;
    platform::Handle<platform::Camera> cam;

    platform::Camera* GetCamera() const { return cam.get(); }
    // Takes the camera component of this object again.
    void Setup();

    void Awake() override;
    static void Reflect(platform::TypeBuilder<MainCamera>& t);
};

// Moves the camera from stage to stage.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/render/scene/camera.h"
#include "platform/tween/ease.h"

class CameraController : public platform::Behaviour {
public:
    inline static platform::Handle<CameraController> instance;
    platform::Handle<platform::Transform> thisTransform;
    bool isMoving = false;
    platform::Handle<platform::Camera> thisCamera;

    // Puts the camera at `start` at once, then tweens it to `end` over `time` seconds.
    void MoveFromTo(platform::Vector3 start, platform::Vector3 end, float time,
                    platform::tween::Ease tween);
    platform::Camera* GetCamera() const { return thisCamera.get(); }

    void Awake() override;
    static void Reflect(platform::TypeBuilder<CameraController>& t);
};

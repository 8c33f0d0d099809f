// Adapts a camera to the screen's shape once at its start: the first parameter set whose aspect
// ratio is below the camera's gives the field of view, the camera's height and the scale of some
// objects. List the sets from the widest aspect down.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/render/scene/camera.h"

#include <string>
#include <vector>

class QMAspectRatio : public platform::Behaviour {
public:
    struct ScaleObject {
        platform::Handle<platform::Object> scaledObject;
        float scale = 1;
        static void Reflect(platform::Fields<ScaleObject>& f);
    };
    struct AspectParameter {
        // A label only.
        std::string name = "(20:9)";
        float aspectRatio = 1.7f;
        float cameraFOV = 30;
        float cameraOffsetY = 1;
        std::vector<ScaleObject> scaledObjects;
        static void Reflect(platform::Fields<AspectParameter>& f);
    };

    platform::Handle<platform::Camera> thisCamera;
    std::vector<AspectParameter> aspectParameters;

    // Applies the first parameter set that fits the camera's aspect.
    void UpdateAspect();

    void Start() override { UpdateAspect(); }
    static void Reflect(platform::TypeBuilder<QMAspectRatio>& t);
};

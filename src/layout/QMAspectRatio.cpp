/*
 * UpdateAspect walks the parameter sets in list order, applies the first whose ratio is strictly
 * below the camera's drawn aspect, and stops. Order therefore decides the result: with sets at 1.7
 * and 1.3, an aspect of 1.5 skips the first and takes the second, while 2.0 takes the first. If no
 * set qualifies, the camera and the objects keep their current values.
 */
#include "layout/QMAspectRatio.h"

void QMAspectRatio::UpdateAspect() {
    platform::Camera* camera = thisCamera.get();
    if (!camera || aspectParameters.empty()) {
        return;
    }
    const float aspect = camera->drawn_aspect();
    for (const AspectParameter& p : aspectParameters) {
        // An aspect equal to the set's ratio does not match and falls through to the next set.
        if (!(p.aspectRatio < aspect)) {
            continue;
        }
        camera->fieldOfView = p.cameraFOV;
        // Only the height is replaced, so the camera's x and z survive.
        platform::Vector3 at = camera->transform().local_position();
        at.y = p.cameraOffsetY;
        camera->transform().set_local_position(at);
        for (const ScaleObject& o : p.scaledObjects) {
            if (platform::Object* target = o.scaledObject.get()) {
                target->transform().set_local_scale({o.scale, o.scale, o.scale});
            }
        }
        return;
    }
}

void QMAspectRatio::ScaleObject::Reflect(platform::Fields<ScaleObject>& f) {
    f.field("scaledObject", &ScaleObject::scaledObject).field("scale", &ScaleObject::scale);
}

void QMAspectRatio::AspectParameter::Reflect(platform::Fields<AspectParameter>& f) {
    f.field("name", &AspectParameter::name)
        .field("aspectRatio", &AspectParameter::aspectRatio)
        .field("cameraFOV", &AspectParameter::cameraFOV)
        .field("cameraOffsetY", &AspectParameter::cameraOffsetY)
        .field("scaledObjects", &AspectParameter::scaledObjects);
}

void QMAspectRatio::Reflect(platform::TypeBuilder<QMAspectRatio>& t) {
    t.field("thisCamera", &QMAspectRatio::thisCamera)
        .field("aspectParameters", &QMAspectRatio::aspectParameters)
        .method("UpdateAspect", &QMAspectRatio::UpdateAspect);
}

REGISTER_COMPONENT(QMAspectRatio);

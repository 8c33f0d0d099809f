// The preview of the picture on the end screen, and a save of the picture shown.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/render/scene/screen_capture.h"
#include "platform/ui/ui.h"

#include <memory>

class ScreenshotHeader : public platform::Behaviour {
public:
    // The image that shows the picture.
    platform::Handle<platform::Image> ImageObject;
    // The picture shown.
    std::shared_ptr<platform::Texture> texture;

    // Saves the picture shown into the gallery.
    void StartSave();
    // The size of the preview for a picture of `width` by `height` pixels, in canvas units.
    static platform::Vector2 PreviewSize(int width, int height);

    void Start() override;
    static void Reflect(platform::TypeBuilder<ScreenshotHeader>& t);

private:
    platform::Routine SaveShown();
};

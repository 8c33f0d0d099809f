// The picture of the finished pizza: each time it is enabled it hides the interface and the
// character for one drawn frame, grabs that frame, flashes, plays the capture sound, brings the
// interface back and wakes the end screen. It also saves the picture and opens the picker.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/render/scene/screen_capture.h"
#include "platform/ui/ui.h"

#include <memory>
#include <string>
#include <vector>

class QMScreenCapture : public platform::Behaviour {
public:
    inline static platform::Handle<QMScreenCapture> instance;
    // The last picture taken; none before the first capture (or when the frame was unreadable).
    std::shared_ptr<platform::Texture> texture;
    // Interface layers switched off while the picture is taken.
    std::vector<platform::Handle<platform::Canvas>> canvasesToHide;
    // Sound of the camera (an audio clip path below assets/).
    std::string captureSound;

    // Saves the picture into the gallery (a second press saves nothing more).
    void StartSave();
    // The save of `picture`, then the closing sequence.
    platform::Routine SaveTexture(std::shared_ptr<platform::Texture> picture);
    // Plays "Bounce" on the object's state machine and waits a second.
    platform::Routine EndCapture();
    // Opens the gallery's picker for a picture; the one chosen is loaded and logged.
    void pickImage();

    void Awake() override;
    void OnEnable() override;
    static void Reflect(platform::TypeBuilder<QMScreenCapture>& t);

private:
    platform::Routine Capture();
    // Switches the listed canvases on or off, and keeps the character hidden.
    void show_interface(bool shown);
};

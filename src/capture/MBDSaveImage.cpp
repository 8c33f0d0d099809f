/*
 * Wires a child button so that a click starts a routine, which captures the screen at the end of
 * the frame.
 */
#include "capture/MBDSaveImage.h"

#include "capture/PictureSaver.h"
#include "platform/render/scene/screen_capture.h"
#include "platform/ui/ui.h"

using namespace platform;

void MBDSaveImage::Awake() {
    Button* button = object().get_component_in_children<Button>(true);
    if (!button) {
        return;
    }
    // Holds a handle instead of a bare this, so a click after the component is gone does nothing.
    button->add_listener([self = Handle<MBDSaveImage>(this)] {
        if (self) {
            self->start_routine(self->SaveScreen());
        }
    });
}

Routine MBDSaveImage::SaveScreen() {
    co_await end_of_frame();
    PictureSaver::Save(*this, capture_screen(world()), "test.png");
}

void MBDSaveImage::Reflect(TypeBuilder<MBDSaveImage>&) {}

REGISTER_COMPONENT(MBDSaveImage);

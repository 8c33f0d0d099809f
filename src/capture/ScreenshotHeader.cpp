/*
 * Takes the picture from the live QMScreenCapture once, in Start(), fits the preview to its
 * proportions and saves it on request. Both components then share one texture, and PictureSaver
 * recognises pictures by their texture, so a picture already saved through one is refused through
 * the other.
 */
#include "capture/ScreenshotHeader.h"

#include "capture/PictureSaver.h"
#include "capture/QMScreenCapture.h"
#include "platform/engine/log.h"

using namespace platform;

Vector2 ScreenshotHeader::PreviewSize(int width, int height) {
    // Single precision, in this order, on purpose: the frame art is made for 246.99998 by
    // 138.9375 units at 16:9, not 247 by 138.9375.
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    // The width is the same for each picture and only the height follows it: 1920 by 1080 gives a
    // ratio of 0.5625 and a height of 0.5625 * 190 * 1.3 = 138.9375. `width` must not be 0.
    return {190.0f * 1.3f, ratio * 190.0f * 1.3f};
}

void ScreenshotHeader::Start() {
    if (QMScreenCapture* capture = QMScreenCapture::instance.get()) {
        texture = capture->texture;
    }
    Image* image = ImageObject.get();
    // The picture is already stored at this point, so it can be saved even when there is no image
    // to show it.
    if (!image || !texture) {
        return;
    }
    image->sprite = texture->path();
    if (auto* rect = image->object().get_component<RectTransform>()) {
        rect->sizeDelta = PreviewSize(texture->width(), texture->height());
    }
}

void ScreenshotHeader::StartSave() {
    start_routine(SaveShown());
}

Routine ScreenshotHeader::SaveShown() {
    if (!PictureSaver::Save(*this, texture, PictureSaver::FileNameNow(), [](bool saved) {
            if (!saved) {
                log_info("ScreenshotHeader", "DENIED OR SOMETHING BAD HAPPENED SHHH.");
            }
        })) {
        co_return;
    }
    co_await end_of_frame();
}

void ScreenshotHeader::Reflect(TypeBuilder<ScreenshotHeader>& t) {
    t.field("ImageObject", &ScreenshotHeader::ImageObject)
        .method("StartSave", &ScreenshotHeader::StartSave);
}

REGISTER_COMPONENT(ScreenshotHeader);

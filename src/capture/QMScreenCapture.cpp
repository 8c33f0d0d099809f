/*
 * Takes the end picture in a routine that each enable starts, and keeps it in `texture`, where a
 * later StartSave() and the end screen's preview read it. The routine is spread over frames
 * because the hidden canvases must be gone from a drawn frame before it is read. Saving goes
 * through PictureSaver, which refuses a missing or already taken picture, and the closing
 * animation runs only when a save was started.
 */
#include "capture/QMScreenCapture.h"

#include "capture/Flash.h"
#include "capture/PictureSaver.h"
#include "common/media/MediaCalls.h"
#include "game_flow/CharacterAnimator.h"
#include "game_flow/EndScreenCanvas.h"
#include "platform/animator/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/gallery/gallery.h"

using namespace platform;

void QMScreenCapture::Awake() {
    // The first live component keeps the place; a later one destroys its own object and leaves
    // `instance` as it was.
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
}

void QMScreenCapture::OnEnable() {
    start_routine(Capture());
}

void QMScreenCapture::show_interface(bool shown) {
    for (const auto& canvas : canvasesToHide) {
        if (Canvas* c = canvas.get()) {
            c->set_enabled(shown);
        }
    }
    // The character leaves for the picture and does not come back.
    if (CharacterAnimator* character = CharacterAnimator::instance.get()) {
        character->object().set_active(false);
    }
}

Routine QMScreenCapture::Capture() {
    co_await next_frame();
    show_interface(false);
    // One frame is drawn without them; the picture is read from it.
    co_await end_of_frame();
    // An unreadable frame leaves no picture: an older one would be saved as this one.
    texture = capture_screen(world());
    // A failed capture is only logged: the steps below still run, so the canvases come back and
    // the end screen wakes without a picture.
    if (!texture) {
        log_error("QMScreenCapture", "no picture was taken");
    }
    // The flash starts after the frame was read, so it can't show up in the picture.
    if (Flash* flash = world().find_component<Flash>()) {
        flash->playAnim();
    }
    PlaySound(captureSound);
    show_interface(true);
    if (EndScreenCanvas* end = EndScreenCanvas::instance.get()) {
        end->WakeUp();
    }
}

void QMScreenCapture::StartSave() {
    // The routine gets its own shared reference, so a new capture that replaces `texture` does not
    // change or free the picture being saved.
    start_routine(SaveTexture(texture));
}

Routine QMScreenCapture::SaveTexture(std::shared_ptr<Texture> picture) {
    // True means only that the save was started. The animation below does not wait for the
    // outcome, which PictureSaver's banner reports.
    if (!PictureSaver::Save(*this, picture, PictureSaver::FileNameNow())) {
        co_return;
    }
    co_await end_of_frame();
    co_await EndCapture();
}

Routine QMScreenCapture::EndCapture() {
    if (Animator* animator = object().get_component<Animator>()) {
        animator->Play("Bounce");
    }
    co_await wait_seconds(1);
}

void QMScreenCapture::pickImage() {
    gallery::service().pick_image(
        "", "image/*",
        [host = Handle<QMScreenCapture>(this)](std::optional<std::filesystem::path> path) {
            const std::string shown = path ? path->string() : "";
            log_info("QMScreenCapture", "Image path: " + shown);
            // The picker may answer after this component is gone, so the handle is tested before
            // its world is used. A pick without a path ends here too, logged with an empty path.
            if (!path || !host) {
                return;
            }
            std::optional<render::Image> image = gallery::service().load_image(*path);
            if (!image || !create_texture(host->world(), std::move(*image))) {
                log_info("QMScreenCapture", "Couldn't load texture from " + shown);
            }
        });
}

void QMScreenCapture::Reflect(TypeBuilder<QMScreenCapture>& t) {
    t.field("canvasesToHide", &QMScreenCapture::canvasesToHide)
        .field("captureSound", &QMScreenCapture::captureSound)
        .method("StartSave", &QMScreenCapture::StartSave)
        .method("pickImage", &QMScreenCapture::pickImage);
}

REGISTER_COMPONENT(QMScreenCapture);

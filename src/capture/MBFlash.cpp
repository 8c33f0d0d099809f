/*
 * Drives the alpha of one image: Awake clears it and publishes the component as Instance, and the
 * two routines fade it.
 */
#include "capture/MBFlash.h"

#include "common/animation/Animators.h"
#include "common/animation/ComponentsAnimationsExtention.h"

using namespace platform;
using Common::Animators;
using Common::ComponentsAnimationsExtention;

void MBFlash::Awake() {
    Instance = this;
    ResetFlash();
}

void MBFlash::OnDestroy() {
    // A later MBFlash may have taken Instance over, and its handle must survive this one's end.
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void MBFlash::ResetFlash() {
    if (!img) {
        img = object().get_component<Image>();
    }
    if (Image* image = img.get()) {
        image->color.a = 0;
    }
}

Routine MBFlash::PlayIn() {
    // Does not look the image up itself, so it relies on ResetFlash or the field; without an image
    // it ends at once.
    if (Image* image = img.get()) {
        co_await ComponentsAnimationsExtention::AnimFade(*image, 1, 0.25f, Animators::easeInCirc);
    }
}

Routine MBFlash::PlayOut() {
    if (Image* image = img.get()) {
        co_await ComponentsAnimationsExtention::AnimFade(*image, 0, 1, Animators::easeOutCirc);
    }
}

void MBFlash::Reflect(TypeBuilder<MBFlash>& t) {
    t.field("img", &MBFlash::img).method("ResetFlash", &MBFlash::ResetFlash);
}

REGISTER_COMPONENT(MBFlash);

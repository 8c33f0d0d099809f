/*
 * Shows how a save ended by trading one banner for the other; both outcomes go through
 * swap_banners with the handles in opposite order.
 */
#include "capture/MBPictureSavedMessage.h"

using namespace platform;
using Common::MoveOutOfScreen;

namespace {
// Either banner may be null and is then skipped, while the other still moves. Nothing records
// which one is showing, so a repeated call sends both moves again.
void swap_banners(MoveOutOfScreen* out, MoveOutOfScreen* in) {
    if (out) {
        out->MoveOut();
    }
    if (in) {
        in->MoveIn();
    }
}
} // namespace

void MBPictureSavedMessage::ShowSuc() {
    swap_banners(failed.get(), suc.get());
}

void MBPictureSavedMessage::ShowFailed() {
    swap_banners(suc.get(), failed.get());
}

void MBPictureSavedMessage::MoveOutImmediately() {
    for (MoveOutOfScreen* banner : {suc.get(), failed.get()}) {
        if (banner) {
            banner->MoveOutImmediately();
        }
    }
}

void MBPictureSavedMessage::Reflect(TypeBuilder<MBPictureSavedMessage>& t) {
    t.field("suc", &MBPictureSavedMessage::suc)
        .field("failed", &MBPictureSavedMessage::failed)
        .method("ShowSuc", &MBPictureSavedMessage::ShowSuc)
        .method("ShowFailed", &MBPictureSavedMessage::ShowFailed)
        .method("MoveOutImmediately", &MBPictureSavedMessage::MoveOutImmediately);
}

REGISTER_COMPONENT(MBPictureSavedMessage);

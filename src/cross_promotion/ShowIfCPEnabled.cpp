/*
 * Polls the handler's switch every frame, so a change made by a fetch shows up without any
 * notification. The object is touched only when its state differs, and is left alone while no
 * handler exists.
 */
#include "cross_promotion/ShowIfCPEnabled.h"

#include "cross_promotion/RemoteConfigHandler.h"

using namespace platform;

void ShowIfCPEnabled::Update() {
    Object* shown = ObjectToShowAndHide.get();
    RemoteConfigHandler* handler = RemoteConfigHandler::instance.get();
    if (shown && handler && shown->active_self() != handler->CPEnabledConfig) {
        shown->set_active(handler->CPEnabledConfig);
    }
}

void ShowIfCPEnabled::Reflect(TypeBuilder<ShowIfCPEnabled>& t) {
    t.field("ObjectToShowAndHide", &ShowIfCPEnabled::ObjectToShowAndHide);
}

REGISTER_COMPONENT(ShowIfCPEnabled);

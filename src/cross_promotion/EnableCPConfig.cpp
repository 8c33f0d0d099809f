/*
 * Leaves the scene as authored while cross-promotion is enabled, and otherwise turns one list of
 * objects off and another on.
 */
#include "cross_promotion/EnableCPConfig.h"

#include "cross_promotion/RemoteConfigHandler.h"

using namespace platform;

void EnableCPConfig::Start() {
    RemoteConfigHandler* handler = RemoteConfigHandler::instance.get();
    // A missing handler counts as promotion being off.
    if (handler && handler->CPEnabledConfig) {
        return;
    }
    // Disabling comes first, so an object named in both lists ends up active. Empty handles are
    // skipped.
    for (const auto& thing : ThingsToDisable) {
        if (Object* o = thing.get()) {
            o->set_active(false);
        }
    }
    for (const auto& thing : ThingsToEnable) {
        if (Object* o = thing.get()) {
            o->set_active(true);
        }
    }
}

void EnableCPConfig::Reflect(TypeBuilder<EnableCPConfig>& t) {
    t.field("ThingsToDisable", &EnableCPConfig::ThingsToDisable)
        .field("ThingsToEnable", &EnableCPConfig::ThingsToEnable);
}

REGISTER_COMPONENT(EnableCPConfig);

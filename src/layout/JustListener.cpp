/*
 * Exposes the pass-through panel under its registered name, adding no fields to ABSMBListener's.
 */
#include "layout/JustListener.h"

namespace Core {

void JustListener::Reflect(platform::TypeBuilder<JustListener>& t) {
    t.base<ABSMBListener>();
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::JustListener, "JustListener");

/*
 * Runs the backend's dependency check at start-up and turns the answer into a flag that other code
 * polls. Awake settles which copy is the instance, Start shows the overlay and launches the check,
 * and the callback hides the overlay whatever the status.
 */
#include "common/QMBackendFixer.h"

#include "common/KeepFirstInstance.h"
#include "platform/backend/backend.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

using namespace platform;

namespace {

void show(const Handle<Object>& indicator, bool shown) {
    if (Object* o = indicator.get()) {
        o->set_active(shown);
    }
}

} // namespace

void QMBackendFixer::Awake() {
    Common::KeepFirstInstance(Instance, *this);
}

void QMBackendFixer::Start() {
    show(busyIndicator, true);
    // The callback captures a handle instead of this, so an answer that comes after the component
    // is destroyed is dropped.
    Handle<QMBackendFixer> self(this);
    try {
        backend::backend().check_and_fix_dependencies([self](backend::DependencyStatus status) {
            QMBackendFixer* fixer = self.get();
            if (!fixer) {
                return;
            }
            show(fixer->busyIndicator, false);
            if (status == backend::DependencyStatus::Available) {
                fixer->FinishedSetup = true;
            } else {
                log_error("QMBackendFixer", "Could not resolve all backend dependencies: " +
                                                std::string(backend::status_name(status)));
            }
        });
    } catch (const std::exception& e) {
        log_info("debug-log", std::string("catched on 790: ") + e.what());
        // The callback may not run after a throw, so the overlay is hidden here too.
        show(busyIndicator, false);
    }
}

void QMBackendFixer::Reflect(TypeBuilder<QMBackendFixer>& t) {
    t.field("busyIndicator", &QMBackendFixer::busyIndicator);
}

REGISTER_COMPONENT(QMBackendFixer);

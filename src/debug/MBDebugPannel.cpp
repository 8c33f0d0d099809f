/*
 * Creates, shows and hides the single debug panel, and fills the identity view with text that can
 * be copied. Show is the way in: it instantiates the template only while Instance is empty, then
 * activates the panel Instance refers to. Awake competes for Instance and wires the close button;
 * Close merely deactivates the object, which is why a later Show can bring it back. The log itself
 * belongs to QMDebugger, which ShowLog asks to reveal its window.
 */
#include "debug/MBDebugPannel.h"

#include "common/CommonUtils.h"
#include "common/KeepFirstInstance.h"
#include "common/UserID.h"
#include "common/_generatedData.h"
#include "debug/QMDebugger.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/os/clipboard.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace Nuvo {

namespace {

constexpr const char* kModule = "MBDebugPannel";

} // namespace

// Scene data calls methods by these strings, so renaming one here breaks the actions that use it.
void MBDebugPannel::Reflect(TypeBuilder<MBDebugPannel>& t) {
    t.method("Close", &MBDebugPannel::Close).method("ShowLog", &MBDebugPannel::ShowLog);
}

REGISTER_COMPONENT_AS(Nuvo::MBDebugPannel, "MBDebugPannel");
REGISTER_COMPONENT_AS(Nuvo::MBDUserIDS, "MBDUserIDS");

void MBDebugPannel::Show(World& world) {
    if (!Instance) {
        const std::shared_ptr<const Object> panel = world.load_template("DebugPannel");
        if (!panel) {
            return;
        }
        world.instantiate(*panel);
    }
    // Instance is not assigned in this function: Awake hands it to KeepFirstInstance while the
    // panel is being made, so it has to be read again here.
    if (MBDebugPannel* shown = Instance.get()) {
        shown->object().set_active(true);
    }
}

void MBDebugPannel::Awake() {
    // A panel that is not the kept one stops here and wires no button.
    if (!Common::KeepFirstInstance(Instance, *this)) {
        return;
    }
    const Transform* close = Common::CommonUtils::RecursiveFindChild(transform(), "$CloseDebug");
    Button* button = close ? close->object().get_component_in_children<Button>(true) : nullptr;
    if (!button) {
        log_error(kModule, object().name + ": no button below \"$CloseDebug\"; the panel cannot "
                                           "be closed");
        return;
    }
    // The listener holds a handle instead of a bare pointer, so a click that comes after the panel
    // is gone finds null and does nothing.
    Handle<MBDebugPannel> self(this);
    button->add_listener([self] {
        if (MBDebugPannel* panel = self.get()) {
            panel->Close();
        }
    });
}

void MBDebugPannel::OnEnable() {
    log_info(kModule, "debug panel shown");
}

void MBDebugPannel::Close() {
    object().set_active(false);
    log_info(kModule, "debug panel closed");
}

void MBDebugPannel::ShowLog() {
    if (QMDebugger* window = QMDebugger::instance.get()) {
        window->Reveal();
    } else {
        log_error(kModule, "this run has no log window");
    }
}

namespace {

// Shows `text` in the child named `name` and lets its button copy it.
void show_copyable(const Transform& view, const char* name, const std::string& text) {
    const Transform* child = Common::CommonUtils::RecursiveFindChild(view, name);
    if (!child) {
        log_error(kModule, std::string("the identity view has no child named \"") + name + "\"");
        return;
    }
    // Text and button are looked up independently, so a child with only one of them still gets
    // that half.
    if (Text* field = child->object().get_component_in_children<Text>(true)) {
        field->text = text;
    }
    if (Button* copy = child->object().get_component_in_children<Button>(true)) {
        // The text is captured by value because the listener runs long after this call has
        // returned.
        copy->add_listener([text] {
            os::set_clipboard_text(text);
            log_info(kModule, "copied " + text);
        });
    }
}

} // namespace

void MBDUserIDS::OnEnable() {
    // Without a UserID instance the identifier is empty: the field shows blank, while the log line
    // below says "unknown".
    const std::string id = Common::UserID::Instance ? Common::UserID::GetUserIDFV() : "";
    show_copyable(transform(), "$UserID", id);
    show_copyable(transform(), "$GITCommit", Common::_generatedData::GitCommit);
    show_copyable(transform(), "$Version", Common::_generatedData::VersionName);
    log_info(kModule, "identity: device " + (id.empty() ? std::string("unknown") : id) +
                          ", revision " + Common::_generatedData::GitCommit + ", version " +
                          Common::_generatedData::VersionName);
}

} // namespace Nuvo

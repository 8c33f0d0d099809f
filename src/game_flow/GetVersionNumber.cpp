/*
 * Passes the generated version name to Show at start, which either writes it to the label or hides
 * the label's object.
 */
#include "game_flow/GetVersionNumber.h"

#include "common/_generatedData.h"

using namespace platform;

void GetVersionNumber::Start() {
    Show(Common::_generatedData::VersionName);
}

void GetVersionNumber::Show(const std::string& version) {
    Text* label = GameVersionText.get();
    // With no label assigned, the version is dropped and nothing else changes.
    if (!label) {
        return;
    }
    if (!version.empty()) {
        label->text = "Version number: " + version;
    } else {
        label->text.clear();
        label->object().set_active(false);
    }
}

void GetVersionNumber::Reflect(TypeBuilder<GetVersionNumber>& t) {
    t.field("GameVersionText", &GetVersionNumber::GameVersionText);
}

REGISTER_COMPONENT(GetVersionNumber);

// Shows the game's version on a label ("Version number: 1.0"); a build without a version hides
// the label.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <string>

class GetVersionNumber : public platform::Behaviour {
public:
    platform::Handle<platform::Text> GameVersionText;

    // Puts `version` on the label, or empties and hides the label when there is none.
    void Show(const std::string& version);

    // Shows the build's version.
    void Start() override;
    static void Reflect(platform::TypeBuilder<GetVersionNumber>& t);
};

// One app of the promotion icon list: its icon and name; its button opens the app's store page.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <string>

class IconGameItem : public platform::Behaviour {
public:
    std::string bundleID;
    std::string iOSId;
    platform::Handle<platform::Image> image;
    platform::Handle<platform::Text> appNameText;
    // Seconds since the store page was last opened from here.
    float lastTimeClickedOpenPage = 1;

    // Keeps the ids, shows the name and the app's icon when the storage holds one.
    void SetInfo(const std::string& bundleID, const std::string& appName, const std::string& iOSId);
    // The button's target: the store page behind the gate.
    void OpenGamePage();

    void Update() override;
    static void Reflect(platform::TypeBuilder<IconGameItem>& t);
};

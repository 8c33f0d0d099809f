// One panel of the promotion gallery: the app's picture on the item's image; its button opens
// the app's store page.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <string>

class PromotGameItem : public platform::Behaviour {
public:
    std::string bundleID;
    std::string iOSId;
    // Seconds since the store page was last opened from here.
    float lastTimeClickedOpenPage = 1;
    // Shows the picture; empty: the Image on this object.
    platform::Handle<platform::Image> image;

    // Keeps the ids and shows the app's gallery picture when the storage holds one.
    void SetInfo(const std::string& bundleID, const std::string& appName, const std::string& iOSId);
    // The button's target: the store page behind the gate.
    void OpenGamePage();

    void Update() override;
    static void Reflect(platform::TypeBuilder<PromotGameItem>& t);
};

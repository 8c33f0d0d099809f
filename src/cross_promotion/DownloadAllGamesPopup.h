// The pop-up offering the maker's page of all its apps.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"

#include <string>

class DownloadAllGamesPopup : public platform::Behaviour {
public:
    inline static platform::Handle<DownloadAllGamesPopup> Instance;

    // Shows and hides the pop-up through its bool "isShown".
    platform::Handle<platform::Animator> AnimationController;
    std::string ClickSound;
    bool IsShown = false;

    void Awake() override;

    void Show();
    void Hide();
    void SetIsShown(bool shouldShow);
    void OpenDownloadLink();
    void OpenNativeWindow(const std::string& bundleId);

    static void Reflect(platform::TypeBuilder<DownloadAllGamesPopup>& t);
};

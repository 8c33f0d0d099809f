// The two banners after a save of the picture: saved, and saving failed. Each slides in from
// and out to the edge of the screen.
#pragma once

#include "common/animation/MoveOutOfScreen.h"

class MBPictureSavedMessage : public platform::Behaviour {
public:
    platform::Handle<Common::MoveOutOfScreen> suc;
    platform::Handle<Common::MoveOutOfScreen> failed;

    // Slides the failure banner out and the success banner in.
    void ShowSuc();
    // Slides the success banner out and the failure banner in.
    void ShowFailed();
    // Puts both banners out of the screen at once.
    void MoveOutImmediately();

    // The banners wait out of the screen until a save is over.
    void Start() override { MoveOutImmediately(); }

    static void Reflect(platform::TypeBuilder<MBPictureSavedMessage>& t);
};

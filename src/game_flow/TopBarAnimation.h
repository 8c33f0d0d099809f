// Slides the menu's top bar down as the scroll view leaves its top: fully down after the
// first ShowUpSpeed (a fifth) of the scroll.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

class TopBarAnimation : public platform::Behaviour {
public:
    platform::Handle<platform::ScrollRect> ScrollComp;
    float ShowUpSpeed = 0.2f;
    // How far the bar slides, in screen pixels.
    float BarHeight = 0;
    // The bar's resting height on the screen, in pixels.
    float originalYpos = 0;

    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<TopBarAnimation>& t);

private:
    // Where the bar is on the screen (pixels), and moving it there.
    float screen_y() const;
    void set_screen_y(float y);
};

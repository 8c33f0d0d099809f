// Bound to a button beside a vertical list: scrolls the list down a little, step by step,
// until it is far enough from the top or the player touches the screen.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

class ScrollButton : public platform::Behaviour {
public:
    // The content that must exist for the button to scroll.
    platform::Handle<platform::Object> ContentToScroll;
    platform::Handle<platform::ScrollRect> ScrollComp;
    // How far below the top (a share of the range) the scroll stops.
    float ScrollMax = 0.2f;
    // Share of the range scrolled each frame.
    float ScrollSpeed = 0.01f;
    bool Scrolling = false;

    // Starts scrolling (only with content to scroll).
    void Scroll();

    void Update() override;
    static void Reflect(platform::TypeBuilder<ScrollButton>& t);
};

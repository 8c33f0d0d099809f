// Shows the end screen's layout for the screen's shape: the wide one, or the square one on
// tablets.
#pragma once

#include "platform/engine/reflection.h"

class EndScreenPicker : public platform::Behaviour {
public:
    enum class Layout { Wide, Square };

    platform::Handle<platform::Object> normalEndScreen;
    platform::Handle<platform::Object> iPadEndScreen;

    // The layout for a screen of this width / height: wide above 1.4, square up to it.
    static Layout LayoutFor(float aspect);

    void Awake() override;
    static void Reflect(platform::TypeBuilder<EndScreenPicker>& t);
};

// A colour-tuning aid for designers: SetColor copies a sample's colour onto a set of images and
// texts and shows the colour's name.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <string>
#include <vector>

class ColorController : public platform::Behaviour {
public:
    // The colour's name as the designer typed it ("#FF8800").
    std::string colorValue;
    platform::Handle<platform::Image> colorSource;
    // Shows colorValue.
    platform::Handle<platform::Text> colorValueText;
    std::vector<platform::Handle<platform::Image>> changeImageColor;
    std::vector<platform::Handle<platform::Text>> changeTextColor;

    void SetColor();
    static void Reflect(platform::TypeBuilder<ColorController>& t);
};

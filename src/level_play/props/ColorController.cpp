/*
 * SetColor writes colorValue into its text, then copies the colour of colorSource to the listed
 * images and texts. The string is shown and logged but not parsed, so the colour itself comes from
 * the sample alone.
 */
#include "level_play/props/ColorController.h"

#include "platform/engine/log.h"

using namespace platform;

void ColorController::Reflect(TypeBuilder<ColorController>& t) {
    t.field("colorValue", &ColorController::colorValue)
        .field("colorSource", &ColorController::colorSource)
        .field("colorValueText", &ColorController::colorValueText)
        .field("changeImageColor", &ColorController::changeImageColor)
        .field("changeTextColor", &ColorController::changeTextColor)
        .method("SetColor", &ColorController::SetColor);
}
REGISTER_COMPONENT(ColorController);

void ColorController::SetColor() {
    if (Text* text = colorValueText.get()) {
        text->text = colorValue;
    }
    // Without a sample the targets keep their colours, though the name is still shown and logged.
    if (const Image* source = colorSource.get()) {
        for (const auto& image : changeImageColor) {
            if (Image* target = image.get()) {
                target->color = source->color;
            }
        }
        for (const auto& text : changeTextColor) {
            if (Text* target = text.get()) {
                target->color = source->color;
            }
        }
    }
    log_info("debug", "Color " + colorValue + " is set");
}

// Scales a world sprite to the parent's reported size: stretched to it, or uniformly to fit
// inside it (MIN) or to cover it (MAX), and placed in the middle or against its top or bottom.
// It does not report on.
#pragma once

#include "layout/RTResizeInvoker.h"
#include "platform/render/scene/sprite_renderer.h"

#include <string>

namespace Core {

enum class EAttach { UP = 0, MIDDLE = 1, DOWN = 2 };
enum class EScaleMode { MAX = 0, MIN = 1, STRECH = 2 };

class StrechSpriteRenderer : public RTResizeInvoker::ABSMBListener {
public:
    EAttach Attach = EAttach::MIDDLE;
    EScaleMode ScaleMode = EScaleMode::MIN;

    static void Reflect(platform::TypeBuilder<StrechSpriteRenderer>& t);

protected:
    void OnCreated() override;
    void Resize(float p_w, float p_h) override;

private:
    // The sprite's size in pixels, read once per sprite.
    platform::Vector2 SpritePixels();

    platform::Handle<platform::SpriteRenderer> _sr;
    std::string _measured;
    platform::Vector2 _pixels{0, 0};
};

} // namespace Core

template <> struct platform::EnumNames<Core::EAttach> {
    static constexpr std::pair<Core::EAttach, const char*> names[] = {
        {Core::EAttach::UP, "UP"},
        {Core::EAttach::MIDDLE, "MIDDLE"},
        {Core::EAttach::DOWN, "DOWN"}};
};
template <> struct platform::EnumNames<Core::EScaleMode> {
    static constexpr std::pair<Core::EScaleMode, const char*> names[] = {
        {Core::EScaleMode::MAX, "MAX"},
        {Core::EScaleMode::MIN, "MIN"},
        {Core::EScaleMode::STRECH, "STRECH"}};
};

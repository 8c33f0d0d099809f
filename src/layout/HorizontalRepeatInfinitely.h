// Wraps the children of a row around, moving the first to the end and back, so that the row
// always covers its ViewPort: an endless row whatever lays the children out.
#pragma once

#include "layout/IEndlessRow.h"
#include "layout/detail/rows.h"
#include "platform/engine/reflection.h"

namespace Core {

class HorizontalRepeatInfinitely : public platform::Behaviour, public IEndlessRow {
public:
    // The rectangle the row must always cover.
    platform::Handle<platform::RectTransform> ViewPort;
    float Spacing = 0;
    // The child rectangles, in row order.
    detail::Children children;
    // Collects the children again when their number changes (clear once one has no rectangle).
    bool _autoUpdateChildren = true;

    // Collects the children with a rectangle, in hierarchy order.
    void UpdateChildren();
    bool RowIsEndless() const override { return true; }

    void Awake() override { UpdateChildren(); }
    void Update() override;
    static void Reflect(platform::TypeBuilder<HorizontalRepeatInfinitely>& t);
};

} // namespace Core

// Switches a scroll view whose content is a HorizontalGroupV2 row between endless (the row's
// HorizontalRepeatInfinitely wraps it), elastic and fixed, after every report of the row.
#pragma once

#include "layout/HorizontalGroupV2.h"
#include "layout/HorizontalRepeatInfinitely.h"

namespace Core {

class HorizontalScrollerContentInfinitely : public platform::Behaviour {
public:
    void Awake() override;
    static void Reflect(platform::TypeBuilder<HorizontalScrollerContentInfinitely>& t);

private:
    void UpdateScroller();

    platform::Handle<platform::ScrollRect> _scrollRect;
    platform::Handle<HorizontalGroupV2> _horizontalGroupV2;
    platform::Handle<HorizontalRepeatInfinitely> _horizontalRepeatInfinitely;
};

} // namespace Core

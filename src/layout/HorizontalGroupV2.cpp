/*
 * Lays the row out for the reported height, then, with _maxWidthAsParent set, scales a row that is
 * too wide down to the reported width. The size is reported last, so that listeners find the final
 * children and width.
 */
#include "layout/HorizontalGroupV2.h"

namespace Core {

void HorizontalGroupV2::Resize(float p_w, float p_h) {
    if (!RT) {
        return;
    }
    RT->sizeDelta = {0, p_h};
    float width = detail::LayOutLine(object(), detail::Axis::Horizontal, p_h, Spacing, _children);
    if (width > p_w && _maxWidthAsParent) {
        // Two children 100 wide with Spacing 10 make 210; for a p_w of 105, f is 0.5, the children
        // land at 0 and 55 and the width becomes 105. Their height shrinks as well, while the
        // row's rectangle keeps p_h.
        const float f = p_w / width;
        float x = 0;
        for (std::size_t i = 0; i < _children.size(); ++i) {
            platform::RectTransform& child = *_children[i];
            if (i != 0) {
                x += f * Spacing;
            }
            child.anchoredPosition = {x, 0};
            const platform::Vector3 scale = child.transform().local_scale() * f;
            child.transform().set_local_scale(scale);
            x += detail::SizeOf(child).x * scale.x;
        }
        width = x;
    }
    RT->sizeDelta = {width, p_h};
    ReporteSize();
}

void HorizontalGroupV2::Reflect(platform::TypeBuilder<HorizontalGroupV2>& t) {
    t.base<ABSMBListener>()
        .field("Spacing", &HorizontalGroupV2::Spacing)
        .field("_maxWidthAsParent", &HorizontalGroupV2::_maxWidthAsParent);
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::HorizontalGroupV2, "HorizontalGroupV2");

/*
 * Keeps a list of the child rectangles and has detail::WrapLine wrap it on each Update while a
 * ViewPort is set. The list is collected again when its length differs from the number of
 * children.
 */
#include "layout/HorizontalRepeatInfinitely.h"

namespace Core {

void HorizontalRepeatInfinitely::UpdateChildren() {
    children.clear();
    _autoUpdateChildren = true;
    for (const auto& child : object().children()) {
        if (auto* rect = child->get_component<platform::RectTransform>()) {
            children.emplace_back(rect);
        } else {
            // With a child left out, the list stays shorter than the child count and Update would
            // rebuild it every frame. Later changes to such a row need a call to UpdateChildren.
            _autoUpdateChildren = false;
        }
    }
}

void HorizontalRepeatInfinitely::Update() {
    if (!ViewPort) {
        return;
    }
    if (_autoUpdateChildren && children.size() != object().children().size()) {
        UpdateChildren();
    }
    detail::WrapLine(detail::Axis::Horizontal, *ViewPort, Spacing, children);
}

void HorizontalRepeatInfinitely::Reflect(platform::TypeBuilder<HorizontalRepeatInfinitely>& t) {
    t.field("ViewPort", &HorizontalRepeatInfinitely::ViewPort)
        .field("Spacing", &HorizontalRepeatInfinitely::Spacing)
        .method("UpdateChildren", &HorizontalRepeatInfinitely::UpdateChildren);
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::HorizontalRepeatInfinitely, "HorizontalRepeatInfinitely");

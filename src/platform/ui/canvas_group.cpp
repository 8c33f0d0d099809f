/*
 * Checks a canvas group's alpha on waking and exposes its fields; the layout code applies them to
 * the objects below.
 */
#include "platform/ui/detail/layout.h"
#include "platform/ui/ui.h"

namespace platform {

void CanvasGroup::Awake() {
    ui::detail::check_range(*this, "alpha", alpha, 0, 1);
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

REGISTER_COMPONENT(CanvasGroup);

} // namespace platform

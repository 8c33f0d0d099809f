/*
 * Registers the sprite mask component and names its picture, placement and front and back sorting
 * limits for reflection; the masking itself is not done in these functions.
 */
#include "platform/render/scene/sprite_mask.h"

namespace platform {

void SpriteMask::Reflect(TypeBuilder<SpriteMask>& t) {
    t.field("sprite", &SpriteMask::sprite)
        .field("pixelsPerUnit", &SpriteMask::pixelsPerUnit)
        .field("pivot", &SpriteMask::pivot)
        .field("isCustomRangeActive", &SpriteMask::isCustomRangeActive)
        .field("frontSortingLayerName", &SpriteMask::frontSortingLayerName)
        .field("frontSortingOrder", &SpriteMask::frontSortingOrder)
        .field("backSortingLayerName", &SpriteMask::backSortingLayerName)
        .field("backSortingOrder", &SpriteMask::backSortingOrder);
}
REGISTER_COMPONENT(SpriteMask);

} // namespace platform

// Sprite masks: invisible shapes that cut the sprites set to show inside or outside them.
//
// A mask works within its sorting scope: the subtree of the nearest enabled SortingGroup on its
// object or an ancestor, or the whole scene when there is none. It may cut the sprites of that
// scope, nested groups included, whose `maskInteraction` is not None:
//   - without a custom range, every such sprite;
//   - with `isCustomRangeActive`, those whose sort key in the scope lies in (back, front]. The
//     key is the sprite's own layer and order, or, for a sprite inside a nested sorting group,
//     that group's layer and order; keys compare by layer first, then order.
// A sprite is cut by the masks of the innermost scope around it that has masks for it, and
// shows inside (or outside) their union; the masks of outer scopes then leave it alone.
// So the masks of two sorting groups never touch each other's sprites: each cut vegetable half
// shows its slice through its own shape, and a mask on the pizza keeps toppings inside it
// unless a topping's own group brings a mask of its own.
// A sprite that shows inside masks and has none over it is not drawn; one that shows outside
// is drawn whole.
#pragma once

#include "platform/engine/reflection.h"

#include <string>

namespace platform {

// The shape of a picture used as a mask, placed like a sprite. Registered as "SpriteMask".
class SpriteMask : public Behaviour {
public:
    // Path below assets/ of the picture whose opaque pixels are the mask; empty masks nothing.
    std::string sprite;
    float pixelsPerUnit = 100;
    // The point of the picture at the object's origin, (0,0) bottom-left.
    Vector2 pivot{0.5f, 0.5f};
    // Limits the mask to the sort keys in (back, front] of its scope.
    bool isCustomRangeActive = false;
    std::string frontSortingLayerName = "Default";
    int frontSortingOrder = 0;
    std::string backSortingLayerName = "Default";
    int backSortingOrder = 0;

    static void Reflect(TypeBuilder<SpriteMask>& t);
};

} // namespace platform

/*
 * Asks the world at start to keep this object when scenes change.
 */
#include "game_flow/LoadingCanvas.h"

#include "platform/engine/world.h"

void LoadingCanvas::Start() {
    world().keep_across_loads(object());
}

REGISTER_COMPONENT(LoadingCanvas);

/*
 * Registers a component without behaviour, used purely as a marker.
 */
#include "game_flow/Level.h"

REGISTER_COMPONENT(Level);

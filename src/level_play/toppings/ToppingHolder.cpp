/*
 * Registers the empty marker component, which has no behaviour of its own.
 */
#include "level_play/toppings/ToppingHolder.h"

REGISTER_COMPONENT(ToppingHolder);

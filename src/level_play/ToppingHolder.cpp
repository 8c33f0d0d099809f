/*
 * Registers ToppingHolder as a component and adds no logic here.
 */
#include "level_play/ToppingHolder.h"

REGISTER_COMPONENT(ToppingHolder);

/*
 * Registers the bowl marker, which has no fields or methods to reflect.
 */
#include "level_play/pouring/QMBowl.h"

REGISTER_COMPONENT(QMBowl);

/*
 * Registers QMBowl as a component and adds no logic here.
 */
#include "level_play/QMBowl.h"

REGISTER_COMPONENT(QMBowl);

/*
 * Registers the EndLoading hook by name during static initialisation.
 */
#include "game_flow/EndLoading.h"

static const bool registered = platform::register_state_hook<EndLoading>("EndLoading");

/*
 * Registers the recorder component once, however many tests include its header.
 */
#include "level_play/progress_test_support.h"

using level_play_testing::ActionRecorder;
REGISTER_COMPONENT_AS(ActionRecorder, "LevelPlayTestActionRecorder");

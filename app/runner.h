// The program's run: set-up, the frame loop and the exit code.
#pragma once

#include "options.h"

// Runs the game as the options say; returns the exit code (0 ok, 2 bad data or arguments).
int run(const Options& options);

// A crash's last words: the signal and the stack, written to standard error before the program
// dies as it would have, so that a crash seen once (in a long test run, on a player's machine
// with a terminal) says where it happened.
#pragma once

namespace platform {

// Installs the report for the signals of a crash (segmentation fault, bus error, illegal
// instruction, arithmetic error, abort). Call once, early in main.
void report_crashes();

} // namespace platform

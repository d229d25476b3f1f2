// The end of a program's start-up, for start-up benchmarks.
#pragma once

namespace user {

// The program says its start-up is over: its first usable screen is set up. With
// TOLVAR_EXIT_WHEN_READY=1 the outermost message loop then paints what is pending,
// presents the screen and ends the program (exit code 0), nothing saved: start-up
// benchmarks time a whole process to its first usable screen that way.
void startup_finished();

}  // namespace user

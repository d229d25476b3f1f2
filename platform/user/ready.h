// The end of a program's start-up, for start-up benchmarks.
#pragma once

namespace user {

// The program says its start-up is over: its first usable screen is set up. With
// TOLVAR_EXIT_WHEN_READY=1 the outermost message loop then paints what is pending,
// presents the screen and ends the program (exit code 0), nothing saved: start-up
// benchmarks time a whole process to its first usable screen that way.
void startup_finished();

// While one lives, the screen is not presented: do_events paints the windows, but the screen
// goes on showing what it showed, the mouse pointer too, until the hold ends (the next
// do_events presents all that changed meanwhile; the pointer changes as the hold ends, or
// at a turn of the loop once the hold has lasted a tenth of a second: a longer wait shows
// its hourglass). A modal window presents as ever, so that it can be answered. For a
// program building a screen whose half-built frames nobody needs to see.
class HoldPresents {
  public:
    HoldPresents();
    ~HoldPresents();
    HoldPresents(const HoldPresents&) = delete;
    HoldPresents& operator=(const HoldPresents&) = delete;
};

// True while a HoldPresents lives and no modal window runs.
bool presents_held();

}  // namespace user

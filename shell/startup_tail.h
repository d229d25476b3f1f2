// Shut-down shared by the exit command and every other way the main window closes.
#pragma once

#include <functional>
#include <string>

class chapter_form;

namespace shell {

// The exit without its question: everything closed, saved and unloaded, then the end.
[[noreturn]] void shut_down(chapter_form& main);

// Saves what the exit command saves (the note, an edited page, the settings), once per run.
void save_at_exit();
// True once save_at_exit has run.
bool saved_at_exit();
// Whether the exit's saving counts as done (program::reset discards a run: true while its
// forms go, then false for the next run).
void set_exit_saved(bool saved);
// SIGTERM, SIGINT and SIGHUP end the program as the exit command does, without its question, at
// any moment (an open dialog closes without its answer): with the main window loaded, the
// work still open is kept and what the exit saves is saved; during start-up nothing is. The
// desktop's close button asks as the program's own does. Installed by the program's main.
void install_termination_handler();

// What the viewer's process sets up before its run: every thread's memory from the one heap,
// the heap's limits for mapped blocks and for the free memory it keeps set once, the heap grown
// and backed for the many small objects of the start, and writes to a pipe nobody reads any
// more failing instead of ending the process (SIGPIPE ignored).
void prepare_viewer_process();

// The viewer's whole run with that argument text: the display started, the first screen's
// pictures read ahead, start-up, the message loop until the program ends (with the exit's
// saving when the main window closed some other way), the forms unloaded and the display
// stopped. `before_startup` runs just before start-up (a benchmark's own timers). Gives
// the program's exit code: 1, after a message on standard error, when no display could
// be opened.
int run_viewer(const std::string& arguments, const std::function<void()>& before_startup = {});

}  // namespace shell

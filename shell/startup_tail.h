// Shut-down shared by the exit command and every other way the main window closes.
#pragma once

namespace shell {

// Saves what the exit command saves (the note, an edited page, the settings), once per run.
void save_at_exit();
// True once save_at_exit has run.
bool saved_at_exit();
// For tests that start the program again in the same process.
void reset_exit_state();

}  // namespace shell

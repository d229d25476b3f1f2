// Shut-down shared by the exit command and every other way the main window closes.
#pragma once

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
// SIGTERM and SIGINT end the program as the exit command does, without its question, at
// any moment (an open dialog closes first): with the main window loaded, what the exit
// saves is saved; during start-up nothing is. Installed by the program's main.
void install_termination_handler();

}  // namespace shell

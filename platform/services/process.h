// Starting outside programs. A program is always started from a path and an argument
// list (posix_spawn), never through a shell: blanks, quotes, semicolons or dollar signs
// in a name or an argument are bytes of one argv element and nothing else.
//
// Program paths in content are Windows paths (C:\KELMA\UPDATE.EXE). The Linux program
// that stands for one lies beside the mapped path and is found by base name without
// regard to case: update.exe -> "update", "update.sh" or "UPDATE.EXE" itself, whichever
// is an executable file. Paths and arguments are the code's text (Windows-1252), mapped
// through rt::map_path and handed to the program as UTF-8.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// How the started program's window should show. Kept for the callers' sake; a Linux
// program chooses its own window state.
enum class WindowStyle { Normal, Maximized, Minimized, Hidden };

// The result of starting a program. `error` is the run-time error number the Shell
// function raises on failure (53 "File not found" for a missing program, 5 for an
// empty command); 0 on success.
struct StartResult {
    bool ok = false;
    pid_t pid = -1;
    int32_t error = 0;
    std::string message;  // for the user or the log; empty on success
    explicit operator bool() const { return ok; }
};

// The Linux executable that stands for `program` (a Windows or Linux path, or a bare
// name looked up on PATH), or nothing when there is none.
std::optional<std::string> find_program(std::string_view program);

// Starts `program` with `args` (argv[1..]) without waiting. The program's exit is
// collected later (reap_finished_programs), so no zombie is left behind.
StartResult start_program(std::string_view program, const std::vector<std::string>& args,
                          WindowStyle style = WindowStyle::Normal);

// Splits a command line the way Windows programs split theirs: blanks separate
// arguments, double quotes group, backslashes escape a quote only before one.
std::vector<std::string> split_command_line(std::string_view command_line);

// The Shell function's service: the command line is split into the program and its
// arguments (split_command_line) and started without waiting. The text editors and word
// processors that content names by their Windows names (notepad.exe, write.exe,
// wordpad.exe, winword.exe) open the rest of the line as one document with the desktop's
// default program instead (open_document); the rest is taken whole, so a path with
// blanks stays one path.
StartResult shell(std::string_view command_line, WindowStyle style = WindowStyle::Normal);

// Opens a document with the desktop's default program (xdg-open FILE), or with $EDITOR
// in a terminal when there is no desktop and $EDITOR is set.
StartResult open_document(std::string_view path);

// Starts `exe` (a Linux path) with `argv` (argv[0] included) in a session of its own, with
// nothing on its input and nothing it writes kept (its output and errors go to /dev/null:
// they may repeat its arguments), and waits for it to end however long it takes, running
// `between_looks` (the message loop) every few milliseconds meanwhile. When
// `between_looks` throws (the program ends), the started program is left to run and
// collected later (reap_finished_programs).
struct QuietRun {
    bool started = false;
    bool ended = false;   // its end was seen (not when something else collected it first)
    int exit_code = -1;   // its exit status when it ended, -1 when a signal ended it
    std::string message;  // why it did not start; empty otherwise
};
QuietRun run_quietly(const std::string& exe, const std::vector<std::string>& argv,
                     const std::function<void()>& between_looks);

// Collects the exit of programs started earlier that have ended. Called by every start;
// the message loop may call it too.
void reap_finished_programs();

// Runs a program and waits for it (at most `timeout`; then it is killed). For short
// system queries and commands (lpstat, lp, xdg-user-dir, gsettings).
struct RunResult {
    bool started = false;  // false: the program was not found or could not start
    bool timed_out = false;
    int exit_code = -1;  // the exit status, -1 when it was killed by a signal
    std::string output;  // what it wrote on standard output (at most 1 MB kept)
    std::string errors;  // what it wrote on standard error (at most 64 KB kept)
    bool succeeded() const { return started && !timed_out && exit_code == 0; }
};
RunResult run_and_wait(const std::vector<std::string>& argv,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30));

// The full path of `name` on PATH (an executable regular file), or nothing.
std::optional<std::string> find_on_path(std::string_view name);

}  // namespace services

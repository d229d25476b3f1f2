// The running program's end of the page pokes (poke.h): listens for "<program>"/"ddemsg"
// and, from a 100 ms timer of the message loop, hands each title received to `deliver` on
// the UI thread. While a window waits modally for the user (a dialog, a message box, a
// menu) the titles wait too, the latest only, and it is handed over once that has closed:
// a page changed under a dialog would be what the dialog then acts on.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace services {

inline constexpr unsigned kPagePokeIntervalMs = 100;

// Starts (or restarts, replacing the previous delivery) the page pokes of `program_name`.
// False, with the reason, when the socket cannot be had (another copy serves it, no safe
// runtime folder): the program then runs without pokes.
bool start_page_pokes(std::string_view program_name, std::function<void(const std::string&)> deliver,
                      std::string* why = nullptr);
// Stops listening and polling.
void stop_page_pokes();
bool page_pokes_running();

}  // namespace services

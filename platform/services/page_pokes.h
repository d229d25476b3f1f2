// The running program's end of the page pokes (poke.h): listens for "<program>"/"ddemsg"
// and answers every poke at once from a thread of its own, whatever the message loop is
// doing; the message loop is woken to hand the latest title received to `deliver` on the UI
// thread (a burst opens its last page, not each page in turn). While a window waits
// modally for the user (a dialog, a message box, a menu) the titles wait too, the latest
// only, and it is handed over once that has closed (a timer of kPagePokeIntervalMs looks
// meanwhile): a page changed under a dialog would be what the dialog then acts on.
#pragma once

#include <functional>
#include <optional>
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
// The latest title poked that still waits (under a modal window or a hold), taken: one who
// ends a wait of its own (the program's start-up) opens it at once, as the newest poke.
std::optional<std::string> take_waiting_page_poke();

// While one lives, the titles wait as they do under a modal window, and the latest is
// handed over once the last has gone: a job that runs the message loop itself between its
// steps (a print run) must not have the page changed under it.
class PagePokesHeld {
  public:
    PagePokesHeld();
    ~PagePokesHeld();
    PagePokesHeld(const PagePokesHeld&) = delete;
    PagePokesHeld& operator=(const PagePokesHeld&) = delete;
};

}  // namespace services

// Runs a piece of work once the program's message loop (or an event pump) next looks at
// its queue: a message posted to a hidden window of the engine.
#pragma once

#include <functional>

namespace textengine {
void post_to_loop(std::function<void()> work);
}

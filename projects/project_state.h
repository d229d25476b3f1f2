// Stand-in for the project and tour state that the shell hands over. The projects'
// own code replaces this header with its definitions.
#pragma once

#include <string>

#include "platform/runtime/numbers.h"

// The project or tour file that the project window opens next; "contents" while the
// contents screen waits for a render to end.
inline std::string PendingProjectFile;
// -1 while a tour runs.
inline rt::Integer TourRunning;

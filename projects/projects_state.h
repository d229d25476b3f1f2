// Shared state of projects and tours. Code uses the design names; each is bound to its
// member of the one State.
#pragma once

#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

namespace projects {

struct State {
    std::string PendingProjectFile;  // the project or tour file the project window opens next; "contents"
                                     // while the contents screen waits for a render to end
    rt::Integer TourRunning;         // 1 while a documentary or tour advances by itself
    rt::Integer ProjectMode;         // -1 while a project plays; a press in the text steps it
    rt::Integer ProjectPrinting;     // -1 while the project window prints the project's pages
    rt::Integer KeepTextShown;       // project printing: non-zero prints the pages' own text
    rt::Integer ProjectWindowOpen;   // -1 while the project window is loaded
    rt::Long StepStartTick;          // tick of the page start of a tour
    rt::Long LastTick;               // tick of the tour timer's last tick
    // Read by the page display.
    std::string ProjectFile;                      // the open project file, "" when none
    rt::Integer ProjectNotesShown{-1};            // 0 when the project's notes are not shown
    rt::Integer LoopDocumentary;                  // -1 when the documentary starts again after its end
    rt::Array<std::string> ProjectPages{0, 500};  // the headings of the page list entries 0 to 500
    rt::Integer ProjectChanged;                   // -1 while the project has unsaved changes
};

// Back to the state the program starts with.
void reset_state();

}  // namespace projects

extern std::string& PendingProjectFile;
extern rt::Integer& TourRunning;
extern rt::Integer& ProjectMode;
extern rt::Integer& ProjectPrinting;
extern rt::Integer& KeepTextShown;
extern rt::Integer& ProjectWindowOpen;
extern rt::Long& StepStartTick;
extern rt::Long& LastTick;
extern std::string& ProjectFile;
extern rt::Integer& ProjectNotesShown;
extern rt::Integer& LoopDocumentary;
extern rt::Array<std::string>& ProjectPages;
extern rt::Integer& ProjectChanged;

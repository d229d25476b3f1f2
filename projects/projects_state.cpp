#include "projects/projects_state.h"

namespace projects {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace projects

std::string& PendingProjectFile = projects::the_state.PendingProjectFile;
rt::Integer& TourRunning = projects::the_state.TourRunning;
rt::Integer& ProjectMode = projects::the_state.ProjectMode;
rt::Integer& ProjectPrinting = projects::the_state.ProjectPrinting;
rt::Integer& KeepTextShown = projects::the_state.KeepTextShown;
rt::Integer& ProjectWindowOpen = projects::the_state.ProjectWindowOpen;
rt::Long& StepStartTick = projects::the_state.StepStartTick;
rt::Long& LastTick = projects::the_state.LastTick;
std::string& ProjectFile = projects::the_state.ProjectFile;
rt::Integer& ProjectNotesShown = projects::the_state.ProjectNotesShown;
rt::Integer& LoopDocumentary = projects::the_state.LoopDocumentary;
rt::Array<std::string>& ProjectPages = projects::the_state.ProjectPages;
rt::Integer& ProjectChanged = projects::the_state.ProjectChanged;

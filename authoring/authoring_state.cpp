#include "authoring/authoring_state.h"

namespace authoring {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

ChapterMemory& chapter_memory() {
    return the_state.chapter_memory;
}

}  // namespace authoring

rt::Integer& TextEditing = authoring::the_state.TextEditing;
std::string& EditOpenedText = authoring::the_state.EditOpenedText;
rt::Integer& PageSaveFailed = authoring::the_state.PageSaveFailed;
std::string& HotSpotName = authoring::the_state.HotSpotName;
rt::Integer& BatchRunning = authoring::the_state.BatchRunning;
std::optional<authoring::EditPlace>& EditedPage = authoring::the_state.EditedPage;
std::optional<std::string>& EditSavedText = authoring::the_state.EditSavedText;

#include "usertools/usertools_state.h"

namespace usertools {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

std::string& note_page = the_state.note_page;
std::string& note_project = the_state.note_project;

}  // namespace usertools

rt::Array<std::string>& BookmarkNames = usertools::the_state.BookmarkNames;
rt::Integer& NoteChanged = usertools::the_state.NoteChanged;
std::string& LinkServiceKey = usertools::the_state.LinkServiceKey;
std::string& WebServicePassword = usertools::the_state.WebServicePassword;
rt::Integer& NoteShown = usertools::the_state.NoteShown;
rt::Integer& NoteWindowOpen = usertools::the_state.NoteWindowOpen;
rt::Integer& DialogResult = usertools::the_state.DialogResult;

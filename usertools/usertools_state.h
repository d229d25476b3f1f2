// Shared state of bookmarks, notes, copying and settings. Code uses the design names; each
// is bound to its member of the one State.
#pragma once

#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

namespace usertools {

struct State {
    rt::Array<std::string>
        BookmarkNames;           // bookmark descriptions, 0 to 250 (created by the main window's load)
    rt::Integer NoteChanged;     // 1 when the current page's note changed
    std::string LinkServiceKey;  // the key or address that the web-link window opens
    // The web service's password (the settings file's WEBPASS); its address start is the
    // menus' WebServiceAddress.
    std::string WebServicePassword = "k2v7dmq0zbla5nxe8cuhs1jfgt6ybr";
    rt::Integer NoteShown;       // 1 while the note window is shown
    rt::Integer NoteWindowOpen;  // -1 while the note window is loaded
    rt::Integer DialogResult;    // the copyright confirmation's answer: -1 Cancel, 0 go ahead
    // Read by the page display.
    // The page whose note the note window holds, and where that note is stored (the project
    // file it was read from, or "" for the reader's note file): the note is saved there,
    // whatever page or project has come since.
    std::string note_page;
    std::string note_project;
};

// Back to the state the program starts with.
void reset_state();

extern std::string& note_page;
extern std::string& note_project;

}  // namespace usertools

extern rt::Array<std::string>& BookmarkNames;
extern rt::Integer& NoteChanged;
extern std::string& LinkServiceKey;
extern std::string& WebServicePassword;
extern rt::Integer& NoteShown;
extern rt::Integer& NoteWindowOpen;
extern rt::Integer& DialogResult;

// STAND-IN until bookmarks, notes, copying and settings are built (replaced by their code):
// the web-link window and the settings dialog.
#include "usertools/usertools_standin.h"

#include "chrome/chapter_form.h"
#include "usertools/usertools_state.h"

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"

void chapter_form::SAVE_NOTE() {
    NoteChanged = 0;
}

namespace usertools {
std::vector<std::string>& standin_calls() {
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace usertools

void COPY_MEDIA_TO_CLIPBOARD() {
    usertools::standin_calls().push_back("COPY_MEDIA_TO_CLIPBOARD");
}
void COPY_TEXT_TO_CLIPBOARD() {
    usertools::standin_calls().push_back("COPY_TEXT_TO_CLIPBOARD");
}
void COPY_NOTE_TO_CLIPBOARD() {
    usertools::standin_calls().push_back("COPY_NOTE_TO_CLIPBOARD");
}
void CREATE_BOOKMARK() {
    usertools::standin_calls().push_back("CREATE_BOOKMARK");
}
void GOTO_BOOKMARK() {
    usertools::standin_calls().push_back("GOTO_BOOKMARK");
}
void GOTO_USER_NOTE() {
    usertools::standin_calls().push_back("GOTO_USER_NOTE");
}
internet_linker_form& internet_linker() {
    return forms::form<internet_linker_form>();
}
Options_form& Options() {
    return forms::form<Options_form>();
}
added_text_form& added_text() {
    return forms::form<added_text_form>();
}

bool WRITE_INTERNET_SHORTCUT(const std::string& path, const std::string& url) {
    int32_t f = 0;
    if (!RT_SKIP(f = rt::FreeFile()) || !RT_SKIP(rt::Open(path, rt::OpenMode::Output, f))) return false;
    bool ok = RT_SKIP(rt::Print(f, {"[InternetShortcut]"})) && RT_SKIP(rt::Print(f, {"URL=" + url}));
    RT_SKIP(rt::Close(f));
    return ok;
}

// STAND-IN until bookmarks, notes, copying and settings are built (replaced by their code):
// SAVE_NOTE has no note window to save from and only clears the changed flag; the menus'
// commands are only noted.
#include "usertools/usertools_standin.h"

#include "chrome/chapter_form.h"
#include "usertools/usertools_state.h"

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

copyright_form& copyright() {
    return forms::form<copyright_form>();
}
void copyright_form::design() {
    Move(2000, 2000, 5000, 3000);
    command1.Move(600, 2200, 1500, 400);
    command1.Caption = "Copy";
    command2.Move(2700, 2200, 1500, 400);
    command2.Caption = "Cancel";
    command1.Click = [this] { unload(); };
    command2.Click = [this] {
        DialogResult = -1;
        unload();
    };
}
void copyright_form::Form_Load() {
    DialogResult = 0;
}

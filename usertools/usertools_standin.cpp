// STAND-IN until notes are built (replaced by the note window's code): SAVE_NOTE has no
// note window to save from and only clears the changed flag.
#include "usertools/usertools_standin.h"
#include "chrome/chapter_form.h"
#include "usertools/usertools_state.h"

void chapter_form::SAVE_NOTE() {
    NoteChanged = 0;
}

added_text_form& added_text() {
    return forms::form<added_text_form>();
}

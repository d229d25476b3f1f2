// STAND-IN until notes are built (replaced by the note window's code): SAVE_NOTE has no
// note window to save from and only clears the changed flag.
#include "chrome/chapter_form.h"
#include "usertools/usertools_state.h"

void chapter_form::SAVE_NOTE() {
    NoteChanged = 0;
}

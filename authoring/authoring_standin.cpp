// STAND-IN until the authoring kit is built (replaced by its page-text store): SAVE_PAGE_TEXT
// ends the edit without writing the chapter file.
#include "authoring/authoring_state.h"
#include "chrome/chapter_form.h"

void chapter_form::SAVE_PAGE_TEXT() {
    TextEditing = 0;
}

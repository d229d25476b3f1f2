// STAND-IN until bookmarks, notes, copying and settings are built (replaced by their code):
// the web-link window and the settings dialog.
#include "usertools/usertools_standin.h"

internet_linker_form& internet_linker() {
    return forms::form<internet_linker_form>();
}
Options_form& Options() {
    return forms::form<Options_form>();
}

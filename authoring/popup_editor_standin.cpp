// STAND-IN until the authoring kit's popup editor is built: see popup_editor_standin.h.
#include "authoring/popup_editor_standin.h"

popup_editor_form& popup_editor() {
    return forms::form<popup_editor_form>();
}

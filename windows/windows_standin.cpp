// STAND-IN until the article window's menus and the pickers are built: see windows_standin.h.
#include "windows/windows_standin.h"

namespace windows {
std::vector<std::string>& standin_calls() {
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace windows

void textarea_MENUSELECT(std::string& caption) {
    windows::standin_calls().push_back("MENUSELECT " + caption);
}
void SHOW_HISTORY() {
    windows::standin_calls().push_back("SHOW_HISTORY");
}
hgoto_form& hgoto() {
    return forms::form<hgoto_form>();
}
pgoto_form& pgoto() {
    return forms::form<pgoto_form>();
}

imagego_form& imagego() {
    return forms::form<imagego_form>();
}

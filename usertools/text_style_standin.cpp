// STAND-IN until the text font and colour commands are built: see text_style_standin.h.
#include "usertools/text_style_standin.h"

#include "shell/shell_state.h"

namespace usertools {
std::vector<std::string>& text_style_calls() {
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace usertools

void CHANGE_TEXT_FONT() {
    usertools::text_style_calls().push_back("CHANGE_TEXT_FONT");
}
void CHANGE_TEXT_COLOR() {
    usertools::text_style_calls().push_back("CHANGE_TEXT_COLOR");
    BusyFlag = 0;
}
void CHANGE_TEXT_BACK_COLOR() {
    usertools::text_style_calls().push_back("CHANGE_TEXT_BACK_COLOR");
    BusyFlag = 0;
}

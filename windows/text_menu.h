// The commands of the article window's two popup menus (the text-box menu and the
// search-word menu), run by caption.
#pragma once

#include <string>

// textarea.MENUSELECT: runs the command of the item captioned `menselection` (compared
// exactly); a caption of no command runs nothing. The mouse pointer is the default after.
void textarea_MENUSELECT(const std::string& menselection);

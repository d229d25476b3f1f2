// Stand-in until the popup menus are built: the main window's menu procedures hold the
// two objects that the unload handler releases and otherwise do nothing; ShowMenu opens
// no menu.
#include "chrome/chapter_form.h"

void chapter_form::CreateMenus2() {
    PopupMenus = std::make_shared<int>(0);
}
void chapter_form::SetMessages() {
    MnuSubClass = std::make_shared<int>(0);
}
void chapter_form::DISABLE_MENU_COMMANDS() {}
void chapter_form::ENABLE_MENU_COMMANDS() {}
void chapter_form::FIX_EDIT_MENU() {}
void chapter_form::ItemClicked(const std::string&) {}
void chapter_form::ShowMenu(const std::string&, float, float) {}

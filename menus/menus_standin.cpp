// STAND-IN until the popup menus are built (replaced by the menus' code): the main
// window's menu procedures hold the two objects that the unload handler releases;
// ItemClicked takes up only "Run a Tour..." (the tour navigation mode, no picker and no
// project window yet); the others do nothing; ShowMenu opens no menu.
#include "chrome/chapter_form.h"
#include "menus/menus_state.h"

void chapter_form::CreateMenus2() {
    PopupMenus = std::make_shared<int>(0);
}
void chapter_form::SetMessages() {
    MnuSubClass = std::make_shared<int>(0);
}
void chapter_form::DISABLE_MENU_COMMANDS() {}
void chapter_form::ENABLE_MENU_COMMANDS() {}
void chapter_form::FIX_EDIT_MENU() {}
void chapter_form::ItemClicked(const std::string& caption) {
    if (caption == "Run a Tour...") NavigationMode = "tours";
}
void chapter_form::ShowMenu(const std::string&, float, float) {}

#include "menus/menus_state.h"

namespace menus {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace menus

std::string& NavigationMode = menus::the_state.NavigationMode;
std::string& Dict1Caption = menus::the_state.Dict1Caption;
std::string& Dict2Caption = menus::the_state.Dict2Caption;
std::string& Prog1Caption = menus::the_state.Prog1Caption;
std::string& Prog2Caption = menus::the_state.Prog2Caption;
std::string& Prog3Caption = menus::the_state.Prog3Caption;
std::string& Prog4Caption = menus::the_state.Prog4Caption;
std::string& Prog5Caption = menus::the_state.Prog5Caption;
std::string& Prog6Caption = menus::the_state.Prog6Caption;
std::string& Prog7Caption = menus::the_state.Prog7Caption;
std::string& Prog8Caption = menus::the_state.Prog8Caption;
std::string& Prog9Caption = menus::the_state.Prog9Caption;
std::unique_ptr<menus::dwHandleCol>& SubclassWindows = menus::the_state.SubclassWindows;
std::vector<menus::MenuItemRecord>& MenuItems = menus::the_state.MenuItems;
std::vector<HMENU>& MenuStack = menus::the_state.MenuStack;
int16_t& MenuCommandCount = menus::the_state.MenuCommandCount;
int16_t& MenuItemWidth = menus::the_state.MenuItemWidth;
int16_t& MenuItemHeight = menus::the_state.MenuItemHeight;
chapter_form*& MenuOwnerForm = menus::the_state.MenuOwnerForm;
bool& InstanceChecked = menus::the_state.InstanceChecked;
menus::MenuSettings& CurrentMenuSettings = menus::the_state.CurrentMenuSettings;
std::string& WebServiceAddress = menus::the_state.WebServiceAddress;
std::string& UpdateUserName = menus::the_state.UpdateUserName;
std::string& UpdatePassword = menus::the_state.UpdatePassword;

// Shared state of the popup menus. Code uses the design names; each is bound to its member
// of the one State.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "menus/popup_menus.h"
#include "menus/subclass_engine.h"

namespace menus {

struct State {
    std::string
        NavigationMode;  // what the next list dialog or page change serves; empty for ordinary navigation

    // The captions of ext.dat, read while the menus are built.
    std::string Dict1Caption, Dict2Caption;
    std::string Prog1Caption, Prog2Caption, Prog3Caption, Prog4Caption, Prog5Caption, Prog6Caption,
        Prog7Caption, Prog8Caption, Prog9Caption;

    // Settings of the outside services (the settings file's WEBADDR, UPDUSER, UPDPASS).
    std::string WebServiceAddress = "HTTP://www.corvane.example";
    std::string UpdateUserName = "tarnix";
    std::string UpdatePassword = "plumex";

    // The subclassing engine: every attached hook with its window, and the once-per-run check.
    std::unique_ptr<dwHandleCol> SubclassWindows;
    bool InstanceChecked = false;

    // The menu builder's module state.
    std::vector<MenuItemRecord> MenuItems;
    std::vector<HMENU> MenuStack = {nullptr};  // the bottom element stays
    int16_t MenuCommandCount = 0;
    int16_t MenuItemWidth = 0, MenuItemHeight = 0;
    chapter_form* MenuOwnerForm = nullptr;
    MenuSettings CurrentMenuSettings;
};

// Back to the state the program starts with.
void reset_state();

}  // namespace menus

extern std::string& NavigationMode;
extern std::string& Dict1Caption;
extern std::string& Dict2Caption;
extern std::string& Prog1Caption;
extern std::string& Prog2Caption;
extern std::string& Prog3Caption;
extern std::string& Prog4Caption;
extern std::string& Prog5Caption;
extern std::string& Prog6Caption;
extern std::string& Prog7Caption;
extern std::string& Prog8Caption;
extern std::string& Prog9Caption;
extern std::unique_ptr<menus::dwHandleCol>& SubclassWindows;
extern std::vector<menus::MenuItemRecord>& MenuItems;
extern std::vector<HMENU>& MenuStack;
extern int16_t& MenuCommandCount;
extern int16_t& MenuItemWidth;
extern int16_t& MenuItemHeight;
extern chapter_form*& MenuOwnerForm;
extern bool& InstanceChecked;
extern menus::MenuSettings& CurrentMenuSettings;
extern std::string& WebServiceAddress;
extern std::string& UpdateUserName;
extern std::string& UpdatePassword;

// The main window's menu entry points: the menu hook, opening a menu by key, the help
// button, the picture-size entry, the menu-state procedures, About and the tutorial.
#include "menus/menu_state_procs.h"

#include "chrome/chapter_form.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "media/vidstart.h"
#include "menus/menu_tree.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "search/search_state.h"
#include "shell/command_channel.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/startup.h"

void chapter_form::SetMessages() {
    MnuSubClass = menus::dwSubClass::create();
    MnuSubClass->SubclassType(0);
    MnuSubClass->AddMessage(WM_COMMAND);
    MnuSubClass->AddMessage(WM_DRAWITEM);
    MnuSubClass->AddMessage(WM_MEASUREITEM);
    MnuSubClass->WndMessage = [this](HWND hwnd, int32_t& Msg, WPARAM& wp, LPARAM& lp, LRESULT& retval,
                                     bool& nodef) {
        MnuSubClass_WndMessage(hwnd, Msg, wp, lp, retval, nodef);
    };
    MnuSubClass->HwndParam(MenuOwnerForm ? MenuOwnerForm->hWnd.get() : hWnd.get());
}

void chapter_form::MnuSubClass_WndMessage(HWND, int32_t& Msg, WPARAM& wp, LPARAM& lp, LRESULT& retval,
                                          bool& nodef) {
    if (menus::DISPATCH_MENU_MESSAGE(Msg, wp, lp, retval, nodef) != 0) nodef = true;
}

void chapter_form::ShowMenu(const std::string& key, float x, float y) {
    // The menus are made after the first screen; a menu asked for before then makes them.
    if (!MnuClass) RT_SKIP(CreateMenus2());
    if (MnuClass) MnuClass->ShowMenu(key, x, y);
}

void chapter_form::helpbutton_Click() {
    ChapterMenuForSearch = 0;
    const float x = helpbutton.Left + helpbutton.Width - 279.0f * TwipsPerPixel;
    const float y = helpbutton.Top + helpbutton.Height + static_cast<float>(TwipsPerPixel);
    ShowMenu(menus::menu_key(5), x, y);
}

void chapter_form::mdisplay2_click() {
    TOGGLE_PICTURE_SIZE();
}

// No item is ever disabled, enabled or re-captioned: a command that does not fit is
// refused by the dispatcher. These stay as entry points for their callers.
void chapter_form::FIX_EDIT_MENU() {}
void chapter_form::DISABLE_MENU_COMMANDS() {}
void chapter_form::ENABLE_MENU_COMMANDS() {}

void SHOW_ABOUT_SCREEN() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(shell::startup().Show(forms::vbModal));
    RT_SKIP(forms::release<shell::startup_form>());
    shell::set_pointer(forms::vbDefault);
    BusyFlag = 0;
}

void START_TUTORIAL() {
    shell::set_pointer(forms::vbHourglass);
    CurrentChapter = 1;
    CurrentSection = 1;
    TargetPage = 1;
    CurrentPage = 0;
    RT_SKIP(shell::send_command(shell::Command::go_to_target_page));
    shell::set_pointer(forms::vbDefault);
}

#include "authoring/develop2.h"

#include "authoring/authoring.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

Develop2_form& Develop2() {
    return forms::form<Develop2_form>();
}

void Develop2_form::design() {
    Caption = "Edit Name";
    BorderStyle = forms::vbFixedDialog;
    MinButton = false;
    MaxButton = false;
    KeyPreview = true;
    BackColor = 0x00C0C0C0;
    Move(0, 0, 4800, 1920);
    Label1.Move(120, 120, 4440, 285);
    Label1.Alignment = forms::vbCenter;
    Label1.BackStyle = 0;
    Text1.Move(120, 480, 4440, 315);
    OK.Move(1080, 960, 1200, 390);
    OK.Caption = "OK";
    OK.Default = true;
    Command2.Move(2520, 960, 1200, 390);
    Command2.Caption = "Cancel";
    Command2.Cancel = true;
    OK.Click = [this] { OK_click(); };
    Command2.Click = [this] { Command2_Click(); };
}

void Develop2_form::Form_Load() {
    RT_SKIP(Left = (forms::Screen.Width - Width) / 2);
    RT_SKIP(Top = (forms::Screen.Height - Height) / 3);
}

void Develop2_form::Form_KeyDown(int16_t& KeyCode, int16_t) {
    if (KeyCode == 13) {
        KeyCode = 0;
        OK_click();
    } else if (KeyCode == 27) {
        KeyCode = 0;
        Command2_Click();
    }
}

void Develop2_form::keep_at_end() {
    // The heading renames the page as OK does; one the chapter file refuses (the book's folder
    // read-only or full) goes to the reader's own file, and the reader is told where.
    const std::string old_title = PageTitle;
    RT_SKIP(OK_click());
    RT_SKIP(authoring::apply_heading(old_title));
}

void Develop2_form::OK_click() {
    PageTitle = Text1.Text.get();
    unload();
}

void Develop2_form::Command2_Click() {
    unload();
}

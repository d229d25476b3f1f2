// The copy commands and their two dialogs.
#include "usertools/copy_commands.h"

#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "shell/command_channel.h"
#include "shell/dialog_design.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "textengine/textengine.h"
#include "textengine/textengine_state.h"
#include "usertools/notes.h"
#include "usertools/usertools_state.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"

using forms::Screen;

namespace {

const char* const kCopyrightWarning =
    "The articles, pictures and tables of this encyclopedia remain the copyright of their authors and "
    "contributors. You may copy them for your own study; please name the source, and ask before you publish "
    "them.";

// The page sound stops before a dialog opens; it is not started again afterwards.
void pause_page_sound() {
    RT_SKIP({
        if (rt::LCase(chapter().picture7a.MciMode.get()) == "playing") {
            BusyFlag = 0;
            shell::send_command(shell::Command::pause_media);
            BusyFlag = -1;
        }
    });
}

// Shows the confirmation; true when the reader went ahead.
bool confirmed() {
    shell::set_pointer(forms::vbDefault);
    RT_SKIP(copyright().Show(forms::vbModal));
    forms::release<copyright_form>();
    shell::set_pointer(forms::vbHourglass);
    return DialogResult != -1;
}

}  // namespace

namespace usertools {

std::string source_line() {
    return "Source: " + ProgramTitle + ", published by Corvane Publishing.";
}

std::string table_text() {
    std::string text;
    // The row count holds two more than the rows read; only the rows the table has are copied,
    // so the text ends with its last row and no empty ones.
    for (int32_t r = 0; r == 0 || r <= TableRowCount - 3; ++r) {
        for (int32_t c = 0; c <= TableColumnCount - 1; ++c) {
            std::string cell;
            RT_SKIP(cell = TableCells(r, c));
            text += cell;  // an empty first cell keeps the row's other cells
            if (c != TableColumnCount - 1) text += "\t";
        }
        text += "\r\n";
    }
    for (const char* mark : {"\\U\\B\\C0000FF", "\\c\\u\\b", "\\B", "\\b", "\\I", "\\i", "\\U", "\\u", "\\P"})
        text = viewer::replace_every(text, mark, "");
    text = viewer::replace_every(text, "\\p", "\r\n");
    return viewer::replace_every(text, "\\c", "");
}

bool put_clipboard_text(const std::string& text, bool empty_first) {
    HWND owner = nullptr;
    RT_SKIP(owner = chapter().hWnd());
    if (!OpenClipboard(owner)) return false;
    if (empty_first) EmptyClipboard();
    const bool put = SetClipboardData(CF_TEXT, std::vector<uint8_t>(text.begin(), text.end()));
    CloseClipboard();
    return put;
}

}  // namespace usertools

void COPY_TEXT_TO_CLIPBOARD() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    TourRunning = 0;
    pause_page_sound();
    shell::set_pointer(forms::vbHourglass);
    if (LayoutCode == "e") {
        shell::set_pointer(forms::vbDefault);
        MESSAGE_OK("There is no text associated with this page.", 0, ProgramTitle);
        BusyFlag = 0;
        return;
    }
    NavigationMode.clear();
    RT_SKIP(copytext().Show(forms::vbModal));
    forms::release<copytext_form>();
    shell::set_pointer(forms::vbDefault);
    BusyFlag = 0;
}

void COPY_NOTE_TO_CLIPBOARD() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    TourRunning = 0;
    std::string note;
    RT_SKIP(note = added_text().Text5.Text);
    RT_SKIP(usertools::put_clipboard_text(note, false));
    BusyFlag = 0;
}

void COPY_MEDIA_TO_CLIPBOARD() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    TourRunning = 0;
    shell::set_pointer(forms::vbHourglass);
    pause_page_sound();
    chapter_form& m = chapter();
    if (m.Picture1.Visible) {
        if (confirmed()) {
            std::string text;
            RT_SKIP(text = usertools::table_text() + "\r\n" + usertools::source_line());
            RT_SKIP(usertools::put_clipboard_text(text, true));
        }
    } else if (m.picbuf1.Visible) {
        if (confirmed()) RT_SKIP(m.picbuf1.CopyClipboard(1));
    }
    // The page's film, asked for on its own (after a picture, when both show).
    if (m.picture7.Visible && confirmed()) {
        shell::set_pointer(forms::vbHourglass);
        RT_SKIP(m.picture7.MciCopyFrame());
    }
    shell::set_pointer(forms::vbDefault);
    RT_SKIP(m.SetFocus());
    BusyFlag = 0;
}

// ---- Copy Text ----------------------------------------------------------------------------

void copytext_form::design() {
    shell::design_dialog(*this, 4080, 5730);
    shell::design_panel(frame_header(0), frame1(0), frame2(0), "Copyright Warning:", 3270, 165, 3525, 3735,
                        1605);
    Text1.Move(345, 825, 3420, 2190);
    Text1.MultiLine = true;
    Text1.ScrollBars = 2;
    Text1.HideSelection = false;
    Text1.set_font({"Arial", 8.25f, false});
    shell::design_panel_label(Label4, 315, 3720, 3420, 1260);
    command3.Move(765, 5235, 1230, 420);
    command2.Move(2055, 5235, 1185, 420);
    command3.Caption = "Copy";
    command2.Caption = "Cancel";
    command2.Cancel = true;  // Escape
    shell::hide_until_revealed(*this, Timer1);
    Timer1.Tick = [this] { Timer1_Timer(); };
    command3.Click = [this] { command3_click(); };
    command2.Click = [this] { Command2_Click(); };
}

void copytext_form::Form_Load() {
    // The upper panel: a second element of each frame line, hidden until the reveal.
    RT_SKIP({
        if (!frame_header.exists(1)) {
            frame_header.Load(1);
            frame1.Load(1);
            frame2.Load(1);
        }
        shell::design_panel(frame_header(1), frame1(1), frame2(1), "Select Text to Copy:", 405, 165, 645,
                            3735, 2505);
        for (forms::Control* c :
             std::initializer_list<forms::Control*>{&frame_header(1), &frame1(1), &frame2(1)})
            c->Visible = false;
    });
    RT_SKIP(Label4.Caption = kCopyrightWarning);
    RT_SKIP(Move((Screen.Width - Width) / 2, (Screen.Height - Height) / 2));
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Copy Text", nullptr, *this, -1));
    RT_SKIP(Picture = shell::load_picture(AppPath + DialogBitmap));
    RT_SKIP(command3.Picture = shell::load_picture(AppPath + ButtonBitmap));
    RT_SKIP(command2.Picture = command3.Picture.get());
    RT_SKIP(MAKE_PLAIN_TEXT());
    std::string plain;
    RT_SKIP(plain = TextBuffer(0));
    RT_SKIP(Text1.Text = PageTitle + "\r\n\r\n" + plain + "\r\n\r\n" + usertools::source_line());
    RT_SKIP(TextBuffer(0).clear());
    RT_SKIP(Text1.SelStart = 0);
    RT_SKIP(Text1.SelLength = rt::Len(Text1.Text.get()));
    shell::set_pointer(forms::vbDefault);
}

void copytext_form::Timer1_Timer() {
    shell::reveal_dialog_panel(*this, Timer1, frame_header(1), frame1(1), frame2(1));
    REVEAL_CONTROL(Text1);
    REVEAL_CONTROL(frame_header(0));
    shell::reveal_frames(frame1(0), frame2(0));
    REVEAL_CONTROL(Label4);
    REVEAL_CONTROL(command3);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(command2);
    RT_SKIP(aheading.SetFocus());
    RT_SKIP(Text1.SetFocus());
}

// The selected part of the text as it reads now; an empty selection leaves an empty text.
void copytext_form::command3_click() {
    const int32_t start = Text1.SelStart, length = Text1.SelLength;
    RT_SKIP(usertools::put_clipboard_text(rt::Mid(Text1.Text.get(), start + 1, length), true));
    unload();
}

void copytext_form::Command2_Click() {
    unload();
}

void copytext_form::Form_KeyDown(int16_t& KeyCode, int16_t) {
    if (KeyCode == 112) SHOW_HELP(1006);
}

// ---- Copyright confirmation ---------------------------------------------------------------

void copyright_form::design() {
    shell::design_dialog(*this, 4095, 2880);
    BackColor = 0xFFFFC0;
    shell::design_panel(frame_header(0), frame1(0), frame2(0), "Copyright Warning:", 405, 165, 660, 3735,
                        1560);
    shell::design_panel_label(Label4, 315, 795, 3420, 1260);
    Label4.Caption = kCopyrightWarning;
    command1.Move(765, 2340, 1230, 420);
    command2.Move(2055, 2340, 1185, 420);
    command1.Caption = "Copy";
    command2.Caption = "Cancel";
    command2.Cancel = true;  // Escape
    shell::hide_until_revealed(*this, Timer1);
    Timer1.Tick = [this] { Timer1_Timer(); };
    command1.Click = [this] { Command1_Click(); };
    command2.Click = [this] { Command2_Click(); };
}

void copyright_form::Form_Load() {
    DialogResult = 0;
    RT_SKIP(Move((Screen.Width - Width) / 2, (Screen.Height - Height) / 3));
    RT_SKIP(Picture = shell::load_picture(AppPath + DialogBitmap));
    RT_SKIP(command1.Picture = shell::load_picture(AppPath + ButtonBitmap));
    RT_SKIP(command2.Picture = command1.Picture.get());
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Copy Picture...", nullptr, *this, -1));
}

void copyright_form::Timer1_Timer() {
    shell::reveal_dialog_panel(*this, Timer1, frame_header(0), frame1(0), frame2(0));
    REVEAL_CONTROL(Label4);
    REVEAL_CONTROL(command1);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(command2);
    RT_SKIP(aheading.SetFocus());
    shell::set_pointer(forms::vbDefault);
}

void copyright_form::Command1_Click() {
    unload();
}

void copyright_form::Command2_Click() {
    DialogResult = -1;
    unload();
}

// The commands behind the toolbar's Search, Next Page, Edit Menu and Page Options Menu
// cells; the title strip's drag and buttons and the dock rule of the floating windows; the
// text, note and project toggles and the end of in-page editing.
#include "authoring/authoring.h"
#include "authoring/authoring_state.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/tooltip.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/user/user.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/open_work.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "usertools/notes.h"
#include "usertools/usertools_state.h"
#include "viewer/headings.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using forms::Screen;

namespace {

// The two menu buttons: the menu opens under the toolbar, 279 pixels left of the right
// edge of the button's control.
void menu_button(chapter_form& m, forms::Widget& control, int16_t button, int blanks, bool arrow) {
    if (button > 1) ReleaseCapture();
    if (arrow) shell::set_pointer(forms::vbDefault);
    HIDE_TOOLTIP();
    ChapterMenuForSearch = 0;
    float x = 0, y = 0;
    RT_SKIP(x = control.Left + control.Width - 279 * px());
    RT_SKIP(y = m.sound.Top + m.sound.Height);
    RT_SKIP(m.ShowMenu("Hide Menu" + std::string(static_cast<size_t>(blanks), ' '), x, y));
}

// A window rolled up to its title strip gets back the height its roll button keeps, the
// roll-up picture on that button, and its reveal timer, which shows its controls again.
void unroll(forms::Form& window, forms::SSCommand& roll, forms::Timer& reveal) {
    RT_SKIP(window.Height = static_cast<float>(rt::CDbl(roll.Tag.get())));
    RT_SKIP(roll.Picture = chapter().rollup.Picture.get());
    RT_SKIP(reveal.Enabled = true);
}

}  // namespace

void chapter_form::play_video_mousedown(int16_t Button, int16_t, float, float) {
    menu_button(*this, play_video, Button, 10, true);
}

void chapter_form::page_options_mousedown(int16_t Button, int16_t, float, float) {
    menu_button(*this, page_options, Button, 11, false);
}

void chapter_form::next_step_mousedown(int16_t Button, int16_t, float, float) {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    if (Button > 1) ReleaseCapture();
    HIDE_TOOLTIP();
    TourRunning = 0;
    // An edit whose save fails stays open on its page: the step goes no further.
    if (shell::settle_edit_before_page_change() == shell::PageChange::stay) return;
    if (CurrentPage == PageCount) {
        shell::set_pointer(forms::vbDefault);
        MESSAGE_OK("You are already at the last step in this section!", 0, ProgramTitle);
        BusyFlag = 0;
        return;
    }
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP({
        if (ContentsNames(CurrentChapter - 1, 0) == "Editorial and Internet Updates") CurrentPage += 1;
    });
    RT_SKIP(GOTO_TOPIC("", 0));
}

void chapter_form::search_mousedown(int16_t Button, int16_t, float, float) {
    if (Button > 1) ReleaseCapture();
    HIDE_TOOLTIP();
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    shell::set_pointer(forms::vbHourglass);
    TourRunning = 0;
    RT_SKIP(background.MciCommand = "stop");
    itemsearch_form& s = itemsearch();
    RT_SKIP(if (!s.Visible) s.Show());
    RT_SKIP(SetWindowLongA(s.hWnd(), GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(hWnd())));
    RT_SKIP(s.ZOrder(0));
    // A window rolled up to its title strip unrolls to the height its roll button keeps.
    RT_SKIP(if (!s.search(0).Visible) unroll(s, s.min, s.Timer1));
    BusyFlag = 0;
    RT_SKIP(s.Text1.SelStart = 0);
    RT_SKIP(s.Text1.SelLength = static_cast<int32_t>(s.Text1.Text.get().size()));
    RT_SKIP(s.Text1.SetFocus());
}

// ---- Frame ---------------------------------------------------------------------------------

void chapter_form::aheading_MouseDown(int16_t, int16_t, float, float) {
    if (!(Screen.Width > 800.0f * px())) return;
    ReleaseCapture();
    RT_SKIP(SendMessageA(hWnd(), WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), 0));
}

void chapter_form::aheading_MouseUp(int16_t, int16_t, float, float) {
    if (Screen.Width > 800.0f * px()) csform1_move();
}

void chapter_form::min_click() {
    if (BusyFlag != -1) RT_SKIP(WindowState = forms::vbMinimized);
}

void chapter_form::CSForm1_MenuBrowse(const std::string&) {
    HIDE_TOOLTIP();
}

void chapter_form::Form_MouseMove(int16_t, int16_t, float, float) {
    HIDE_TOOLTIP();
    RT_SKIP(if (textarea().Picture1.MousePointer != 0) textarea().Picture1.MousePointer = 0);
}

// The dock rule: the article, note and caption windows back at their places beside the
// main window.
void chapter_form::csform1_move() {
    const float chrome_height = Height - static_cast<float>(scale_height());
    // The article window at the lower right, and the caption window docked afresh, when the
    // page is laid out beside the picture or shows its film.
    bool docked = false;
    RT_SKIP(docked = LayoutCode == "c" || picture7.Visible);
    if (docked) {
        textarea_form& t = textarea();
        RT_SKIP(t.Width = static_cast<float>(TextAreaWidth.value()));
        RT_SKIP(t.Height = static_cast<float>(TextAreaHeight.value()));
        RT_SKIP(t.Move(Left + static_cast<float>(scale_width()) - t.Width - 5 * px(),
                       static_cast<float>(scale_height()) - t.Height - 5 * px() + chrome_height + Top));
        windows::redock_caption_window();
    }
    RT_SKIP({
        if (added_text().Visible) usertools::place_note_window(*this);
    });
    if (!panel3d5.Visible) {
        // The note is saved before its window goes.
        RT_SKIP(SAVE_NOTE());
        if (auto* note = forms::form_instance<added_text_form>(); note && note->loaded())
            RT_SKIP(note->unload());
        RT_SKIP(textarea().Left = Screen.Width);
        return;
    }
    bool text_shown = false;
    RT_SKIP(text_shown = textarea().Visible);
    if (text_shown && LayoutCode == "g" && WindowState != forms::vbMinimized) {
        const float h = sound.Height + aheading.Height;
        textarea_form& t = textarea();
        RT_SKIP(t.Width = static_cast<float>(scale_width()) - 100 * px());
        RT_SKIP(t.Height = static_cast<float>(scale_height()) - h - 60 * px());
        RT_SKIP(t.Move(Left + 50 * px(), Top + chrome_height + h + panel3d5.Height + 20 * px()));
    }
    if (!text_shown) LayoutSuspended = -1;
    if (WindowState != forms::vbMinimized && LayoutCode != "e" && sound.Visible) RT_SKIP(REFLOW_ARTICLE());
    LayoutSuspended = 0;
}

// ---- Toggles -------------------------------------------------------------------------------

void chapter_form::maximize_mousedown(int16_t Button, int16_t, float, float) {
    if (Button > 1) ReleaseCapture();
    HIDE_TOOLTIP();
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    TourRunning = 0;
    if (LayoutCode == "e") {
        shell::set_pointer(forms::vbDefault);
        MESSAGE_OK("There is no text associated with this page.", 0, ProgramTitle);
        BusyFlag = 0;
        return;
    }
    if (LayoutCode == "g" || MediaCount == 0) {
        shell::set_pointer(forms::vbDefault);
        MESSAGE_OK("You cannot hide the text when the text is the only object on the page.", 0, ProgramTitle);
        BusyFlag = 0;
        return;
    }
    if (TextEditing == 1) {
        bool changed = false;
        RT_SKIP(changed = textarea().Text3.Text.get() != PageText);
        if (changed) {
            // A changed text is a question for the reader, not something to drop.
            RT_SKIP(SAVE_NOTE());
            RT_SKIP(ASK_SAVE_EDIT());
            RT_SKIP(REFLOW_ARTICLE());
            if (TextVisible == 0) RT_SKIP(maximize.Tag = shell::word(TextButtonTip::hide_text));
        } else {
            // Nothing changed: the edit closes without writing.
            authoring::close_edit_box();
            RT_SKIP(added_text().Visible = false);
        }
    }
    if (TextVisible == 1) {
        RT_SKIP(maximize.Tag = shell::word(TextButtonTip::show_text));
        TextVisible = 0;
        const rt::Integer busy = BusyFlag, caption_open = CaptionWindowOpen;
        BusyFlag = 0;
        RT_SKIP(HIDE_TEXT_PANE());
        CaptionWindowOpen = caption_open;
        if (caption_open == -1) RT_SKIP(ccaption().Visible = false);
        BusyFlag = busy;
        TextVisible = 0;
    } else {
        RT_SKIP(maximize.Tag = shell::word(TextButtonTip::hide_text));
        TextVisible = 1;
        RT_SKIP(LAYOUT_PANES());
        RT_SKIP(textarea().Picture1.Visible = false);
        RT_SKIP(textarea().Visible = true);
        RT_SKIP(REFRESH_TEXT_WINDOW());
        RT_SKIP(textarea().Picture1.Visible = true);
        RT_SKIP(textarea().Picture1.Refresh());
        // The caption window hidden with the text comes back with it: it is opened afresh,
        // as the picture bar's caption command would otherwise close a loaded one.
        bool caption_hidden = false;
        RT_SKIP(caption_hidden = CaptionWindowOpen == -1 && !ccaption().Visible);
        if (caption_hidden) {
            viewer::reopen_caption_window();
            BusyFlag = 0;
        }
        shell::set_pointer(forms::vbDefault);
    }
    RT_SKIP(FIX_EDIT_MENU());
    RT_SKIP(SetFocus());
    BusyFlag = 0;
}

void chapter_form::TOGGLE_NOTE_OR_EDIT() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    shell::set_pointer(forms::vbHourglass);
    HIDE_TOOLTIP();
    TourRunning = 0;
    added_text_form& note = added_text();
    if (note.Visible) {
        RT_SKIP(note.Visible = false);
        RT_SKIP(edit_text.Tag = shell::word(NoteButtonTip::add_note));
        NoteShown = 0;
    } else {
        RT_SKIP(note.WindowState = forms::vbNormal);
        usertools::place_note_window(*this);
        RT_SKIP(note.aheading.RemapPal(&maximize));
        RT_SKIP(note.Show());
        RT_SKIP(edit_text.Tag = shell::word(NoteButtonTip::hide_note));
        NoteShown = 1;
        RT_SKIP(note.Text5.SetFocus());
    }
    BusyFlag = 0;
}

void chapter_form::edit_text_mousedown(int16_t, int16_t, float, float) {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    RT_SKIP(slide_show().Show());
    RT_SKIP(SetWindowLongA(slide_show().hWnd(), GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(hWnd())));
    RT_SKIP(if (!slide_show().frame_header(0).Visible)
                unroll(slide_show(), slide_show().min, slide_show().Timer1));
    BusyFlag = 0;
    RT_SKIP(slide_show().ZOrder(0));
    RT_SKIP(SetFocus());
}

void chapter_form::ASK_SAVE_EDIT() {
    authoring::ask_save_edit();
}

void chapter_form::REDRAW_TEXT_WINDOW() {
    textarea_form& t = textarea();
    RT_SKIP(t.Picture1.Visible = false);
    RT_SKIP(t.Text3.Text = "");
    RT_SKIP(REFLOW_ARTICLE());
    if (!t.Visible && TextVisible == 1 && PrintRunning != 1 && LayoutCode != "e") {
        RT_SKIP(t.Visible = true);
        RT_SKIP(REFRESH_TEXT_WINDOW());
    }
    if (!t.Picture1.Visible) {
        RT_SKIP(t.Picture1.Visible = true);
        RT_SKIP(t.Picture1.Refresh());
    }
}

void chapter_form::DRAW_PICTURE_BUTTONS() {}

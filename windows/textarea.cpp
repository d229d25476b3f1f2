#include "windows/textarea.h"

#include "authoring/authoring.h"
#include "authoring/authoring_state.h"

#include "chrome/chapter_form.h"
#include "dictionary/dictionary_form.h"
#include "projects/slide_show.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chrome/chrome_state.h"
#include "chrome/tooltip.h"
#include "dictionary/dictionary_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/command_channel.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/text_windows.h"
#include "windows/windows_state.h"

namespace {

struct Rect4 {
    float left, top, width, height;
};

// Where the expand button puts the window, and where a window grown too large goes.
Rect4 expanded_rectangle() {
    chapter_form& c = chapter();
    float bars = c.sound.Height + c.aheading.Height;
    return {c.Left + px(50), c.Top + (c.Height - c.ScaleHeight) + bars + c.panel3d5.Height + px(32),
            c.ScaleWidth - px(100), c.ScaleHeight - bars - px(75)};
}

bool free_layout() {
    return LayoutCode == "g" || LayoutCode == "gg";
}

// A number kept as text in a Tag; 0 when the text holds none.
float tag_number(const std::string& text) {
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v)) return 0;
    return v;
}

std::string number_text(float v) {
    return std::to_string(std::lround(v));
}

}  // namespace

// The design sheet of the article window (twips).
void textarea_form::design() {
    Caption = "";
    BorderStyle = forms::vbSizable;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    BackColor = 0x80000005;
    KeyPreview = true;
    ShowInTaskbar = false;
    Move(0, 0, 6000, 6600);
    aheading.Move(0, 0, 6000, 315);
    aheading.BorderStyle = 0;
    aheading.BackColor = RGB(0, 0, 128);
    // The pen that frames the page counter's button, white as every counter leaves it: the
    // first page after the start frames its counter as the later pages do.
    aheading.ForeColor = RGB(255, 255, 255);
    for (forms::SSCommand* b : {&expand, &min, &max}) {
        b->set_container(&aheading);
        b->Visible = true;
    }
    expand.Caption = std::string("+");
    min.Caption = std::string("_");
    max.Caption = std::string("x");
    expand.Move(735, 15, 240, 210);
    min.Move(450, 15, 240, 210);
    max.Move(180, 15, 240, 210);
    Picture1.ScaleMode = forms::vbTwips;
    Picture1.AutoRedraw = true;
    Picture1.BorderStyle = 0;
    Picture1.BackColor = RGB(255, 255, 255);
    Picture1.MousePointer = forms::vbCustom;
    Picture1.Visible = false;
    Picture1.Move(0, 315, 6000, 6285);
    // Page viewer: the atlas bar stays hidden until atlas mode shows it.
    atlasbar.Move(0, 315, 6000, 315);
    atlasbar.Visible = false;
    VScroll1.set_container(&Picture1);
    VScroll1.Min = 0;
    VScroll1.Visible = false;
    VScroll1.Move(2295, 0, 270, 2730);
    Text3.Visible = false;
    Text3.Text = std::string("Text2");

    VScroll1.Change = [this] { VScroll1_Change(); };
    Text3.Change = [this] { Text3_Change(); };
    Picture1.MouseDown = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseDown(b, s, x, y); };
    Picture1.MouseMove = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseMove(b, s, x, y); };
    Picture1.MouseUp = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseUp(b, s, x, y); };
    Picture1.DblClick = [this] { Picture1_DblClick(); };
    aheading.MouseDown = [this](int16_t b, int16_t s, float x, float y) { aheading_MouseDown(b, s, x, y); };
    aheading.MouseMove = [](int16_t, int16_t, float, float) { HIDE_TOOLTIP(); };
    aheading.DblClick = [this] { aheading_DblClick(); };
    expand.Click = [this] { expand_Click(); };
    min.Click = [this] { min_click(); };
    max.Click = [this] { max_Click(); };
    min.MouseMove = [](int16_t, int16_t, float, float) { HIDE_TOOLTIP(); };
    max.MouseMove = [](int16_t, int16_t, float, float) { HIDE_TOOLTIP(); };
    atlasbar.MouseDown = [this](int16_t b, int16_t s, float x, float y) { atlasbar_MouseDown(b, s, x, y); };
    atlasbar.MouseMove = [this](int16_t b, int16_t s, float x, float y) { atlasbar_MouseMove(b, s, x, y); };
}

void textarea_form::keep_at_end() {
    // An edit is open until it is written or closed: also one whose save the end cut short
    // (its failure's box waiting, TextEditing already 0 for the write).
    if (TextEditing != 1 && !EditedPage) return;
    RT_SKIP(authoring::ask_save_edit());
    if (TextEditing != 1) return;
    // Its page could not take it (the book's folder read-only or full): the edit is kept in
    // the reader's own file, and settled, so that the exit's saving that follows does not ask
    // about it (nor fail) a second time.
    authoring::keep_unsaved_edit();
}

void textarea_form::Form_Load() {
    // The main window owns the article window: it stays above it and goes with it.
    if (chapter_form* main = forms::form_instance<chapter_form>(); main && main->loaded())
        RT_SKIP(SetWindowLongA(hWnd.get(), GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(main->hWnd.get())));
    RT_SKIP(TextLeftMargin = rt::Integer(2 * TwipsPerPixel));
    RT_SKIP(TextTopMargin = rt::Integer(2 * TwipsPerPixel));
    RT_SKIP(atlasbar.FileName = AppPath + "\\atlas.bmp");
    RT_SKIP(atlasbar.ImageFormat = int16_t(0));
    RT_SKIP(atlasbar.Load());
    RT_SKIP(atlasbar.AutoSize = true);
}

void textarea_form::Form_Resize() {
    // Setting the window's own size inside the layout raises Resize again: the inner layout
    // runs to its end first. A main window too small for the limits would make the limits
    // chase each other; past a few levels the inner layouts stop.
    if (resize_depth_ >= 4) return;
    ++resize_depth_;
    resize_layout();
    --resize_depth_;
}

void textarea_form::place_article_picture() {
    float head = aheading.Height;
    if (shell::is(atlasbar.Tag.get(), AtlasBarTag::atlas_mode)) {
        RT_SKIP(atlasbar.Visible = true);
        RT_SKIP(Picture1.Move(0, head + atlasbar.Height - px(2), ScaleWidth,
                              std::max(0.0f, ScaleHeight - head - atlasbar.Height + px(3))));
    } else {
        RT_SKIP(atlasbar.Visible = false);
        RT_SKIP(Picture1.Move(0, head, ScaleWidth, std::max(0.0f, ScaleHeight - head)));
    }
    RT_SKIP(VScroll1.Move(Picture1.Width - VScroll1.Width, 0, VScroll1.Width, Picture1.Height));
    RT_SKIP(TextViewState.LineWidthLimit =
                rt::Integer(std::nearbyint(Picture1.Width - px(4) - VScroll1.Width)));
}

void textarea_form::resize_layout() {
    float head = aheading.Height;
    RT_SKIP(Text3.Move(-px(1), head, ScaleWidth + px(2), ScaleHeight + px(1) - head));
    RT_SKIP(VScroll1.Visible = false);
    RT_SKIP(aheading.ZOrder(0));
    RT_SKIP(atlasbar.Move(0, head - px(2)));
    place_article_picture();
    if (layout_rolled_up()) return;

    // The heading strip: its size follows the screen.
    bool wide = forms::Screen.Width > 640 * float(TwipsPerPixel);
    RT_SKIP(aheading.Font.Size = (wide ? 11.0f : 8.25f) * float(TwipsPerPixel) / 15);
    RT_SKIP(aheading.Height = px(wide ? 22 : 18));
    RT_SKIP(aheading.Move(0, 0, ScaleWidth));
    RT_SKIP(aheading.SelectLeft = int16_t(0));
    RT_SKIP(aheading.SelectTop = int16_t(std::nearbyint(aheading.Height / float(TwipsPerPixel) - 1)));
    RT_SKIP(aheading.SelectWidth = int16_t(std::nearbyint(aheading.Width / float(TwipsPerPixel))));
    RT_SKIP(aheading.SelectHeight = int16_t(2));
    RT_SKIP(aheading.FillColor = COLORREF(0));
    RT_SKIP(aheading.Rect());

    bool minimised = WindowState == forms::vbMinimized;
    if (chapter_form* main = forms::form_instance<chapter_form>(); main && main->loaded())
        minimised = minimised || main->WindowState == forms::vbMinimized;
    if (!minimised) {
        layout_limits();
        layout_buttons();
        if (TextEditing == 0) layout_record();
    }
    // While a movie shows on a 256-colour display the main window keeps the focus, so that the
    // movie's palette stays the one in use.
    RT_SKIP({
        chapter_form& c = chapter();
        if (c.picture7.Visible && ColorCount == 256) c.SetFocus();
    });
    textengine::take_up_parked_request();
}

bool textarea_form::layout_rolled_up() {
    if (min.Tag.get().empty()) return false;
    RT_SKIP(Height = aheading.Height + px(6));
    if (!free_layout()) {
        chapter_form& c = chapter();
        RT_SKIP(Move(c.Left + c.Width - Width - px(2), c.Top + c.Height - Height - px(2)));
    }
    return true;
}

void textarea_form::refresh_controls() {
    RT_SKIP(aheading.Refresh());
    RT_SKIP(min.Refresh());
    RT_SKIP(expand.Refresh());
    RT_SKIP(max.Refresh());
    RT_SKIP(atlasbar.Refresh());
    RT_SKIP(Picture1.Refresh());
}

void textarea_form::layout_limits() {
    chapter_form& c = chapter();
    if (Width < px(265)) {
        RT_SKIP(c.SetFocus());
        bool shown = Visible;
        RT_SKIP(Visible = false);
        RT_SKIP(Width = px(265));
        if (Left + Width > c.ScaleWidth) RT_SKIP(Left = c.ScaleWidth - Width - px(5));
        RT_SKIP(Visible = shown);
        refresh_controls();
    }
    if (Height < px(150)) {
        RT_SKIP(Visible = false);
        RT_SKIP(Height = px(150));
        if (Top + Height > c.ScaleHeight) RT_SKIP(Top = c.ScaleHeight - Height - px(5));
        RT_SKIP(Visible = true);
    }
    if (Visible && Width > c.ScaleWidth - px(100)) {
        RT_SKIP(c.SetFocus());
        bool shown = Visible;
        RT_SKIP(Visible = false);
        Rect4 r = expanded_rectangle();
        RT_SKIP(Move(r.left, r.top, r.width, r.height));
        RT_SKIP(Visible = shown);
        refresh_controls();
    }
    if (Visible && Height >= c.ScaleHeight) {
        RT_SKIP(Visible = false);
        Rect4 r = expanded_rectangle();
        RT_SKIP(Move(r.left, r.top, r.width, r.height));
        RT_SKIP(Visible = true);
    }
}

void textarea_form::layout_buttons() {
    if (!expand.Visible) RT_SKIP(expand.Visible = true);
    float w = aheading.Width;
    RT_SKIP(max.Left = w - px(17));
    RT_SKIP(expand.Left = w - px(35));
    RT_SKIP(min.Left = w - px(53));
    if (TwipsPerPixel == 12) {
        RT_SKIP(min.Move(w - px(63), px(2)));
        RT_SKIP(expand.Move(w - px(43), px(2)));
        RT_SKIP(max.Move(w - px(23), px(2)));
    }
    RT_SKIP(aheading.Refresh());
}

void textarea_form::layout_record() {
    if (BusyFlag == 0 || RenderState == -1) LayoutSuspended = -1;
    if (Visible) REFLOW_ARTICLE();
    if (BusyFlag == 0) LayoutSuspended = 0;
    if (free_layout() || Left >= forms::Screen.Width) return;
    RT_SKIP(TextAreaWidth = rt::Long(std::lround(Width)));
    RT_SKIP(TextAreaHeight = rt::Long(std::lround(Height)));
    RT_SKIP(TextAreaLeft = rt::Long(std::lround(Left)));
    RT_SKIP(TextAreaTop = rt::Long(std::lround(Top)));
}

void textarea_form::expand_Click() {
    Rect4 r = expanded_rectangle();
    bool expanded = Left == r.left && Top == r.top && Width == r.width && Height == r.height;
    if (!expanded) {
        LayoutCode = "g";
        RT_SKIP(Move(r.left, r.top, r.width, r.height));
        LayoutCode = "gg";
    } else {
        chapter_form& c = chapter();
        float bars = c.sound.Height + c.aheading.Height;
        TextAreaWidth = rt::Long(std::lround(c.Left + c.Width - px(5) - float(TextAreaLeft)));
        TextAreaTop = rt::Long(std::lround(c.Top + c.Height - px(5) - float(TextAreaHeight)));
        float room = c.ScaleHeight - bars - px(10);
        if (room < float(TextAreaHeight)) TextAreaHeight = rt::Long(std::lround(room));
        RT_SKIP(Move(float(TextAreaLeft), float(TextAreaTop), float(TextAreaWidth), float(TextAreaHeight)));
    }
    RT_SKIP(Picture1.SetFocus());
    RT_SKIP(chapter().SetFocus());
}

void textarea_form::min_click() {
    chapter_form& c = chapter();
    if (min.Tag.get().empty()) {
        RT_SKIP(Picture1.Visible = false);
        RT_SKIP(min.Tag = number_text(Height));
        RT_SKIP(Height = aheading.Height + px(6));
        RT_SKIP(expand.Visible = false);
        RT_SKIP(expand.Tag = number_text(min.Left));
        RT_SKIP(min.Left = expand.Left);
        if (!free_layout())
            RT_SKIP(Move(c.Left + c.Width - Width - px(2), c.Top + c.Height - Height - px(2)));
    } else {
        RT_SKIP(Picture1.Visible = true);
        float saved = tag_number(min.Tag);
        RT_SKIP(expand.Visible = true);
        RT_SKIP(min.Left = tag_number(expand.Tag));
        RT_SKIP(min.Tag = std::string());
        if (!free_layout()) RT_SKIP(Move(c.Left + c.Width - Width - px(5), c.Top + c.Height - saved - px(5)));
        // A Tag that held no number leaves the height to the minimum of the layout.
        RT_SKIP(Height = saved);
    }
    RT_SKIP(c.SetFocus());
}

void textarea_form::max_Click() {
    shell::send_command(shell::Command::maximize);
    shell::set_pointer(forms::vbDefault);
}

void textarea_form::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
    if (UnloadMode != forms::vbFormControlMenu) return;
    shell::send_command(shell::Command::maximize);
    Cancel = 1;
}

void textarea_form::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
    if (Text3.Visible) return;
    const char* key = nullptr;
    switch (KeyCode) {
        case 34:
            key = "{pgdn}";
            break;
        case 33:
            key = "{pgup}";
            break;
        case 36:
            key = "{home}";
            break;
        case 35:
            key = "{end}";
            break;
        default:
            return;
    }
    RT_SKIP(chapter().SetFocus());
    user::send_keys(std::string(Shift == 1 ? "+" : "") + key);
}

void textarea_form::Form_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii != 27) return;
    RT_SKIP(chapter().SetFocus());
    user::send_keys("{ESC}");
}

void textarea_form::aheading_MouseDown(int16_t, int16_t, float, float) {
    RT_SKIP(ReleaseCapture());
    RT_SKIP(SendMessageA(hWnd.get(), WM_NCLBUTTONDOWN, HTCAPTION, 0));
    user::do_events();
    RT_SKIP(chapter().sound.SetFocus());
}

void textarea_form::aheading_DblClick() {
    RT_SKIP(chapter().SetFocus());
}

void textarea_form::request(TextWindowRequest r) {
    Text3.Text = shell::word(r);
}

void textarea_form::Text3_Change() {
    const std::optional<TextWindowRequest> r = shell::named<TextWindowRequest>(Text3.Text.get());
    // While the page text is being edited the box holds the author's text, not a command; a
    // resize asked for later stays in the box until it is taken up.
    if (!r || TextEditing != 0 || *r == TextWindowRequest::resize_later) return;
    switch (*r) {
        case TextWindowRequest::resize:
            Form_Resize();
            break;
        case TextWindowRequest::resize_caption:
            PageButtonMask = "caption";
            Form_Resize();
            PageButtonMask = std::string();
            break;
        case TextWindowRequest::scroll_to_top:
            RT_SKIP(VScroll1.Value = 0);
            VScroll1_Change();
            break;
        case TextWindowRequest::resize_later:
            break;
    }
    Text3.Text = std::string();
}

int textarea_form::window_row_at(float y) const {
    for (int r = 0; r <= TextViewState.LinesPerPage + 1 && r < kLineTableTop; ++r)
        if (float(LineTops(r)) < y && y < float(LineTops(r + 1))) return r;
    return -1;
}

int textarea_form::link_at(float x, float y) const {
    if (!LinkAreas.dimensioned()) return -1;
    for (int i = 0; i <= LinkAreas.UBound(); ++i) {
        const LinkAreaRecord& r = LinkAreas(i);
        if (r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom) return i;
    }
    return -1;
}

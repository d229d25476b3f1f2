// The picture bar: its hit test, the hover with pointer and tip, the pressed look and the
// release that runs the command of the pressed button.
#include "media/picture_bar.h"

#include <array>
#include <cmath>
#include <string>

#include "authoring/authoring_state.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/tooltip.h"
#include "media/fullscreen.h"
#include "media/players.h"
#include "menus/menu_tree.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "search/search_state.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "textengine/textengine_state.h"
#include "viewer/headings.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/goto_image.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace {

struct BarButton {
    const char* word;
    const char* tip;
};
constexpr std::array<BarButton, 7> kButtons{{{"backpic", "Previous Image"},
                                             {"nextpic", "Next Image"},
                                             {"slide", "Run Slide Show"},
                                             {"caption", "Caption"},
                                             {"zoom", "Enlarge"},
                                             {"goimage", "Go To Image"},
                                             {"options", "More Options"}}};

// The height of the button area: the pressed strip's image height.
int16_t strip_height() {
    int16_t h = 0;
    RT_SKIP(h = chapter().edit_text.Yresolution);
    return h;
}

// The three strips' selection rectangles onto button i.
void select_button(int16_t i, int16_t w, int16_t h) {
    chapter_form& m = chapter();
    for (shell::PicbufControl* c : {&m.picbar, &m.clipboard_options, &m.edit_text}) {
        int32_t left = int32_t(i) * w - 1;
        if (left == -1) left = 0;
        RT_SKIP(c->SelectLeft = static_cast<int16_t>(left));
        RT_SKIP(c->SelectTop = 0);
        RT_SKIP(c->SelectHeight = h);
        RT_SKIP(c->SelectWidth = w);
    }
}

bool is_film(const std::string& type) {
    return rt::Right(type, 3) == "avi";
}

// The element display with the article layout running.
void show_element() {
    const int16_t saved = LayoutSuspended;
    LayoutSuspended = 0;
    std::string file;
    RT_SKIP(file = MediaItems(MediaIndex, 0));
    chapter().SHOW_MEDIA_ITEM(file);
    LayoutSuspended = saved;
}

void common_ending() {
    PressedButton.clear();
    shell::set_pointer(forms::vbDefault);
    BarButtonDown = 0;
    // A laid-out-later article: only the marker itself is replaced, never an author's text
    // in the editor box.
    auto* t = forms::form_instance<textarea_form>();
    if (t && t->loaded() && TextEditing == 0 &&
        shell::is(t->Text3.Text.get(), TextWindowRequest::resize_later)) {
        RT_SKIP(t->request(TextWindowRequest::resize_caption));
        LayoutSuspended = -1;
        REFLOW_ARTICLE();
        LayoutSuspended = 0;
    }
}

void step_element(bool forward) {
    BarButtonDown = 0;
    PressedButton.clear();
    if (MediaCount == 1) {
        MESSAGE_OK("There is only one image on this page.", 0, ProgramTitle);
        return;
    }
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(PictureRegions.ReDim(0, 8, 0, 25));
    if (MediaCount <= 0) {
        shell::set_pointer(forms::vbDefault);
        return;
    }
    int16_t n = 0;
    if (forward)
        n = MediaIndex + 2 > MediaCount ? 0 : int16_t(MediaIndex + 1);
    else
        n = MediaIndex > 0 ? int16_t(MediaIndex - 1) : int16_t(MediaCount - 1);
    if (!RT_SKIP(MediaFile = MediaItems(n, 1))) {
        common_ending();
        return;
    }
    RT_SKIP(PictureFile = MediaItems(n, 0));
    MediaIndex = n;
    show_element();
    chapter().FIX_EDIT_MENU();
    common_ending();
}

void go_to_image() {
    BarButtonDown = 0;
    PressedButton.clear();
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(imagego().Show(forms::vbModal));
    RT_SKIP(chapter().SetFocus());
    if (auto* d = forms::form_instance<imagego_form>(); d && d->loaded()) RT_SKIP(d->unload());
    if (!DialogChoice.empty()) {
        chapter_form& m = chapter();
        HistoryMode = -1;
        shell::set_pointer(forms::vbHourglass);
        user::do_events();
        int16_t chosen = -1;
        bool ok = RT_SKIP(chosen = static_cast<int16_t>(rt::CInt(DialogChoice)));
        std::string type;
        // An element number outside the list leaves everything as it was.
        if (ok && chosen >= 0 && chosen < MediaCount && RT_SKIP(type = MediaItems(chosen, 1))) {
            MediaIndex = chosen;
            MediaFile = type;
            if (!is_film(type)) {
                RT_SKIP(PictureFile = MediaItems(MediaIndex, 0));
                show_element();
            } else {
                BusyFlag = -1;
                PictureFile.clear();
                RELOAD_PICTURE_BAR();
                RT_SKIP(m.picbar.Visible = false);
                RT_SKIP(m.picbuf1.Visible = false);
                MediaFile = type;
                START_PAGE_VIDEO();
                DRAW_CAPTION_STRIP("");
                RT_SKIP(m.Label4.Caption = "");
                BusyFlag = 0;
            }
        }
        shell::set_pointer(forms::vbDefault);
        m.FIX_EDIT_MENU();
    }
    DialogChoice.clear();
    common_ending();
}

void more_options(float X, float Y) {
    chapter_form& m = chapter();
    if (BusyFlag != 0) {
        BarButtonDown = 0;
        PressedButton.clear();
        return;
    }
    media::stop_slide_show();
    int blanks = 17;
    if (movie_window_visible())
        blanks = 13;
    else if (m.Picture1.Visible)
        blanks = 14;
    else if (SmallPictures == -1)
        blanks = 12;
    ChapterMenuForSearch = 0;
    float x = X, y = Y;
    RT_SKIP(x = m.picbar.Left + X);
    RT_SKIP(y = m.picbar.Top + Y);
    m.ShowMenu(menus::menu_key(blanks), x, y);
    BarButtonDown = 0;
    PressedButton.clear();
}

void enlarge() {
    shell::set_pointer(forms::vbHourglass);
    media::stop_slide_show();
    if (is_film(MediaFile))
        PLAY_PAGE_FILM_FULL_SCREEN();
    else
        SHOW_PICTURE_FULL_SCREEN();
    BarButtonDown = 0;
    PressedButton.clear();
    common_ending();
}

// The strips across the top of the main window.
float strips_height() {
    chapter_form& m = chapter();
    float b = 0;
    RT_SKIP(b = m.aheading.Height + m.sound.Height + m.panel3d5.Height);
    return b;
}

void caption_command() {
    chapter_form& m = chapter();
    std::string chapter_name;
    RT_SKIP(chapter_name = ContentsNames(CurrentChapter - 1, 0));
    if (chapter_name == "Fast Facts" && CurrentPage > 1) {
        MESSAGE_OK("When viewing tables, see the panel below the table for the caption.", 0, ProgramTitle);
        BarButtonDown = 0;
        PressedButton.clear();
        return;
    }
    shell::set_pointer(forms::vbHourglass);
    media::stop_slide_show();
    const float B = strips_height();
    auto* open = forms::form_instance<ccaption_form>();
    const bool is_open = CaptionWindowOpen != 0 && open && open->loaded();
    textarea_form& t = textarea();
    if (is_open && open->HyperText2.Visible) {
        RT_SKIP(open->unload());
        user::do_events();
        media::give_text_window_its_room();
    } else if (is_open) {
        ccaption_form& c = *open;
        RT_SKIP(c.Move(m.Left + m.Width - c.Width - 5 * px(), m.Top + B + 3 * px(), t.Width));
        RT_SKIP(c.Show());
        RT_SKIP(MediaCaption = MediaItems(MediaIndex, 2));
        RENDER_CAPTION_TEXT();
        if (!c.HyperText2.Visible) {
            RT_SKIP(c.Show());
            RT_SKIP(c.request(CaptionRequest::unroll));
            RT_SKIP(c.Refresh());
        }
    } else {
        PageButtonMask = "caption";
        ccaption_form& c = ccaption();
        RT_SKIP(c.load());
        if (t.Visible && t.Top - m.Top - B - 5 * px() < c.Height) {
            RT_SKIP(
                t.Move(m.Left + m.Width - t.Width - 5 * px(), m.Top + B + 3 * px() + c.Height + 5 * px()));
            RT_SKIP(t.Height = static_cast<float>(m.scale_height()) - (t.Top - m.Top) - 5 * px());
            RT_SKIP(t.Picture1.Line(0, 0, t.Picture1.Width, t.Picture1.Height, 0x00FFFFFF,
                                    forms::Canvas::Box::BF));
            if (TextEditing == 0) RT_SKIP(t.request(TextWindowRequest::resize_later));
        }
        PageButtonMask.clear();
        RT_SKIP(MediaCaption = MediaItems(MediaIndex, 2));
        RT_SKIP(c.Move(m.Left + m.Width - c.Width - 5 * px(), m.Top + B + 3 * px(), t.Width));
        if (!t.Visible) {
            if (movie_window_visible())
                RT_SKIP(c.Width = (m.Width - movie_window_width()) / 2 - 12 * px());
            else
                RT_SKIP(c.Width = static_cast<float>(m.scale_width()) / 14 * 5);
            RT_SKIP(c.Move(m.Left + m.Width - c.Width - 5 * px(), m.Top + B + 3 * px()));
        }
        RT_SKIP(c.ZOrder(0));
        RT_SKIP(c.Show());
        RT_SKIP(c.heading.Refresh());
        RT_SKIP(c.HyperText2.Refresh());
        RT_SKIP(c.VScroll2.Refresh());
    }
    NavigationMode = "caption";
    BarButtonDown = 0;
    PressedButton.clear();
    common_ending();
}

}  // namespace

namespace media {

void give_text_window_its_room() {
    chapter_form& m = chapter();
    textarea_form& t = textarea();
    const float B = strips_height();
    // Recorded also while the text is hidden (a picture-only page, Hide Text, a project): the
    // pages after dock the text window at this height when they show it again.
    RT_SKIP(TextAreaHeight = static_cast<int32_t>(std::lround(m.scale_height() - B - 10 * px())));
    if (!t.Visible) return;
    RT_SKIP(t.Move(m.Left + static_cast<float>(m.scale_width()) - t.Width - 5 * px(),
                   m.Top + m.Height - static_cast<float>(TextAreaHeight) - 5 * px(), t.Width,
                   static_cast<float>(TextAreaHeight)));
}

void close_caption_window() {
    auto* c = forms::form_instance<ccaption_form>();
    if (!c || !c->loaded()) return;
    RT_SKIP(c->unload());
    give_text_window_its_room();
}

void stop_slide_show() {
    chapter_form& m = chapter();
    if (!m.Timer2.Enabled) return;
    RT_SKIP(m.Timer2.Enabled = false);
    RELOAD_PICTURE_BAR();
    DRAW_CAPTION_STRIP("");
}

int16_t picbar_button_width() {
    float width = 0;
    if (!RT_SKIP(width = forms::Screen.Width)) return 25;
    return width > 640 * px() ? 31 : 25;
}

int16_t picbar_hit(float X, float Y) {
    const int16_t w = picbar_button_width();
    const int16_t h = strip_height();
    if (X > 7 * w * px() || Y > h * px() || X < 0 || Y < 0) return -1;
    // Halves go to the even pixel, as the run time's rounding does.
    const double pixel = std::nearbyint(static_cast<double>(X) / px());
    return static_cast<int16_t>(static_cast<int32_t>(pixel) / w);
}

}  // namespace media

void chapter_form::picbar_MouseMove(int16_t, int16_t, float X, float Y) {
    if (!PressedButton.empty() || BarButtonDown == -1) return;
    const int16_t i = media::picbar_hit(X, Y);
    if (i < 0) {
        RT_SKIP(picbar.MousePointer = forms::vbArrow);
        HIDE_TOOLTIP();
        BarButtonDown = 0;
        return;
    }
    RT_SKIP(picbar.MouseIcon = sound.MouseIcon.get());
    RT_SKIP(picbar.MousePointer = forms::vbCustom);
    BarButtonDown = -1;
    const int16_t w = media::picbar_button_width();
    select_button(i, w, strip_height());
    if (i <= 6) {
        std::string tip = kButtons[size_t(i)].tip;
        if (i == 2 && Timer2.Enabled) tip = "Stop Slide Show";
        SHOW_PICBAR_TIP(tip, static_cast<int16_t>((i * w + 2) * px()));
    }
    BarButtonDown = 0;
}

void chapter_form::picbar_MouseDown(int16_t, int16_t, float X, float Y) {
    if (BarButtonDown == -1) return;
    BarButtonDown = -1;
    const int16_t i = media::picbar_hit(X, Y);
    if (i < 0) {
        BarButtonDown = 0;
        return;
    }
    HIDE_TOOLTIP();
    if (i > 6) return;
    if (picbar.SelectWidth != picbar.Xresolution) {
        RT_SKIP(picbar.Assign(true, &edit_text, true));
        RT_SKIP(picbar.Refresh());
    }
    if (i == 2) RT_SKIP(picbar.Refresh());
    if ((i == 0 || i == 1 || i == 3 || i == 4) && Timer2.Enabled) {
        RT_SKIP(Timer2.Enabled = false);
        int16_t l = 0, t = 0, w = 0, h = 0;
        RT_SKIP(l = picbar.SelectLeft);
        RT_SKIP(t = picbar.SelectTop);
        RT_SKIP(w = picbar.SelectWidth);
        RT_SKIP(h = picbar.SelectHeight);
        RELOAD_PICTURE_BAR();
        DRAW_CAPTION_STRIP("");
        RT_SKIP(picbar.SelectLeft = l);
        RT_SKIP(picbar.SelectTop = t);
        RT_SKIP(picbar.SelectWidth = w);
        RT_SKIP(picbar.SelectHeight = h);
    }
    PressedButton = kButtons[size_t(i)].word;
}

void chapter_form::picbar_Click() {
    BarButtonDown = 0;
}

void chapter_form::picbar_mouseup(int16_t, int16_t, float X, float Y) {
    if (PressedButton.empty()) return;
    // The normal look back. With no selection (the caption window docking again after the
    // window moved) nothing is pressed: a paste there would put the button's face off its
    // place, over the bar's edge.
    if (picbar.SelectLeft != 0 && picbar.SelectWidth > 0 && picbar.SelectHeight > 0)
        RT_SKIP(picbar.Assign(true, &clipboard_options, true));
    RT_SKIP(picbar.Refresh());
    ReleaseCapture();
    const std::string word = PressedButton;
    if (word == "nextpic" || word == "backpic")
        step_element(word == "nextpic");
    else if (word == "goimage")
        go_to_image();
    else if (word == "slide") {
        RUN_OR_STOP_SLIDE_SHOW();
        common_ending();
    } else if (word == "options")
        more_options(X, Y);
    else if (word == "zoom")
        enlarge();
    else if (word == "caption")
        caption_command();
    else
        common_ending();
}

void LOAD_PICTURE_BAR_STRIPS() {
    chapter_form& m = chapter();
    const std::string file = media::picbar_button_width() == 31 ? "\\pbar8.bmp" : "\\pbar.bmp";
    for (shell::PicbufControl* c : {&m.picbar, &m.clipboard_options}) {
        RT_SKIP(c->ImageFormat = 0);
        RT_SKIP(c->FileName = AppPath + file);
        RT_SKIP(c->Load());
        RT_SKIP(c->Height = (c->Yresolution() + 2) * px());
    }
}

void RELOAD_PICTURE_BAR() {
    chapter_form& m = chapter();
    if (m.picbar.FileName.get().empty()) {
        LOAD_PICTURE_BAR_STRIPS();
        return;
    }
    RT_SKIP(m.picbar.Load());
}

// The tooltip strip over the picture bar: its left edge one pixel left of the button's
// offset, or its right edge 25 pixels past the offset when it would not end inside the
// window; its bottom row over the bar's top row.
void chapter_form::SHOW_PICBAR_TIP(const std::string& text, int16_t offset) {
    const std::string tip = "  " + text + "  ";
    if (helpbar.Visible && helpbar.Caption.get() == tip) return;
    float X = 0;
    RT_SKIP(X = std::nearbyint(picbar.Left + offset));
    if (!PREPARE_TIP(*this, tip, false)) return;
    const float w = helpbar.Width;
    const float left = X - px() + w < static_cast<float>(scale_width()) ? X - px() : X + 25 * px() - w;
    RT_SKIP(helpbar.Move(left, picbar.Top - helpbar.Height + px()));
    RT_SKIP(helpbar.Visible = true);
}

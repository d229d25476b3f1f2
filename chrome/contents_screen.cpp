// The contents screen: the picture of the book's main areas with the window's bars, shown by
// the Contents button, "rtc", start-up and the page display; its rollover highlight copied in
// from the rollover image, and its presses that open menus, search and two sections.
#include <cmath>
#include <optional>

#include "authoring/authoring.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/drawing.h"
#include "chrome/toolbar.h"
#include "chrome/tooltip.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/open_work.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/startup_tail.h"
#include "shell/topic_opener.h"
#include "textengine/loop_post.h"
#include "textengine/textengine_state.h"
#include "usertools/notes.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using forms::Screen;

namespace {

// The authoring bar's button reports itself visible: the bar stays hidden but the button's
// own flag is set, so the tests on it always pass.
constexpr bool kAuthoringButtonVisible = true;

template <class F>
void hide_if_loaded() {
    if (F* f = forms::loaded_form<F>()) RT_SKIP(f->Visible = false);
}

void palette_message(const std::string& what, const rt::Error& e) {
    if (!kAuthoringButtonVisible) return;
    RT_SKIP(forms::MsgBox("Error " + what + " palette. Error " + e.description() + ".", forms::vbInformation,
                          ProgramTitle));
}

// Area i of the contents picture contains the point (twips, area coordinates).
bool area_contains(chapter_form& m, int i, double x, double y) {
    bool inside = false;
    RT_SKIP({
        forms::Shape& a = m.cborder(static_cast<int16_t>(i));
        inside = a.Left <= x && x <= a.Left + a.Width && a.Top <= y && y <= a.Top + a.Height;
    });
    return inside;
}

// The first hot (even) area containing the point, or -1.
int hot_area_at(chapter_form& m, double x, double y) {
    for (int i = 0; i < ContentsAreaCount && i <= 14; i += 2)
        if (area_contains(m, i, x, y)) return i;
    return -1;
}

// Area i's rectangle in pixels of the (possibly cut) picture, clipped at its top edge.
struct PixelRect {
    int left, top, width, height;
};
PixelRect area_pixels(chapter_form& m, int i) {
    PixelRect r{0, 0, 0, 0};
    RT_SKIP({
        forms::Shape& a = m.cborder(static_cast<int16_t>(i));
        r.left = static_cast<int>(std::lround(a.Left / px()));
        r.top = static_cast<int>(std::lround(a.Top / px())) - ContentsTopOffset;
        r.width = static_cast<int>(std::lround(a.Width / px()));
        r.height = static_cast<int>(std::lround(a.Height / px()));
    });
    if (r.top < 0) {
        r.height += r.top;
        r.top = 0;
    }
    return r;
}

void select(shell::PicbufControl& c, int left, int top, int width, int height) {
    RT_SKIP(c.SelectLeft = static_cast<int16_t>(left));
    RT_SKIP(c.SelectTop = static_cast<int16_t>(top));
    RT_SKIP(c.SelectWidth = static_cast<int16_t>(width));
    RT_SKIP(c.SelectHeight = static_cast<int16_t>(height));
}

// The image is replaced by its own part below the top `rows` rows.
void cut_top(shell::PicbufControl& c, int rows) {
    RT_SKIP(c.SelectLeft = 0);
    RT_SKIP(c.SelectTop = static_cast<int16_t>(rows));
    RT_SKIP(c.SelectWidth = c.Xresolution());
    RT_SKIP(c.SelectHeight = static_cast<int16_t>(c.Yresolution() - c.SelectTop()));
    RT_SKIP(c.Assign(false, &c, true));
}

// The rollover image: the contents picture as it looks under the pointer, copied in area by
// area; cut like the contents picture on a small window.
void load_rollover(chapter_form& m, std::optional<int> cut_rows) {
    RT_SKIP(m.Picbuf2.FileName = AppPath + "\\mover.jpg");
    RT_SKIP(m.Picbuf2.ImageFormat = 0);
    RT_SKIP(m.Picbuf2.Load());
    if (cut_rows) cut_top(m.Picbuf2, *cut_rows);
}

// The title strip with the product title.
void draw_title_strip(chapter_form& m) {
    auto& aheading = m.aheading;
    RT_SKIP(aheading.FillColor = aheading.GetColor(3, 3));
    RT_SKIP(aheading.FillStyle = m.panel3d5.FillStyle);
    RT_SKIP(aheading.DrawStyle = m.panel3d5.DrawStyle);
    RT_SKIP(aheading.SelectLeft = 2);
    RT_SKIP(aheading.SelectWidth = static_cast<int16_t>(aheading.Width / px() - 4));
    RT_SKIP(aheading.SelectTop = 2);
    RT_SKIP(aheading.SelectHeight = aheading.Yresolution());
    RT_SKIP(aheading.Load());
    if (Screen.Width > 800 * px()) FRAME_TITLE_BAR();
    RT_SKIP(aheading.Font.Name = "Arial");
    RT_SKIP(aheading.ZOrder(1));
    const bool narrow = Screen.Width <= 640 * px();
    int16_t w = 0, h = 0;
    RT_SKIP(w = aheading.Xresolution());
    RT_SKIP(h = aheading.Yresolution());
    DRAW_PICBUF_TEXT(aheading, ProgramTitle, 5, narrow ? 1 : 2, w, h, aheading.Font.Name, narrow ? 11 : 13,
                     0);
}

// The floating windows go; the note is saved before its window is unloaded.
void close_floating_windows(chapter_form& m) {
    if (CaptionWindowOpen == -1) hide_if_loaded<ccaption_form>();
    if (auto* note = forms::form_instance<added_text_form>(); note && note->loaded()) {
        RT_SKIP(m.SAVE_NOTE());
        RT_SKIP(note->unload());
    }
    DRAW_TEXT_HEADING("");
    RT_SKIP(m.picbar.Visible = false);
    if (ProjectWindowOpen == -1) hide_if_loaded<slide_show_form>();
    if (SearchWindowOpen == 1) hide_if_loaded<itemsearch_form>();
    ShownPictureFile.clear();
    shell::set_pointer(forms::vbHourglass);
    HIDE_TOOLTIP();
    TourRunning = 0;
}

// The page's panes, its shadows and its players go; the chapter bar shows its clean look.
void clear_page(chapter_form& m) {
    chrome::pause_page_sound(m);
    RT_SKIP(m.tcontents.ZOrder(0));

    RT_SKIP(m.sound.Assign(false, &m.Picbuf3, false));
    if (Screen.Width > 800 * px()) FRAME_CHAPTER_BAR();

    RT_SKIP(m.picbuf1.Clear());
    m.empty_table_view();
    m.hide_picture_pane();
    RT_SKIP(textarea().Visible = false);
    RT_SKIP(textarea().Left = Screen.Width);
    RT_SKIP(if (!m.picture7a.MciFileName().empty()) m.picture7a.MciCommand = "close");
    RT_SKIP(m.picture7.Visible = false);
    RT_SKIP(if (!m.picture7.MciFileName().empty()) m.picture7.MciCommand = "close");
    RT_SKIP(m.forqt.Clear());
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&m.forqt, &m.Shape2, &m.vidbut2, &m.playpausebut})
        RT_SKIP(c->Visible = false);
    RT_SKIP(m.Refresh());
}

// The contents picture; a missing or damaged picture ends the program (with the exit's
// saving, without its question).
void load_contents_picture(chapter_form& m) {
    auto& tcontents = m.tcontents;
    RT_SKIP(tcontents.ScreenPalette = false);
    // The large layout's border is there before the picture loads, so that the control's
    // automatic size counts it from the first showing on: the picture stands in the same
    // place at every visit.
    if (m.Height >= 481 * px()) RT_SKIP(tcontents.BorderStyle = 1);
    RT_SKIP(tcontents.ImageFormat = 0);
    RT_SKIP(tcontents.FileName = AppPath + "\\contents.jpg");
    int32_t error = 0;
    try {
        tcontents.Load();
    } catch (const rt::Error& e) {
        error = e.number();
    }
    if (error == 20100 || error == 20101 || error == 20102) {
        shell::set_pointer(forms::vbDefault);
        MESSAGE_OK(error == 20102 ? "Out of Memory. Could not load Contents screen."
                                  : "Could not locate Contents screen, or it was corrupted.",
                   0, ProgramTitle);
        BusyFlag = 0;
        shell::shut_down(m);
    }
}

// At 256 colours and fewer, the contents picture and the rollover image fitted to the bars'
// palette.
void fit_to_palette(chapter_form& m) {
    if (ColorCount > 256) {
        user::do_events();
        return;
    }
    RT_SKIP(m.Picbuf2.ReduceColors(256, -1, -1, -1));
    RT_SKIP(m.tcontents.ReduceColors(256, -1, -1, -1));
    // Each image is fitted on its own, so a missing rollover image leaves the contents
    // picture mapped; the last failure of each pass is the one reported.
    std::optional<rt::Error> remap, dither;
    for (chapter_form::Picbuf* c : {&m.Picbuf2, &m.tcontents}) {
        try {
            c->RemapPal(&m.sound);
        } catch (const rt::Error& e) {
            remap = e;
        }
    }
    if (remap) {
        palette_message("remapping", *remap);
        for (chapter_form::Picbuf* c : {&m.Picbuf2, &m.tcontents}) {
            try {
                c->DitherPal(&m.search);
            } catch (const rt::Error& e) {
                dither = e;
            }
        }
        if (dither) palette_message("dithering", *dither);
    }
    RT_SKIP(m.search.Clear());
}

// The info strip reads "Contents".
void draw_contents_strip(chapter_form& m) {
    auto& panel3d5 = m.panel3d5;
    RT_SKIP(panel3d5.Load());
    RT_SKIP(panel3d5.Tag = shell::word(shell::RevealMark::invisible));
    if (Screen.Width <= 640 * px()) {
        RT_SKIP(DRAW_PICBUF_TEXT(panel3d5, "Contents", 5, 2, panel3d5.Xresolution() - 12,
                                 panel3d5.Yresolution(), panel3d5.Font.Name, 11, 0));
    } else {
        RT_SKIP(panel3d5.Font.Size = 13 * px() / 15);
        RT_SKIP(if (panel3d5.Text().empty()) panel3d5.Text = ProgramTitle);
        int t = 0;
        RT_SKIP(
            t = static_cast<int>(std::nearbyint((panel3d5.Height / px() - panel3d5.TextHigh()) / 2.0 - 1)));
        RT_SKIP(DRAW_PICBUF_TEXT(panel3d5, "Contents", 5, t, panel3d5.Xresolution() - 12,
                                 panel3d5.Yresolution(), panel3d5.Font.Name, 13, 0));
    }
    RT_SKIP(panel3d5.Refresh());
}

// The picture fitted to the window: centred below the bars on a large window, else cut by
// the bars' height and put under them (the rollover image, when already loaded, cut
// alike). Gives the rows cut, if any.
std::optional<int> fit_contents_picture(chapter_form& m, float bars, bool rollover_loaded) {
    auto& tcontents = m.tcontents;
    if (m.Height >= 481 * px()) {
        RT_SKIP(tcontents.BorderStyle = 1);
        RT_SKIP(tcontents.Move(static_cast<float>((m.scale_width() - tcontents.Width) / 2),
                               static_cast<float>(bars + (m.scale_height() - bars - tcontents.Height) / 2)));
        RT_SKIP(select(tcontents, 0, 0, tcontents.Xresolution(), tcontents.Yresolution()));
        ContentsTopOffset = 0;
        return std::nullopt;
    }
    const double c = (m.sound.Height + m.panel3d5.Height + m.aheading.Height) / px() - 3;
    const int rows = static_cast<int>(std::lround(c));
    cut_top(tcontents, rows);
    if (rollover_loaded) cut_top(m.Picbuf2, rows);
    RT_SKIP(tcontents.Move(0, m.sound.Height + m.panel3d5.Height + m.aheading.Height - 3 * px()));
    ContentsTopOffset = rt::Integer(rows);
    return rows;
}

// The bars to the front, then the picture shown.
void show_bars_and_picture(chapter_form& m) {
    if (!m.sound.Visible) {
        RT_SKIP(m.helpbutton.Visible = false);
        RT_SKIP(m.max.Visible = false);
        RT_SKIP(m.min.Visible = false);
        RT_SKIP(m.sound.Visible = true);
        RT_SKIP(m.aheading.SetFocus());
        RT_SKIP(m.aheading.Refresh());
        for (forms::SSCommand* b : {&m.helpbutton, &m.min, &m.max}) {
            RT_SKIP(b->Visible = true);
            RT_SKIP(b->Refresh());
        }
        RT_SKIP(m.sound.Visible = true);
        RT_SKIP(m.sound.SetFocus());
        RT_SKIP(m.sound.Refresh());
        RT_SKIP(m.sound.ZOrder(0));
    }
    RT_SKIP(m.aheading.ZOrder(0));
    RT_SKIP(m.sound.ZOrder(0));
    RT_SKIP(m.panel3d5.ZOrder(0));
    RAISE_AUTHORING_BAR();

    RT_SKIP(m.tcontents.Visible = true);
    RT_SKIP(m.tcontents.Refresh());
    RT_SKIP(m.tcontents.SetFocus());
    RT_SKIP(m.sound.SetFocus());
}

// The background music, the menus' contents-screen state, no info strip buttons and the
// page buttons off.
void enter_contents_state(chapter_form& m) {
    bool music = false;
    RT_SKIP(music = FILE_EXISTS(AppPath + "\\rept1.wav") && BackgroundSound != 0);
    if (music) {
        const std::string file = AppPath + "\\rept1.wav";
        RT_SKIP(if (m.background.MciFileName() != file) m.background.MciFileName = file);
        RT_SKIP(m.background.MciCommand = "play");
    }
    RT_SKIP(m.DISABLE_MENU_COMMANDS());

    for (rt::Long* v : {&AtlasButtonLeft, &AtlasButtonTop, &AtlasButtonWidth, &AtlasButtonHeight,
                        &RelatedButtonLeft, &RelatedButtonTop, &RelatedButtonWidth, &RelatedButtonHeight,
                        &GoBackButtonLeft, &GoBackButtonTop, &GoBackButtonWidth, &GoBackButtonHeight,
                        &UpdateButtonLeft, &UpdateButtonTop, &UpdateButtonWidth, &UpdateButtonHeight})
        *v = -1;
    for (chapter_form::Picbuf* b : {&m.edit_text, &m.maximize, &m.begin, &m.back, &m.next_step})
        RT_SKIP(if (b->Enabled) b->Enabled = false);
    // No page shows: the authoring kit's hypertext editor has no page to work on.
    RT_SKIP(m.Command25.Enabled = false);
}

}  // namespace

void chapter_form::return_to_mousedown(int16_t, int16_t, float, float) {
    if (tcontents.Visible || BusyFlag == -1) return;
    if (RenderState != 0) {
        PendingProjectFile = "contents";
        std::string title = PageTitle;
        GOTO_TOPIC(title, 0);
        return;
    }
    // The page whose text is open for editing is not left before the edit is asked about.
    if (shell::settle_edit_before_page_change() == shell::PageChange::stay) return;
    // A parked return is done now, and a project or tour file named on the command line is
    // forgotten: the project window's Open asks for its file from here on.
    PendingProjectFile.clear();
    RT_SKIP(Timer2.Enabled = false);
    ContentsHighlight = -1;

    NavigationMode = "contents";
    // The rollover image shows only once the pointer rests on an item: above 256 colours it is
    // loaded at the turn of the loop after the contents screen is drawn; at 256 colours it is
    // fitted to the palette together with the contents picture, so it is loaded first.
    const bool rollover_now = ColorCount <= 256;
    if (rollover_now) load_rollover(*this, {});

    HIDE_TOOLTIP();
    BusyFlag = -1;
    shell::set_pointer(forms::vbHourglass);
    draw_title_strip(*this);
    close_floating_windows(*this);
    clear_page(*this);
    LayoutCode.clear();
    const float bars = sound.Height + panel3d5.Height + aheading.Height - px();
    load_contents_picture(*this);
    fit_to_palette(*this);
    RT_SKIP(tcontents.ZOrder(0));
    draw_contents_strip(*this);
    const std::optional<int> rollover_cut = fit_contents_picture(*this, bars, rollover_now);
    show_bars_and_picture(*this);
    enter_contents_state(*this);

    shell::set_pointer(forms::vbDefault);
    BusyFlag = 0;
    RT_SKIP(tcontents.Tag = shell::word(DocumentaryAnswer::idle));
    ContentsIdleTick = rt::Long(static_cast<int32_t>(::GetTickCount()));
    RT_SKIP(Timer1.Enabled = true);
    if (!rollover_now)
        textengine::post_to_loop([rollover_cut] {
            chapter_form* m = forms::form_instance<chapter_form>();
            // Not when a page has taken the contents screen's place meanwhile.
            if (!m || !m->loaded() || NavigationMode != "contents" || !m->tcontents.Visible) return;
            load_rollover(*m, rollover_cut);
        });
}

// ---- Rollover and presses ------------------------------------------------------------------

void chapter_form::tcontents_mousemove(int16_t, int16_t, float X, float Y) {
    if (std::lround(X) == ContentsMouseX && std::lround(Y) == ContentsMouseY) return;
    ContentsIdleTick = rt::Long(static_cast<int32_t>(::GetTickCount()));
    ContentsMouseX = rt::Long(static_cast<int32_t>(std::lround(X)));
    ContentsMouseY = rt::Long(static_cast<int32_t>(std::lround(Y)));
    const double y = Y + static_cast<double>(ContentsTopOffset) * px();
    const bool hot = hot_area_at(*this, X, y) >= 0;
    RT_SKIP(tcontents.MousePointer = hot ? forms::vbCustom : forms::vbDefault);
    rt::Integer ix(static_cast<int16_t>(ContentsMouseX.value()));
    rt::Integer iy(static_cast<int16_t>(ContentsMouseY.value()));
    UPDATE_CONTENTS(ix, iy);
}

void chapter_form::UPDATE_CONTENTS(rt::Integer& x, rt::Integer& y) {
    HIDE_TOOLTIP();
    RT_SKIP(y = rt::Integer(static_cast<int32_t>(y + ContentsTopOffset * TwipsPerPixel)));
    const int i = hot_area_at(*this, x, y);
    if (i < 0) {
        CLEAR_CONTENTS_HIGHLIGHT();
        return;
    }
    if (ContentsHighlight == i + 1) return;
    if (ContentsHighlight != -1) CLEAR_CONTENTS_HIGHLIGHT();
    const PixelRect r = area_pixels(*this, i + 1);
    RT_SKIP(tcontents.SelectLeft = static_cast<int16_t>(r.left));
    RT_SKIP(tcontents.SelectTop = static_cast<int16_t>(r.top));
    RT_SKIP(tcontents.SelectHeight = static_cast<int16_t>(r.height));
    RT_SKIP(tcontents.SelectWidth = static_cast<int16_t>(r.width));
    RT_SKIP(maximize.Clear());
    RT_SKIP(maximize.Assign(false, &tcontents, true));
    RT_SKIP(Picbuf2.SelectLeft = tcontents.SelectLeft());
    RT_SKIP(Picbuf2.SelectTop = tcontents.SelectTop());
    RT_SKIP(Picbuf2.SelectWidth = tcontents.SelectWidth());
    RT_SKIP(Picbuf2.SelectHeight = tcontents.SelectHeight());
    RT_SKIP(tcontents.Assign(true, &Picbuf2, true));
    ContentsHighlight = rt::Integer(i + 1);
}

void chapter_form::CLEAR_CONTENTS_HIGHLIGHT() {
    if (ContentsHighlight == -1) return;
    const PixelRect r = area_pixels(*this, ContentsHighlight);
    RT_SKIP(tcontents.SelectTop = static_cast<int16_t>(r.top));
    RT_SKIP(tcontents.SelectHeight = static_cast<int16_t>(r.height));
    RT_SKIP(tcontents.SelectLeft = static_cast<int16_t>(r.left));
    RT_SKIP(tcontents.SelectWidth = static_cast<int16_t>(r.width));
    RT_SKIP(tcontents.Assign(true, &maximize, false));
    ContentsHighlight = -1;
}

void chapter_form::tcontents_MouseDown(int16_t, int16_t, float X, float Y) {
    if (BusyFlag == -1) return;
    // The pressed point itself goes to the mouse-move handler, which adds the offset.
    tcontents_mousemove(0, 0, X, Y);
    HIDE_TOOLTIP();
    const double y = Y + static_cast<double>(ContentsTopOffset) * px();
    ChapterMenuForSearch = 0;
    int area = -1;
    for (int i = 0; i < ContentsAreaCount && area < 0; ++i)
        if (area_contains(*this, i, X, y)) area = i;
    if (area < 0) return;
    auto menu = [&](int blanks) {
        ChapterMenuForSearch = 0;
        RT_SKIP(ShowMenu("Hide Menu" + std::string(static_cast<size_t>(blanks), ' '), tcontents.Left + X,
                         tcontents.Top + Y));
    };
    switch (area) {
        case 0:
            menu(1);
            break;
        case 2:
            menu(8);
            break;
        case 4:
            menu(2);
            break;
        case 6:
            menu(6);
            break;
        case 12:
            menu(9);
            break;
        case 8:
            shell::set_pointer(forms::vbHourglass);
            RT_SKIP(search_mousedown(1, 0, 1, 1));
            shell::set_pointer(forms::vbDefault);
            break;
        case 10:
        case 14: {
            // A book without that chapter has no section to open: the item does nothing.
            std::string name;
            RT_SKIP(name = ContentsNames(area == 10 ? 1 : 30, 1));
            if (name.empty()) break;
            shell::set_pointer(forms::vbHourglass);
            RT_SKIP(GOTO_SECTION(name));
            break;
        }
        default:
            break;
    }
}

// The idle timer stops at its first tick: the authoring bar's button reports itself visible.
// The contents screen has no idle highlight of its own: an item lights only under the
// pointer, so nothing lights up while the pointer rests on the bars or another window.
void chapter_form::Timer1_Timer() {
    if (kAuthoringButtonVisible) RT_SKIP(Timer1.Enabled = false);
}

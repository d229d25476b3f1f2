// chapter.LAYOUT_WINDOW behind chapter.Form_Resize: the caption-less window kept at 800 x 600
// px once it grows wider, the bars rebuilt after a change of the screen's resolution, the
// strips, the title strip's buttons and the contents picture placed on every run.
#include <cmath>

#include "chrome/chapter_form.h"
#include "chrome/drawing.h"
#include "chrome/toolbar.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "search/itemsearch.h"
#include "shell/dialog_frame.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "viewer/headings.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using forms::Screen;

namespace {

// The info strip's picture loaded again (wiping what was drawn) and its cache cells emptied.
void reload_info_strip(chapter_form& c, float px) {
    RT_SKIP(c.panel3d5.SelectLeft = 2);
    RT_SKIP(c.panel3d5.SelectWidth = rt::Integer(c.panel3d5.Width / px));
    RT_SKIP(c.panel3d5.Load());
    viewer::forget_strip_headings();
}

bool holds_visible(const forms::Widget& w) {
    bool shown = false;
    RT_SKIP(shown = w.Visible);
    return shown;
}

std::string page_counter() {
    return "Page " + std::to_string(CurrentPage.value()) + " of " + std::to_string(PageCount.value());
}

// The window kept at 800 x 600 px, centred, once it grows wider; the sound marker's place.
void keep_at_800_by_600(chapter_form& c, float px) {
    if (c.Width > 800 * px) {
        RT_SKIP(c.Move((Screen.Width - 800 * px) / 2, (Screen.Height - 600 * px) / 2, 800 * px, 600 * px));
        if (holds_visible(c.panel3d5)) reload_info_strip(c, px);
    }
    RT_SKIP(c.vidbut2.Top = TwipsPerPixel == 12 ? -30.0f : -60.0f);
}

// The article window's standard width and height (not rounded) from the window's inner size.
// Each is read where it is used: setting the article window's width lays that window out
// again before its height is read.
float standard_text_width(const chapter_form& c) {
    return c.ScaleWidth / 14 * 5;
}
float standard_text_height(const chapter_form& c, float px) {
    return c.ScaleHeight - (c.aheading.Height + c.sound.Height) - c.panel3d5.Height - 10 * px;
}

// The article window's standard size recorded from the window's inner size.
void record_standard_text_size(chapter_form& c, float px) {
    RT_SKIP(TextAreaWidth = rt::Long(int32_t(std::nearbyint(standard_text_width(c)))));
    RT_SKIP(TextAreaHeight = rt::Long(int32_t(std::nearbyint(standard_text_height(c, px)))));
}

// The article window at its standard size, and that size recorded.
void standard_text_window(chapter_form& c, textarea_form& ta, float px) {
    RT_SKIP(ta.Width = float(int32_t(std::nearbyint(standard_text_width(c)))));
    RT_SKIP(ta.Height = standard_text_height(c, px));
    RT_SKIP(TextAreaWidth = rt::Long(int32_t(std::nearbyint(ta.Width))));
    RT_SKIP(TextAreaHeight = rt::Long(int32_t(std::nearbyint(ta.Height))));
}

// After a change of the screen's resolution: the toolbar built again, the window's
// background and the bars' frames for the new width.
void rebuild_bars_and_background(chapter_form& c, float px, int32_t screen_px) {
    if (auto* search = forms::form_instance<itemsearch_form>(); search && search->loaded())
        RT_SKIP(search->unload());
    RT_SKIP(BUILD_TOOLBAR("yes"));
    RT_SKIP(ScreenWidthPixels = rt::Integer(screen_px));
    if (Screen.Width > 800 * px) {
        RT_SKIP({
            c.Texture = shell::read_outlined_bitmap(AppPath + "\\feet.bmp", c.Width / px, c.Height / px);
            c.Picture = c.Texture.get();
        });
        int16_t bar_height = 0;
        RT_SKIP(bar_height = c.sound.Yresolution());
        shell::draw_frame(c.sound, 1, 0, c.Width / px, bar_height);
        shell::draw_frame(c.aheading, 1, 1, c.aheading.Width / px - 2, c.aheading.Height / px);
    } else {
        RT_SKIP(c.Picture = shell::load_picture(AppPath + "\\feet.bmp"));
    }
}

// The info strip's height, font and sound marker picture for the screen's width.
void size_info_strip(chapter_form& c, float px) {
    RT_SKIP(c.panel3d5.Font.Size = 12);
    if (Screen.Width > 640 * px) {
        RT_SKIP(c.panel3d5.Height = 24 * px);
        RT_SKIP(c.vidbut2.Picture = c.eaudio.Picture.get());
    } else {
        RT_SKIP(c.panel3d5.Height = 22 * px);
        RT_SKIP(c.vidbut2.Picture = c.saudio.Picture.get());
    }
    RT_SKIP(c.panel3d5.Font.Name = "Arial");
}

// The four layout tests, one after the other on the letter as it then stands.
void layout_page_by_letter(chapter_form& c, textarea_form& ta, float px) {
    if (LayoutCode == "g" || LayoutCode == "gg") {
        RT_SKIP(ta.Move(c.Left + 50 * Screen.TwipsPerPixelX,
                        c.Top + (c.Height - c.ScaleHeight) + c.aheading.Height + c.sound.Height +
                            c.panel3d5.Height + 20 * px,
                        c.ScaleWidth - 100 * px,
                        c.ScaleHeight - 40 * px - (c.aheading.Height + c.sound.Height) - c.panel3d5.Height));
        if (PrintRunning != 1) RT_SKIP(ta.Visible = true);
        RT_SKIP(DRAW_TEXT_HEADING(page_counter()));
        RT_SKIP(ta.aheading.Refresh());
        if (!holds_visible(ta.Picture1)) RT_SKIP(c.REDRAW_TEXT_WINDOW());
        record_standard_text_size(c, px);
        reload_info_strip(c, px);
    }
    if (LayoutCode == "c") {
        standard_text_window(c, ta, px);
        reload_info_strip(c, px);
        RT_SKIP(DRAW_TEXT_HEADING(page_counter()));
        RT_SKIP(c.LAYOUT_PANES());
    }
    if (LayoutCode == "e") {
        standard_text_window(c, ta, px);
        reload_info_strip(c, px);
        RT_SKIP(ta.Visible = false);
        RT_SKIP(c.LAYOUT_PANES());
    }
    if (LayoutCode.empty() && ProjectMode == -1) {
        RT_SKIP(
            c.picbuf1.Move((c.ScaleWidth - c.picbuf1.Width) / 2,
                           c.aheading.Height + (c.ScaleHeight - c.aheading.Height - c.picbuf1.Height) / 2));
        standard_text_window(c, ta, px);
        RT_SKIP(ta.Move(Screen.Width, ta.Top));
    }
}

// The film window off the screen unless it holds a film, and the info strip's parts
// drawn again.
void refresh_media_and_strip(chapter_form& c) {
    if (!MediaFile.ends_with("mov")) RT_SKIP(c.picture7.Move(Screen.Width, c.picture7.Top));
    RT_SKIP(c.playpausebut.Height = c.panel3d5.Height);
    if (holds_visible(c.picbar)) RT_SKIP(DRAW_CAPTION_STRIP(""));
    RT_SKIP(DRAW_INFO_STRIP_BUTTONS());
    RT_SKIP(InfoStripItems(3, 0).clear());
}

// A changed screen resolution: the bars, the background and the text window again.
void follow_resolution_change(chapter_form& c, textarea_form& ta, float px) {
    int32_t screen_px = 0;
    RT_SKIP(screen_px = int32_t(std::nearbyint(Screen.Width / px)));
    if (screen_px == ScreenWidthPixels) return;
    rebuild_bars_and_background(c, px, screen_px);
    if (holds_visible(c.tcontents)) record_standard_text_size(c, px);
    size_info_strip(c, px);
    layout_page_by_letter(c, ta, px);
    refresh_media_and_strip(c);
}

// The tooltip strip's font and height, the info strip across the window under the bars,
// and the headings.
void place_strips(chapter_form& c, float px) {
    RT_SKIP(c.helpbar.Font.Name = "Arial");
    RT_SKIP(c.helpbar.Font.Size = 8.25f);
    RT_SKIP(c.helpbar.Height = (TwipsPerPixel < 15 ? 24 : 18) * px);
    if (Screen.Width > 800 * px) {
        RT_SKIP(c.panel3d5.Width = c.Width.get());
        RT_SKIP(c.panel3d5.Left = 0);
    } else {
        RT_SKIP(c.panel3d5.Width = c.Width + 2 * px);
        RT_SKIP(c.panel3d5.Left = -px);
    }
    RT_SKIP(c.panel3d5.Top = c.sound.Height + c.aheading.Height - 2 * px);
    RT_SKIP(c.SET_HEADINGS());
}

// The title strip across the window with its close, minimise and help buttons at its right.
void place_title_strip(chapter_form& c, float px) {
    RT_SKIP(c.aheading.Move(0, 0, c.ScaleWidth));
    // The close button ends 3 px (1 px with large fonts) before the strip's right end and
    // the minimise button 2 px (1 px) before it: for buttons of the designed 240 twips these
    // are the places 19 and 37 px (21 and 42 px) from the right end, and wider buttons stay
    // inside the window.
    RT_SKIP({
        const bool large = TwipsPerPixel == 12;
        const float top = (large ? 2 : 3) * px, gap = (large ? 1 : 2) * px, end = (large ? 1 : 3) * px;
        c.max.Move(c.aheading.Width - end - c.max.Width, top);
        c.min.Move(c.max.Left - gap - c.min.Width, top);
    });
    RT_SKIP(c.helpbutton.Left = c.min.Left - c.helpbutton.Width - 2 * px);
    RT_SKIP(c.helpbutton.Top = c.min.Top.get());
    for (forms::SSCommand* b : {&c.helpbutton, &c.min, &c.max}) RT_SKIP(b->Visible = true);
}

// The contents picture under the bars on a small window, centred below them on a large one.
void place_contents_picture(chapter_form& c, float px) {
    float bottom = 0;
    RT_SKIP(bottom = c.sound.Height + c.panel3d5.Height + c.aheading.Height - 2 * px);
    if (c.Height < 481 * px) {
        RT_SKIP(c.tcontents.Move(0, bottom));
        RT_SKIP(c.tcontents.ZOrder(1));
    } else {
        RT_SKIP(c.tcontents.Move((c.ScaleWidth - c.tcontents.Width) / 2,
                                 bottom + (c.ScaleHeight - bottom - c.tcontents.Height) / 2));
    }
    RT_SKIP(c.panel3d5.Top = c.sound.Height + c.aheading.Height - 2 * Screen.TwipsPerPixelX);
}

}  // namespace

void chapter_form::Form_Resize() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    LAYOUT_WINDOW();
    BusyFlag = 0;
}

void chapter_form::LAYOUT_WINDOW() {
    bool minimised = false;
    RT_SKIP(minimised = WindowState == forms::vbMinimized);
    if (minimised) return;
    const float px = viewer::px();
    textarea_form& ta = textarea();
    keep_at_800_by_600(*this, px);
    follow_resolution_change(*this, ta, px);
    place_strips(*this, px);
    place_title_strip(*this, px);
    place_contents_picture(*this, px);
    shell::set_pointer(forms::vbDefault);
}

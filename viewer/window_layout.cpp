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
#include "shell/command_channel.h"
#include "shell/dialog_frame.h"
#include "shell/shell_state.h"
#include "viewer/headings.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using forms::Screen;

namespace {

bool ends_with(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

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
    const float px = TwipsPerPixel > 0 ? float(TwipsPerPixel.value()) : 15.0f;
    textarea_form& ta = textarea();

    if (Width > 800 * px) {
        RT_SKIP(Move((Screen.Width - 800 * px) / 2, (Screen.Height - 600 * px) / 2, 800 * px, 600 * px));
        bool strip_shown = false;
        RT_SKIP(strip_shown = panel3d5.Visible);
        if (strip_shown) reload_info_strip(*this, px);
    }
    RT_SKIP(vidbut2.Top = TwipsPerPixel == 12 ? -30.0f : -60.0f);

    // A changed screen resolution: the bars, the background and the text window again.
    int32_t screen_px = 0;
    RT_SKIP(screen_px = int32_t(std::nearbyint(Screen.Width / px)));
    if (screen_px != ScreenWidthPixels) {
        if (forms::Form* search = forms::find_form("itemsearch")) RT_SKIP(search->unload());
        RT_SKIP(BUILD_TOOLBAR("yes"));
        RT_SKIP(ScreenWidthPixels = rt::Integer(screen_px));
        if (Screen.Width > 800 * px) {
            RT_SKIP({
                Texture = shell::read_outlined_bitmap(AppPath + "\\feet.bmp", Width / px, Height / px);
                Picture = Texture.get();
            });
            int16_t bar_height = 0;
            RT_SKIP(bar_height = sound.Yresolution());
            shell::draw_frame(sound, 1, 0, Width / px, bar_height);
            shell::draw_frame(aheading, 1, 1, aheading.Width / px - 2, aheading.Height / px);
        } else {
            RT_SKIP(Picture = shell::load_picture(AppPath + "\\feet.bmp"));
        }
        const auto standard_size = [&] {
            RT_SKIP(TextAreaWidth = rt::Long(int32_t(std::nearbyint(ScaleWidth / 14 * 5))));
            RT_SKIP(TextAreaHeight = rt::Long(int32_t(std::nearbyint(
                        ScaleHeight - (aheading.Height + sound.Height) - panel3d5.Height - 10 * px))));
        };
        if (holds_visible(tcontents)) standard_size();
        RT_SKIP(panel3d5.Font.Size = 12);
        if (Screen.Width > 640 * px) {
            RT_SKIP(panel3d5.Height = 24 * px);
            RT_SKIP(vidbut2.Picture = eaudio.Picture.get());
        } else {
            RT_SKIP(panel3d5.Height = 22 * px);
            RT_SKIP(vidbut2.Picture = saudio.Picture.get());
        }
        RT_SKIP(panel3d5.Font.Name = "Arial");

        // The four layout tests, one after the other on the letter as it then stands.
        if (LayoutCode == "g" || LayoutCode == "gg") {
            RT_SKIP(ta.Move(
                Left + 50 * Screen.TwipsPerPixelX,
                Top + (Height - ScaleHeight) + aheading.Height + sound.Height + panel3d5.Height + 20 * px,
                ScaleWidth - 100 * px,
                ScaleHeight - 40 * px - (aheading.Height + sound.Height) - panel3d5.Height));
            if (PrintRunning != 1) RT_SKIP(ta.Visible = true);
            RT_SKIP(DRAW_TEXT_HEADING(page_counter()));
            RT_SKIP(ta.aheading.Refresh());
            if (!holds_visible(ta.Picture1)) RT_SKIP(REDRAW_TEXT_WINDOW());
            standard_size();
            reload_info_strip(*this, px);
        }
        const auto standard_text_window = [&] {
            RT_SKIP(ta.Width = float(int32_t(std::nearbyint(ScaleWidth / 14 * 5))));
            RT_SKIP(ta.Height = ScaleHeight - (aheading.Height + sound.Height) - panel3d5.Height - 10 * px);
            RT_SKIP(TextAreaWidth = rt::Long(int32_t(std::nearbyint(ta.Width))));
            RT_SKIP(TextAreaHeight = rt::Long(int32_t(std::nearbyint(ta.Height))));
        };
        if (LayoutCode == "c") {
            standard_text_window();
            reload_info_strip(*this, px);
            RT_SKIP(DRAW_TEXT_HEADING(page_counter()));
            RT_SKIP(LAYOUT_PANES());
        }
        if (LayoutCode == "e") {
            standard_text_window();
            reload_info_strip(*this, px);
            RT_SKIP(ta.Visible = false);
            RT_SKIP(LAYOUT_PANES());
        }
        if (LayoutCode.empty() && ProjectMode == -1) {
            RT_SKIP(picbuf1.Move((ScaleWidth - picbuf1.Width) / 2,
                                 aheading.Height + (ScaleHeight - aheading.Height - picbuf1.Height) / 2));
            standard_text_window();
            RT_SKIP(ta.Move(Screen.Width, ta.Top));
        }
        if (!ends_with(MediaFile, "mov")) RT_SKIP(picture7.Move(Screen.Width, picture7.Top));
        RT_SKIP(playpausebut.Height = panel3d5.Height);
        if (holds_visible(picbar)) RT_SKIP(DRAW_CAPTION_STRIP(""));
        RT_SKIP(DRAW_INFO_STRIP_BUTTONS());
        RT_SKIP(InfoStripItems(3, 0).clear());
    }

    RT_SKIP(helpbar.Font.Name = "Arial");
    RT_SKIP(helpbar.Font.Size = 8.25f);
    RT_SKIP(helpbar.Height = (TwipsPerPixel < 15 ? 24 : 18) * px);
    if (Screen.Width > 800 * px) {
        RT_SKIP(panel3d5.Width = Width.get());
        RT_SKIP(panel3d5.Left = 0);
    } else {
        RT_SKIP(panel3d5.Width = Width + 2 * px);
        RT_SKIP(panel3d5.Left = -px);
    }
    RT_SKIP(panel3d5.Top = sound.Height + aheading.Height - 2 * px);
    RT_SKIP(SET_HEADINGS());

    RT_SKIP(aheading.Move(0, 0, ScaleWidth));
    // The close button ends 3 px (1 px with large fonts) before the strip's right end and
    // the minimise button 2 px (1 px) before it: for buttons of the designed 240 twips these
    // are the places 19 and 37 px (21 and 42 px) from the right end, and wider buttons stay
    // inside the window.
    RT_SKIP({
        const bool large = TwipsPerPixel == 12;
        const float top = (large ? 2 : 3) * px, gap = (large ? 1 : 2) * px, end = (large ? 1 : 3) * px;
        max.Move(aheading.Width - end - max.Width, top);
        min.Move(max.Left - gap - min.Width, top);
    });
    RT_SKIP(helpbutton.Left = min.Left - helpbutton.Width - 2 * px);
    RT_SKIP(helpbutton.Top = min.Top.get());
    for (forms::SSCommand* b : {&helpbutton, &min, &max}) RT_SKIP(b->Visible = true);

    float bottom = 0;
    RT_SKIP(bottom = sound.Height + panel3d5.Height + aheading.Height - 2 * px);
    if (Height < 481 * px) {
        RT_SKIP(tcontents.Move(0, bottom));
        RT_SKIP(tcontents.ZOrder(1));
    } else {
        RT_SKIP(tcontents.Move((ScaleWidth - tcontents.Width) / 2,
                               bottom + (ScaleHeight - bottom - tcontents.Height) / 2));
    }
    RT_SKIP(panel3d5.Top = sound.Height + aheading.Height - 2 * Screen.TwipsPerPixelX);
    RT_SKIP(Screen.MousePointer = forms::vbDefault);
}

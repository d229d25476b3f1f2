// The text pane around the pane layout: leaving the contents screen for a page, hiding the
// text window for the picture pane or the video, starting the page's movie and repainting
// the text window.
#include <cmath>

#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "shell/command_channel.h"
#include "shell/named_words.h"
#include "shell/shell_state.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace {

// Twips rounded to a whole number, halves to even.
float whole(double twips) {
    return float(std::nearbyint(twips));
}

}  // namespace

void LEAVE_CONTENTS_SCREEN() {
    chapter_form& c = chapter();
    RT_SKIP(c.Picbuf2.Clear());
    RT_SKIP(c.maximize.Clear());
    RT_SKIP(c.Timer1.Enabled = false);
    RT_SKIP(c.SetFocus());
    RT_SKIP(c.tcontents.Visible = false);
    RT_SKIP(c.tcontents.Clear());
    RT_SKIP(c.panel3d5.Refresh());
    RT_SKIP(if (!c.background.MciCommand.get().empty()) c.background.MciCommand = "CLOSE");
    RT_SKIP(c.background.MciFileName = AppPath + "\\menu.wav");
    bool strip_shown = false;
    RT_SKIP(strip_shown = c.panel3d5.Visible);
    if (!strip_shown) return;
    for (forms::Widget* b :
         {static_cast<forms::Widget*>(&c.maximize), static_cast<forms::Widget*>(&c.begin),
          static_cast<forms::Widget*>(&c.back), static_cast<forms::Widget*>(&c.next_step),
          static_cast<forms::Widget*>(&c.endd), static_cast<forms::Widget*>(&c.interactive),
          static_cast<forms::Widget*>(&c.edit_text)})
        RT_SKIP(if (!b->Enabled) b->Enabled = true);
}

void HIDE_TEXT_PANE() {
    if (BusyFlag == -1) return;
    chapter_form& c = chapter();
    const float px = viewer::px();
    bool pane_shown = false;
    RT_SKIP(pane_shown = c.picbuf1.Visible);
    if (pane_shown) {
        RT_SKIP(textarea().Visible = false);
        if (CaptionWindowOpen == -1) RT_SKIP(ccaption().Visible = false);
        shell::send_command(shell::Command::layout_panes);
    }
    if (PictureFile.ends_with("spr.wpf")) RT_SKIP(textarea().Visible = false);
    bool video_shown = false;
    RT_SKIP(video_shown = c.picture7.Visible);
    if (!video_shown) return;
    float b = 0;
    RT_SKIP(b = whole(c.panel3d5.Height + (c.sound.Height + c.aheading.Height - px)));
    RT_SKIP(textarea().Visible = false);
    RT_SKIP({
        PictureBarTop =
            rt::Integer(whole(((c.ScaleHeight - b) - (c.picbar.Height + (c.picture7.Height + px))) / 2 + b));
        if (PictureBarTop < b) PictureBarTop = rt::Integer(b - px);
    });
    float x = 0;
    RT_SKIP(x = whole((c.ScaleWidth - c.picture7.Width) / 2));
    if (x < 0) x = 0;
    RT_SKIP(c.picture7.Move(x, float(PictureBarTop.value())));
    RT_SKIP(c.shape1.Move(c.picture7.Left + 4 * px, c.picture7.Top + 4 * px, c.picture7.Width,
                          c.picbar.Height + c.picture7.Height - px));
    RT_SKIP(c.picbar.Move(c.picture7.Left, c.picture7.Top + c.picture7.Height - px));
}

void START_PAGE_VIDEO() {
    chapter().Label4.Caption = shell::word(MovieRequest::page_movie);
}

void REFRESH_TEXT_WINDOW() {
    if (auto* f = forms::form_instance<textarea_form>(); f && f->loaded() && f->Visible) f->Refresh();
}

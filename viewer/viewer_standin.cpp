// STAND-IN until the second half of the page viewer is built (replaced by the media display,
// the pane layout, the headings and the page navigation): the media display shows only tables
// and charts, the layout does nothing, the headings show the page title in the window's
// caption; Escape and DDE pokes behave as described.
#include "viewer/viewer_standin.h"

#include "windows/textarea.h"

#include "charts/charts.h"
#include "chrome/chapter_form.h"
#include "media/media_standin.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"

// Tables and charts only: a table element draws the page's own [TABLE] block or the table
// topic it names; a chart element draws the page's [CHART] block. The canvas is shown in
// the picture pane as it is.
void chapter_form::SHOW_MEDIA_ITEM(std::string& file) {
    const std::string kind = rt::LCase(rt::Right(file, 3));
    if (kind == "tbl") {
        if (PageText.find("[TABLE]") == std::string::npos) {
            RT_SKIP(picbuf1.Visible = false);
            RT_SKIP(Picture1.Visible = false);
            RT_SKIP(picbar.Visible = false);
            RT_SKIP(Refresh());
            std::string topic;
            RT_SKIP(topic = rt::Left(file, rt::Len(file) - 4));
            GOTO_TOPIC(topic, 1);
            if (ChartBlock.find("[TABLE]") == std::string::npos) return;
        }
        BusyFlag = -1;
        DRAW_TABLE(0);
        RT_SKIP(picbuf1.Move(picbuf1.Left, picbuf1.Top, Picbuf2.Width, Picbuf2.Height));
        RT_SKIP(picbuf1.Visible = true);
        RT_SKIP(Picture1.Visible = true);
        BusyFlag = 0;
    } else if (kind == "cht") {
        if (PageText.find("[CHART]") == std::string::npos) {
            RT_SKIP(picbuf1.Visible = false);
            RT_SKIP(Refresh());
            return;
        }
        // The chart takes the picture toolbar's colours.
        if (picbar.Xresolution == 0) RELOAD_PICTURE_BAR();
        SHOW_CHART();
        RT_SKIP(picbuf1.Assign(false, &Picbuf2, false));
        RT_SKIP(picbuf1.ScaleImage = 10);
        RT_SKIP(picbuf1.ScaleScreen = 10);
        RT_SKIP(picbuf1.Move(picbuf1.Left, picbuf1.Top, Picbuf2.Width, Picbuf2.Height));
        RT_SKIP(Picture1.Visible = false);
        RT_SKIP(picbuf1.Visible = true);
    }
}
void chapter_form::LAYOUT_PANES() {}

void chapter_form::SET_HEADINGS() {
    RT_SKIP(Caption = PageTitle + " - " + ProgramTitle);
}

void chapter_form::back_mousedown(int16_t, int16_t, float, float) {
    if (CurrentPage <= 1) return;
    CurrentPage = CurrentPage - 2;
    GOTO_TOPIC("", 0);
}

void chapter_form::Form_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii != 27) return;
    RT_SKIP(picture7a.MciCommand = "stop");
    if (TourRunning != 0) {
        TourRunning = 0;
        BusyFlag = 0;
        RenderState = 0;
        PendingTopic.clear();
        std::string title = PageTitle;
        GOTO_TOPIC(title, 0);
    }
}

void chapter_form::ddemsg_Change() {
    std::string title = ddemsg.Caption;
    if (title.empty()) return;
    RT_SKIP(WindowState = forms::vbNormal);
    GOTO_TOPIC(title, 0);
}

void REFRESH_TEXT_WINDOW() {
    if (auto* f = forms::form_instance<textarea_form>(); f && f->loaded() && f->Visible)
        RT_SKIP(f->Refresh());
}

void HIDE_TEXT_PANE() {
    if (BusyFlag == -1) return;
    RT_SKIP(textarea().Visible = false);
}

void LOAD_PICTURE_FILE() {
    auto& buffer = chapter().Picbuf2;
    RT_SKIP(buffer.Clear());
    RT_SKIP(buffer.ScaleImage = 10);
    RT_SKIP(buffer.ScaleScreen = 10);
    RT_SKIP(buffer.ImageFormat = rt::LCase(rt::Right(PictureFile, 3)) == "wpf" ? 1 : 0);
    RT_SKIP(buffer.FileName = PictureDir + PictureFile);
    RT_SKIP(buffer.Load());
    RT_SKIP(textarea().Visible = false);
}

// The whole-window layout runs here once the page viewer has it; the resize is guarded so
// that it never runs inside another command.
void chapter_form::Form_Resize() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    // The least of the layout: the info strip under the chapter bar.
    RT_SKIP(panel3d5.Move(0, sound.Top + sound.Height));
    BusyFlag = 0;
}

void DRAW_CAPTION_STRIP(const std::string& text) {
    if (!text.empty()) return;
    RELOAD_PICTURE_BAR();
    RT_SKIP(chapter().picbar.Refresh());
}

void START_PAGE_VIDEO() {
    RT_SKIP(chapter().Label4.Caption = "trig");
}

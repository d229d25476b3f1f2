// Printing a project: a title sheet composed on the main window's canvas, then each page of
// the list from the selected entry, printed by the page print routines while the progress
// window shows how far the run has come.
#include <cmath>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "media/media_state.h"
#include "media/picture_bar.h"
#include "platform/forms/printer.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/services/page_pokes.h"
#include "platform/user/user.h"
#include "printing/page_print.h"
#include "printing/print_command.h"
#include "printing/print_dialog.h"
#include "printing/print_surface.h"
#include "printing/printing_state.h"
#include "printing/progress_window.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/command_channel.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "usertools/notes.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using forms::Screen;

namespace projects {

namespace {
int16_t box_value(double v) {
    return rt::to_int16(static_cast<int64_t>(rt::round_half_even(v)));
}
}  // namespace

PrintBox title_print_box(int32_t w, int32_t h, double scale_width, double scale_height, double room_twips,
                         double tppy, double scale_top) {
    PrintBox box;
    if (w <= 0 || h <= 0) return box;
    const double width_room = scale_width / 10 * 9;
    // The largest whole factor up to 50 that fits nine tenths of the width; a picture
    // too wide at 1 is scaled down to fit.
    double f = 0;
    for (int32_t k = 1; k <= 50 && k * static_cast<double>(w) <= width_room; ++k) f = k;
    if (f == 0) f = width_room / w;
    if (f * h * tppy > room_twips) {
        double k = std::floor(f);
        if (k == f) --k;
        while (k >= 1 && k * h * tppy >= room_twips) --k;
        f = k >= 1 ? k : room_twips / (h * tppy);
    }
    if (f <= 0) return box;
    box.factor = f;
    box.width = box_value(f * w);
    box.height = box_value(f * h);
    box.left = box_value(((scale_width - 41) - f * w) / 2);
    box.top = box_value((scale_height - box.height) / 2 + scale_top);
    return box;
}

}  // namespace projects

void slide_show_form::PRINT_PROJECT_TITLE_PAGE() {
    auto& main = chapter();
    RT_SKIP(main.panel3d5.Load());
    viewer::forget_strip_headings();
    auto& pic = main.Picbuf2;
    RT_SKIP(pic.Clear());
    RT_SKIP(pic.FileName = PictureDir + "scroll.jpg");
    RT_SKIP(pic.ImageFormat = 0);
    RT_SKIP(pic.Load());
    RT_SKIP({
        const float b = main.panel3d5.Height + aheading.Height;
        pic.Move((main.Width - pic.Width) / 2, b + (main.Height - b - pic.Height) / 2);
    });
    projects::draw_title_blocks(pic, Text2.Text, Text1.Text, Text3.Text, "");
    RT_SKIP(pic.Font.Italic = false);
    RT_SKIP(pic.AutoSize = true);
    RT_SKIP(pic.TextAutoSize = false);

    int32_t w = 0, h = 0;
    RT_SKIP(w = pic.Xresolution());
    RT_SKIP(h = pic.Yresolution());
    auto& P = printing::printer();
    const double t0 = P.ScaleTop();
    const double tppy = P.TwipsPerPixelY();
    P.CurrentY(static_cast<float>(t0 + 100 * tppy));
    P.ScaleMode(3);
    const double scale_width = P.ScaleWidth();
    const double scale_height = P.ScaleHeight();
    P.ScaleMode(1);
    const double margin = P.Height() - P.ScaleHeight() - P.ScaleTop();
    const double room = P.Height() - (t0 + 100 * tppy) - 100 * tppy - P.TextHeight("P") - margin;
    P.ScaleMode(3);
    const projects::PrintBox box = projects::title_print_box(w, h, scale_width, scale_height, room, tppy, t0);
    P.Print();
    if (box.factor > 0 && w > 0) {
        RT_SKIP({
            pic.PrintLeft = box.left;
            pic.PrintTop = box.top;
            pic.PrintWidth = box.width;
            pic.PrintHeight = box.height;
            P.PrintPicture(pic);
        });
    }
    P.NewPage();
    P.ScaleMode(1);
    RT_SKIP(pic.Clear());
}

// The "noprint" switch stops page printing only: a project still prints.
void slide_show_form::command3d4_click() {
    if (found_list.ListCount == 0) {
        MESSAGE_OK("There are no pages in this project!", 0, ProgramTitle);
        return;
    }
    auto& main = chapter();
    // The run opens the project's pages one by one and pumps the message loop on the way:
    // a page poked meanwhile opens once the run is over.
    const services::PagePokesHeld pokes_wait;
    bool playing = false;
    RT_SKIP(playing = main.picture7a.MciMode.get() == "playing");
    if (playing) RT_SKIP(main.picture7a.MciCommand = "stop");
    ProjectPrinting = -1;
    shell::send_command(shell::Command::save_note);
    ProjectNotesShown = Check3D1.Value ? -1 : 0;
    PrintDialogDone = 0;
    RT_SKIP({
        auto& d = print_form();
        d.Text1.Text = std::to_string(found_list.ListIndex + 1);
        d.Text2.Text = std::to_string(found_list.ListCount.get());
        if (found_list.ListIndex < 0) d.Text1.Text = std::string("1");
    });
    RT_SKIP(main.SetFocus());
    RT_SKIP(print_form().Show(forms::vbModal));
    RT_SKIP(main.SetFocus());
    forms::release<print_form_form>();
    user::do_events();
    bool stopped = false;
    bool printed = false;
    forms::PrintOutcome outcome;
    if (PrintDialogDone == 0) {
        printed = true;
        user::do_events();
        shell::set_pointer(forms::vbHourglass);
        ProjectMode = -1;
        Visible = false;
        SlideShowRunning = 0;
        TourRunning = 0;
        PrintRunning = 1;
        RT_SKIP(printing_form().Show());
        RT_SKIP(printing_form().Refresh());
        RT_SKIP(main.Enabled = false);
        TextVisible = 0;
        PageBeforePrint = static_cast<int16_t>(CurrentPage.value());
        ShownPictureFile.clear();
        PictureFile.clear();
        RT_SKIP(main.shape1.Visible = false);
        RT_SKIP(main.Shape2.Visible = false);
        RT_SKIP(main.shape3.Visible = false);
        RT_SKIP(main.picture7.Visible = false);
        RT_SKIP(main.picture7.Left = Screen.Width);
        RT_SKIP(main.picture7.MciCommand = "close");
        RT_SKIP(if (auto* n = forms::form_instance<added_text_form>(); n && n->loaded()) n->Visible = false);
        RT_SKIP(main.picbuf1.Clear());
        RT_SKIP(main.picbuf1.Visible = false);
        RT_SKIP(main.picbar.Visible = false);
        RT_SKIP(main.edit_text.Tag = shell::word(NoteButtonTip::add_note));
        RT_SKIP(textarea().Visible = false);
        media::close_caption_window();
        ProjectMode = 0;
        PRINT_PROJECT_TITLE_PAGE();
        if (found_list.ListIndex < 0) select_entry(0);
        const int32_t s = found_list.ListIndex;
        open_entry(s);
        PrintFromPage = s;
        const int32_t n = found_list.ListCount - s;
        printing::PageRun run;
        run.pages = n;
        run.progress_shown = [] {
            auto* progress = forms::form_instance<printing_form_form>();
            if (!progress || !progress->loaded() || !progress->Visible) return false;
            RT_SKIP(progress->ZOrder(0));
            return true;
        };
        run.percent = [this, s, n](int32_t) {
            const double p = 100.0 * (found_list.ListIndex - s + 1) / n;
            return std::to_string(static_cast<int64_t>(std::trunc(p)));
        };
        run.next_page = [this] {
            BusyFlag = 0;
            if (found_list.ListIndex < found_list.ListCount - 1) {
                select_entry(found_list.ListIndex + 1);
                open_entry(found_list.ListIndex);
            }
            BusyFlag = -1;
        };
        stopped = !printing::print_pages(run);
        // Where the document went is said once, with the end of the run, over the window
        // as the reader had it.
        outcome = printing::end_document();
        ShownPictureFile.clear();
        PictureFile.clear();
        TargetPage = PageBeforePrint;
        RT_SKIP(main.Enabled = true);
        RT_SKIP(if (auto* progress = forms::form_instance<printing_form_form>();
                    progress && progress->loaded()) progress->unload());
        select_entry(s);
        PrintRunning = 0;
        ProjectMode = 0;
        ProjectPrinting = 0;
        TextVisible = 1;
        open_entry(s);
        shell::set_pointer(forms::vbDefault);
        ProjectMode = 0;
        if (frame_header(0).Visible) request(ProjectRequest::collapse);
        user::do_events();
        RT_SKIP(Show());
        RT_SKIP(Refresh());
        if (!frame_header(0).Visible) request(ProjectRequest::collapse);
    }
    ProjectPrinting = 0;
    PrintRunning = 0;
    BusyFlag = 0;
    if (!printed) return;
    RT_SKIP(MessageBeep(0));
    printing::report_outcome(outcome, "Printing of this section has been completed!", stopped, 0);
}

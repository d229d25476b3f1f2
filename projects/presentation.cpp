// Playing a project: the title page, the documentary start, the Run button's two roads,
// the presses that move a presentation on and its end.
#include <cmath>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/drawing.h"
#include "media/media_state.h"
#include "media/picture_bar.h"
#include "platform/forms/screen.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/command_channel.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "usertools/notes.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

using forms::Screen;

namespace projects {

namespace {

constexpr COLORREF kNavy = 0x800000;

// Draws the control's Text into the selection in black, then a navy copy one pixel right
// and down.
void draw_twice(shell::PicbufControl& pic) {
    RT_SKIP(pic.TextDraw());
    RT_SKIP(pic.SelectLeft = static_cast<int16_t>(pic.SelectLeft + 1));
    RT_SKIP(pic.SelectTop = static_cast<int16_t>(pic.SelectTop + 1));
    RT_SKIP(pic.ForeColor = kNavy);
    RT_SKIP(pic.TextDraw());
    RT_SKIP(pic.ForeColor = 0);
}

void select(shell::PicbufControl& pic, int left, int top, int width, int height) {
    RT_SKIP(pic.SelectLeft = static_cast<int16_t>(left));
    RT_SKIP(pic.SelectTop = static_cast<int16_t>(top));
    RT_SKIP(pic.SelectWidth = static_cast<int16_t>(width));
    RT_SKIP(pic.SelectHeight = static_cast<int16_t>(height));
}

// A line fitted to the width only when it is wider at its own size.
void fitted_line(shell::PicbufControl& pic, const std::string& text, float size, int top, int w) {
    RT_SKIP(pic.Text = text);
    RT_SKIP(pic.TextAutoSize = false);
    RT_SKIP(pic.Font.Size = size);
    bool wide = false;
    RT_SKIP(wide = pic.TextWide() > w - 20);
    RT_SKIP(pic.TextAutoSize = wide);
    RT_SKIP(pic.TextAlignment = 2);
    select(pic, 10, top, w - 20, 300);
    draw_twice(pic);
}

}  // namespace

void draw_title_blocks(shell::PicbufControl& pic, const std::string& title, const std::string& author,
                       const std::string& summary, const std::string& foot) {
    int w = 0, h = 0;
    RT_SKIP(w = pic.Xresolution());
    RT_SKIP(h = pic.Yresolution());
    RT_SKIP(pic.FontTransparent = true);
    RT_SKIP(pic.Font.Name = "Arial");
    RT_SKIP(pic.Font.Bold = true);
    RT_SKIP(pic.Font.Italic = false);
    RT_SKIP(pic.TextMultiLine = false);
    RT_SKIP(pic.ForeColor = 0);
    fitted_line(pic, title, 48, 15, w);
    fitted_line(pic, "by " + author, 18, 110, w);
    RT_SKIP(pic.Font.Italic = true);
    RT_SKIP(pic.Text = summary);
    RT_SKIP(pic.TextMultiLine = true);
    RT_SKIP(pic.TextAutoSize = false);
    RT_SKIP(pic.Font.Size = 24);
    select(pic, 30, 200, w - 60, 300);
    draw_twice(pic);
    RT_SKIP(pic.Font.Italic = false);
    if (!foot.empty()) {
        RT_SKIP(pic.TextAutoSize = false);
        RT_SKIP(pic.Font.Size = 8.25f);
        RT_SKIP(pic.Font.Bold = false);
        RT_SKIP(pic.TextAlignment = 2);
        RT_SKIP(pic.ForeColor = kNavy);
        RT_SKIP(pic.Text = foot);
        int high = 0;
        RT_SKIP(high = pic.TextHigh());
        select(pic, 0, h - high - 3, w, 20);
        RT_SKIP(pic.TextDraw());
    }
    RT_SKIP(pic.TextAlignment = 0);
}

bool step_elapsed(uint32_t start, uint32_t duration, uint32_t now) {
    // Counted on 31 bits, so that a start taken without the top bit compares as well; a
    // tick from before the start (the previous step's) has not run out.
    const uint32_t elapsed = (now - start) & 0x7fffffffu;
    return elapsed < 0x40000000u && elapsed > duration;
}

}  // namespace projects

namespace {

// The screen title page; the click-through run keeps the background music, puts the
// heading one pixel lower off a 640-pixel window and prompts for clicks.
void show_title_page(bool click_through) {
    auto& main = chapter();
    auto& w = slide_show();
    LayoutCode.clear();
    MediaFile.clear();
    media::close_caption_window();
    RT_SKIP(main.picbuf1.TextMultiLine = false);
    RT_SKIP({
        auto& s = main.panel3d5;
        s.FillColor = s.GetColor(3, 3);
        s.SelectLeft = 1;
        s.SelectTop = 0;
        s.SelectWidth = static_cast<int16_t>(s.Width / TwipsPerPixel - 2);
        s.SelectHeight = s.Yresolution();
        s.Load();
    });
    viewer::forget_strip_headings();
    RT_SKIP(main.playpausebut.Visible = false);
    RT_SKIP(main.vidbut2.Visible = false);
    RT_SKIP(main.SetFocus());
    if (SearchWindowOpen == 1) RT_SKIP(itemsearch().Visible = false);
    if (CaptionWindowOpen == -1) RT_SKIP(ccaption().Visible = false);
    RT_SKIP(w.Visible = false);
    LayoutCode.clear();
    RT_SKIP(main.picture7a.MciCommand = "close");
    if (!click_through) RT_SKIP(main.background.MciCommand = "close");
    RT_SKIP(main.aheading.Load());
    if (Screen.Width > 800.0f * TwipsPerPixel) RT_SKIP(FRAME_TITLE_BAR());
    RT_SKIP(main.aheading.Font.Italic = false);
    int top = 3;
    if (click_through) {
        bool narrow = false;
        RT_SKIP(narrow = std::lround(main.Width / TwipsPerPixel) == 640);
        top = narrow ? 3 : 4;
    }
    RT_SKIP(DRAW_PICBUF_TEXT(main.aheading, w.Text2.Text.get() + " (by " + w.Text1.Text.get() + ")", 6, top,
                             main.aheading.Xresolution(), main.aheading.Yresolution(), "", 10.5, 0));
    viewer::forget_strip_headings();
    RT_SKIP(main.aheading.SelectLeft = 1);
    MediaCount = 0;
    RT_SKIP(main.aheading.Refresh());
    RT_SKIP(main.panel3d5.Refresh());
    RT_SKIP(textarea().Visible = false);
    RT_SKIP(textarea().Picture1.Cls());
    RT_SKIP(textarea().VScroll1.Visible = false);
    RT_SKIP(main.tcontents.Visible = false);
    RT_SKIP(main.picture7.MciCommand = "close");
    RT_SKIP(main.picture7.Left = Screen.Width);
    RT_SKIP(main.picture7.Visible = false);
    RT_SKIP(main.shape1.Visible = false);
    RT_SKIP(main.Shape2.Visible = false);
    RT_SKIP(main.shape3.Visible = false);
    RT_SKIP(if (auto* n = forms::form_instance<added_text_form>(); n && n->loaded()) n->Visible = false);
    RT_SKIP(main.picbuf1.Visible = false);
    RT_SKIP(main.picbar.Visible = false);
    RT_SKIP(main.Timer1.Enabled = false);
    user::do_events();
    RT_SKIP(main.Picture1.Visible = false);
    RT_SKIP(main.Picture1.AutoRedraw = false);
    RT_SKIP(main.Picture1.Cls());
    auto& pic = main.picbuf1;
    RT_SKIP(pic.Clear());
    RT_SKIP(pic.FileName = PictureDir + "scroll.jpg");
    RT_SKIP(pic.ImageFormat = 0);
    RT_SKIP(pic.AutoSize = true);
    RT_SKIP(pic.ScaleImage = 10);
    RT_SKIP(pic.ScaleScreen = 10);
    RT_SKIP(pic.Load());
    RT_SKIP({
        const float above = main.aheading.Height + main.sound.Height + main.panel3d5.Height;
        pic.Move((main.Width - pic.Width) / 2, above + (main.Height - above - pic.Height) / 2);
    });
    RT_SKIP(pic.Visible = true);
    RT_SKIP(pic.ZOrder(0));
    const std::string foot =
        click_through ? "Press Esc to return to normal operation. Click anywhere to move to the next page."
                      : "Press Esc to return to normal operation.";
    projects::draw_title_blocks(pic, w.Text2.Text, w.Text1.Text, w.Text3.Text, foot);
    RT_SKIP(pic.Refresh());
    shell::set_pointer(forms::vbDefault);
}

int32_t selected_or_first(slide_show_form& w) {
    return w.found_list.ListIndex < 0 ? 0 : w.found_list.ListIndex.get();
}

}  // namespace

void slide_show_form::open_entry(int32_t k) {
    if (k < 0 || k >= found_list.ListCount) return;
    RequestedMediaIndex = static_cast<int16_t>(static_cast<int32_t>(found_list.ItemData(k)));
    std::string title = found_list.List(k);
    RT_SKIP(GOTO_TOPIC(title, 0));
}

void START_SHOW_TITLE() {
    show_title_page(false);
    StepStartTick = static_cast<int32_t>(GetTickCount());
    PageTitle = "!!Project";
    BusyFlag = 0;
}

void STEP_PROJECT_PLAYBACK() {
    if (ProjectMode != -1) return;
    auto& w = slide_show();
    const int32_t count = w.found_list.ListCount;
    if (count == 0) return;
    if (PageTitle == "!!Project") {
        if (w.found_list.ListIndex < 0) {
            ProjectMode = 0;
            w.select_entry(0);
            ProjectMode = -1;
        }
        w.open_entry(w.found_list.ListIndex);
        return;
    }
    const int32_t k = w.found_list.ListIndex;
    if (k < count - 1) {
        w.select_entry(k + 1);
    } else if (LoopDocumentary == -1) {
        w.select_entry(0);
    } else {
        BusyFlag = 0;
        shell::send_command(shell::Command::escape);
    }
}

void START_DOCUMENTARY() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    auto* open = forms::form_instance<slide_show_form>();
    const bool window = open && open->loaded();
    if (!ProjectFile.empty() && window && !open->Tag.get().empty()) {
        open->Tag = "";
        if (StepDuration == 0) StepDuration = 5000;
    } else {
        user::do_events();
        auto& d = slideshows();
        for (forms::Control* c : std::initializer_list<forms::Control*>{&d.Label6, &d.frame1(0), &d.frame2(0),
                                                                        &d.Label3, &d.Label7, &d.Check3D3})
            c->Tag = shell::word(shell::RevealMark::invisible);
        const float cut = d.frame1(0).Height + d.Label6.Height + 8.0f * TwipsPerPixel;
        d.Height = d.Height - cut;
        d.Command1.Top = d.Command1.Top - cut;
        d.Command2.Top = d.Command2.Top - cut;
        RT_SKIP(d.Show(forms::vbModal));
        forms::release<slideshows_form>();
        user::do_events();
        if (StepDuration == 0) {
            StepDuration = 5000;
            BusyFlag = 0;
            return;
        }
    }
    auto& main = chapter();
    open = forms::form_instance<slide_show_form>();
    if (!ProjectFile.empty() && open && open->loaded() && open->Visible) {
        auto& w = *open;
        // A project run: the title page, then the list from the selected entry.
        shell::set_pointer(forms::vbHourglass);
        shell::send_command(shell::Command::save_note);
        w.Command3D1.Tag = std::to_string(w.found_list.ListIndex.get());
        ProjectNotesShown = w.Check3D1.Value ? -1 : 0;
        w.Visible = false;
        user::do_events();
        const int32_t k = selected_or_first(w);
        if (k < w.found_list.ListCount) w.select_entry(k);
        ProjectMode = -1;
        w.Command3D1.Tag = std::to_string(k);
        StepStartTick = static_cast<int32_t>(GetTickCount());
        LastTick = StepStartTick;
        for (shell::PicbufControl* b : {&main.maximize, &main.begin, &main.back, &main.next_step, &main.endd,
                                        &main.interactive, &main.edit_text})
            if (!b->Enabled) b->Enabled = true;
        START_SHOW_TITLE();
        RT_SKIP(main.Timer3.Enabled = true);
        TourRunning = 1;
        BusyFlag = 0;
        return;
    }
    // A section run. A changed project is not dropped without the save prompt.
    if (open && open->loaded()) {
        if (ProjectChanged == -1) {
            rt::Integer answer = 0;
            RT_SKIP(answer =
                        ASK_USER("You have made changes to the current project. Would you like to save them?",
                                 35, ProgramTitle));
            if (answer == 2) {
                BusyFlag = 0;
                return;
            }
            if (answer == 6) {
                open->msave_click();
                if (ProjectChanged == -1) {
                    BusyFlag = 0;
                    return;
                }
            }
        }
        RT_SKIP(open->unload());
    }
    bool contents = false;
    RT_SKIP(contents = main.tcontents.Visible);
    if (contents) {
        TourRunning = 1;
        std::string first;
        RT_SKIP(first = ContentsNames(0, 1));
        RT_SKIP(GOTO_SECTION(first));
        BusyFlag = 0;
        return;
    }
    if (TourRunning != 0) {
        TourRunning = 0;
        BusyFlag = 0;
        return;
    }
    RT_SKIP(main.Timer3.Interval = 40);
    TourRunning = 1;
    RequestedMediaIndex = MediaIndex;
    std::string title = PageTitle;
    RT_SKIP(GOTO_TOPIC(title, 0));
    StepStartTick = static_cast<int32_t>(GetTickCount());
    LastTick = StepStartTick;
    bool movie_only = false;
    RT_SKIP(movie_only =
                main.picture7a.MciMode.get() != "playing" && main.picture7.MciMode.get() == "playing");
    if (movie_only) {
        BusyFlag = 0;
        shell::send_command(shell::Command::pause_media);
        BusyFlag = -1;
    }
    const std::string e = rt::LCase(rt::Right(MediaFile, 3));
    if (e != "avi" && e != "mpg" && e != "wav") {
        StepStartTick = static_cast<int32_t>(GetTickCount());
        RT_SKIP(main.Timer3.Enabled = true);
        shell::set_pointer(forms::vbDefault);
        BusyFlag = 0;
        return;
    }
    RT_SKIP(main.Timer3.Enabled = true);
    BusyFlag = 0;
    RT_SKIP(main.picture7.MciCommand = "stop");
    RT_SKIP(main.picture7a.MciCommand = "stop");
    shell::send_command(shell::Command::pause_media);
    BusyFlag = 0;
}

void slide_show_form::Command3D1_Click() {
    if (found_list.ListCount == 0) {
        MESSAGE_OK("There are no pages in this project!", 0, ProgramTitle);
        return;
    }
    if (RenderState != 0) return;
    Tag = "";
    RT_SKIP(chapter().SetFocus());
    RT_SKIP(slideshows().Show(forms::vbModal));
    forms::release<slideshows_form>();
    if (shell::is(chapter().tcontents.Tag.get(), DocumentaryAnswer::cancelled)) return;
    ProjectNotesShown = Check3D1.Value ? -1 : 0;
    if (!Tag.get().empty()) {
        START_DOCUMENTARY();
        Tag = "";
        return;
    }
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    // The click-through run keeps where it started for the end of the run.
    Command3D1.Tag = std::to_string(selected_or_first(*this));
    show_title_page(true);
    ProjectMode = -1;
    PageTitle = "!!Project";
    BusyFlag = 0;
    shell::set_pointer(forms::vbDefault);
}

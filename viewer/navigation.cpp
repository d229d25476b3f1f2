// The main window's own navigation: back, the first and the last page of a section, the
// keyboard map, Escape (which ends a slide show, a presentation or a tour), clicks on the
// window background during a presentation or tour, and topics poked by another program.
#include "viewer/navigation.h"

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/drawing.h"
#include "chrome/tooltip.h"
#include "media/picture_bar.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/command_channel.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "usertools/notes.h"
#include "usertools/usertools_state.h"
#include "viewer/headings.h"
#include "viewer/media_display.h"
#include "viewer/page_display.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

namespace {

constexpr const char* kUpdatesChapter = "Editorial and Internet Updates";
constexpr const char* kFirstStep =
    "You are already at the first step in this section!\n\rUse the 'Next Page' button to move forwards...";
constexpr const char* kLastStep = "You are already at the last step in this section!";

// A chapter whose name cannot be looked up counts as the update-articles chapter.
bool in_updates_chapter() {
    std::string name = kUpdatesChapter;
    RT_SKIP(name = ContentsNames(CurrentChapter - 1, 0));
    return name == kUpdatesChapter;
}

void pointer(int16_t shape) {
    shell::set_pointer(shape);
}

// Opens page `page` of the current section by its record in the page list; an unreadable
// record opens nothing.
void open_section_page(int32_t page) {
    CurrentPage = rt::Long(page);
    const int32_t topic = READ_TOPIC_NUMBER(CurrentChapter, CurrentSection, page);
    if (topic < 0) return;
    std::string key = std::to_string(topic);
    RT_SKIP(GOTO_TOPIC(key, 0));
}

// On the section's first page the step is refused with the first-step message.
bool at_first_page() {
    if (CurrentPage != 1) return false;
    pointer(forms::vbDefault);
    MESSAGE_OK(kFirstStep, 0, ProgramTitle);
    BusyFlag = 0;
    return true;
}

}  // namespace

namespace viewer {

bool is_poked_topic(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char ch : text)
        if (ch < 32 || ch == 127) return false;
    return true;
}

PresentationStep advance_presentation() {
    slide_show_form& show = slide_show();
    if (PageTitle == "!!Project") {
        show.open_entry(show.found_list.ListIndex);
        return PresentationStep::TitlePage;
    }
    int32_t index = -1, count = 0;
    RT_SKIP(index = show.found_list.ListIndex);
    RT_SKIP(count = show.found_list.ListCount);
    if (index < count - 1) {
        RT_SKIP(show.found_list.ListIndex = int16_t(index + 1));
        return PresentationStep::Next;
    }
    if (LoopDocumentary == -1) {
        RT_SKIP(show.found_list.ListIndex = 0);
        return PresentationStep::Looped;
    }
    return PresentationStep::Ended;
}

}  // namespace viewer

void chapter_form::back_mousedown(int16_t, int16_t, float, float) {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    HIDE_TOOLTIP();
    TourRunning = 0;
    if (at_first_page()) return;
    pointer(forms::vbHourglass);
    CurrentPage = CurrentPage - 2;
    if (in_updates_chapter()) CurrentPage = CurrentPage + 1;
    RT_SKIP(GOTO_TOPIC("", 0));
}

void chapter_form::begin_mousedown(int16_t, int16_t, float, float) {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    pointer(forms::vbHourglass);
    HIDE_TOOLTIP();
    TourRunning = 0;
    if (at_first_page()) return;
    if (in_updates_chapter()) {
        CurrentPage = 1;
        RT_SKIP(GOTO_TOPIC("", 0));
    } else {
        open_section_page(1);
    }
    pointer(forms::vbDefault);
    BusyFlag = 0;
}

void chapter_form::endd_mousedown(int16_t, int16_t, float, float) {
    HIDE_TOOLTIP();
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    TourRunning = 0;
    HIDE_TOOLTIP();
    if (CurrentPage == PageCount) {
        MESSAGE_OK(kLastStep, 0, ProgramTitle);
        BusyFlag = 0;
        return;
    }
    if (in_updates_chapter()) {
        CurrentPage = PageCount;
        RT_SKIP(GOTO_TOPIC("", 0));
    } else {
        open_section_page(int32_t(PageCount.value()));
    }
    pointer(forms::vbDefault);
    BusyFlag = 0;
}

void chapter_form::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
    textarea_form& ta = textarea();
    bool editing = false;
    RT_SKIP(editing = ta.Text3.Visible);
    if (editing) return;
    constexpr int16_t kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36;
    if (KeyCode != kPageUp && KeyCode != kPageDown && KeyCode != kEnd && KeyCode != kHome) return;
    if (Shift != 0) {
        if (KeyCode == kPageDown) RT_SKIP(next_step_mousedown(0, 1, 1, 1));
        if (KeyCode == kPageUp) RT_SKIP(back_mousedown(0, 1, 1, 1));
        if (KeyCode == kHome) RT_SKIP(begin_mousedown(0, 1, 1, 1));
        if (KeyCode == kEnd) RT_SKIP(endd_mousedown(0, 1, 1, 1));
    } else {
        forms::VScrollBar& bar = ta.VScroll1;
        RT_SKIP({
            const int32_t value = bar.Value, max = bar.Max;
            if (KeyCode == kPageDown && value < max && max != 0) bar.Value = value + 1;
            if (KeyCode == kPageUp && value > 0 && max != 0) bar.Value = value - 1;
            if (KeyCode == kHome) bar.Value = 0;
            if (KeyCode == kEnd) bar.Value = max;
        });
    }
    KeyCode = 0;
}

void chapter_form::Form_KeyPress(int16_t& KeyAscii) {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    if (KeyAscii == 27) {
        RT_SKIP(media::stop_slide_show());
        if (ProjectMode == -1) {
            const float px = viewer::px();
            ProjectMode = 0;
            RT_SKIP(picture7.MciCommand = "stop");
            RT_SKIP(picture7a.MciCommand = "stop");
            RT_SKIP(panel3d5.Top = sound.Height + aheading.Height - 2 * px);
            viewer::forget_strip_headings();
            RT_SKIP({
                aheading.SelectLeft = 2;
                aheading.SelectWidth = rt::Integer(aheading.Width / px - 4);
                aheading.SelectTop = 2;
                aheading.SelectHeight = aheading.Yresolution();
                aheading.Load();
            });
            if (forms::Screen.Width > 800 * px) RT_SKIP(FRAME_TITLE_BAR());
            RT_SKIP(panel3d5.Load());
            RT_SKIP(panel3d5.Refresh());
            for (forms::Widget* w :
                 {static_cast<forms::Widget*>(&picbuf1), static_cast<forms::Widget*>(&shape1),
                  static_cast<forms::Widget*>(&shape3), static_cast<forms::Widget*>(&Shape2)})
                RT_SKIP(w->Visible = false);
            BusyFlag = 0;
            slide_show_form& show = slide_show();
            RT_SKIP(show.found_list.ListIndex = rt::CInt(show.Command3D1.Tag.get()));
            TourRunning = 0;
            show.open_entry(show.found_list.ListIndex);
            if (!PendingProjectFile.empty()) {
                RT_SKIP(show.unload());
            } else {
                // The full layout again: its details label shows while it has it.
                auto details_shown = [&] {
                    forms::Control* details = show.find_control("frame_header");
                    bool shown = false;
                    RT_SKIP(shown = details && details->Visible);
                    return shown;
                };
                if (details_shown()) RT_SKIP(show.request(ProjectRequest::collapse));
                user::do_events();
                RT_SKIP(show.Visible = true);
                RT_SKIP(show.Refresh());
                if (details_shown() == false && show.find_control("frame_header"))
                    RT_SKIP(show.request(ProjectRequest::collapse));
            }
            PendingProjectFile.clear();
        }
        if (TourRunning == 1) {
            BusyFlag = 0;
            RT_SKIP(picture7.MciCommand = "stop");
            RT_SKIP(picture7a.MciCommand = "stop");
            TourRunning = 0;
            RequestedMediaIndex = MediaIndex;
            RenderState = 0;
            BusyFlag = 0;
            PendingTopic.clear();
            std::string title = PageTitle;
            RT_SKIP(GOTO_TOPIC(title, 0));
            RT_SKIP(Timer3.Enabled = false);
        }
    }
    pointer(forms::vbDefault);
    BusyFlag = 0;
}

void chapter_form::Form_Click() {
    if (TourRunning == 1) {
        int16_t escape = 27;
        Form_KeyPress(escape);
    }
}

void chapter_form::Form_MouseDown(int16_t Button, int16_t, float, float) {
    if (Button != 1) ReleaseCapture();
    if (ProjectMode != -1) return;
    if (viewer::advance_presentation() == viewer::PresentationStep::Ended)
        shell::send_command(shell::Command::escape);
}

void chapter_form::ddemsg_Change() {
    std::string topic;
    RT_SKIP(topic = ddemsg.Caption);
    if (topic.empty()) return;
    // Only a line of text names a topic; anything else opens nothing.
    if (viewer::is_poked_topic(topic)) {
        DdeTopicReceived = -1;
        RT_SKIP(if (WindowState == forms::vbMinimized) WindowState = forms::vbNormal);
        auto enable_windows = [] {
            RT_SKIP(textarea().Enabled = true);
            if (SearchWindowOpen == 1)
                if (auto* f = forms::form_instance<itemsearch_form>(); f && f->loaded())
                    RT_SKIP(f->Enabled = true);
            if (ProjectWindowOpen == -1) RT_SKIP(slide_show().Enabled = true);
            if (NoteWindowOpen == -1) RT_SKIP(added_text().Enabled = true);
        };
        enable_windows();
        RT_SKIP(GOTO_TOPIC(topic, 0));
        enable_windows();
    }
    RT_SKIP(ddemsg.Caption = "");
}

void chapter_form::RESET_TO_FIRST_PAGE() {
    TextVisible = 1;
    CurrentChapter = 1;
    CurrentSection = 1;
    // The topic opener opens the record after CurrentPage: 0 gives page 1.
    CurrentPage = 0;
    TargetPage = 1;
    TourRunning = 0;
    shell::send_command(shell::Command::go_to_target_page);
    pointer(forms::vbDefault);
}

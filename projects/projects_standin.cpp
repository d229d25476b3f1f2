// STAND-IN until projects and tours are built: see projects_standin.h.
#include "projects/projects_standin.h"

#include <fstream>

#include "media/media_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "projects/projects_state.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "usertools/dialog_design.h"
#include "viewer/viewer_state.h"

namespace projects {
std::vector<std::string>& standin_calls() {
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace projects

void slide_show_form::Form_Load() {
    ProjectWindowOpen = -1;
    Label1.Change = [this] {
        if (Label1.Caption.get() != "mload" || PendingProjectFile.empty()) return;
        std::ifstream in(rt::map_path(PendingProjectFile));
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            found_list.AddItem(line);
            found_list.ItemData(found_list.NewIndex) = found_list.ListCount - 1;
        }
        if (found_list.ListCount > 0) found_list.ListIndex = 0;
    };
    found_list.Click = [this] {
        if (ProjectMode != -1 && !(SlideShowRunning == 1 && TourRunning == 1)) return;
        const int32_t index = found_list.ListIndex;
        if (index < 0) return;
        RequestedMediaIndex = rt::Integer(int32_t(found_list.ItemData(index)));
        std::string title = found_list.List(index);
        GOTO_TOPIC(title, 0);
    };
}

void slide_show_form::Form_Unload(int16_t&) {
    ProjectWindowOpen = 0;
}

slide_show_form& slide_show() {
    return forms::form<slide_show_form>();
}

void START_DOCUMENTARY() {
    projects::standin_calls().push_back("START_DOCUMENTARY");
}
void START_SHOW_TITLE() {
    projects::standin_calls().push_back("START_SHOW_TITLE");
}
int16_t project_list_selected() {
    return -1;
}
int16_t project_list_count() {
    return 0;
}

void slideshows_form::design() {
    // From the top: the explanation, the duration, the two display options, the
    // interactivity block, the buttons.
    usertools::design_dialog(*this, 5400, 4380);
    frame_header(0).Caption = "";
    Label4.Move(240, 450, 4920, 900);
    Label4.WordWrap = true;
    Label4.Caption =
        "Enter the number of seconds to show each page for in Documentary mode. A page with a sound or video "
        "waits until the sound or video on that page has ended, then the next page will play.";
    Text1.Move(240, 1500, 900, 315);
    Label1.Move(1230, 1530, 1200, 285);
    Label1.Caption = "seconds";
    Check3D1.Move(240, 2010, 210, 210);
    Label2.Move(510, 2010, 4000, 285);
    Label2.Caption = "Show text box during documentary";
    Check3D2.Move(240, 2310, 210, 210);
    Label5.Move(510, 2310, 4000, 285);
    Label5.Caption = "Continually loop documentary";
    Label6.Move(240, 2700, 1500, 255);
    Label6.Caption = "Interactivity:";
    frame1(0).Move(240, 2985, 4920, 600);
    frame1(0).BorderColor = 0xFFFFFF;
    frame2(0).Move(255, 3000, 4920, 600);
    frame2(0).BackStyle = 1;
    frame2(0).BackColor = 0x98321E;
    Check3D3.Move(420, 3180, 210, 210);
    Label3.Move(690, 3180, 4300, 285);
    Label3.Caption = "Step through the pages with the mouse";
    Label7.Move(690, 3180, 15, 15);
    command1.Move(1200, 3705, 1230, 420);
    command1.Caption = "OK";
    command2.Move(2700, 3705, 1230, 420);
    command2.Caption = "Cancel";
    for (forms::Label* l : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7}) {
        l->BackStyle = 0;
        l->ForeColor = l == &Label3 || l == &Label7 ? 0x00FFFFFF : 0;
    }
    usertools::hide_until_revealed(*this, Timer1);
    Timer1.Tick = [this] {
        Timer1.Enabled = false;
        for (forms::Control* c : controls())
            if (c != &Timer1 && c->Tag.get() != "invisible") RT_SKIP(c->Visible = true);
    };
    command1.Click = [this] {
        const std::string text = Text1.Text;
        double seconds = 0;
        if (!rt::IsNumeric(text) || !RT_SKIP(seconds = rt::CDbl(std::string_view(text)))) {
            MESSAGE_OK("Illegal time interval entered.", 0, ProgramTitle);
            return;
        }
        if (seconds < 1 || seconds > 300) {
            MESSAGE_OK("The time interval for a slide show must be between 1 and 300 seconds.", 0,
                       ProgramTitle);
            return;
        }
        StepDuration = static_cast<int32_t>(seconds * 1000);
        LoopDocumentary = Check3D2.Value ? -1 : 0;
        KeepTextShown = Check3D1.Value ? -1 : 0;
        unload();
    };
    command2.Click = [this] {
        StepDuration = 0;
        unload();
    };
}

void slideshows_form::Form_Load() {
    RT_SKIP(Move((forms::Screen.Width - Width) / 2, (forms::Screen.Height - Height) / 3));
    RT_SKIP(Picture = shell::load_picture(AppPath + DialogBitmap));
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Documentary Mode", nullptr, *this, -1));
    RT_SKIP(Text1.Text = StepDuration == 0 ? std::string("5")
                                           : std::to_string(static_cast<int32_t>(StepDuration) / 1000));
}

slideshows_form& slideshows() {
    return forms::form<slideshows_form>();
}

#include "windows/ccaption.h"

#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "platform/runtime/numbers.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"
#include "windows/text_windows.h"
#include "windows/windows_state.h"

// The design sheet of the caption window (twips).
void ccaption_form::design() {
    BorderStyle = forms::vbBSNone;
    Move(0, 0, 3600, 2400);
    heading.Move(0, 0, 3600, 300);
    heading.BorderStyle = 0;
    heading.BackColor = RGB(0, 0, 128);
    min.set_container(&heading);
    min.Move(3300, 30, 240, 240);
    HyperText2.ScaleMode = forms::vbTwips;
    HyperText2.AutoRedraw = true;
    HyperText2.BorderStyle = 0;
    HyperText2.BackColor = RGB(255, 255, 255);
    HyperText2.Move(0, 300, 3600, 2100);
    VScroll2.set_container(&HyperText2);
    VScroll2.Min = 0;
    VScroll2.SmallChange = 1;
    VScroll2.Visible = false;
    Label1.Visible = false;

    VScroll2.Change = [this] { VScroll2_Change(); };
    min.Click = [this] { min_Click(); };
    Label1.Change = [this] { Label1_Change(); };
}

void ccaption_form::Form_Load() {
    CaptionWindowOpen = 1;
}

void ccaption_form::Form_Resize() {
    float head = heading.Height;
    RT_SKIP(heading.Width = ScaleWidth);
    RT_SKIP(min.Left = ScaleWidth - min.Width - 60);
    if (ScaleHeight > head) RT_SKIP(HyperText2.Move(0, head, ScaleWidth, ScaleHeight - head));
    float bar = 17 * float(TwipsPerPixel);
    RT_SKIP(VScroll2.Move(HyperText2.Width - bar, 0, bar, HyperText2.Height));
    RENDER_CAPTION_TEXT();
}

void ccaption_form::Form_Unload(int16_t&) {
    CaptionWindowOpen = 0;
}

// Rolls the window up to its heading strip, or back down to the height kept in the Tag.
void ccaption_form::min_Click() {
    if (min.Tag == "") {
        min.Tag = rt::CStr(double(Height.get()));
        RT_SKIP(HyperText2.Visible = false);
        RT_SKIP(VScroll2.Visible = false);
        RT_SKIP(Height = heading.Height);
    } else {
        float full = 0;
        RT_SKIP(full = float(rt::CDbl(min.Tag.get())));
        min.Tag = std::string();
        RT_SKIP(VScroll2.Visible = false);
        RT_SKIP(HyperText2.Visible = true);
        if (full > 0) RT_SKIP(Height = full);
    }
}

void ccaption_form::Label1_Change() {
    std::string word = Label1.Caption;
    if (word == "max") {
        RT_SKIP(WindowState = forms::vbMinimized);
        Label1.Caption = std::string();
    }
}

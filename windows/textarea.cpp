#include "windows/textarea.h"

#include "authoring/authoring_state.h"

#include "chrome/chapter_form.h"
#include "dictionary/dictionary_form.h"
#include "projects/projects_standin.h"

#include <cmath>

#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "platform/forms/screen.h"
#include "platform/user/user.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/text_windows.h"
#include "windows/windows_state.h"

// The design sheet of the article window (twips).
void textarea_form::design() {
    BorderStyle = forms::vbBSNone;
    Move(0, 0, 6000, 6600);
    aheading.Move(0, 0, 6000, 315);
    aheading.BorderStyle = 0;
    aheading.BackColor = RGB(0, 0, 128);
    Picture1.ScaleMode = forms::vbTwips;
    Picture1.AutoRedraw = true;
    Picture1.BorderStyle = 0;
    Picture1.BackColor = RGB(255, 255, 255);
    Picture1.MousePointer = forms::vbCustom;
    Picture1.Visible = false;
    Picture1.Move(0, 315, 6000, 6285);
    // Page viewer: the atlas bar stays hidden until atlas mode shows it.
    atlasbar.Move(0, 315, 6000, 315);
    atlasbar.Visible = false;
    VScroll1.set_container(&Picture1);
    VScroll1.Min = 0;
    VScroll1.Visible = false;
    Text3.Visible = false;

    VScroll1.Change = [this] { VScroll1_Change(); };
    Text3.Change = [this] { Text3_Change(); };
    Picture1.MouseDown = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseDown(b, s, x, y); };
    Picture1.MouseMove = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseMove(b, s, x, y); };
    Picture1.MouseUp = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseUp(b, s, x, y); };
    Picture1.DblClick = [this] { Picture1_DblClick(); };
}

void textarea_form::Form_Load() {
    RT_SKIP(TextLeftMargin = rt::Integer(2 * TwipsPerPixel));
    RT_SKIP(TextTopMargin = rt::Integer(2 * TwipsPerPixel));
    // The main window owns the article window: it stays above it and goes with it.
    if (chapter_form* main = forms::form_instance<chapter_form>(); main && main->loaded())
        RT_SKIP(SetWindowLongA(hWnd.get(), GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(main->hWnd.get())));
}

void textarea_form::Form_Resize() {
    // The heading strip on top, the text picture below it, the scroll bar at its right.
    float head = aheading.Height;
    if (ScaleHeight > head) RT_SKIP(Picture1.Move(0, head, ScaleWidth, ScaleHeight - head));
    float bar = 17 * float(forms::Screen.TwipsPerPixelX);
    RT_SKIP(VScroll1.Move(Picture1.Width - bar, 0, bar, Picture1.Height));
    RT_SKIP(aheading.Width = ScaleWidth);
    RT_SKIP(TextViewState.LineWidthLimit =
                rt::Integer(Picture1.Width - 4 * forms::Screen.TwipsPerPixelX - VScroll1.Width));
    if (Visible) {
        if (BusyFlag == 0 || RenderState == -1) LayoutSuspended = -1;
        REFLOW_ARTICLE();
        if (BusyFlag == 0) LayoutSuspended = 0;
    }
    textengine::take_up_parked_topic();
}

void textarea_form::Text3_Change() {
    // While the page text is being edited the box holds the author's text, not a command.
    if (TextEditing != 0) return;
    std::string word = Text3.Text;
    if (word == "resize") {
        Form_Resize();
    } else if (word == "ret") {
        std::string mask = PageButtonMask;
        PageButtonMask = "caption";
        Form_Resize();
        PageButtonMask = mask;
    } else if (word == "scroll") {
        RT_SKIP(VScroll1.Value = 0);
        VScroll1_Change();
    }
    if (!word.empty()) Text3.Text = std::string();
}

int textarea_form::window_row_at(float y) const {
    for (int r = 0; r <= TextViewState.LinesPerPage + 1 && r < kLineTableTop; ++r)
        if (float(LineTops(r)) < y && y < float(LineTops(r + 1))) return r;
    return -1;
}

int textarea_form::link_at(float x, float y) const {
    if (!LinkAreas.dimensioned()) return -1;
    for (int i = 0; i <= LinkAreas.UBound(); ++i) {
        const LinkAreaRecord& r = LinkAreas(i);
        if (r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom) return i;
    }
    return -1;
}

void textarea_form::Picture1_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    if (TourRunning != 0) return;
    int link = link_at(X, Y);
    if (link >= 0) {
        const LinkAreaRecord& r = LinkAreas(link);
        std::string topic = r.LinkText;
        if (!r.Target.empty() && topic.find(".com") == std::string::npos &&
            topic.find(".edu") == std::string::npos)
            topic = r.Target;
        GOTO_TOPIC(topic, 0);
        return;
    }
    if (ProjectMode == -1) {
        STEP_PROJECT_PLAYBACK();
        return;
    }
    if (Button != forms::vbLeftButton) return;
    int row = window_row_at(Y);
    if (row < 0) return;
    FIND_WORD_AT_POINT(rt::Integer(row), rt::Integer(X), rt::Integer(Shift));
    Picture1.Tag = std::string("md");
    RT_SKIP(Picture1.Refresh());
}

void textarea_form::Picture1_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    float tpp = forms::Screen.TwipsPerPixelX;
    if (ProjectMode == -1 || X > VScroll1.Left - 5 * tpp) {
        RT_SKIP(Picture1.MousePointer = forms::vbDefault);
        return;
    }
    if (link_at(X, Y) >= 0) {
        RT_SKIP(Picture1.MousePointer = forms::vbCustom);
        return;
    }
    auto in_box = [&](int l, int t, int w, int h) {
        return w != 0 && l <= X && X <= l + w && t <= Y && Y <= t + h;
    };
    bool over_word = in_box(HitLeft1, HitTop1, HitWidth1, HitHeight1) ||
                     in_box(HitLeft2, HitTop2, HitWidth2, HitHeight2) ||
                     in_box(HitLeft3, HitTop3, HitWidth3, HitHeight3);
    if ((Button & forms::vbLeftButton) && RenderState == 0 && Picture1.Tag == "md") {
        if (over_word) return;
        int row = window_row_at(Y);
        if (row >= 0) FIND_WORD_AT_POINT(rt::Integer(row), rt::Integer(X), rt::Integer(0));
        RT_SKIP(Picture1.Refresh());
        return;
    }
    if (over_word) {
        RT_SKIP(Picture1.MousePointer = forms::vbCustom);
        RT_SKIP(Picture1.MouseIcon = aheading.MouseIcon.get());
    } else {
        RT_SKIP(Picture1.MousePointer = forms::vbDefault);
    }
}

void textarea_form::Picture1_MouseUp(int16_t, int16_t, float, float) {
    Picture1.Tag = std::string();
}

void textarea_form::Picture1_DblClick() {
    if (TourRunning != 0 || HitWord1.empty()) return;
    DictionaryWord = HitWord1;
    show_dictionary();
}

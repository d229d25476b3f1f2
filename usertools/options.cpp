#include "usertools/options.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "shell/dialog_design.h"
#include "shell/dialog_frame.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "textengine/textengine_state.h"
#include "windows/ccaption.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace usertools {

const ListColour kListColours[16] = {
    {"Black", 0x000000},     {"Blue", 0xFF0000},        {"Cyan", 0xFFFF00},       {"Green", 0x00FF00},
    {"Magenta", 0xFF00FF},   {"Red", 0x0000FF},         {"Yellow", 0x00FFFF},     {"White", 0xFFFFFF},
    {"Dark Blue", 0x800000}, {"Dark Cyan", 0x808000},   {"Dark Green", 0x008000}, {"Dark Magenta", 0x800080},
    {"Dark Red", 0x000080},  {"Dark Yellow", 0x008080}, {"Dark Grey", 0x808080},  {"Light Grey", 0xC0C0C0},
};

}  // namespace usertools

namespace {

double clamp_font_size(double size) {
    return std::clamp(size, 6.0, 30.0);
}

// The article window takes the text font and is rendered again.
void apply_text_font() {
    RT_SKIP(textarea().Picture1.Font.Name = TextFontName);
    RT_SKIP(textarea().Picture1.Font.Size = float(TextFontSize));
}

// The font dialog's choice becomes the text font, its size held within 6 to 30 points.
void take_dialog_font(const services::CommonDialog& d) {
    TextFontSize = clamp_font_size(d.FontSize);
    TextFontName = d.FontName;
    apply_text_font();
}

// The font dialog (Action 4) on `d`: an end nobody answers while it waits takes the font its
// boxes hold, as its OK would, though nothing after the dialog runs then.
void show_font_dialog(services::CommonDialog& d) {
    d.KeepChoiceAtEnd = [&d] { take_dialog_font(d); };
    d.Action = 4;
}

void design_label(forms::Label& label, const std::string& caption, float left, float top, bool bold = false) {
    label.Move(left, top);
    label.AutoSize = true;
    label.BackStyle = 0;
    label.set_font({"Arial", 8.25f, bold});
    label.Caption = caption;
}

void design_list(forms::ComboBox& list, float left, float top, float width) {
    list.Move(left, top, width, 330);
    list.Style = 2;
    list.set_font({"Arial", 8.25f, false});
}

void design_section(forms::Shape& white, forms::Shape& grey, float left, float top, float width,
                    float height) {
    white.Move(left, top, width, height);
    white.BorderColor = 0xFFFFFF;
    grey.Move(left + 15, top + 15, width, height);
    grey.BorderColor = 0xC0C0C0;
}

}  // namespace

Options_form& Options() {
    return forms::form<Options_form>();
}

void Options_form::design() {
    Caption = "";
    BorderStyle = forms::vbFixedDialog;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    KeyPreview = true;
    Move(0, 0, 5820, 4125);
    aheading.Move(0, 0, 2325, 330);
    design_label(frame_header(0), "Text Settings:", 165, 405, true);
    design_label(frame_header(1), "Sound Settings:", 3090, 405, true);
    design_label(frame_header(2), "Movie Settings:", 3105, 1245, true);
    design_label(frame_header(3), "Presentation Settings:", 3105, 2115, true);
    design_label(frame_header(4), "File Locations:", 180, 4110, true);
    design_section(frame1(0), frame2(0), 165, 645, 2760, 2760);
    design_section(frame1(1), frame2(1), 3090, 645, 2565, 495);
    design_section(frame1(2), frame2(2), 3090, 1485, 2565, 495);
    design_section(frame1(3), frame2(3), 3090, 2355, 2565, 495);
    design_section(frame1(4), frame2(4), 165, 4335, 5445, 1185);
    Command2.Move(345, 780, 2415, 420);
    Command2.Caption = "&Change Font...";
    design_label(Label1, "Text Colour:", 345, 1350);
    design_list(text_color, 1275, 1290, 1485);
    design_label(Label11, "Heading Colour:", 345, 1755);
    design_list(Combo3, 1515, 1695, 1245);
    design_label(Label2, "Background:", 345, 2175);
    design_list(text_back_color, 1320, 2100, 1425);
    design_label(Label9, "Popup Colour:", 345, 2580);
    design_list(Combo1, 1380, 2505, 1365);
    design_label(Label10, "Jump Colour:", 345, 2985);
    design_list(Combo2, 1320, 2910, 1425);
    Check3D2.Move(3300, 780, 195, 210);
    Check3D2.Caption = "Automatically &Play Sound";
    design_label(Label5, "Automatically Play Sound", 3540, 780);
    Check3D5.Move(3315, 1635, 195, 210);
    Check3D5.Caption = "Automatically Play &Movie";
    design_label(Label6, "Automatically Play Movie", 3540, 1635);
    Check3D3.Move(3315, 2505, 180, 210);
    Check3D3.Caption = "No &Background Bitmap";
    design_label(Label7, "No Background Sound", 3540, 2505);
    SSCommand1.Move(3090, 2985, 2565, 420);
    SSCommand1.Caption = "Restore Defaults";
    Command1.Move(300, 3585, 2220, 420);
    Command1.Caption = "Alter File &Locations...";
    OK.Move(2595, 3585, 1080, 420);
    OK.Caption = "OK";
    OK.Default = true;  // Enter, from anywhere but another button
    cancel.Move(3750, 3585, 975, 420);
    cancel.Caption = "Cancel";
    cancel.Cancel = true;  // Escape
    helpit.Move(4800, 3585, 675, 420);
    helpit.Caption = "Help";
    design_label(Label4, "Pictures Directory:", 315, 4485);
    Text2.Move(1710, 4455, 3705, 330);
    design_label(Label3, "Sound Directory:", 315, 4815);
    Text1.Move(1605, 4770, 3810, 330);
    design_label(Label8, "Movie Directory:", 315, 5145);
    Text3.Move(1530, 5085, 3885, 330);
    for (forms::TextBox* t : {&Text1, &Text2, &Text3}) t->set_font({"Arial", 8.25f, true});
    CMDialog1.DialogTitle = "Change Text Font";
    for (forms::Control* c : controls())
        if (c != &aheading && c != &Timer1 && c != &CMDialog1) c->Visible = false;
    Timer1.Interval = 1;
    Timer1.Enabled = true;

    Timer1.Tick = [this] { Timer1_Timer(); };
    text_color.Click = [this] { colour_Click(text_color, TextColor); };
    text_back_color.Click = [this] { colour_Click(text_back_color, TextBackColor); };
    Combo3.Click = [this] { colour_Click(Combo3, HeadingColor); };
    Combo1.Click = [this] { colour_Click(Combo1, PopupColor); };
    Combo2.Click = [this] { colour_Click(Combo2, JumpColor); };
    Command2.Click = [this] { Command2_Click(); };
    SSCommand1.Click = [this] { SSCommand1_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Check3D2.ClickValue = [this](bool v) { Check3D2_Click(v); };
    Label5.Click = [this] { RT_SKIP(Check3D2.Value = !Check3D2.Value.get()); };
    Label6.Click = [this] { RT_SKIP(Check3D5.Value = !Check3D5.Value.get()); };
    Label7.Click = [this] { RT_SKIP(Check3D3.Value = !Check3D3.Value.get()); };
    OK.Click = [this] { OK_click(); };
    cancel.Click = [this] { cancel_Click(); };
    helpit.Click = [this] { helpit_Click(); };
    aheading.MouseDown = [this](int16_t b, int16_t s, float x, float y) { aheading_MouseDown(b, s, x, y); };
}

void Options_form::Form_Load() {
    // 1-3.
    RT_SKIP(Move((forms::Screen.Width - Width) / 2, (forms::Screen.Height - Height) / 4));
    RT_SKIP(Picture = shell::load_picture(AppPath + DialogBitmap));
    RT_SKIP(Command2.Picture = shell::load_picture(AppPath + ButtonBitmap));
    for (forms::SSCommand* b : {&Command1, &OK, &cancel, &helpit, &SSCommand1})
        RT_SKIP(b->Picture = Command2.Picture.get());
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Settings", nullptr, *this, -1));
    // Each colour list and folder box starts after its label's text.
    for (const auto& pair :
         std::initializer_list<std::pair<forms::Label*, forms::Control*>>{{&Label1, &text_color},
                                                                          {&Label11, &Combo3},
                                                                          {&Label2, &text_back_color},
                                                                          {&Label9, &Combo1},
                                                                          {&Label10, &Combo2},
                                                                          {&Label4, &Text2},
                                                                          {&Label3, &Text1},
                                                                          {&Label8, &Text3}})
        RT_SKIP(shell::keep_clear_of_label(*pair.first, *pair.second));
    // Below the dialog picture, where the File Locations section shows, the picture's colour.
    RT_SKIP(BackColor = 0xC0FFFF);
    // 4-6.
    loading_ = 0;
    sound_choice_ = SoundOn;
    opened_text_ = TextColor, opened_back_ = TextBackColor, opened_heading_ = HeadingColor;
    opened_popup_ = PopupColor, opened_jump_ = JumpColor;
    opened_font_ = TextFontName, opened_size_ = TextFontSize;
    RT_SKIP(Text1.Text = SoundDir);
    RT_SKIP(Text2.Text = PictureDir);
    RT_SKIP(Text3.Text = MovieDir);
    if (BackgroundSound == 0) RT_SKIP(Check3D3.Value = true);
    CMDialog1.CancelError = true;
    RT_SKIP(Check3D2.Value = SoundOn == 1);
    RT_SKIP(Check3D5.Value = MovieOn == 1);
    // 7-8.
    for (forms::ComboBox* list : {&text_color, &Combo1, &Combo2, &Combo3, &text_back_color})
        for (const auto& c : usertools::kListColours) list->AddItem(c.name);
    SET_VALUES();
    loading_ = 1;
    shell::set_pointer(forms::vbDefault);
}

void Options_form::SET_VALUES() {
    loading_ = 0;
    const std::pair<forms::ComboBox*, rt::Long> lists[] = {{&Combo3, HeadingColor},
                                                           {&text_color, TextColor},
                                                           {&Combo1, PopupColor},
                                                           {&Combo2, JumpColor},
                                                           {&text_back_color, TextBackColor}};
    for (const auto& [combo, value] : lists) {
        forms::ComboBox* list = combo;  // a plain name: lambdas capture no structured binding
        RT_SKIP(list->ListIndex = list == &text_back_color ? 7 : 0);
        for (int i = 0; i < 16; ++i)
            if (usertools::kListColours[i].value == value) RT_SKIP(list->ListIndex = i);
    }
    loading_ = 1;
}

void Options_form::Timer1_Timer() {
    RT_SKIP(Timer1.Enabled = false);
    RT_SKIP(Refresh());
    auto section = [this](int i) {
        REVEAL_CONTROL(frame_header(int16_t(i)));
        shell::reveal_frames(frame1(int16_t(i)), frame2(int16_t(i)));
    };
    section(0);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&Command2, &Label1, &text_color, &Label11, &Combo3, &Label2,
                                                &text_back_color, &Label9, &Combo1, &Label10, &Combo2})
        REVEAL_CONTROL(*c);
    section(1);
    REVEAL_CONTROL(Check3D2);
    REVEAL_CONTROL(Label5);
    section(2);
    REVEAL_CONTROL(Check3D5);
    REVEAL_CONTROL(Label6);
    section(3);
    REVEAL_CONTROL(Check3D3);
    REVEAL_CONTROL(Label7);
    // The File Locations section below the edge: its boxes and frames, not its heading.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &SSCommand1, &Command1, &frame1(4), &frame2(4), &Label4, &Text2, &Label3, &Text1, &Label8,
             &Text3, &OK, &cancel, &helpit}) {
        RT_SKIP(aheading.SetFocus());
        REVEAL_CONTROL(*c);
    }
    // The focus ends on OK, the default button, so that Enter at once closes the dialog as
    // OK does; on the font button it would open the font dialog.
    RT_SKIP(OK.SetFocus());
}

void Options_form::colour_Click(forms::ComboBox& list, rt::Long& setting) {
    if (loading_ == 0) return;
    const int32_t i = list.ListIndex;
    if (i < 0 || i > 15) return;
    setting = usertools::kListColours[i].value;
    RT_SKIP(textarea().request(TextWindowRequest::scroll_to_top));
}

void Options_form::Command2_Click() {
    CMDialog1.CancelError = true;
    CMDialog1.FontName = TextFontName;
    CMDialog1.FontSize = float(TextFontSize);
    CMDialog1.Flags = services::cdlCFScreenFonts;
    if (!RT_SKIP(show_font_dialog(CMDialog1))) return;
    take_dialog_font(CMDialog1);
    RT_SKIP(RENDER_ARTICLE_TEXT());
}

void Options_form::SSCommand1_Click() {
    TextFontSize = 12.75;
    TextFontName = "Times New Roman";
    TextBackColor = 0xFFFFFF;
    TextColor = 0;
    HeadingColor = 0x800000;
    PopupColor = 0x8000;
    JumpColor = 0x8000;
    apply_text_font();
    SET_VALUES();
    RT_SKIP(RENDER_ARTICLE_TEXT());
}

void Options_form::Command1_Click() {
    float step = 0;
    RT_SKIP(step = frame1(4).Height + frame_header(4).Height + 10 * float(TwipsPerPixel));
    if (frame_header(4).Visible) {
        RT_SKIP(frame_header(4).Visible = false);
        RT_SKIP(Height = Height - step);
    } else {
        RT_SKIP(Height = Height + step);
        RT_SKIP(frame_header(4).Visible = true);
    }
}

void Options_form::Check3D2_Click(bool value) {
    sound_choice_ = value ? 1 : 0;
}

void Options_form::keep_at_end() {
    RT_SKIP(OK_click());
    // Settings its OK refuses (a colour clash) go back to what the dialog opened with.
    if (loaded()) RT_SKIP(cancel_Click());
}

void Options_form::OK_click() {
    // The stored colours are compared: a colour outside the lists' sixteen counts as it is.
    struct Check {
        const rt::Long& colour;
        forms::ComboBox& list;
        const char* message;
    } checks[] = {
        {TextColor, text_color,
         "Your text background color has been set to the same as the foreground color. Please change one of "
         "these."},
        {HeadingColor, Combo3,
         "Your text heading color has been set to the same as the background color. Please change one of "
         "these."},
        {PopupColor, Combo1,
         "Your text popup color has been set to the same as the background color. Please change one of "
         "these."},
        {JumpColor, Combo2,
         "Your text jump color has been set to the same as the background color. Please change one of "
         "these."},
    };
    for (const Check& c : checks) {
        if (c.colour != TextBackColor) continue;
        MESSAGE_OK(c.message, 0, ProgramTitle);
        RT_SKIP(c.list.SetFocus());
        return;
    }
    auto folder = [](const std::string& text) { return rt::Right(text, 1) == "\\" ? text : text + "\\"; };
    RT_SKIP(SoundDir = folder(Text1.Text));
    RT_SKIP(PictureDir = folder(Text2.Text));
    RT_SKIP(MovieDir = folder(Text3.Text));
    MovieOn = Check3D5.Value.get() ? 1 : 0;
    BackgroundSound = Check3D3.Value.get() ? 0 : 10;
    SoundOn = sound_choice_ == 1 ? 1 : 0;
    unload();
}

void Options_form::cancel_Click() {
    // The colours and font the dialog opened with come back.
    const bool changed = TextColor != opened_text_ || TextBackColor != opened_back_ ||
                         HeadingColor != opened_heading_ || PopupColor != opened_popup_ ||
                         JumpColor != opened_jump_ || TextFontName != opened_font_ ||
                         TextFontSize != opened_size_;
    TextColor = opened_text_, TextBackColor = opened_back_, HeadingColor = opened_heading_;
    PopupColor = opened_popup_, JumpColor = opened_jump_;
    TextFontName = opened_font_, TextFontSize = opened_size_;
    if (changed) {
        apply_text_font();
        RT_SKIP(RENDER_ARTICLE_TEXT());
    }
    unload();
}

void Options_form::helpit_Click() {
    SHOW_HELP(90);
}

void Options_form::Form_KeyDown(int16_t& KeyCode, int16_t) {
    if (KeyCode == 112) helpit_Click();
}

void Options_form::Form_Unload(int16_t&) {
    RT_SKIP(Visible = false);
}

void Options_form::aheading_MouseDown(int16_t, int16_t, float, float) {
    shell::drag_by_heading(*this);
}

// ---- The article window's colour and font commands ------------------------------------------

namespace {

// The colour dialog's choice becomes `changed`, unless it is the `other` colour: then the
// reader is told why and nothing changes. True when it was taken.
bool take_dialog_colour(const services::CommonDialog& d, rt::Long& changed, const rt::Long& other,
                        const char* refusal) {
    if (rt::Long(d.Color) == other) {
        MESSAGE_OK(refusal, 0, ProgramTitle);
        return false;
    }
    changed = rt::Long(d.Color);
    return true;
}

void change_colour(rt::Long& changed, const rt::Long& other, const char* refusal) {
    services::CommonDialog& d = chapter().CMDialog1;
    d.CancelError = true;
    d.Color = COLORREF(changed);
    d.Flags = 5;
    d.Color = COLORREF(changed);
    // An end nobody answers while the dialog waits takes the colour it shows, as OK would.
    d.KeepChoiceAtEnd = [&d, changing = &changed, against = &other, refusal] {
        take_dialog_colour(d, *changing, *against, refusal);
    };
    if (RT_SKIP(d.Action = 3) && take_dialog_colour(d, changed, other, refusal)) {
        RT_SKIP(RENDER_ARTICLE_TEXT());
        RenderState = 0;
    }
    BusyFlag = 0;
}

}  // namespace

void CHANGE_TEXT_COLOR() {
    change_colour(TextColor, TextBackColor,
                  "You cannot set the text foreground color to the same value as the text background color.");
}

void CHANGE_TEXT_BACK_COLOR() {
    change_colour(TextBackColor, TextColor,
                  "You cannot set the text background color to the same value as the text foreground color.");
}

void CHANGE_TEXT_FONT() {
    services::CommonDialog& d = chapter().CMDialog1;
    d.CancelError = true;
    forms::PictureBox& pic = textarea().Picture1;
    RT_SKIP(d.FontName = pic.Font.Name.get());
    RT_SKIP(d.FontBold = pic.Font.Bold.get());
    RT_SKIP(d.FontItalic = pic.Font.Italic.get());
    RT_SKIP(d.FontSize = pic.Font.Size.get());
    RT_SKIP(d.FontStrikethru = pic.Font.Strikethrough.get());
    RT_SKIP(d.FontUnderline = pic.Font.Underline.get());
    d.Flags = services::cdlCFScreenFonts;
    bool cancelled = false;
    try {
        show_font_dialog(d);
    } catch (const rt::Error& e) {
        cancelled = e.number() == services::cdlCancel;
    }
    if (cancelled) return;
    take_dialog_font(d);
    const rt::Integer busy = BusyFlag, render = RenderState;
    if (BusyFlag == 0) LayoutSuspended = -1;
    RT_SKIP(RENDER_ARTICLE_TEXT());
    LayoutSuspended = 0;
    RenderState = render;
    BusyFlag = busy;
    if (CaptionWindowOpen == -1) {
        RT_SKIP(ccaption().HyperText2.Font.Name = TextFontName);
        RT_SKIP(ccaption().HyperText2.Font.Size = float(TextFontSize));
        RT_SKIP(ccaption().HyperText2.Font.Bold = false);
        RT_SKIP(ccaption().HyperText2.Font.Italic = false);
        RT_SKIP(RENDER_CAPTION_TEXT());
    }
}

// The Print dialog.
#include "printing/print_dialog.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/dialog_frame.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"

namespace {

constexpr const char* kRanges[] = {"Print Current Page", "Print Entire Section", "Print Selected Pages",
                                   "Print Book Contents"};
constexpr const char* kPictures[] = {"Print Only Pictures", "Print Pictures Large", "Print Pictures Small",
                                     "Do Not Include Pictures"};
constexpr const char* kHighlights[] = {"Do Not Print User Highlights", "Print Highlights in Colour",
                                       "Print Highlights as Underlines"};
constexpr const char* kFromError = "You entered an incorrect figure in the 'From:' page number text box.";
constexpr const char* kToError = "You entered an incorrect figure in the 'To:' page number text box.";

// The preview shown for each picture choice: the picture alone, large, small, text only.
constexpr int16_t kPreviewOf[] = {1, 0, 2, 3};

void design_group(print_form_form& f, int16_t k, const std::string& title, float left, float top, float width,
                  float height) {
    auto& header = f.frame_header(k);
    header.Move(left, top - 255);
    header.set_font({"Arial", 8.25f, true});
    header.BackStyle = 0;
    header.AutoSize = true;
    header.Caption = title;
    f.frame1(k).Move(left, top, width, height);
    f.frame1(k).BorderColor = 0xFFFFFF;
    f.frame2(k).Move(left + 15, top + 15, width, height);
    f.frame2(k).BorderColor = 0xE8B574;
}

void design_check(forms::SSCheck& box, forms::Label& label, const std::string& caption, float top) {
    box.Move(360, top, 255, 255);
    label.Move(690, top + 15, 2280, 255);
    label.Caption = caption;
    label.BackStyle = 0;
    label.set_font({"Arial", 8.25f, false});
}

// A page number of the From or To box: a number that rounds (a half to the even
// neighbour) to a page of the section. The rounded value is what is checked, so that
// "5.6" is refused in a section of 5 pages rather than printing from page 6.
bool page_number(const std::string& text, rt::Long& page) {
    if (!rt::IsNumeric(text)) return false;
    double value = 0;
    RT_SKIP(value = rt::CDbl(text));
    const double rounded = rt::round_half_even(value);
    if (!(rounded >= 1 && rounded <= double(PageCount.value()))) return false;
    page = rt::Long(rounded);
    return true;
}

// The dialog bitmap stretched over the whole form when the form is larger than it, so
// that no bare back colour shows at its right and foot (made once for the run).
HBITMAP covering_background(HBITMAP picture, int width, int height) {
    BITMAP bm{};
    if (!picture || GetObjectA(picture, sizeof bm, &bm) == 0) return picture;
    if (bm.bmWidth >= width && bm.bmHeight >= height) return picture;
    static auto* made = new std::map<std::tuple<HBITMAP, int, int>, HBITMAP>;
    const auto key = std::make_tuple(picture, width, height);
    if (auto it = made->find(key); it != made->end()) return it->second;
    HDC source = CreateCompatibleDC(nullptr), target = CreateCompatibleDC(nullptr);
    HBITMAP covering = CreateCompatibleBitmap(source, width, height);
    HGDIOBJ old_source = SelectObject(source, picture), old_target = SelectObject(target, covering);
    StretchBlt(target, 0, 0, width, height, source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    SelectObject(source, old_source);
    SelectObject(target, old_target);
    DeleteDC(source);
    DeleteDC(target);
    (*made)[key] = covering;
    return covering;
}

}  // namespace

std::string preview_bitmap(int16_t index) {
    return "\\prevw" + std::to_string(index) + ".bmp";
}

void print_form_form::design() {
    Caption = "";
    BorderStyle = forms::vbFixedDialog;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    KeyPreview = true;
    BackColor = 0xFFFFC0;
    set_font({"MS Sans Serif", 8.25f, true});
    Move(0, 0, 7140, 5610);
    aheading.Move(0, 0, 2325, 330);

    design_group(*this, 3, "Pages:", 150, 645, 2940, 1065);
    Combo2.Move(330, 825, 2580, 315);
    Label2.Move(330, 1290, 495, 255);
    Label2.Caption = "From:";
    Text1.Move(870, 1245, 615, 315);
    Label3.Move(1650, 1290, 345, 255);
    Label3.Caption = "To:";
    Text2.Move(2055, 1245, 615, 315);

    design_group(*this, 4, "Options:", 165, 2070, 2940, 1635);
    Combo3.Move(345, 2250, 2580, 315);
    design_check(Check3D2, Label6, "Include User Notes", 2715);
    design_check(check3d4, Label8, "Include Date and Time", 3045);
    design_check(check3d7, Label9, "Include all pictures", 3375);

    design_group(*this, 0, "Preview:", 3240, 645, 3705, 3060);
    // The preview pictures (140 x 200 pixels) on their frame, in the middle of the group.
    Picture1.Move(3240 + (3705 - 2400) / 2, 660, 2400, 3030);
    Picture1.BorderStyle = 0;
    for (int16_t k = 0; k < 4; ++k) {
        Picture2(k).Move(Picture1.Left + 150, 675, 2100, 3000);
        Picture2(k).BorderStyle = 0;
        Picture2(k).BackColor = 0xFFFFFF;
    }

    design_group(*this, 1, "Copyright Warning:", 165, 4050, 6780, 885);
    Label4.Move(285, 4125, 6540, 735);
    Label4.Caption =
        "The text and pictures of this encyclopedia are protected by copyright. You may print "
        "them for your own private study only; they may not be copied, sold or published.";
    Label4.WordWrap = true;
    Label4.Alignment = 2;
    Label4.BackStyle = 0;
    Label4.set_font({"Arial", 8.25f, false});

    design_group(*this, 2, "Highlights:", 3240, 4050, 3705, 885);
    Combo1.Move(3420, 4230, 3345, 315);

    const float row = 5055;
    command4.Move(165, row, 1740, 420);
    command4.Caption = "Select Printer Font...";
    command3.Move(1980, row, 1440, 420);
    command3.Caption = "Select Printer...";
    command2.Move(3495, row, 1080, 420);
    command2.Caption = "Print";
    command1.Move(4650, row, 1080, 420);
    command1.Caption = "Cancel";
    command1.Cancel = true;  // Escape
    helpit.Move(5805, row, 1140, 420);
    helpit.Caption = "Help";
    for (forms::ComboBox* c : {&Combo1, &Combo2, &Combo3}) {
        c->Style = 2;
        c->set_font({"Arial", 8.25f, false});
    }
    for (forms::TextBox* t : {&Text1, &Text2}) t->set_font({"Arial", 8.25f, false});
    for (forms::Label* l : {&Label2, &Label3}) {
        l->BackStyle = 0;
        l->set_font({"Arial", 8.25f, false});
    }

    // Everything but the heading and the timer waits for the reveal.
    for (forms::Control* c : controls())
        if (c != &aheading && c != &Timer1) c->Visible = false;
    Timer1.Interval = 1;
    Timer1.Enabled = true;

    aheading.MouseDown = [this](int16_t b, int16_t s, float x, float y) { aheading_MouseDown(b, s, x, y); };
    Timer1.Tick = [this] { Timer1_Timer(); };
    Combo2.Click = [this] { Combo2_Click(); };
    Combo3.Click = [this] { Combo3_Click(); };
    Label6.Click = [this] { Label6_Click(); };
    Label8.Click = [this] { Label8_Click(); };
    Label9.Click = [this] { Label9_Click(); };
    Text1.GotFocus = [this] { Text1_GotFocus(); };
    Text2.GotFocus = [this] { Text2_GotFocus(); };
    command2.Click = [this] { Command2_Click(); };
    command1.Click = [this] { Command1_Click(); };
    command3.Click = [this] { command3_click(); };
    command4.Click = [this] { Command4_Click(); };
    helpit.Click = [this] { helpit_Click(); };
}

void print_form_form::Form_Load() {
    RT_SKIP(Move((forms::Screen.Width - Width) / 2, (forms::Screen.Height - Height) / 2));
    RT_SKIP(Picture = covering_background(shell::load_picture(AppPath + DialogBitmap),
                                          int(Width / forms::Screen.TwipsPerPixelX),
                                          int(Height / forms::Screen.TwipsPerPixelY)));
    RT_SKIP(command3.Picture = shell::load_picture(AppPath + ButtonBitmap));
    for (forms::SSCommand* b : {&command2, &command1, &helpit, &command4})
        RT_SKIP(b->Picture = command3.Picture.get());
    for (int16_t k = 0; k < 4; ++k)
        RT_SKIP(Picture2(k).Picture = shell::load_picture(AppPath + preview_bitmap(k)));
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Print", nullptr, *this, -1));

    for (const char* e : kHighlights) Combo1.AddItem(e);
    RT_SKIP(Combo1.ListIndex = PrintHighlightMode);
    for (const char* e : kRanges) Combo2.AddItem(e);
    Combo2.ListIndex = 0;
    if (LastPrintRange > 0 && LastPrintRange <= 4) Combo2.ListIndex = LastPrintRange - 1;
    for (const char* e : kPictures) Combo3.AddItem(e);
    Combo3.ListIndex = 1;
    if (LastPrintPictures >= 1 && LastPrintPictures <= 4) Combo3.ListIndex = LastPrintPictures - 1;
    Check3D2.Value = LastPrintNotes != 0;
    check3d4.Value = LastPrintDateTime != 0;
    check3d7.Value = PrintAllPictures == 1;

    for (int16_t k = 0; k < 4; ++k) Picture2(k).Visible = false;
    PrintFromPage = 1;
    PrintToPage = PageCount;

    bool contents_screen = false;
    RT_SKIP(contents_screen = chapter().tcontents.Visible);
    if (contents_screen && ProjectPrinting == 0) {
        // From the contents screen only the book's contents can be printed.
        Combo2.ListIndex = 3;
        Combo3.ListIndex = 3;
        RT_SKIP(Combo1.ListIndex = 0);
        for (forms::Control* c :
             std::initializer_list<forms::Control*>{&Combo2, &Text1, &Text2, &Combo3, &Label6, &Label8,
                                                    &Label9, &Check3D2, &check3d4, &check3d7, &Combo1})
            c->Enabled = false;
        Text1.Text = "1";
        Text2.Text = "1";
    }
    if (ProjectPrinting == -1) {
        // The project's pages: the range is the project's and the third box asks for the
        // pages' own text.
        Combo2.ListIndex = 2;
        Combo2.Enabled = false;
        Label6.Enabled = false;
        check3d7.Value = true;
        RT_SKIP(Check3D2.Value = slide_show().Check3D1.Value);
        Label9.Caption = "Include Original Text";
        Text1.Enabled = false;
        Text2.Enabled = false;
    }
    shell::set_pointer(forms::vbDefault);
    RT_SKIP(aheading.ZOrder(0));
}

void print_form_form::Combo2_Click() {
    const int32_t k = Combo2.ListIndex;
    Text1.Enabled = k == 2;
    Text2.Enabled = k == 2;
    const std::string current = std::to_string(CurrentPage.value()),
                      count = std::to_string(PageCount.value());
    switch (k) {
        case 0:
            Picture1.BackColor = 0x000000;
            Text1.Text = current;
            Text2.Text = current;
            break;
        case 1:
        case 2:
            Picture1.BackColor = 0xFFFFFF;
            Text1.Text = "1";
            Text2.Text = count;
            break;
        case 3:
            Picture1.BackColor = 0x000000;
            Text1.Text = "1";
            Text2.Text = "1";
            break;
        default:
            break;
    }
}

void print_form_form::Combo3_Click() {
    const int32_t k = Combo3.ListIndex;
    if (k < 0 || k > 3) return;
    const int16_t shown = kPreviewOf[k];
    for (int16_t i = 0; i < 4; ++i) {
        Picture2(i).Visible = false;
        Picture2(i).Tag = "";
        if (i != shown) RT_SKIP(Picture2(i).ZOrder(1));
    }
    RT_SKIP(Picture1.ZOrder(1));
    if (Visible) Picture2(shown).Visible = true;
    Picture2(shown).Tag = shell::word(shell::RevealMark::visible);
    if (ProjectPrinting != -1) {
        check3d7.Enabled = k == 2;
        Label9.Enabled = k == 2;
    }
    RT_SKIP(aheading.ZOrder(0));
}

void print_form_form::Label6_Click() {
    if (Label6.Enabled) Check3D2.Value = !Check3D2.Value;
}
void print_form_form::Label8_Click() {
    if (Label8.Enabled) check3d4.Value = !check3d4.Value;
}
void print_form_form::Label9_Click() {
    if (Label9.Enabled) check3d7.Value = !check3d7.Value;
}

void print_form_form::Text1_GotFocus() {
    Text1.SelStart = 0;
    Text1.SelLength = int32_t(Text1.Text.get().size());
}
void print_form_form::Text2_GotFocus() {
    Text2.SelStart = 0;
    Text2.SelLength = int32_t(Text2.Text.get().size());
}

void print_form_form::Timer1_Timer() {
    Timer1.Enabled = false;
    RT_SKIP(Refresh());
    auto group = [this](int16_t k) {
        RT_SKIP(frame_header(k).Visible = true);
        RT_SKIP(frame_header(k).Refresh());
        REVEAL_FRAME(frame1(k));
        REVEAL_FRAME(frame2(k));
        RT_SKIP(frame2(k).BorderColor = 0xC0C0C0);
    };
    group(3);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&Combo2, &Label2, &Label3, &Text1, &Text2})
        REVEAL_CONTROL(*c);
    group(4);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Combo3, &Check3D2, &check3d4, &check3d7,
                                                                    &Label6, &Label8, &Label9})
        REVEAL_CONTROL(*c);
    group(0);
    REVEAL_CONTROL(Picture1);
    for (int16_t k = 0; k < 4; ++k)
        if (shell::is(Picture2(k).Tag.get(), shell::RevealMark::visible)) {
            REVEAL_CONTROL(Picture2(k));
            break;
        }
    group(1);
    REVEAL_CONTROL(Label4);
    for (forms::SSCommand* b : {&command4, &command3, &command2, &command1, &helpit}) {
        REVEAL_CONTROL(*b);
        RT_SKIP(aheading.SetFocus());
    }
    if (ColorCount == 256) {
        RT_SKIP(chapter().picbuf1.Refresh());
        RT_SKIP(chapter().tcontents.Refresh());
    }
    RT_SKIP(command2.SetFocus());
    RT_SKIP(Combo2.SetFocus());
}

void print_form_form::Command2_Click() {
    // The range of "Print Selected Pages": two page numbers of the section, From first,
    // and From not after To.
    if (Combo2.Enabled && Combo2.ListIndex == 2) {
        rt::Long from = 0, to = 0;
        if (!page_number(Text1.Text, from)) {
            MESSAGE_OK(kFromError, 16, "Number Error");
            return;
        }
        PrintFromPage = from;
        if (!page_number(Text2.Text, to) || to < from) {
            MESSAGE_OK(kToError, 16, "Number Error");
            return;
        }
        PrintToPage = to;
    }

    LastPrintRange = 0;
    LastPrintPictures = 0;
    LastPrintNotes = 0;
    LastPrintDateTime = 0;
    PrintHighlightMode = std::max<int32_t>(Combo1.ListIndex, 0);
    LastPrintRange = Combo2.ListIndex + 1;
    LastPrintPictures = Combo3.ListIndex + 1;
    if (Check3D2.Value) LastPrintNotes = -1;
    if (check3d4.Value) LastPrintDateTime = -1;
    const int32_t pictures = Combo3.ListIndex;
    PrintPicturesLarge = pictures == 1 ? 1 : 0;
    PrintUserNotes = Check3D2.Value ? 1 : 0;
    if (ProjectPrinting == -1) {
        // Unchecked is an answer too: no text of the project's pages.
        PrintAllPictures = 0;
        KeepTextShown = check3d7.Value ? -1 : 0;
    } else {
        // The box counts whether or not the picture choice offers it: checked with small
        // pictures and then large, every picture prints large on a sheet of its own.
        PrintAllPictures = check3d7.Value ? 1 : 0;
    }
    PrintDateTime = check3d4.Value ? 1 : 0;
    PrintPicturesOnly = pictures == 0 ? 1 : 0;
    PrintPicturesSmall = pictures == 2 ? 1 : 0;

    if (Combo2.ListIndex == 3) {
        PRINT_BOOK_CONTENTS();
        return;
    }
    if (Combo2.ListIndex == 0) {
        PrintFromPage = CurrentPage;
        PrintToPage = CurrentPage;
    }
    RT_SKIP(unload());
}

void print_form_form::Command1_Click() {
    PrintDialogDone = 1;
    RT_SKIP(unload());
}

void print_form_form::Form_QueryUnload(int16_t&, int16_t UnloadMode) {
    if (UnloadMode == forms::vbFormControlMenu) PrintDialogDone = 1;
}

void print_form_form::Form_KeyDown(int16_t& KeyCode, int16_t) {
    if (KeyCode == 112) helpit_Click();
}

void print_form_form::helpit_Click() {
    SHOW_HELP(220);
}

void print_form_form::command3_click() {
    CmDialog1.Flags = services::cdlPDPrintSetup;
    RT_SKIP(CmDialog1.ShowPrinter());
}

void print_form_form::Command4_Click() {
    CmDialog1.Flags = services::cdlCFScalableOnly | services::cdlCFBoth;
    CmDialog1.FontName = PrinterFontName;
    // An end nobody answers while the font dialog waits takes the font its box holds, as OK
    // would: the steps below do not run then.
    CmDialog1.KeepChoiceAtEnd = [this] { PrinterFontName = CmDialog1.FontName; };
    RT_SKIP({
        CmDialog1.Action = 4;
        PrinterFontName = CmDialog1.FontName;
    });
}

void print_form_form::aheading_MouseDown(int16_t, int16_t, float, float) {
    shell::drag_by_heading(*this);
}

print_form_form& print_form() {
    return forms::form<print_form_form>();
}

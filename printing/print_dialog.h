// The Print dialog `print_form`: which pages (the page on show, the section, a range of
// pages, or the book's contents), how pictures print, notes and the date; the printer and
// the printer font. Print stores the choices in the print job variables and leaves the
// pages to its caller; the book's contents it prints itself.
#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/services/common_dialog.h"
#include "shell/image_control.h"

class print_form_form : public forms::Form {
  public:
    print_form_form() : Form("print_form") {}
    // Nothing an end keeps: its OK prints, which an end never does.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }

    shell::PicbufControl aheading{this, "aheading"};
    // The groups: (0) Preview, (1) Copyright Warning, (2) Highlights (never shown),
    // (3) Pages, (4) Options; each a title and two outline rectangles.
    forms::ControlArray<forms::Label> frame_header{this, "frame_header", {0, 1, 2, 3, 4}};
    forms::ControlArray<forms::Shape> frame1{this, "frame1", {0, 1, 2, 3, 4}};
    forms::ControlArray<forms::Shape> frame2{this, "frame2", {0, 1, 2, 3, 4}};
    forms::ComboBox Combo2{this, "Combo2"};  // the page range
    forms::Label Label2{this, "Label2"};     // "From:"
    forms::TextBox Text1{this, "Text1"};
    forms::Label Label3{this, "Label3"};  // "To:"
    forms::TextBox Text2{this, "Text2"};
    forms::ComboBox Combo3{this, "Combo3"};  // the picture choice
    forms::SSCheck Check3D2{this, "Check3D2"};
    forms::Label Label6{this, "Label6"};  // "Include User Notes"
    forms::SSCheck check3d4{this, "check3d4"};
    forms::Label Label8{this, "Label8"};  // "Include Date and Time"
    forms::SSCheck check3d7{this, "check3d7"};
    forms::Label Label9{this, "Label9"};           // "Include all pictures" / "Include Original Text"
    forms::PictureBox Picture1{this, "Picture1"};  // the frame behind the preview
    forms::ControlArray<forms::PictureBox> Picture2{this, "Picture2", {0, 1, 2, 3}};
    forms::Label Label4{this, "Label4"};          // the copyright warning
    forms::SSCommand command4{this, "command4"};  // "Select Printer Font..."
    forms::SSCommand command3{this, "command3"};  // "Select Printer..."
    forms::SSCommand command2{this, "command2"};  // "Print"
    forms::SSCommand command1{this, "command1"};  // "Cancel"
    forms::SSCommand helpit{this, "helpit"};
    services::CommonDialog CmDialog1{this, "CmDialog1"};
    forms::Timer Timer1{this, "Timer1"};
    forms::ComboBox Combo1{this, "Combo1"};  // the highlight mode, never shown

    void Form_Load() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Timer1_Timer();
    void Combo2_Click();
    void Combo3_Click();
    void Label6_Click();
    void Label8_Click();
    void Label9_Click();
    void Text1_GotFocus();
    void Text2_GotFocus();
    void Command2_Click();
    void Command1_Click();
    void command3_click();
    void Command4_Click();
    void helpit_Click();
    void aheading_MouseDown(int16_t Button, int16_t Shift, float X, float Y);

  protected:
    void design() override;
};

// The dialog, loaded on first reference.
print_form_form& print_form();

// Prints the book's contents: a title sheet, then the chapters with their sections.
void PRINT_BOOK_CONTENTS();

// The preview pictures' files in the program folder ("\prevw0.bmp" ... "\prevw3.bmp").
std::string preview_bitmap(int16_t index);

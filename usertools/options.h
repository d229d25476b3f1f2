// The settings dialog `Options`: the article text's font and five colours, whether page
// sounds and movies play by themselves, background music, and the media folders. Colour
// and font choices apply at once; OK stores the rest; Cancel puts back the colours and
// font the dialog opened with.
#pragma once

#include <string>

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/numbers.h"
#include "platform/services/common_dialog.h"
#include "shell/image_control.h"

namespace usertools {
// The sixteen colours the colour lists offer, by list position.
struct ListColour {
    const char* name;
    rt::Long value;
};
extern const ListColour kListColours[16];
}  // namespace usertools

class Options_form : public forms::Form {
  public:
    Options_form() : Form("Options") {}
    // At an end nobody answers: the settings as OK takes them (or as the dialog opened with, where OK refuses
    // them).
    WorkAtEnd work_at_end() const override { return WorkAtEnd::kept; }
    void keep_at_end() override;

    shell::PicbufControl aheading{this, "aheading"};
    forms::ControlArray<forms::Label> frame_header{this, "frame_header", {0, 1, 2, 3, 4}};
    forms::ControlArray<forms::Shape> frame1{this, "frame1", {0, 1, 2, 3, 4}};
    forms::ControlArray<forms::Shape> frame2{this, "frame2", {0, 1, 2, 3, 4}};
    forms::SSCommand Command2{this, "Command2"};  // "&Change Font..."
    forms::Label Label1{this, "Label1"};
    forms::ComboBox text_color{this, "text_color"};
    forms::Label Label11{this, "Label11"};
    forms::ComboBox Combo3{this, "Combo3"};  // heading
    forms::Label Label2{this, "Label2"};
    forms::ComboBox text_back_color{this, "text_back_color"};
    forms::Label Label9{this, "Label9"};
    forms::ComboBox Combo1{this, "Combo1"};  // popup
    forms::Label Label10{this, "Label10"};
    forms::ComboBox Combo2{this, "Combo2"};  // jump
    forms::SSCheck Check3D2{this, "Check3D2"};
    forms::Label Label5{this, "Label5"};
    forms::SSCheck Check3D5{this, "Check3D5"};
    forms::Label Label6{this, "Label6"};
    forms::SSCheck Check3D3{this, "Check3D3"};
    forms::Label Label7{this, "Label7"};
    forms::SSCommand SSCommand1{this, "SSCommand1"};  // "Restore Defaults"
    forms::SSCommand Command1{this, "Command1"};      // "Alter File &Locations..."
    forms::SSCommand OK{this, "OK"};
    forms::SSCommand cancel{this, "cancel"};
    forms::SSCommand helpit{this, "helpit"};
    forms::Label Label4{this, "Label4"};
    forms::TextBox Text2{this, "Text2"};  // pictures
    forms::Label Label3{this, "Label3"};
    forms::TextBox Text1{this, "Text1"};  // sounds
    forms::Label Label8{this, "Label8"};
    forms::TextBox Text3{this, "Text3"};  // movies
    services::CommonDialog CMDialog1{this, "CMDialog1"};
    forms::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Form_Unload(int16_t& Cancel) override;
    void SET_VALUES();
    void Timer1_Timer();
    void colour_Click(forms::ComboBox& list, rt::Long& setting);
    void Command2_Click();
    void SSCommand1_Click();
    void Command1_Click();
    void Check3D2_Click(bool value);
    void OK_click();
    void cancel_Click();
    void helpit_Click();
    void aheading_MouseDown(int16_t Button, int16_t Shift, float X, float Y);

  protected:
    void design() override;

  private:
    rt::Integer loading_;       // 0 while the lists are filled and selected
    rt::Integer sound_choice_;  // the sound box's choice, stored by OK
    // What the dialog opened with, put back by Cancel.
    rt::Long opened_text_, opened_back_, opened_heading_, opened_popup_, opened_jump_;
    std::string opened_font_;
    double opened_size_ = 0;
};
Options_form& Options();

// The article window's popup commands: the colour dialog for the text or background
// colour, the font dialog for the text font, applied and re-rendered at once.
void CHANGE_TEXT_COLOR();
void CHANGE_TEXT_BACK_COLOR();
void CHANGE_TEXT_FONT();

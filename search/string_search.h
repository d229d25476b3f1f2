// The options dialog of the word search, "Word Search": up to three phrases, their join
// ("or" / "and"), and the limits to the selected book or to the update articles.
#pragma once

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/dialog_frame.h"

class string_search_form : public shell::DialogFrameForm {
  public:
    string_search_form() : DialogFrameForm("string_search") {}
    // Nothing an end keeps: words to search for.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }

    forms::Label Label1{this, "Label1"};
    forms::TextBox Text2{this, "Text2"};  // first phrase
    forms::ComboBox Combo1{this, "Combo1"};
    forms::TextBox Text1{this, "Text1"};  // second phrase
    forms::TextBox Text4{this, "Text4"};  // the join word between the second and third
    forms::TextBox Text3{this, "Text3"};  // third phrase
    forms::SSCheck SSCheck1{this, "SSCheck1"};
    forms::Label Label5{this, "Label5"};
    forms::SSCheck Check3D1{this, "Check3D1"};
    forms::Label Label2{this, "Label2"};
    forms::Label Label3{this, "Label3"};
    forms::Label Label4{this, "Label4"};
    forms::SSCommand command1{this, "command1"};  // OK
    forms::SSCommand command2{this, "command2"};  // Cancel
    forms::SSCommand helpit{this, "helpit"};
    forms::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Form_KeyPress(int16_t& KeyAscii) override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void Text2_Change();
    void Combo1_Click();
    void helpit_Click();

  protected:
    void design() override;
};

inline string_search_form& string_search() {
    return forms::form<string_search_form>();
}

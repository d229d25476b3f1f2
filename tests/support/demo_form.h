// A demonstration form with one of each control of the run time, for program tests.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"

namespace forms::harness {

class demo_form : public Form {
  public:
    demo_form() : Form("demo") {}
    // The harness's own form: nothing in it is a reader's work.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }

    Label Label1{this, "Label1"};
    TextBox Text1{this, "Text1"};
    ListBox List1{this, "List1"};
    ComboBox Combo1{this, "Combo1"};
    PictureBox Picture1{this, "Picture1"};
    VScrollBar VScroll1{this, "VScroll1"};  // inside Picture1
    HScrollBar HScroll1{this, "HScroll1"};
    forms::Image Image1{this, "Image1"};  // "Image" alone names the form's Image property
    Shape Shape1{this, "Shape1"};
    Timer Timer1{this, "Timer1"};
    CommandButton Command1{this, "Command1"};
    OptionButton Option1{this, "Option1"};
    OptionButton Option2{this, "Option2"};
    CheckBox Check1{this, "Check1"};
    FileListBox File1{this, "File1"};
    SSCommand Command3D1{this, "Command3D1"};
    SSCheck Check3D1{this, "Check3D1"};
    SSPanel Panel3D1{this, "Panel3D1"};
    SSFrame Frame3D1{this, "Frame3D1"};
    Frame Frame1{this, "Frame1"};
    Label Label2{this, "Label2"};  // inside Frame1
    ControlArray<CommandButton> Button{this, "Button", {0}};

    // What the handlers saw.
    std::vector<std::string> log;
    int ticks = 0;
    int16_t last_answer = 0;

    void Form_Load() override { log.push_back("Load"); }
    void Form_Activate() override { log.push_back("Activate"); }
    void Form_Unload(int16_t&) override { log.push_back("Unload"); }

    void Label1_Click() { log.push_back("Label1_Click"); }
    void Text1_Change() { log.push_back("Text1_Change:" + Text1.Text.get()); }
    void List1_Click() { log.push_back("List1_Click:" + List1.Text.get()); }
    void VScroll1_Change() { log.push_back("VScroll1_Change:" + std::to_string(VScroll1.Value.get())); }
    void VScroll1_Scroll() { log.push_back("VScroll1_Scroll"); }
    void Timer1_Timer() { ++ticks; }
    void Command1_Click() {
        log.push_back("Command1_Click");
        last_answer = MsgBox("Proceed?", vbYesNo + vbQuestion, "Demo");
    }
    void Check1_Click() { log.push_back("Check1_Click:" + std::to_string(Check1.Value.get())); }
    void Command3D1_Click() { log.push_back("Command3D1_Click"); }
    void Button_Click(int16_t Index) { log.push_back("Button_Click:" + std::to_string(Index)); }
    void Combo1_Click() { log.push_back("Combo1_Click:" + Combo1.Text.get()); }
    void Option1_Click() { log.push_back("Option1_Click"); }
    void Option2_Click() { log.push_back("Option2_Click"); }
    void Image1_Click() { log.push_back("Image1_Click"); }
    void HScroll1_Change() { log.push_back("HScroll1_Change:" + std::to_string(HScroll1.Value.get())); }
    void Check3D1_Click(bool Value) {
        log.push_back(std::string("Check3D1_Click:") + (Value ? "True" : "False"));
    }
    void Panel3D1_Click() { log.push_back("Panel3D1_Click"); }
    void Frame3D1_Click() { log.push_back("Frame3D1_Click"); }
    void Label2_Click() { log.push_back("Label2_Click"); }
    void List1_DblClick() { log.push_back("List1_DblClick:" + List1.Text.get()); }
    void Form_Click() override { log.push_back("Form_Click"); }
    void Picture1_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
        log.push_back("Picture1_MouseDown:" + std::to_string(int(X)) + "," + std::to_string(int(Y)));
    }

  protected:
    void design() override;
};

inline demo_form& demo() {
    return form<demo_form>();
}

}  // namespace forms::harness

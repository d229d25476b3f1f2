// The small name dialog `Develop2` ("Edit Name"): a prompt, a text box, OK and Cancel. OK
// stores the text in PageTitle; Cancel leaves it unchanged.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class Develop2_form : public forms::Form {
  public:
    Develop2_form() : forms::Form("Develop2") {}
    // At an end nobody answers: the heading typed renames the page, as OK renames it.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::kept; }
    void keep_at_end() override;

    forms::Label Label1{this, "Label1"};
    forms::TextBox Text1{this, "Text1"};
    forms::CommandButton OK{this, "OK"};
    forms::CommandButton Command2{this, "Command2"};

    void Form_Load() override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void OK_click();
    void Command2_Click();

  protected:
    void design() override;
};

Develop2_form& Develop2();

// The movie menu's dialogs: the movie speed (slowmo) and the movie size (vidsize).
#pragma once

#include "platform/forms/controls.h"
#include "shell/dialog_frame.h"

// "Slow Motion": the speed of the movie in chapter.picture7 in percent of real speed
// (10 to 1000); ticked, it becomes the speed of every movie loaded later (VideoSpeed).
class slowmo_form : public shell::DialogFrameForm {
  public:
    slowmo_form() : DialogFrameForm("slowmo") {}
    // Nothing an end keeps: its OK plays the film, which an end never starts.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }
    forms::Label Label1{this, "Label1"};
    forms::TextBox Text1{this, "Text1"};
    forms::Label Label2{this, "Label2"};
    forms::SSCheck Check3D1{this, "Check3D1"};
    forms::Label Label3{this, "Label3"};
    forms::SSCommand OK{this, "OK"};
    forms::SSCommand command2{this, "command2"};
    forms::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Timer1_Timer();
    void Text1_Change();
    void Label3_Click();
    void OK_click();
    void Command2_Click();

  protected:
    void design() override;
};

inline slowmo_form& slowmo() {
    return forms::form<slowmo_form>();
}

// "Movie Size": normal, smaller or larger movie windows; OK stores the choice in
// MovieSize.
class vidsize_form : public shell::DialogFrameForm {
  public:
    vidsize_form() : DialogFrameForm("vidsize") {}
    // Nothing an end keeps: its OK plays the film, which an end never starts.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }
    forms::ComboBox Combo1{this, "Combo1"};
    forms::Label Label3{this, "Label3"};
    forms::Label Label4{this, "Label4"};
    forms::SSCommand OK{this, "OK"};
    forms::SSCommand command2{this, "command2"};
    forms::Timer Timer1{this, "Timer1"};

    void Form_Load() override;
    void Timer1_Timer();
    void OK_click();
    void Command2_Click();

  protected:
    void design() override;
};

inline vidsize_form& vidsize() {
    return forms::form<vidsize_form>();
}

// The picker `hgoto`: one modal list for the pages shown (history), the related topics
// of the page, the tours and the projects, chosen by NavigationMode when it loads. The
// choice is handed back in DialogChoice (and, for a tour or project, its file in
// PendingProjectFile); Cancel empties both.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "shell/dialog_frame.h"

// "History...": the history picker, then the chosen page.
void SHOW_HISTORY();

class hgoto_form : public shell::DialogFrameForm {
  public:
    hgoto_form() : DialogFrameForm("hgoto") {}

    forms::ListBox List1{this, "List1"};  // history, tours, projects
    forms::ListBox List2{this, "List2"};  // related topics, sorted
    forms::Label Label3{this, "Label3"};  // "Tip:"
    forms::Label Label4{this, "Label4"};  // the tip
    forms::SSCommand ok{this, "ok"};
    forms::SSCommand command2{this, "command2"};
    forms::SSCommand helpit{this, "helpit"};
    forms::Timer Timer1{this, "Timer1"};

    // In the tour and project modes: the file of each entry of List1.
    std::vector<std::string> ListedFiles;

    void Form_Load() override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Timer1_Timer();
    void OK_click();
    void Command2_Click();
    void helpit_Click();

    // The mode decided at load: "history", "related", "tours" or "projects".
    const std::string& mode() const { return mode_; }

  protected:
    void design() override;

  private:
    void list_files(const std::string& kind);
    std::string mode_;
};

hgoto_form& hgoto();

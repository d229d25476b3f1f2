// STAND-IN until projects and tours are built (replaced by the project window's code): the
// project window `slide_show` as a bare form whose Tag the topic opener sets, and the
// press that steps a playing project, which does nothing yet.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class slide_show_form : public forms::Form {
  public:
    slide_show_form() : Form("slide_show") {}
    forms::ListBox found_list{this, "found_list"};  // the project's pages
    forms::TextBox Text4{this, "Text4"};            // the heading of the project page shown

  protected:
    void design() override { Visible = false; }
};

slide_show_form& slide_show();

// Steps the project playback one page (a press in the article text while ProjectMode is -1).
void STEP_PROJECT_PLAYBACK();

// STAND-IN until projects and tours are built (replaced by the project window's code): the
// project window `slide_show` as a bare form whose Tag the topic opener sets, and the
// press that steps a playing project, which does nothing yet.
#pragma once

#include <cstdint>

#include "platform/forms/form.h"

class slide_show_form : public forms::Form {
  public:
    slide_show_form() : Form("slide_show") {}

  protected:
    void design() override { Visible = false; }
};

slide_show_form& slide_show();

// Steps the project playback one page (a press in the article text while ProjectMode is -1).
void STEP_PROJECT_PLAYBACK();

// The project window's page list: the selected entry (-1 none) and the number of entries.
int16_t project_list_selected();
int16_t project_list_count();

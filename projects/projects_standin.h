// STAND-IN until projects and tours are built (replaced by the project window's code): the
// project window `slide_show` as a bare form whose Tag the topic opener sets, with the boxes
// that page printing reads (project title, author, page heading, the project's pages), and
// the page list's click, which opens the selected entry while a project is presented. Its
// command word "mload" fills the page list from PendingProjectFile (one title a line); the
// documentary start and the title page are only noted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace projects {
std::vector<std::string>& standin_calls();
}  // namespace projects

class slide_show_form : public forms::Form {
  public:
    slide_show_form() : Form("slide_show") {}
    forms::TextBox Text1{this, "Text1"};            // "Your Name:"
    forms::TextBox Text2{this, "Text2"};            // "Project Title:"
    forms::TextBox Text4{this, "Text4"};            // "Page Heading:"
    forms::ListBox found_list{this, "found_list"};  // "Pages in Project:"
    forms::Label Label1{this, "Label1"};            // command channel: "mload"
    forms::SSCommand Command3D1{this, "Command3D1"};
    forms::SSCheck Check3D1{this, "Check3D1"};  // printing: "Include User Notes" of the project

    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

  protected:
    void design() override { Visible = false; }
};

slide_show_form& slide_show();

void START_DOCUMENTARY();
void START_SHOW_TITLE();

// The project window's page list: the selected entry (-1 none) and the number of entries.
int16_t project_list_selected();
int16_t project_list_count();

// STAND-IN until the article window's menus and the pickers are built (replaced by the
// article and navigation windows' code): the text menu's commands as calls that are only
// noted, the picker `hgoto` as a bare modal form, the history picker, and the page picker
// `pgoto` as a modal form with nothing on it (closing it chooses nothing), and the go-to-image
// dialog `imagego` as a bare modal form (closing it chooses nothing).
#pragma once

#include <string>
#include <vector>

#include "platform/forms/form.h"

namespace windows {
std::vector<std::string>& standin_calls();
}  // namespace windows

// textarea.MENUSELECT: runs the text-menu command of the caption.
void textarea_MENUSELECT(std::string& caption);
void SHOW_HISTORY();

class hgoto_form : public forms::Form {
  public:
    hgoto_form() : Form("hgoto") {}

  protected:
    void design() override { Visible = false; }
};
hgoto_form& hgoto();

class pgoto_form : public forms::Form {
  public:
    pgoto_form() : Form("pgoto") {}

  protected:
    void design() override { Move(3000, 3000, 4500, 3000); }
};
pgoto_form& pgoto();

class imagego_form : public forms::Form {
  public:
    imagego_form() : Form("imagego") {}

  protected:
    void design() override { Move(3000, 3000, 4500, 3000); }
};
imagego_form& imagego();

// STAND-IN until search is built (replaced by the search window): the search window
// `itemsearch` as a bare form with its text box and its command label.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class itemsearch_form : public forms::Form {
  public:
    itemsearch_form() : Form("itemsearch") {}
    forms::TextBox Text1{this, "Text1"};
    forms::Label Label2{this, "Label2"};

  protected:
    void design() override { Move(1500, 1500, 6000, 4500); }
};

itemsearch_form& itemsearch();

// STAND-IN until the search window is built (replaced by its code): the book selector's
// chapter choice and the keyword-search request, only noted.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/numbers.h"

namespace search {
std::vector<std::string>& standin_calls();
}  // namespace search

// itemsearch.DISPLAY_CHAPTER: shows chapter row c (0: the whole work) in the book selector.
void itemsearch_DISPLAY_CHAPTER(rt::Integer c);
// itemsearch.Label2 = word: the search window's command channel.
void itemsearch_command(const std::string& word);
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

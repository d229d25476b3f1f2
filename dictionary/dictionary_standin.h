// STAND-IN until the dictionary is built (replaced by the dictionary window's code): the
// dictionary window `Dictionary` as a bare form that the article window shows.
#pragma once

#include "platform/forms/form.h"

class Dictionary_form : public forms::Form {
  public:
    Dictionary_form() : Form("Dictionary") {}

  protected:
    void design() override { Visible = false; }
};

Dictionary_form& Dictionary();

// STAND-IN until the page picker is built (replaced by the article and navigation windows'
// page picker): the modal form `pgoto` with nothing on it; closing it chooses nothing.
#pragma once

#include "platform/forms/form.h"

class pgoto_form : public forms::Form {
  public:
    pgoto_form() : Form("pgoto") {}

  protected:
    void design() override { Move(3000, 3000, 4500, 3000); }
};

pgoto_form& pgoto();

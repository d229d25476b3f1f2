// STAND-IN until bookmarks, notes, copying and settings are built (replaced by their code):
// the options dialog `Options` as a bare form and the web-link window as a bare modal form.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "shell/image_control.h"
#include "usertools/notes.h"

class Options_form : public forms::Form {
  public:
    Options_form() : Form("Options") {}

  protected:
    void design() override { Move(2000, 2000, 6000, 4000); }
};
Options_form& Options();

class internet_linker_form : public forms::Form {
  public:
    internet_linker_form() : Form("internet_linker") {}

  protected:
    void design() override { Visible = false; }
};
internet_linker_form& internet_linker();

// Writes the Internet shortcut file `path` for `url` ("[InternetShortcut]" and "URL=" with
// the address, each line ended by CR LF); false when it could not be written.
bool WRITE_INTERNET_SHORTCUT(const std::string& path, const std::string& url);

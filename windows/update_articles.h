// The update articles: the "*.w98" files of the program folder. The form `editorial` is
// never shown; its file list, pointed at the program folder, enumerates them afresh at
// every use, sorted by name without regard to case. Entry i is update article i + 1.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class editorial_form : public forms::Form {
  public:
    editorial_form() : Form("editorial") {}

    forms::FileListBox File1{this, "File1"};

    void Form_Load() override;

  protected:
    void design() override;
};

namespace windows {

// The names of the update articles, read from the folder now (load, refresh, read,
// unload and release the form); none when the folder cannot be listed.
std::vector<std::string> update_article_names();

// The title of an update article: the first field of its first line, read as a
// comma-separated field ("..." quoted or up to the first comma). "" when the file cannot
// be read or its first line is not text.
std::string update_article_title(const std::string& name);

}  // namespace windows

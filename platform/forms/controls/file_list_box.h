// The file list box.
#pragma once

#include <string_view>

#include "platform/forms/controls/list_box.h"

namespace forms {

// The files of Path whose names match Pattern ("*.w98"; several patterns separated by
// ";"), sorted by name without regard to case; hidden files are left out.
class FileListBox : public ListBox {
  public:
    FileListBox(Form* form, std::string name, int16_t index = -1);
    FORMS_PROPERTY(FileListBox, std::string, Path);
    FORMS_PROPERTY(FileListBox, std::string, Pattern);
    FORMS_PROPERTY(FileListBox, std::string, FileName);
    // Reads the folder again.
    void Refresh();
    void reset() override;
    void copy_design_from(const Control& other) override;
    Event<> PathChange;
    Event<> PatternChange;

  private:
    void reload();
    std::string path_, pattern_ = "*.*";
};

// Whether a file name matches a pattern list ("*.w98;*.txt"), without regard to case.
bool file_pattern_match(std::string_view name, std::string_view patterns);

}  // namespace forms

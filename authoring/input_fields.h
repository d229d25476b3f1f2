// The fields of comma-separated lines as the run time's sequential input reads them: blanks
// before a field are skipped; a field in double quotes ends at the closing quote (the rest up
// to the comma is dropped), any other field at the comma or the line end, less its trailing
// blanks. A line with fewer fields than asked for continues on the next line.
#pragma once

#include <string>

#include "authoring/chapter_file.h"

namespace authoring {

class FieldReader {
  public:
    explicit FieldReader(const Lines& lines, size_t first_line = 0) : lines_(lines), line_(first_line) {}
    // The next field; false at the end of the lines.
    bool next(std::string& field);
    // The rest of the current line is skipped.
    void skip_line();
    // The next whole line; false at the end.
    bool next_line(std::string& line);
    size_t line() const { return line_; }

  private:
    const Lines& lines_;
    size_t line_ = 0;
    size_t pos_ = 0;
};

}  // namespace authoring

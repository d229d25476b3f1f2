#include "authoring/input_fields.h"

namespace authoring {

bool FieldReader::next(std::string& field) {
    if (line_ >= lines_.size()) return false;
    const std::string& l = lines_[line_];
    size_t p = pos_;
    while (p < l.size() && (l[p] == ' ' || l[p] == '\t')) ++p;
    field.clear();
    size_t end = 0;
    if (p < l.size() && l[p] == '"') {
        size_t close = l.find('"', p + 1);
        if (close == std::string::npos) close = l.size();
        field = l.substr(p + 1, close - p - 1);
        end = l.find(',', close);
    } else {
        end = l.find(',', p);
        field = l.substr(p, (end == std::string::npos ? l.size() : end) - p);
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
    }
    if (end == std::string::npos || end + 1 >= l.size()) {
        // The line is used up (a comma at its end leaves no further field on it).
        ++line_;
        pos_ = 0;
    } else {
        pos_ = end + 1;
    }
    return true;
}

void FieldReader::skip_line() {
    if (pos_ != 0 && line_ < lines_.size()) ++line_;
    pos_ = 0;
}

bool FieldReader::next_line(std::string& line) {
    if (line_ >= lines_.size()) return false;
    line = pos_ == 0 ? lines_[line_] : lines_[line_].substr(pos_);
    ++line_;
    pos_ = 0;
    return true;
}

}  // namespace authoring

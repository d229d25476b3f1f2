// What the result list reads of the content: title records of encyc.inf, the media index
// dindex.dat, and the update articles (*.w98 in the program folder).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/title_index.h"

namespace search {

// encyc.inf in the program folder, as the title index holds it (checked against the file
// once, when the reader is made), for one paint or one halving.
class TitleIndexReader {
  public:
    TitleIndexReader();
    // The record line of topic t (131 characters without CR LF), "" when it cannot be read.
    std::string line(int32_t t);

  private:
    shell::TitleIndex& index_;
};

// The MediaOffset field of a record line: its last 7 characters as a number, 0 when none.
int32_t media_offset(const std::string& line);

// A topic's media: the first line of its dindex.dat entry and the counts of its elements.
struct MediaSummary {
    bool has_media = false;  // the entry's first line is neither empty nor "#..."
    std::string text;        // "2 pictures, 1 sound, 1 table"; "" for none
    int32_t lines = 0;       // element lines read
};
// Lets the error of a count past the largest number through (6 "Overflow", as Val raises it):
// the result list skips the statement and keeps its old summary.
MediaSummary media_summary(const std::string& record_line, bool count_elements);

// The row text: the first 99 characters, right-trimmed.
std::string row_text(const std::string& line);
// The label of a row text: up to its first ":(", right-trimmed; the whole text without one.
std::string row_label(const std::string& text);

// The update articles: names of *.w98 in the program folder, in name order.
// (The update-article list of the article windows will serve this once it lands.)
std::vector<std::string> update_article_names();
// The title of an update article: the first comma-separated field of its first line,
// quotes removed; "" when it cannot be read.
std::string update_article_title(const std::string& name);

}  // namespace search

// The title index, item tables and page lists rebuilt for a book whose chapter files were
// edited: one record per page at its new place, the old records' other fields (media
// offset, item type) carried over by title, and the old records of a page's elements kept
// with their page. Records of pages that are gone are dropped.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bookc {

// A page as its chapter file holds it now.
struct PageEntry {
    std::string title;  // as in the header (Windows-1252)
    long offset = 0;    // 1-based byte position of the header line
    int chapter = 0, section = 0, page = 0;
};

struct IndexFiles {
    std::string encyc;                                      // encyc.inf
    std::string holdp1;                                     // holdp1.inf
    std::string holdp2;                                     // holdp2.inf
    std::map<std::pair<int, int>, std::string> page_lists;  // (chapter, section) -> c<C>s<S>n.idx
};

// `pages` in chapter-file order; `old` the files as they were (page lists unused).
IndexFiles reindex(const std::vector<PageEntry>& pages, const IndexFiles& old);

}  // namespace bookc

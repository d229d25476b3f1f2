#include "reindex.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "records.h"
#include "text1252.h"

namespace bookc {
namespace {

struct OldRecord {
    std::string title;  // blank-trimmed index title
    long offset = 0;
    int chapter = 0;
    long media_offset = 0;
    int16_t type = kArticle;
};

long field(const std::string& record, size_t at, size_t width) {
    return std::strtol(record.substr(at, width).c_str(), nullptr, 10);
}

int16_t item_type(const IndexFiles& old, size_t n) {
    const std::string& table = n < 30000 ? old.holdp1 : old.holdp2;
    size_t at = (n < 30000 ? n : n - 30000) * 4;
    if (at + 2 > table.size()) return kArticle;
    return static_cast<int16_t>(static_cast<uint8_t>(table[at]) | (static_cast<uint8_t>(table[at + 1]) << 8));
}

std::vector<OldRecord> old_records(const IndexFiles& old) {
    std::vector<OldRecord> out;
    for (size_t n = 0; (n + 1) * kTitleRecordSize <= old.encyc.size(); ++n) {
        const std::string r = old.encyc.substr(n * kTitleRecordSize, kTitleRecordSize);
        out.push_back({rtrim(r.substr(0, kTitleWidth)), field(r, 105, 8), static_cast<int>(field(r, 113, 3)),
                       field(r, 124, 7), item_type(old, n)});
    }
    return out;
}

bool is_page_type(int16_t type) {
    return type == kArticle || type == kArticleAndMedia;
}

struct Entry {
    std::string title, key;
    size_t page;  // index into pages
    long media_offset;
    int16_t type;
    bool article;
};

}  // namespace

IndexFiles reindex(const std::vector<PageEntry>& pages, const IndexFiles& old) {
    const std::vector<OldRecord> records = old_records(old);
    // The old page records by title key, and the old element records by the page they pointed at.
    std::map<std::string, const OldRecord*> page_record;
    std::map<std::pair<int, long>, std::string> page_at;
    for (const OldRecord& r : records)
        if (is_page_type(r.type)) {
            page_record[title_sort_key(r.title)] = &r;
            page_at[{r.chapter, r.offset}] = title_sort_key(r.title);
        }
    std::map<std::string, std::vector<const OldRecord*>> elements_of;
    for (const OldRecord& r : records) {
        if (is_page_type(r.type)) continue;
        auto at = page_at.find({r.chapter, r.offset});
        if (at != page_at.end()) elements_of[at->second].push_back(&r);
    }

    std::vector<Entry> entries;
    for (size_t i = 0; i < pages.size(); ++i) {
        std::string title = fold_accents(pages[i].title);
        if (title.size() > static_cast<size_t>(kTitleWidth)) title.resize(kTitleWidth);
        const std::string key = title_sort_key(title);
        auto old_page = page_record.find(key);
        long media = old_page == page_record.end() ? 0 : old_page->second->media_offset;
        int16_t type = old_page == page_record.end() ? int16_t(kArticle) : old_page->second->type;
        entries.push_back({title, key, i, media, type, true});
        auto els = elements_of.find(key);
        if (els == elements_of.end()) continue;
        for (const OldRecord* e : els->second)
            entries.push_back({e->title, title_sort_key(e->title), i, e->media_offset, e->type, false});
        elements_of.erase(els);  // a title held by two pages keeps its elements once
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });

    IndexFiles out;
    std::vector<int> topic_of_page(pages.size(), -1);
    for (size_t n = 0; n < entries.size(); ++n) {
        const Entry& e = entries[n];
        const PageEntry& p = pages[e.page];
        out.encyc += title_record({e.title, p.offset, p.chapter, p.section, p.page, e.media_offset});
        if (e.article) topic_of_page[e.page] = static_cast<int>(n);
        if (n <= 30000) append_item_record(out.holdp1, e.type, static_cast<int16_t>(p.chapter));
        if (n >= 30000) append_item_record(out.holdp2, e.type, static_cast<int16_t>(p.chapter));
    }
    for (size_t i = 0; i < pages.size(); ++i)
        out.page_lists[{pages[i].chapter, pages[i].section}] += page_list_record(topic_of_page[i]);
    return out;
}

}  // namespace bookc

// The title index encyc.inf and the section page lists c<chapter>s<section>n.idx in the
// program folder.
//
// TitleRecord, 133 bytes, no header, sorted by the look-up key (see find_title):
//   1-100   Title          blank-padded
//   101-105 (unused)
//   106-113 ArticleOffset  1-based position of the page header in chap<chapter>.inf
//   114-116 Chapter        117-119 Section       120-124 Page
//   125-131 MediaOffset    position in dindex.dat, 0 for none
//   132-133 CR LF
// Numbers are decimal text; blanks around the digits are ignored.
//
// PageListRecord, 7 bytes per page in page order: 1-5 the TitleRecord number, 6-7 CR LF.
// Record counts are the file length / record size, rounded half to even.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/file_watch.h"

namespace shell {

inline constexpr int32_t TitleRecordSize = 133;
inline constexpr int32_t PageListRecordSize = 7;

struct TitleRecord {
    std::string Title;  // the 100 title characters as stored, blanks included
    int32_t ArticleOffset = 0;
    int16_t Chapter = 0;
    int16_t Section = 0;
    int32_t Page = 0;
    int32_t MediaOffset = 0;
};

// The record's fields from its 133 bytes (fewer bytes: the missing ones read as blanks).
// A number field that is not a number, or too wide for its field's type, reads as 0.
TitleRecord parse_title_record(std::string_view bytes);
// Its Chapter field alone, read as parse_title_record reads it.
int16_t title_record_chapter(std::string_view bytes);

// A view of one title index file, read record by record where it lies: the search reads
// the few records it probes, and each record read is kept while the file stays the same.
// program_index() asks once per call (once per topic request) whether the file changed; the
// system watches it, so asking costs no look at the file; where it cannot be watched, its
// length, time of change and identity are compared. A replaced or rewritten index is then
// read afresh.
class TitleIndex {
  public:
    // <AppPath>\encyc.inf, as the topic opener reads it, checked against the file.
    static TitleIndex& program_index();

    explicit TitleIndex(std::string windows_path);
    ~TitleIndex();
    TitleIndex(const TitleIndex&) = delete;
    TitleIndex& operator=(const TitleIndex&) = delete;

    // The record count N (0 for a missing file).
    int32_t count();
    // Record n, nothing when n lies outside 0 .. N - 1 or the file cannot be read.
    std::optional<TitleRecord> record(int32_t n);
    // The first 100 characters of record n (blank-padded); "" outside the index. The view
    // lasts until the index is read afresh.
    std::string_view title_bytes(int32_t n);
    // Record n's line as the file stores it: its bytes up to the first CR or LF (up to 133,
    // fewer for a last record cut short), "" when n lies outside the file. The view lasts
    // until the index is read afresh.
    std::string_view stored_line(int32_t n);

    // Records from .. to - 1 (within 0 .. N - 1) in order, each as its 133 bytes, read from the
    // file a block of records at a time and kept nowhere: for a pass over many of them. Bytes
    // the file does not hold read as NUL, as record() reads them.
    void scan(int32_t from, int32_t to, const std::function<void(int32_t n, std::string_view bytes)>& each);
    // Tells this reading of the file from every other (of any index): it changes whenever the
    // file is read afresh.
    uint64_t reading();

    // Whether a record of chapter `chapter` has its page start at 1-based `position` of the
    // chapter file, whatever its title (a title's look-up drops a leading "'" or "(" and may
    // land on a neighbour). The starts of the whole index are read once per reading of the
    // file.
    bool page_starts_at(int32_t chapter, int64_t position) {
        return page_starts_in(chapter, position, position + 1);
    }
    // The same for any position from `from` up to `to` - 1; with a title, only a record of
    // that title counts (compared as stored, trailing blanks aside): the page that a header
    // line of that title opens.
    bool page_starts_in(int32_t chapter, int64_t from, int64_t to,
                        std::optional<std::string_view> title = std::nullopt);

    // The binary search of the topic opener on a key (folded, lower-cased, right-trimmed
    // request): the number of the record whose title equals the key, else of the first
    // record that sorts after it (N when it sorts after every title; a key before every
    // title gives 1). An index of fewer than two records answers its one matching record
    // or N. A key beginning with "'" or "(" also finds a title stored with that character.
    int32_t find_title(std::string_view key);
    // The record the search reads next between lo and hi: the whole of (hi - lo) / 2 + lo
    // rounded to the nearest, halves to the even neighbour.
    static int32_t probe(int32_t lo, int32_t hi);

    // Opens the file afresh when it may have changed; false when it cannot be read. The
    // other members open it only when it was never opened.
    bool refresh();

  private:
    void load_once() {
        if (!opened_) refresh();
    }
    bool reopen();
    void close();
    // The halving itself, as find_title describes it for one key.
    int32_t search_title(std::string_view key);
    // A record read: its 133 bytes and the length of its title without trailing blanks, found
    // when the search first compares it (kUnmeasured until then).
    static constexpr uint8_t kUnmeasured = 0xFF;
    struct ReadRecord {
        std::array<char, TitleRecordSize> bytes;
        uint8_t title_length = kUnmeasured;
    };
    // Record n (0 <= n < N, or the part of a record that the count rounds away), read from
    // the file on first use; bytes past the end of the file read as NUL, as a fixed-length
    // read past its end gives them.
    ReadRecord& read_record(int32_t n);
    std::string_view record_bytes(int32_t n) { return {read_record(n).bytes.data(), TitleRecordSize}; }
    // Record n's title without its trailing blanks, for the search's comparisons.
    std::string_view trimmed_title(int32_t n);

    std::string path_;
    std::string linux_path_;
    rt::FileWatch watch_;
    int fd_ = -1;
    bool opened_ = false;
    int64_t size_ = -1;
    int64_t mtime_ns_ = 0;
    uint64_t device_ = 0, inode_ = 0;
    int32_t count_ = 0;
    uint64_t reading_ = 0;
    // The records read, by number. Each stays where it is until the index is read afresh;
    // kept apart rather than at their places in one buffer of the file's size, whose every
    // first touch of a page (one per record a first search probes) would cost a page fault.
    std::unordered_map<int32_t, ReadRecord> records_;
    // Every record's chapter and article offset (chapter in the high half) with its number,
    // sorted, once read.
    std::vector<std::pair<uint64_t, int32_t>> page_starts_;
    bool page_starts_read_ = false;
};

// The comparison key of a request: accents folded, lower-cased, blanks trimmed.
std::string title_key(std::string_view request);
// The length of a title's leading "'" or "(", which the index sorts it without: 1 or 0.
inline size_t title_lead_length(std::string_view title) {
    return !title.empty() && (title[0] == '\'' || title[0] == '(') ? 1 : 0;
}

// The page starts that the program's title index holds for chapter file `chapter`, as the
// readers of a page's lines ask them (viewer::ends_page_early): whether the page titled
// `title` starts at a position from `from` up to `to` - 1. The index is asked afresh each time.
std::function<bool(std::string_view title, int64_t from, int64_t to)> indexed_page_starts(int32_t chapter);

// The page list's name for a chapter and section: "c3s12n.idx".
std::string page_list_name(int32_t chapter, int32_t section);
// Pages in a section: the page list's length / 7; nothing when its length cannot be read
// (a missing list).
std::optional<int32_t> page_list_count(std::string_view windows_path);
// The text of record `index` (from 0) of a page list, "" when it cannot be read.
std::string page_list_entry(std::string_view windows_path, int32_t index);

}  // namespace shell

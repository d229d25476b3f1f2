#include "shell/title_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "search/search_words.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

constexpr size_t TitleWidth = 100;

// A decimal field of a record: blanks around the digits ignored; anything that is not a
// number in the field type's range reads as 0.
template <class T>
T number_field(std::string_view bytes, size_t from, size_t width) {
    if (from >= bytes.size()) return 0;
    const std::string_view field = bytes.substr(from, width);
    // Digits and blanks only, as the index writes them: the digits are the number (blanks
    // anywhere are ignored, as Val ignores them).
    if (field.find_first_not_of(" 0123456789") == std::string_view::npos) {
        int64_t v = 0;
        for (char c : field)
            if (c != ' ') v = v * 10 + (c - '0');
        if (v > std::numeric_limits<T>::max()) return 0;
        return static_cast<T>(v);
    }
    double v = 0;
    try {
        v = rt::Val(field);
    } catch (const rt::Error&) {
        return 0;
    }
    v = rt::round_half_even(v);
    if (!(v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max())) return 0;
    return static_cast<T>(v);
}

// Record counts: length / size, a remainder rounded to the nearest, halves to even.
int32_t record_count(int64_t length, int32_t size) {
    return static_cast<int32_t>(rt::round_half_even(static_cast<double>(length) / size));
}

// Where the title begins for a comparison: after a leading "'" or "(" when the search's
// probes ask for it.
size_t comparison_start(std::string_view title, bool strip_lead) {
    return strip_lead ? title_lead_length(title) : 0;
}

// How a record's comparison value (its title, `title` with its trailing blanks removed,
// lower-cased, and for the search's probes without a leading "'" or "(") sorts against the
// key: below 0, 0 or above 0. Compared character by character in place, in character-code
// order.
int compare_title(std::string_view title, std::string_view key, bool strip_lead) {
    const size_t end = title.size();
    const size_t from = std::min(comparison_start(title, strip_lead), end);
    const size_t length = end - from;
    const size_t common = std::min(length, key.size());
    for (size_t i = 0; i < common; ++i) {
        // Plain ASCII letters are lowered here; the run time's table serves the others.
        const char c = title[from + i];
        const auto a = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A'))
                                                  : static_cast<unsigned char>(c) < 0x80 ? c
                                                                                         : rt::lower_char(c));
        const auto b = static_cast<unsigned char>(key[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return length < key.size() ? -1 : length > key.size() ? 1 : 0;
}

// The ArticleOffset field of a record.
int32_t article_offset_field(std::string_view bytes) {
    return number_field<int32_t>(bytes, 105, 8);
}

}  // namespace

TitleRecord parse_title_record(std::string_view bytes) {
    TitleRecord r;
    r.Title = std::string(bytes.substr(0, std::min(bytes.size(), TitleWidth)));
    r.Title.resize(TitleWidth, ' ');
    r.ArticleOffset = article_offset_field(bytes);
    r.Chapter = title_record_chapter(bytes);
    r.Section = number_field<int16_t>(bytes, 116, 3);
    r.Page = number_field<int32_t>(bytes, 119, 5);
    r.MediaOffset = number_field<int32_t>(bytes, 124, 7);
    return r;
}

int16_t title_record_chapter(std::string_view bytes) {
    return number_field<int16_t>(bytes, 113, 3);
}

TitleIndex& TitleIndex::program_index() {
    static std::unique_ptr<TitleIndex> index;
    // The same path as the last call's, compared without making it anew.
    constexpr std::string_view name = "\\encyc.inf";
    const std::string_view last = index ? std::string_view(index->path_) : std::string_view();
    if (!index || last.size() != AppPath.size() + name.size() || !last.starts_with(AppPath) ||
        !last.ends_with(name))
        index = std::make_unique<TitleIndex>(AppPath + std::string(name));
    index->refresh();
    return *index;
}

TitleIndex::TitleIndex(std::string windows_path) : path_(std::move(windows_path)) {}

TitleIndex::~TitleIndex() {
    close();
}

void TitleIndex::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = -1;
    count_ = 0;
    records_.clear();
    page_starts_.clear();
    page_starts_read_ = false;
}

bool TitleIndex::refresh() {
    if (opened_) {
        if (watch_.watching()) {
            if (!watch_.changed()) return fd_ >= 0;
        } else if (fd_ >= 0) {
            // Nothing watches the file: the same file, length and time of change as when it
            // was opened keep what was read.
            struct stat st {};
            if (::stat(linux_path_.c_str(), &st) == 0 && static_cast<int64_t>(st.st_size) == size_ &&
                static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec == mtime_ns_ &&
                static_cast<uint64_t>(st.st_dev) == device_ && static_cast<uint64_t>(st.st_ino) == inode_)
                return true;
        }
    }
    return reopen();
}

bool TitleIndex::reopen() {
    static std::atomic<uint64_t> readings{0};
    close();
    opened_ = true;
    reading_ = ++readings;
    linux_path_.clear();
    try {
        linux_path_ = rt::map_path(path_);
    } catch (const rt::Error&) {
    }
    // The watch comes first, so that a change while the file is opened is seen next time.
    watch_ = rt::FileWatch(linux_path_);
    if (linux_path_.empty()) return false;
    const int fd = ::open(linux_path_.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = static_cast<int64_t>(st.st_size);
    mtime_ns_ = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    device_ = static_cast<uint64_t>(st.st_dev);
    inode_ = static_cast<uint64_t>(st.st_ino);
    count_ = record_count(size_, TitleRecordSize);
    return true;
}

TitleIndex::ReadRecord& TitleIndex::read_record(int32_t n) {
    const auto [it, fresh] = records_.try_emplace(n);
    char* at = it->second.bytes.data();
    if (fresh) {
        size_t got = 0;
        while (got < static_cast<size_t>(TitleRecordSize)) {
            const ssize_t r = ::pread(fd_, at + got, TitleRecordSize - got,
                                      static_cast<off_t>(n) * TitleRecordSize + static_cast<off_t>(got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
        // The last record may be cut short (or the file shortened since it was opened).
        std::fill(at + got, at + TitleRecordSize, '\0');
    }
    return it->second;
}

std::string_view TitleIndex::trimmed_title(int32_t n) {
    ReadRecord& r = read_record(n);
    if (r.title_length == kUnmeasured) {
        size_t length = TitleWidth;
        while (length > 0 && r.bytes[length - 1] == ' ') --length;
        r.title_length = static_cast<uint8_t>(length);
    }
    return {r.bytes.data(), r.title_length};
}

void TitleIndex::scan(int32_t from, int32_t to,
                      const std::function<void(int32_t n, std::string_view bytes)>& each) {
    load_once();
    from = std::max(from, 0);
    to = std::min(to, count_);
    constexpr int32_t kBlock = 512;  // records a read
    std::vector<char> block(static_cast<size_t>(kBlock) * TitleRecordSize);
    for (int32_t first = from; first < to; first += kBlock) {
        const int32_t records = std::min(kBlock, to - first);
        const size_t want = static_cast<size_t>(records) * TitleRecordSize;
        size_t got = 0;
        while (got < want) {
            const ssize_t r = ::pread(fd_, block.data() + got, want - got,
                                      static_cast<off_t>(first) * TitleRecordSize + static_cast<off_t>(got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
        // As record_bytes reads them: bytes past the end of the file read as NUL.
        std::fill(block.begin() + static_cast<std::ptrdiff_t>(got),
                  block.begin() + static_cast<std::ptrdiff_t>(want), '\0');
        for (int32_t k = 0; k < records; ++k)
            each(first + k, std::string_view(block.data() + static_cast<size_t>(k) * TitleRecordSize,
                                             static_cast<size_t>(TitleRecordSize)));
    }
}

uint64_t TitleIndex::reading() {
    load_once();
    return reading_;
}

int32_t TitleIndex::count() {
    load_once();
    return count_;
}

std::string_view TitleIndex::title_bytes(int32_t n) {
    load_once();
    if (n < 0 || n >= count_) return {};
    return record_bytes(n).substr(0, TitleWidth);
}

std::string_view TitleIndex::stored_line(int32_t n) {
    load_once();
    const int64_t at = int64_t{n} * TitleRecordSize;
    if (n < 0 || fd_ < 0 || at >= size_) return {};
    const std::string_view line =
        record_bytes(n).substr(0, static_cast<size_t>(std::min<int64_t>(TitleRecordSize, size_ - at)));
    return line.substr(0, line.find_first_of("\r\n"));
}

std::optional<TitleRecord> TitleIndex::record(int32_t n) {
    load_once();
    if (n < 0 || n >= count_) return std::nullopt;
    return parse_title_record(record_bytes(n));
}

bool TitleIndex::page_starts_in(int32_t chapter, int64_t from, int64_t to,
                                std::optional<std::string_view> title) {
    load_once();
    auto key = [](int64_t c, int64_t offset) { return (uint64_t(c) << 32) | uint32_t(offset); };
    if (!page_starts_read_) {
        page_starts_read_ = true;
        page_starts_.reserve(size_t(count_));
        scan(0, count_, [&](int32_t n, std::string_view bytes) {
            page_starts_.emplace_back(key(title_record_chapter(bytes), article_offset_field(bytes)), n);
        });
        std::sort(page_starts_.begin(), page_starts_.end());
    }
    // Offsets lie from 1 to the largest 32-bit number.
    from = std::max<int64_t>(from, 1);
    to = std::min<int64_t>(to, int64_t(std::numeric_limits<int32_t>::max()) + 1);
    if (chapter < 0 || from >= to) return false;
    if (title) title = title->substr(0, title->find_last_not_of(' ') + 1);
    for (auto at =
             std::lower_bound(page_starts_.begin(), page_starts_.end(), std::pair(key(chapter, from), 0));
         at != page_starts_.end() && at->first < key(chapter, to); ++at)
        if (!title || trimmed_title(at->second) == *title) return true;
    return false;
}

int32_t TitleIndex::find_title(std::string_view key) {
    const int32_t found = search_title(key);
    // The halving compares titles without a leading "'" or "(", so a key that keeps it (the
    // title as stored, as a bookmark, a note, the history or the page's own title asks for
    // it) would pass its record by and land on another page. Such a key is looked up again
    // without that character and counts where the record's whole title is the key.
    const bool met = found < count_ && (compare_title(trimmed_title(found), key, true) == 0 ||
                                        compare_title(trimmed_title(found), key, false) == 0);
    if (!met && title_lead_length(key) == 1) {
        const int32_t again = search_title(key.substr(1));
        if (again < count_ && compare_title(trimmed_title(again), key, false) == 0) return again;
    }
    return found;
}

int32_t TitleIndex::search_title(std::string_view key) {
    load_once();
    const int32_t n = count_;
    // Fewer than two records: the halving below would stop moving before it answers, so
    // the one record (if any) is compared directly and anything else is "past the end".
    if (n < 2) {
        if (n == 1 && (compare_title(trimmed_title(0), key, true) == 0 ||
                       compare_title(trimmed_title(0), key, false) == 0))
            return 0;
        return n;
    }
    int32_t lo = 0, hi = n;
    for (;;) {
        const int32_t mid = probe(lo, hi);
        const int order = compare_title(trimmed_title(mid), key, true);
        if (order == 0) return mid;
        if (order > 0)
            hi = mid;
        else
            lo = mid;
        if (hi == lo + 1) {
            if (compare_title(trimmed_title(lo), key, false) == 0) return lo;
            return hi;
        }
    }
}

int32_t TitleIndex::probe(int32_t lo, int32_t hi) {
    // (hi - lo) / 2 + lo is a whole number or a half: a half goes to the even neighbour.
    const int64_t twice = 2 * int64_t(lo) + (int64_t(hi) - lo);
    if (twice % 2 == 0) return static_cast<int32_t>(twice / 2);
    const int64_t below = twice >= 0 ? twice / 2 : (twice - 1) / 2;
    return static_cast<int32_t>(below % 2 == 0 ? below : below + 1);
}

std::string title_key(std::string_view request) {
    // Folded, then lowered and trimmed in place.
    std::string key = FOLD_ACCENTS(request);
    for (char& c : key) c = rt::lower_char(c);
    key.erase(std::min(key.size(), key.find_last_not_of(' ') + 1));
    return key;
}

std::function<bool(std::string_view title, int64_t from, int64_t to)> indexed_page_starts(int32_t chapter) {
    return [chapter](std::string_view title, int64_t from, int64_t to) {
        return TitleIndex::program_index().page_starts_in(chapter, from, to, title);
    };
}

std::string page_list_name(int32_t chapter, int32_t section) {
    return "c" + std::to_string(chapter) + "s" + std::to_string(section) + "n.idx";
}

std::optional<int32_t> page_list_count(std::string_view windows_path) {
    int32_t length = 0;
    if (!RT_SKIP(length = rt::FileLen(windows_path))) return std::nullopt;
    return record_count(length, PageListRecordSize);
}

std::string page_list_entry(std::string_view windows_path, int32_t index) {
    if (index < 0) return {};
    int32_t f = 0;
    std::string entry(5, '\0');
    bool read = RT_SKIP(f = rt::FreeFile()) &&
                RT_SKIP(rt::Open(windows_path, rt::OpenMode::Binary, f, 0, rt::OpenAccess::Read)) &&
                RT_SKIP(rt::Get(f, static_cast<int64_t>(index) * PageListRecordSize + 1, entry));
    if (f) RT_SKIP(rt::Close(f));
    if (!read) return {};
    // Bytes past the end of the list come back as NUL: no entry there.
    size_t end = entry.find('\0');
    if (end != std::string::npos) entry.resize(end);
    return entry;
}

}  // namespace shell

#include "shell/title_index.h"

#include <sys/stat.h>

#include <cmath>
#include <limits>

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
    std::string field(bytes.substr(from, width));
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

struct FileStamp {
    int64_t size = -1;
    int64_t mtime_ns = 0;
};

std::optional<FileStamp> stamp_of(const std::string& linux_path) {
    struct stat st {};
    if (linux_path.empty() || ::stat(linux_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{static_cast<int64_t>(st.st_size),
                     static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// The comparison value of a record's title: trailing blanks removed, lower-cased, and
// (for the search's probes) without a leading "'" or "(".
std::string comparison_value(std::string_view title, bool strip_lead) {
    size_t end = title.size();
    while (end > 0 && title[end - 1] == ' ') --end;
    std::string v = rt::LCase(title.substr(0, end));
    if (strip_lead && !v.empty() && (v[0] == '\'' || v[0] == '(')) v.erase(0, 1);
    return v;
}

}  // namespace

TitleRecord parse_title_record(std::string_view bytes) {
    TitleRecord r;
    r.Title = std::string(bytes.substr(0, std::min(bytes.size(), TitleWidth)));
    r.Title.resize(TitleWidth, ' ');
    r.ArticleOffset = number_field<int32_t>(bytes, 105, 8);
    r.Chapter = number_field<int16_t>(bytes, 113, 3);
    r.Section = number_field<int16_t>(bytes, 116, 3);
    r.Page = number_field<int32_t>(bytes, 119, 5);
    r.MediaOffset = number_field<int32_t>(bytes, 124, 7);
    return r;
}

TitleIndex& TitleIndex::program_index() {
    static TitleIndex index("");
    std::string path = AppPath + "\\encyc.inf";
    if (index.path_ != path) index = TitleIndex(path);
    index.refresh();
    return index;
}

TitleIndex::TitleIndex(std::string windows_path) : path_(std::move(windows_path)) {}

bool TitleIndex::refresh() {
    auto stamp = stamp_of(linux_path_);
    if (!stamp) {
        // Not found where it was (or never looked up): map the name again.
        linux_path_.clear();
        try {
            linux_path_ = rt::map_path(path_);
        } catch (const rt::Error&) {
        }
        stamp = stamp_of(linux_path_);
    }
    if (!stamp) {
        bytes_.clear();
        size_ = -1;
        count_ = 0;
        return false;
    }
    if (stamp->size == size_ && stamp->mtime_ns == mtime_ns_) return true;
    try {
        bytes_ = read_file_bytes(path_, stamp->size);
    } catch (const rt::Error&) {
        bytes_.clear();
        size_ = -1;
        count_ = 0;
        return false;
    }
    size_ = stamp->size;
    mtime_ns_ = stamp->mtime_ns;
    count_ = record_count(static_cast<int64_t>(bytes_.size()), TitleRecordSize);
    // The last record may be cut short; the missing bytes read as NUL, as a fixed-length
    // read past the end of a file gives them.
    bytes_.resize(static_cast<size_t>(count_) * TitleRecordSize, '\0');
    return true;
}

int32_t TitleIndex::count() {
    load_once();
    return count_;
}

std::string_view TitleIndex::title_bytes(int32_t n) {
    if (n < 0 || n >= count_) return {};
    return std::string_view(bytes_).substr(static_cast<size_t>(n) * TitleRecordSize, TitleWidth);
}

std::optional<TitleRecord> TitleIndex::record(int32_t n) {
    load_once();
    if (n < 0 || n >= count_) return std::nullopt;
    return parse_title_record(
        std::string_view(bytes_).substr(static_cast<size_t>(n) * TitleRecordSize, TitleRecordSize));
}

int32_t TitleIndex::find_title(std::string_view key) {
    load_once();
    const int32_t n = count_;
    // Fewer than two records: the halving below would stop moving before it answers, so
    // the one record (if any) is compared directly and anything else is "past the end".
    if (n < 2) {
        if (n == 1 &&
            (comparison_value(title_bytes(0), true) == key || comparison_value(title_bytes(0), false) == key))
            return 0;
        return n;
    }
    int32_t lo = 0, hi = n;
    for (;;) {
        int32_t mid = probe(lo, hi);
        std::string value = comparison_value(title_bytes(mid), true);
        if (value == key) return mid;
        if (value > key)
            hi = mid;
        else
            lo = mid;
        if (hi == lo + 1) {
            if (comparison_value(title_bytes(lo), false) == key) return lo;
            return hi;
        }
    }
}

int32_t TitleIndex::probe(int32_t lo, int32_t hi) {
    return static_cast<int32_t>(rt::round_half_even((hi - lo) / 2.0 + lo));
}

std::string title_key(std::string_view request) {
    return rt::RTrim(rt::LCase(FOLD_ACCENTS(request)));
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

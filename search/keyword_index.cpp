// smlindex.kwi, read from the program folder:
//   bytes 1 - 7436   676 head lines of 11 bytes for the pairs AA, AB .. ZZ: 2 characters,
//                    V in 7 characters, CR LF; the pair's first entry is at 7436 + V
//   from 7437        entries "word,n" (n: position of the word's record in bigindex.kwi),
//                    sorted by the lower-cased word
// bigindex.kwi, read from the program folder or else the data folder: records
//   "word," one skipped character, back-to-back 5-digit topic numbers, CR LF
// Both are read with one field rule: blanks and line ends before a field are skipped; a
// field runs to the next comma or line end, which goes with it; quotes enclose a field.
#include "search/keyword_index.h"

#include <cmath>
#include <fstream>

#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"

namespace {

// A forward reader of a file from a 1-based position, one 4096-byte block at a time.
class FileCursor {
  public:
    explicit FileCursor(const std::string& windows_path) {
        try {
            in_.open(rt::map_path(windows_path), std::ios::binary);
        } catch (const rt::Error&) {
        }
    }
    bool is_open() const { return in_.is_open(); }
    void seek(int64_t position) {
        in_.clear();
        buffer_.clear();
        at_ = 0;
        in_.seekg(position < 1 ? 0 : position - 1);
        if (!in_) eof_ = true;
    }
    // The next byte, or -1 at the end of the file.
    int peek() {
        if (at_ >= buffer_.size() && !fill()) return -1;
        return static_cast<unsigned char>(buffer_[at_]);
    }
    int get() {
        int c = peek();
        if (c >= 0) ++at_;
        return c;
    }
    // One field by the index files' rule; false at the end of the file before a field.
    bool field(std::string& value) {
        value.clear();
        int c;
        while ((c = peek()) == ' ' || c == '\r' || c == '\n') get();
        if (c < 0) return false;
        bool quoted = false;
        while ((c = get()) >= 0) {
            if (c == '"') {
                quoted = !quoted;
                continue;
            }
            if (!quoted && c == ',') break;
            if (!quoted && (c == '\r' || c == '\n')) {
                if (c == '\r' && peek() == '\n') get();
                break;
            }
            value += static_cast<char>(c);
        }
        return true;
    }

  private:
    bool fill() {
        if (eof_) return false;
        buffer_.resize(4096);
        in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.resize(static_cast<size_t>(std::max<std::streamsize>(in_.gcount(), 0)));
        at_ = 0;
        if (buffer_.empty()) eof_ = true;
        return !buffer_.empty();
    }
    std::ifstream in_;
    std::string buffer_;
    size_t at_ = 0;
    bool eof_ = false;
};

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

}  // namespace

namespace search {

void lookup_keyword(const std::string& word, TopicList& list) {
    const std::string query = rt::LCase(word);
    // The pair's head line, or the line AA for a position before it.
    const std::string upper = rt::UCase(word);
    const int f = upper.empty() ? 0 : static_cast<unsigned char>(upper[0]);
    const int s = upper.size() < 2 ? 0 : static_cast<unsigned char>(upper[1]);
    int64_t head = 1 + 286 * int64_t(f - 65) + 11 * int64_t(s - 65);
    if (head < 1) head = 1;

    int64_t run_position = -1;
    std::string found_word;
    {
        FileCursor small(AppPath + "\\smlindex.kwi");
        if (!small.is_open()) DamagedIndexFile = AppPath + "\\smlindex.kwi";
        if (small.is_open()) {
            small.seek(head);
            std::string line;
            int c;
            while ((c = small.get()) >= 0 && c != '\r' && c != '\n') line += static_cast<char>(c);
            int64_t v = 0;
            bool number = false;
            for (char ch : rt::Trim(rt::Right(line, 7))) {
                if (!is_digit(ch)) {
                    number = false;
                    break;
                }
                v = v * 10 + (ch - '0');
                number = true;
            }
            // A head line is two characters, the 7 of V and a line end.
            if (line.size() != 9 || !number) DamagedIndexFile = AppPath + "\\smlindex.kwi";
            if (number) {
                small.seek(7436 + v);
                std::string w, n;
                while (small.field(w)) {
                    small.field(n);
                    const std::string lw = rt::LCase(w);
                    if (lw.compare(0, query.size(), query) == 0 && lw.size() >= query.size()) {
                        found_word = lw;
                        // A position before the file's start reads from its start; one
                        // beyond the range of a file position (error 6) cannot be moved to
                        // either, so the move is skipped and reading starts there too.
                        const double at = rt::Val(n);
                        run_position = 1;
                        if (at >= 1) RT_SKIP(run_position = rt::CLng(std::trunc(at)));
                        break;
                    }
                    if (lw > query) break;
                }
            }
        }
    }
    if (run_position < 0) {
        append_topic(list, -1);
        return;
    }

    std::string big_path = AppPath + "\\bigindex.kwi";
    FileCursor big(big_path);
    if (!big.is_open()) {
        big = FileCursor(DataDir + "\\bigindex.kwi");
        if (!big.is_open()) {
            DamagedIndexFile = big_path;
            return;
        }
        big_path = DataDir + "\\bigindex.kwi";
    }
    big.seek(run_position - 1);
    std::string w;
    big.field(w);
    const std::string lw = rt::LCase(w);
    // The record found must be the word's own.
    if (lw != found_word) DamagedIndexFile = big_path;
    if (lw.compare(0, query.size(), query) != 0 && lw > query) return;
    big.get();
    for (int32_t count = 0; count < 32767; ++count) {
        char chunk[5];
        int k = 0;
        for (; k < 5; ++k) {
            int c = big.peek();
            if (!is_digit(c)) break;
            chunk[k] = static_cast<char>(big.get());
        }
        if (k < 5) break;
        int32_t value = 0;
        for (char ch : chunk) value = value * 10 + (ch - '0');
        append_topic(list, value);
    }
}

void sort_topic_list(TopicList& list) {
    const int32_t k = entry_count(list);
    if (k == 0) return;
    rt::Array<int32_t> temp(1, k);
    for (int32_t i = 0; i < k; ++i) temp(i + 1) = list(i);
    SHELL_SORT(temp);
    for (int32_t i = 0; i < k; ++i) list(i) = temp(i + 1);
}

}  // namespace search

void LOOKUP_KEYWORD(const std::string& word, rt::Integer slot) {
    if (slot < 1 || slot > 10) return;
    RT_SKIP(search::lookup_keyword(word, WordTopics[static_cast<size_t>(slot.value())]));
}

void SORT_ARRAYS() {
    for (size_t slot = 1; slot <= 10; ++slot) RT_SKIP(search::sort_topic_list(WordTopics[slot]));
}

int16_t FIND_ARTICLE_NUMBER(const search::TopicList& list, search::TopicList& collect, int32_t number) {
    const int32_t k = search::entry_count(list);
    if (k == 0) {
        search::append_topic(collect, number);
        return 2;
    }
    int32_t lo = 0, hi = k - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (list(mid) == number) return 1;
        if (list(mid) > number)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return 0;
}

#include "platform/runtime/text.h"

#include <algorithm>
#include <array>

#include "platform/runtime/error.h"

namespace rt {

namespace {

[[noreturn]] void invalid_call() {
    raise(errnum::InvalidCall);
}

// Characters 0x80..0x9F of Windows-1252; 0xFFFD marks the five unassigned bytes.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                            0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Case tables of the 256 byte values, built once.
struct CaseTables {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
    CaseTables() {
        for (int c = 0; c < 256; ++c) lower[c] = upper[c] = static_cast<unsigned char>(c);
        auto pair = [&](int up, int low) {
            lower[up] = static_cast<unsigned char>(low);
            upper[low] = static_cast<unsigned char>(up);
        };
        for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7) pair(c, c + 32);  // × and ÷ are not letters
        pair(0x8A, 0x9A);                    // Š š
        pair(0x8C, 0x9C);                    // Œ œ
        pair(0x8E, 0x9E);                    // Ž ž
        pair(0x9F, 0xFF);                    // Ÿ ÿ
    }
};
const CaseTables& case_tables() {
    static const CaseTables tables;
    return tables;
}

bool same_char(char a, char b, Compare compare) {
    if (compare == vbBinaryCompare) return a == b;
    return a == b || lower_char(a) == lower_char(b);
}

// 0-based position of `find` in `s` at or after `from`, npos when absent.
size_t find_at(std::string_view s, std::string_view find, size_t from, Compare compare) {
    if (compare == vbBinaryCompare) return s.find(find, from);
    if (find.size() > s.size()) return std::string_view::npos;
    for (size_t i = from; i + find.size() <= s.size(); ++i) {
        size_t k = 0;
        while (k < find.size() && same_char(s[i + k], find[k], compare)) ++k;
        if (k == find.size()) return i;
    }
    return std::string_view::npos;
}

void check_compare(Compare compare) {
    if (compare != vbBinaryCompare && compare != vbTextCompare) invalid_call();
}

}  // namespace

int32_t Len(std::string_view s) {
    return static_cast<int32_t>(std::min<size_t>(s.size(), INT32_MAX));
}

std::string Mid(std::string_view s, int32_t start) {
    if (start < 1) invalid_call();
    if (static_cast<size_t>(start) > s.size()) return {};
    return std::string(s.substr(static_cast<size_t>(start) - 1));
}

std::string Mid(std::string_view s, int32_t start, int32_t length) {
    if (start < 1 || length < 0) invalid_call();
    if (static_cast<size_t>(start) > s.size()) return {};
    return std::string(s.substr(static_cast<size_t>(start) - 1, static_cast<size_t>(length)));
}

void MidAssign(std::string& s, int32_t start, std::string_view replacement) {
    MidAssign(s, start, Len(replacement), replacement);
}

void MidAssign(std::string& s, int32_t start, int32_t length, std::string_view replacement) {
    if (start < 1 || length < 0 || static_cast<size_t>(start) > s.size()) invalid_call();
    size_t pos = static_cast<size_t>(start) - 1;
    size_t n = std::min({static_cast<size_t>(length), replacement.size(), s.size() - pos});
    s.replace(pos, n, replacement.substr(0, n));
}

std::string Left(std::string_view s, int32_t n) {
    if (n < 0) invalid_call();
    return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string Right(std::string_view s, int32_t n) {
    if (n < 0) invalid_call();
    size_t k = std::min(static_cast<size_t>(n), s.size());
    return std::string(s.substr(s.size() - k));
}

int32_t InStr(std::string_view s, std::string_view find, Compare compare) {
    return InStr(1, s, find, compare);
}

int32_t InStr(int32_t start, std::string_view s, std::string_view find, Compare compare) {
    if (start < 1) invalid_call();
    check_compare(compare);
    if (static_cast<size_t>(start) > s.size()) return 0;
    if (find.empty()) return start;
    size_t pos = find_at(s, find, static_cast<size_t>(start) - 1, compare);
    return pos == std::string_view::npos ? 0 : static_cast<int32_t>(pos + 1);
}

int32_t InStrRev(std::string_view s, std::string_view find, int32_t start, Compare compare) {
    if (start == 0 || start < -1) invalid_call();
    check_compare(compare);
    size_t len = s.size();
    size_t end = start == -1 ? len : static_cast<size_t>(start);  // last 1-based end position
    if (end > len) return 0;
    if (find.empty()) return static_cast<int32_t>(end);
    if (find.size() > end) return 0;
    for (size_t i = end - find.size() + 1; i-- > 0;) {
        size_t k = 0;
        while (k < find.size() && same_char(s[i + k], find[k], compare)) ++k;
        if (k == find.size()) return static_cast<int32_t>(i + 1);
    }
    return 0;
}

int32_t StrComp(std::string_view a, std::string_view b, Compare compare) {
    check_compare(compare);
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(compare == vbTextCompare ? lower_char(a[i]) : a[i]);
        auto cb = static_cast<unsigned char>(compare == vbTextCompare ? lower_char(b[i]) : b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

char lower_char(char c) {
    return static_cast<char>(case_tables().lower[static_cast<unsigned char>(c)]);
}

char upper_char(char c) {
    return static_cast<char>(case_tables().upper[static_cast<unsigned char>(c)]);
}

std::string LCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower_char(c);
    return out;
}

std::string UCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper_char(c);
    return out;
}

bool equals_text(std::string_view a, std::string_view b) {
    return StrComp(a, b, vbTextCompare) == 0;
}

std::string LTrim(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
    size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

std::string Chr(int32_t code) {
    if (code < 0 || code > 255) invalid_call();
    return std::string(1, static_cast<char>(code));
}

int32_t Asc(std::string_view s) {
    if (s.empty()) invalid_call();
    return static_cast<unsigned char>(s[0]);
}

std::string String(int32_t n, char ch) {
    if (n < 0) invalid_call();
    return std::string(static_cast<size_t>(n), ch);
}

std::string String(int32_t n, int32_t code) {
    if (code < 0 || code > 255) invalid_call();
    return String(n, static_cast<char>(code));
}

std::string String(int32_t n, std::string_view ch) {
    if (ch.empty()) invalid_call();
    return String(n, ch[0]);
}

std::string String(int32_t n, const char* ch) {
    return String(n, std::string_view(ch));
}

std::string Space(int32_t n) {
    return String(n, ' ');
}

std::string Replace(std::string_view expression, std::string_view find, std::string_view replacement,
                    int32_t start, int32_t count, Compare compare) {
    if (start < 1 || count < -1) invalid_call();
    check_compare(compare);
    if (static_cast<size_t>(start) > expression.size()) return {};
    std::string_view rest = expression.substr(static_cast<size_t>(start) - 1);
    if (find.empty() || count == 0) return std::string(rest);
    std::string out;
    size_t pos = 0;
    for (int32_t done = 0; count == -1 || done < count; ++done) {
        size_t hit = find_at(rest, find, pos, compare);
        if (hit == std::string_view::npos) break;
        out.append(rest.substr(pos, hit - pos));
        out.append(replacement);
        pos = hit + find.size();
    }
    out.append(rest.substr(pos));
    return out;
}

std::vector<std::string> Split(std::string_view expression, std::string_view delimiter, int32_t limit,
                               Compare compare) {
    if (limit < -1) invalid_call();
    check_compare(compare);
    std::vector<std::string> parts;
    if (expression.empty() || limit == 0) return parts;
    if (delimiter.empty() || limit == 1) {
        parts.emplace_back(expression);
        return parts;
    }
    size_t pos = 0;
    while (limit == -1 || static_cast<int32_t>(parts.size()) < limit - 1) {
        size_t hit = find_at(expression, delimiter, pos, compare);
        if (hit == std::string_view::npos) break;
        parts.emplace_back(expression.substr(pos, hit - pos));
        pos = hit + delimiter.size();
    }
    parts.emplace_back(expression.substr(pos));
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(delimiter);
        out.append(parts[i]);
    }
    return out;
}

char32_t cp1252_to_unicode(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) return kHigh[c - 0x80];
    return c;
}

int32_t unicode_to_cp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int32_t>(cp);
    if (cp == 0xFFFD) return -1;
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<int32_t>(0x80 + i);
    return -1;
}

std::string to_utf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (char ch : cp1252) {
        char32_t cp = cp1252_to_unicode(static_cast<unsigned char>(ch));
        if (cp == 0xFFFD) {
            out.push_back('?');
        } else if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {

thread_local uint64_t g_letters_not_held = 0;

// from_utf8, marking in `not_held` when it is given.
std::string from_utf8_marking(std::string_view utf8, std::vector<bool>* not_held) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        size_t n = b < 0x80             ? 1
                   : (b & 0xE0) == 0xC0 ? 2
                   : (b & 0xF0) == 0xE0 ? 3
                   : (b & 0xF8) == 0xF0 ? 4
                                        : 0;
        char32_t cp = 0;
        bool ok = n != 0 && i + n <= utf8.size();
        if (ok) {
            cp = n == 1 ? b : b & (0x7F >> n);
            for (size_t k = 1; k < n && ok; ++k) {
                auto c = static_cast<unsigned char>(utf8[i + k]);
                ok = (c & 0xC0) == 0x80;
                cp = (cp << 6) | (c & 0x3F);
            }
            // Overlong forms, surrogates and values past U+10FFFF are not characters.
            static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            ok = ok && cp >= kMin[n] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (!ok) {
            out.push_back('?');
            if (not_held) not_held->push_back(false);
            ++i;
            continue;
        }
        int32_t c = unicode_to_cp1252(cp);
        if (c < 0) ++g_letters_not_held;
        out.push_back(c < 0 ? '?' : static_cast<char>(c));
        if (not_held) not_held->push_back(c < 0);
        i += n;
    }
    return out;
}

}  // namespace

uint64_t letters_not_held() {
    return g_letters_not_held;
}
std::string from_utf8(std::string_view utf8) {
    return from_utf8_marking(utf8, nullptr);
}
std::string from_utf8(std::string_view utf8, std::vector<bool>& not_held) {
    not_held.clear();
    return from_utf8_marking(utf8, &not_held);
}

}  // namespace rt

#include "text1252.h"

#include <array>
#include <stdexcept>

namespace bookc {
namespace {

// Unicode code points of Windows-1252 bytes 0x80-0x9F; 0 marks the five unused bytes.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int to_byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp && cp != 0) return 0x80 + i;
    return -1;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string utf8_to_1252(std::string_view s, std::string_view where) {
    std::string out;
    out.reserve(s.size());
    auto fail = [&](const char* what) {
        throw std::runtime_error(std::string(where) + (where.empty() ? "" : ": ") + what);
    };
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        char32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else
            fail("malformed UTF-8");
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size()) fail("malformed UTF-8");
            unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) fail("malformed UTF-8");
            cp = (cp << 6) | (cc & 0x3F);
        }
        i += extra + 1;
        int b = to_byte(cp);
        if (b < 0) fail("character not in Windows-1252");
        out += static_cast<char>(b);
    }
    return out;
}

std::string cp1252_to_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (c >= 0x80 && c < 0xA0) {
            char32_t cp = kHigh[c - 0x80];
            append_utf8(out, cp ? cp : U'?');
        } else {
            append_utf8(out, c);
        }
    }
    return out;
}

std::string lcase(std::string_view s) {
    std::string out(s);
    for (char& ch : out) {
        unsigned char c = ch;
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            ch = static_cast<char>(c + 32);
        else if (c == 0x8A || c == 0x8C || c == 0x8E)
            ch = static_cast<char>(c + 16);  // Š Œ Ž
        else if (c == 0x9F)
            ch = static_cast<char>(0xFF);  // Ÿ
    }
    return out;
}

std::string rtrim(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string_view trimmed(std::string_view s) {
    size_t a = 0, n = s.size();
    while (a < n && s[a] == ' ') ++a;
    while (n > a && s[n - 1] == ' ') --n;
    return s.substr(a, n - a);
}

std::string trim(std::string_view s) {
    return std::string(trimmed(s));
}

std::string fold_accents(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        const char* r = nullptr;
        switch (c) {
            case 192:
            case 193:
            case 194:
            case 195:
            case 196:
            case 197:
                r = "A";
                break;
            case 198:
                r = "Ae";
                break;
            case 199:
                r = "C";
                break;
            case 200:
            case 201:
            case 202:
            case 203:
                r = "E";
                break;
            case 204:
            case 205:
            case 206:
            case 207:
                r = "I";
                break;
            case 208:
                r = "D";
                break;
            case 209:
                r = "N";
                break;
            case 210:
            case 211:
            case 212:
            case 213:
            case 214:
            case 216:
                r = "O";
                break;
            case 217:
            case 218:
            case 219:
            case 220:
                r = "U";
                break;
            case 221:
                r = "Y";
                break;
            case 223:
                r = "B";
                break;
            case 224:
            case 225:
            case 226:
            case 227:
            case 228:
            case 229:
            case 230:
                r = "a";
                break;
            case 231:
                r = "c";
                break;
            case 232:
            case 233:
            case 234:
            case 235:
                r = "e";
                break;
            case 236:
            case 237:
            case 238:
            case 239:
                r = "i";
                break;
            case 241:
                r = "n";
                break;
            case 242:
            case 243:
            case 244:
            case 245:
            case 246:
            case 248:
                r = "o";
                break;
            case 249:
            case 250:
            case 251:
            case 252:
            case 253:
            case 255:
                r = "u";
                break;
            case 150:
            case 151:
                r = "-";
                break;
            default:
                break;
        }
        if (r)
            out += r;
        else
            out += static_cast<char>(c);
    }
    return trim(out);
}

bool reads_as_number(std::string_view text) {
    std::string t = trim(text);
    if (t.empty()) return false;
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    bool digit = false, dot = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digit = true;
        else if (t[i] == '.' && !dot)
            dot = true;
        else if (t[i] == ',')
            continue;
        else
            return false;
    }
    return digit;
}

}  // namespace bookc

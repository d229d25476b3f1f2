#include "platform/runtime/format.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"

namespace rt {

namespace {

// ---- Pattern scanning shared by numbers and dates ---------------------------------------

// Calls `literal(text)` for quoted and escaped text and `other(i)` for every other
// character index; `other` returns how many characters it consumed (at least 1).
template <class Literal, class Other>
void scan_pattern(std::string_view p, Literal literal, Other other) {
    size_t i = 0;
    while (i < p.size()) {
        char c = p[i];
        if (c == '"') {
            size_t end = p.find('"', i + 1);
            if (end == std::string_view::npos) end = p.size();
            literal(p.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '\\') {
            if (i + 1 < p.size()) literal(p.substr(i + 1, 1));
            i += 2;
        } else {
            i += other(i);
        }
    }
}

// The sections of a pattern split at ";" outside quotes and escapes.
std::vector<std::string_view> split_sections(std::string_view p) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    scan_pattern(
        p, [](std::string_view) {},
        [&](size_t i) {
            if (p[i] == ';') {
                sections.push_back(p.substr(start, i - start));
                start = i + 1;
            }
            return size_t{1};
        });
    sections.push_back(p.substr(start));
    return sections;
}

bool is_date_letter(char c) {
    switch (lower_char(c)) {
        case 'd':
        case 'm':
        case 'y':
        case 'h':
        case 'n':
        case 's':
        case 'w':
        case 'q':
        case 't':
        case 'c':
            return true;
        default:
            return false;
    }
}

bool starts_with_text(std::string_view s, size_t i, std::string_view word) {
    return s.size() - i >= word.size() && equals_text(s.substr(i, word.size()), word);
}

// A pattern with date or time codes and no digit placeholders formats a date.
bool is_date_pattern(std::string_view p) {
    bool digits = false;
    bool date = false;
    scan_pattern(
        p, [](std::string_view) {},
        [&](size_t i) {
            if (p[i] == '0' || p[i] == '#')
                digits = true;
            else if (is_date_letter(p[i]) || starts_with_text(p, i, "a/p") || starts_with_text(p, i, "am/pm"))
                date = true;
            return size_t{1};
        });
    return date && !digits;
}

// ---- Numbers -----------------------------------------------------------------------------

// |v| rounded to `decimals` places, a half away from zero, as whole digits (no leading
// zeros, "" for zero) and exactly `decimals` fraction digits. Works on the 15 significant
// digits of the value, so 0.125 and 2.675 round as written.
void round_decimal(double v, int decimals, std::string& whole, std::string& fraction) {
    whole.clear();
    fraction.assign(static_cast<size_t>(decimals), '0');
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v)) return;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    std::string mant;
    const char* e = buf;
    for (; *e && *e != 'e'; ++e)
        if (*e >= '0' && *e <= '9') mant.push_back(*e);
    int point = std::atoi(e + 1) + 1;  // digits before the decimal point
    int keep = point + decimals;
    if (keep < 0) return;
    std::string digits;
    if (keep >= static_cast<int>(mant.size())) {
        digits = mant + std::string(static_cast<size_t>(keep) - mant.size(), '0');
    } else {
        digits = mant.substr(0, static_cast<size_t>(keep));
        if (mant[static_cast<size_t>(keep)] >= '5') {
            int k = keep - 1;
            for (; k >= 0 && digits[static_cast<size_t>(k)] == '9'; --k) digits[static_cast<size_t>(k)] = '0';
            if (k >= 0) {
                ++digits[static_cast<size_t>(k)];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    }
    if (point > 0) {
        whole = digits.substr(0, static_cast<size_t>(point));
        fraction = digits.substr(static_cast<size_t>(point));
    } else {
        fraction = std::string(static_cast<size_t>(-point), '0') + digits;
    }
    fraction.resize(static_cast<size_t>(decimals), '0');
    size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? std::string() : whole.substr(nz);
}

// v * 10^e in two steps, so that the power stays finite for the smallest values.
double scale10(double v, int e) {
    if (e > 300) return v * 1e300 * std::pow(10.0, e - 300);
    return v * std::pow(10.0, e);
}

enum class Tok { Literal, Zero, Hash, Point, Comma, Percent, Exp };

struct Token {
    Tok kind;
    std::string text;  // literal text; for Exp the "E+" / "e-" code
};

std::vector<Token> number_tokens(std::string_view p) {
    std::vector<Token> toks;
    auto add_literal = [&](std::string_view text) {
        if (!toks.empty() && toks.back().kind == Tok::Literal)
            toks.back().text.append(text);
        else
            toks.push_back({Tok::Literal, std::string(text)});
    };
    scan_pattern(p, add_literal, [&](size_t i) -> size_t {
        char c = p[i];
        switch (c) {
            case '0':
                toks.push_back({Tok::Zero, {}});
                return 1;
            case '#':
                toks.push_back({Tok::Hash, {}});
                return 1;
            case '.':
                toks.push_back({Tok::Point, {}});
                return 1;
            case ',':
                toks.push_back({Tok::Comma, {}});
                return 1;
            case '%':
                toks.push_back({Tok::Percent, {}});
                return 1;
            case 'E':
            case 'e':
                if (i + 1 < p.size() && (p[i + 1] == '+' || p[i + 1] == '-')) {
                    toks.push_back({Tok::Exp, std::string(p.substr(i, 2))});
                    return 2;
                }
                break;
            default:
                break;
        }
        add_literal(p.substr(i, 1));
        return 1;
    });
    return toks;
}

bool is_digit_tok(const Token& t) {
    return t.kind == Tok::Zero || t.kind == Tok::Hash;
}

// One section of a number pattern applied to |value|; `negative` adds the minus sign.
std::string format_section(double value, std::string_view pattern, bool negative) {
    std::vector<Token> toks = number_tokens(pattern);
    size_t n = toks.size();
    size_t exp_at = n;
    for (size_t i = 0; i < n; ++i)
        if (toks[i].kind == Tok::Exp) {
            exp_at = i;
            break;
        }
    size_t point_at = exp_at;
    for (size_t i = 0; i < exp_at; ++i)
        if (toks[i].kind == Tok::Point) {
            point_at = i;
            break;
        }

    // Placeholders of the whole part, the fraction and the exponent.
    int first_digit = -1, last_whole_digit = -1, whole_zeros = 0, decimals = 0;
    for (size_t i = 0; i < point_at; ++i)
        if (is_digit_tok(toks[i])) {
            if (first_digit < 0) first_digit = static_cast<int>(i);
            last_whole_digit = static_cast<int>(i);
            if (toks[i].kind == Tok::Zero) ++whole_zeros;
        }
    for (size_t i = point_at; i < exp_at; ++i)
        if (is_digit_tok(toks[i])) ++decimals;
    int exp_zeros = 0;
    for (size_t i = exp_at; i < n; ++i)
        if (toks[i].kind == Tok::Zero) ++exp_zeros;

    // Commas between whole-part digits group; commas right after the last whole digit
    // (before the point or the end) scale by 1000 each.
    bool grouping = false;
    int scale = 0;
    double v = std::fabs(value);
    for (size_t i = 0; i < point_at; ++i) {
        if (toks[i].kind != Tok::Comma) continue;
        if (static_cast<int>(i) > first_digit && static_cast<int>(i) < last_whole_digit)
            grouping = true;
        else if (first_digit >= 0 && static_cast<int>(i) > last_whole_digit)
            ++scale;
    }
    for (const Token& t : toks)
        if (t.kind == Tok::Percent) v *= 100;
    for (int k = 0; k < scale; ++k) v /= 1000;

    std::string whole, fraction;
    int exponent = 0;
    if (exp_at < n) {
        int whole_places = 0;
        for (size_t i = 0; i < point_at; ++i)
            if (is_digit_tok(toks[i])) ++whole_places;
        whole_places = std::max(whole_places, 1);
        if (v != 0 && std::isfinite(v)) {
            exponent = static_cast<int>(std::floor(std::log10(v))) - (whole_places - 1);
            round_decimal(scale10(v, -exponent), decimals, whole, fraction);
            if (whole.size() > static_cast<size_t>(whole_places)) {  // rounded up to one more digit
                ++exponent;
                round_decimal(scale10(v, -exponent), decimals, whole, fraction);
            }
        } else {
            fraction.assign(static_cast<size_t>(decimals), '0');
        }
    } else {
        round_decimal(v, decimals, whole, fraction);
    }

    // Trailing zeros under "#" placeholders of the fraction are dropped.
    std::vector<Tok> frac_kinds;
    for (size_t i = point_at; i < exp_at; ++i)
        if (is_digit_tok(toks[i])) frac_kinds.push_back(toks[i].kind);
    size_t shown = fraction.size();
    while (shown > 0 && frac_kinds[shown - 1] == Tok::Hash && fraction[shown - 1] == '0') --shown;

    bool all_zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
    std::string out = negative && !all_zero ? "-" : "";

    // Whole part. With grouping the digits go in one block at the placeholders;
    // otherwise they fill the placeholders from the right, the leftmost taking the rest.
    std::string whole_text;
    if (grouping) {
        whole_text = whole;
        if (whole_text.size() < static_cast<size_t>(whole_zeros))
            whole_text.insert(0, static_cast<size_t>(whole_zeros) - whole_text.size(), '0');
        const char sep = thousands_separator();
        for (int k = static_cast<int>(whole_text.size()) - 3; k > 0; k -= 3)
            whole_text.insert(static_cast<size_t>(k), 1, sep);
    }
    std::vector<std::string> pieces(point_at);
    size_t remaining = whole.size();
    for (size_t i = point_at; i-- > 0;) {
        const Token& t = toks[i];
        if (t.kind == Tok::Literal) {
            if (!grouping || static_cast<int>(i) < first_digit || static_cast<int>(i) > last_whole_digit)
                pieces[i] = t.text;
        } else if (t.kind == Tok::Percent) {
            pieces[i].assign(1, '%');
        } else if (is_digit_tok(t)) {
            if (grouping) {
                if (static_cast<int>(i) == first_digit) pieces[i] = whole_text;
            } else if (static_cast<int>(i) == first_digit) {
                pieces[i] = remaining > 0 ? whole.substr(0, remaining) : (t.kind == Tok::Zero ? "0" : "");
                remaining = 0;
            } else if (remaining > 0) {
                pieces[i] = whole.substr(--remaining, 1);
            } else if (t.kind == Tok::Zero) {
                pieces[i] = "0";
            }
        }
    }
    for (const std::string& piece : pieces) out += piece;

    // Point, fraction and anything after it.
    size_t digit = 0;
    for (size_t i = point_at; i < n; ++i) {
        const Token& t = toks[i];
        if (i >= exp_at) {
            if (t.kind == Tok::Exp) {
                out += t.text[0];
                if (exponent < 0)
                    out += '-';
                else if (t.text[1] == '+')
                    out += '+';
                std::string e = std::to_string(std::abs(exponent));
                if (e.size() < static_cast<size_t>(exp_zeros))
                    e.insert(0, static_cast<size_t>(exp_zeros) - e.size(), '0');
                out += e;
            } else if (t.kind == Tok::Literal) {
                out += t.text;
            } else if (t.kind == Tok::Percent) {
                out += '%';
            }
            continue;
        }
        switch (t.kind) {
            case Tok::Point:
                if (i == point_at) out += decimal_separator();
                break;
            case Tok::Zero:
            case Tok::Hash:
                if (digit < shown) out += fraction[digit];
                ++digit;
                break;
            case Tok::Literal:
                out += t.text;
                break;
            case Tok::Percent:
                out += '%';
                break;
            case Tok::Comma:
            case Tok::Exp:
                break;
        }
    }
    return out;
}

// ---- Dates -------------------------------------------------------------------------------

std::string two(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// The next letter after position i outside quotes, or 0.
char next_letter(std::string_view p, size_t i) {
    for (; i < p.size(); ++i) {
        char c = p[i];
        if (c == '"') {
            size_t end = p.find('"', i + 1);
            if (end == std::string_view::npos) return 0;
            i = end;
        } else if (c == '\\') {
            ++i;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            return lower_char(c);
        }
    }
    return 0;
}

const std::string_view kAmPm[] = {"am/pm", "a/p", "ampm"};

}  // namespace

std::string format_date(double date, std::string_view pattern) {
    const DateParts d = date_parts(date);
    bool twelve_hour = false;
    scan_pattern(
        pattern, [](std::string_view) {},
        [&](size_t i) {
            for (auto code : kAmPm)
                if (starts_with_text(pattern, i, code)) twelve_hour = true;
            return size_t{1};
        });

    std::string out;
    char last_code = 0;  // the last date code written, to read "m" after "h" as minutes
    auto hour_text = [&](bool padded) {
        int h = d.hour;
        if (twelve_hour) h = h % 12 == 0 ? 12 : h % 12;
        return padded ? two(h) : std::to_string(h);
    };
    scan_pattern(
        pattern, [&](std::string_view text) { out.append(text); },
        [&](size_t i) -> size_t {
            for (auto code : kAmPm) {
                if (!starts_with_text(pattern, i, code)) continue;
                bool pm = d.hour >= 12;
                bool upper = pattern[i] >= 'A' && pattern[i] <= 'Z';
                std::string mark = code == "a/p" ? (pm ? "p" : "a") : (pm ? "pm" : "am");
                out += upper ? UCase(mark) : mark;
                return code.size();
            }
            char c = lower_char(pattern[i]);
            if (!is_date_letter(c)) {
                out += pattern[i];
                return 1;
            }
            size_t run = 1;
            while (i + run < pattern.size() && lower_char(pattern[i + run]) == c) ++run;
            switch (c) {
                case 'd':
                    if (run == 1)
                        out += std::to_string(d.day);
                    else if (run == 2)
                        out += two(d.day);
                    else if (run == 3)
                        out += WeekdayName(d.weekday, true);
                    else if (run == 4)
                        out += WeekdayName(d.weekday);
                    else if (run == 5)
                        out += format_date(date, "m/d/yyyy");
                    else
                        out += format_date(date, "dddd, mmmm d, yyyy");
                    break;
                case 'm':
                    if (run <= 2 && (last_code == 'h' || next_letter(pattern, i + run) == 's')) {
                        out += run == 1 ? std::to_string(d.minute) : two(d.minute);
                        c = 'n';
                    } else if (run <= 2) {
                        out += run == 1 ? std::to_string(d.month) : two(d.month);
                    } else {
                        out += MonthName(d.month, run == 3);
                    }
                    break;
                case 'y':
                    if (run == 1)
                        out += std::to_string(d.day_of_year);
                    else if (run < 4)
                        out += two(d.year % 100) + (run == 3 ? std::to_string(d.day_of_year) : "");
                    else
                        out += std::to_string(d.year);
                    break;
                case 'h':
                    out += hour_text(run >= 2);
                    break;
                case 'n':
                    out += run == 1 ? std::to_string(d.minute) : two(d.minute);
                    break;
                case 's':
                    out += run == 1 ? std::to_string(d.second) : two(d.second);
                    break;
                case 'w':
                    if (run == 1)
                        out += std::to_string(d.weekday);
                    else {
                        // Week of the year, weeks starting on Sunday, 1 January in week 1.
                        int jan1_weekday = ((d.weekday - 1 - (d.day_of_year - 1)) % 7 + 7) % 7;
                        out += std::to_string((d.day_of_year - 1 + jan1_weekday) / 7 + 1);
                    }
                    break;
                case 'q':
                    out += std::to_string((d.month - 1) / 3 + 1);
                    break;
                case 't':
                    if (run == 5)
                        out += format_date(date, "h:mm:ss AM/PM");
                    else
                        out += std::string(pattern.substr(i, run));
                    break;
                case 'c': {
                    double whole = std::trunc(date);
                    bool has_time = whole != date;
                    if (whole != 0 || !has_time) out += format_date(date, "m/d/yyyy");
                    if (has_time) {
                        if (whole != 0) out += ' ';
                        out += format_date(date, "h:mm:ss AM/PM");
                    }
                    break;
                }
                default:
                    break;
            }
            last_code = c;
            return run;
        });
    return out;
}

std::string format_number(double value, std::string_view pattern) {
    std::vector<std::string_view> sections = split_sections(pattern);
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return format_section(value, sections[1], false);
    if (value == 0 && sections.size() >= 3 && !sections[2].empty())
        return format_section(value, sections[2], false);
    return format_section(value, sections[0], value < 0);
}

namespace {

// The named formats, in the English forms.
std::string_view named_pattern(std::string_view name) {
    struct Named {
        std::string_view name, pattern;
    };
    static constexpr Named kNamed[] = {
        {"Fixed", "0.00"},
        {"Standard", "#,##0.00"},
        {"Percent", "0.00%"},
        {"Scientific", "0.00E+00"},
        {"Long Date", "dddd, mmmm d, yyyy"},
        {"Medium Date", "dd-mmm-yy"},
        {"Short Date", "m/d/yyyy"},
        {"Long Time", "h:mm:ss AM/PM"},
        {"Medium Time", "hh:mm AM/PM"},
        {"Short Time", "hh:mm"},
    };
    for (const Named& n : kNamed)
        if (equals_text(name, n.name)) return n.pattern;
    return {};
}

std::string format_value(double value, std::string_view pattern) {
    if (pattern.empty() || equals_text(pattern, "General Number")) return CStr(value);
    if (equals_text(pattern, "General Date")) return format_date(value, "c");
    if (equals_text(pattern, "Yes/No")) return value != 0 ? "Yes" : "No";
    if (equals_text(pattern, "True/False")) return value != 0 ? "True" : "False";
    if (equals_text(pattern, "On/Off")) return value != 0 ? "On" : "Off";
    std::string_view named = named_pattern(pattern);
    if (!named.empty()) pattern = named;
    if (!std::isfinite(value)) return CStr(value);
    return is_date_pattern(pattern) ? format_date(value, pattern) : format_number(value, pattern);
}

}  // namespace

std::string Format(double value, std::string_view pattern) {
    return format_value(value, pattern);
}

std::string Format(int32_t value, std::string_view pattern) {
    return pattern.empty() ? CStr(value) : format_value(value, pattern);
}

std::string Format(int64_t value, std::string_view pattern) {
    return pattern.empty() ? CStr(value) : format_value(static_cast<double>(value), pattern);
}

std::string Format(bool value, std::string_view pattern) {
    return pattern.empty() ? CStr(value) : format_value(value ? -1.0 : 0.0, pattern);
}

std::string Format(std::string_view text, std::string_view pattern) {
    if (pattern.empty()) return std::string(text);
    if (auto number = parse_number(text)) return format_value(*number, pattern);
    bool lower = false, upper = false;
    scan_pattern(
        pattern, [](std::string_view) {},
        [&](size_t i) {
            if (pattern[i] == '<') lower = true;
            if (pattern[i] == '>') upper = true;
            return size_t{1};
        });
    if (upper) return UCase(text);
    if (lower) return LCase(text);
    return std::string(text);
}

}  // namespace rt

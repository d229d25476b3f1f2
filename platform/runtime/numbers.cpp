#include "platform/runtime/numbers.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace rt {

namespace {

std::atomic<char> g_decimal{'.'};
std::atomic<char> g_thousands{','};

[[noreturn]] void overflow() {
    raise(errnum::Overflow);
}
[[noreturn]] void type_mismatch() {
    raise(errnum::TypeMismatch);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int digit_value(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

// The value of a run of hex or octal digits: a 16-bit Integer when the digits fit in
// 4 hex / 6 octal digits (so "&HFFFF" is -1), else a 32-bit Long; too many digits
// overflow.
double radix_value(std::string_view digits, int base) {
    uint64_t v = 0;
    for (char c : digits) {
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit_value(c, base));
        if (v > 0xFFFFFFFFull) overflow();
    }
    if (v <= 0xFFFF && digits.size() <= (base == 16 ? 4u : 6u))
        return static_cast<int16_t>(static_cast<uint16_t>(v));
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// A clean decimal text ("-12.5e3") to a double; error 6 beyond the double range.
double decimal_value(const std::string& clean) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Underflow to zero is a value; overflow is not.
        size_t e = clean.find_first_of("eE");
        if (e != std::string::npos && clean.find('-', e) != std::string::npos) return 0.0;
        overflow();
    }
    if (ec != std::errc() || ptr != clean.data() + clean.size() || !std::isfinite(v)) overflow();
    return v;
}

enum class Parse { Number, NotNumber, Overflow };

// The strict parser behind CDbl(text) and IsNumeric.
Parse parse_strict(std::string_view s, double& out) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    if (s.empty()) return Parse::NotNumber;
    try {
        if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
            int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
            std::string_view digits = s.substr(2);
            if (digits.empty()) return Parse::NotNumber;
            for (char c : digits)
                if (digit_value(c, base) < 0) return Parse::NotNumber;
            out = radix_value(digits, base);
            return Parse::Number;
        }
        const char dec = decimal_separator();
        const char thou = thousands_separator();
        std::string clean;
        size_t i = 0;
        if (s[i] == '+' || s[i] == '-') {
            if (s[i] == '-') clean.push_back('-');
            ++i;
            while (i < s.size() && blank(s[i])) ++i;
        }
        size_t digits = 0;
        for (; i < s.size(); ++i) {
            if (is_digit(s[i])) {
                clean.push_back(s[i]);
                ++digits;
            } else if (s[i] == thou && thou != dec && digits > 0 && i + 1 < s.size() && is_digit(s[i + 1])) {
                continue;  // a thousands separator between digits of the whole part
            } else {
                break;
            }
        }
        if (i < s.size() && s[i] == dec) {
            clean.push_back('.');
            for (++i; i < s.size() && is_digit(s[i]); ++i, ++digits) clean.push_back(s[i]);
        }
        if (digits == 0) return Parse::NotNumber;
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
            clean.push_back('e');
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean.push_back(s[i++]);
            size_t exp_digits = 0;
            for (; i < s.size() && is_digit(s[i]); ++i, ++exp_digits) clean.push_back(s[i]);
            if (exp_digits == 0) return Parse::NotNumber;
        }
        if (i != s.size()) return Parse::NotNumber;
        out = decimal_value(clean);
        return Parse::Number;
    } catch (const Error&) {
        return Parse::Overflow;
    }
}

double number_from_text(std::string_view text) {
    double v = 0;
    switch (parse_strict(text, v)) {
        case Parse::Number:
            return v;
        case Parse::Overflow:
            overflow();
        case Parse::NotNumber:
            break;
    }
    type_mismatch();
}

template <class T>
T whole(double x) {
    double r = round_half_even(x);
    if (!(r >= static_cast<double>(std::numeric_limits<T>::min()) &&
          r <= static_cast<double>(std::numeric_limits<T>::max())))
        overflow();
    return static_cast<T>(r);
}

std::string with_sign_blank(std::string text) {
    if (text.empty() || text[0] != '-') text.insert(text.begin(), ' ');
    return text;
}

}  // namespace

void set_decimal_separator(char c) {
    g_decimal = c;
}
char decimal_separator() {
    return g_decimal;
}
void set_thousands_separator(char c) {
    g_thousands = c;
}
char thousands_separator() {
    return g_thousands;
}

double round_half_even(double x) {
    if (!std::isfinite(x)) return x;
    double r = std::floor(x);
    double diff = x - r;  // exact for doubles
    if (diff > 0.5) return r + 1;
    if (diff < 0.5) return r;
    return std::fmod(r, 2.0) == 0 ? r : r + 1;
}

int16_t to_int16(int64_t v) {
    return Integer::narrow(v);
}
int32_t to_int32(int64_t v) {
    return Long::narrow(v);
}

int16_t CInt(double x) {
    return whole<int16_t>(x);
}
int32_t CLng(double x) {
    return whole<int32_t>(x);
}
uint8_t CByte(double x) {
    return whole<uint8_t>(x);
}

float CSng(double x) {
    if (std::isnan(x) || std::fabs(x) > static_cast<double>(FLT_MAX)) overflow();
    return static_cast<float>(x);
}

bool CBool(double x) {
    if (std::isnan(x)) overflow();
    return x != 0;
}

int16_t CInt(std::string_view text) {
    return CInt(number_from_text(text));
}
int32_t CLng(std::string_view text) {
    return CLng(number_from_text(text));
}
uint8_t CByte(std::string_view text) {
    return CByte(number_from_text(text));
}
double CDbl(std::string_view text) {
    return number_from_text(text);
}
float CSng(std::string_view text) {
    return CSng(number_from_text(text));
}

bool CBool(std::string_view text) {
    std::string t = Trim(text);
    if (equals_text(t, "True")) return true;
    if (equals_text(t, "False")) return false;
    return number_from_text(t) != 0;
}

std::optional<double> parse_number(std::string_view text) {
    double v = 0;
    if (parse_strict(text, v) == Parse::Number) return v;
    return std::nullopt;
}

bool IsNumeric(std::string_view text) {
    return parse_number(text).has_value();
}

double Int(double x) {
    return std::floor(x);
}
double Fix(double x) {
    return std::trunc(x);
}

double divide(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) overflow();
    if (b == 0) {
        if (a == 0) overflow();
        raise(errnum::DivisionByZero);
    }
    double r = a / b;
    if (!std::isfinite(r)) overflow();
    return r;
}

int32_t IntDiv(double a, double b) {
    int32_t la = CLng(a);
    int32_t lb = CLng(b);
    if (lb == 0) raise(errnum::DivisionByZero);
    return to_int32(static_cast<int64_t>(la) / lb);
}

int32_t Mod(double a, double b) {
    int32_t la = CLng(a);
    int32_t lb = CLng(b);
    if (lb == 0) raise(errnum::DivisionByZero);
    return static_cast<int32_t>(static_cast<int64_t>(la) % lb);
}

int16_t add16(int32_t a, int32_t b) {
    return to_int16(int64_t(a) + b);
}
int16_t sub16(int32_t a, int32_t b) {
    return to_int16(int64_t(a) - b);
}
int16_t mul16(int32_t a, int32_t b) {
    return to_int16(int64_t(a) * b);
}

int32_t add32(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) overflow();
    return to_int32(r);
}
int32_t mul32(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) overflow();
    return to_int32(r);
}

double Val(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    auto skip_blanks = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    };
    skip_blanks();
    if (i < n && text[i] == '&') {
        ++i;
        int base = 8;
        if (i < n && (text[i] == 'H' || text[i] == 'h'))
            base = 16, ++i;
        else if (i < n && (text[i] == 'O' || text[i] == 'o'))
            ++i;
        std::string digits;
        for (; i < n; ++i) {
            if (text[i] == ' ' || text[i] == '\t' || text[i] == '\n') continue;
            if (digit_value(text[i], base) < 0) break;
            digits.push_back(text[i]);
        }
        return digits.empty() ? 0.0 : radix_value(digits, base);
    }
    std::string clean;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') clean.push_back('-');
        ++i;
    }
    size_t digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') continue;
        if (is_digit(c)) {
            clean.push_back(c);
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
            clean.push_back('.');
        } else {
            break;
        }
    }
    if (digits == 0) return 0.0;
    if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::string exp = "e";
        ++i;
        skip_blanks();
        if (i < n && (text[i] == '+' || text[i] == '-')) exp.push_back(text[i++]);
        size_t exp_digits = 0;
        size_t kept = 0;
        for (; i < n; ++i) {
            if (text[i] == ' ' || text[i] == '\t' || text[i] == '\n') continue;
            if (!is_digit(text[i])) break;
            ++exp_digits;
            // Leading zeros add nothing; six digits already overflow or underflow.
            if ((kept > 0 || text[i] != '0') && kept < 6) {
                exp.push_back(text[i]);
                ++kept;
            }
        }
        if (kept == 0) exp.push_back('0');
        if (exp_digits > 0) clean += exp;
    }
    if (clean.back() == '.') clean.pop_back();
    return decimal_value(clean);
}

std::string number_text(double x, int digits, char decimal, bool leading_zero) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
    if (x == 0) return "0";
    digits = std::clamp(digits, 1, 17);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, x);
    std::string s(buf);
    bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    size_t epos = s.find('e');
    int exp = std::atoi(s.c_str() + epos + 1);
    std::string mant;  // significant digits without the point
    for (size_t k = 0; k < epos; ++k)
        if (is_digit(s[k])) mant.push_back(s[k]);
    while (mant.size() > 1 && mant.back() == '0') mant.pop_back();

    std::string out = negative ? "-" : "";
    if (exp < -4 || exp >= digits) {
        out += mant[0];
        if (mant.size() > 1) {
            out += decimal;
            out.append(mant, 1);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
        out += e;
    } else if (exp < 0) {
        if (leading_zero) out += '0';
        out += decimal;
        out.append(static_cast<size_t>(-exp - 1), '0');
        out += mant;
    } else {
        size_t whole_len = static_cast<size_t>(exp) + 1;
        if (mant.size() <= whole_len) {
            out += mant;
            out.append(whole_len - mant.size(), '0');
        } else {
            out.append(mant, 0, whole_len);
            out += decimal;
            out.append(mant, whole_len);
        }
    }
    return out;
}

std::string Str(double x) {
    return with_sign_blank(number_text(x, 15, '.', false));
}
std::string Str(float x) {
    return with_sign_blank(number_text(x, 7, '.', false));
}
std::string Str(int32_t x) {
    return with_sign_blank(std::to_string(x));
}
std::string Str(int64_t x) {
    return with_sign_blank(std::to_string(x));
}
std::string Str(bool b) {
    return b ? "True" : "False";
}

std::string CStr(double x) {
    return number_text(x, 15, decimal_separator(), true);
}
std::string CStr(float x) {
    return number_text(x, 7, decimal_separator(), true);
}
std::string CStr(int32_t x) {
    return std::to_string(x);
}
std::string CStr(int64_t x) {
    return std::to_string(x);
}
std::string CStr(bool b) {
    return b ? "True" : "False";
}

std::string Hex(int32_t x) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<uint32_t>(x));
    return buf;
}
std::string Hex(int16_t x) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(static_cast<uint16_t>(x)));
    return buf;
}
std::string Oct(int32_t x) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%o", static_cast<uint32_t>(x));
    return buf;
}

std::string print_number(double x) {
    return with_sign_blank(CStr(x)) + " ";
}
std::string print_number(float x) {
    return with_sign_blank(CStr(x)) + " ";
}
std::string write_number(double x) {
    return number_text(x, 15, '.', true);
}
std::string write_number(float x) {
    return number_text(x, 7, '.', true);
}

}  // namespace rt

// Numbers of the run time: 16-bit Integer and 32-bit Long semantics (conversions round a
// half to the even neighbour and raise error 6 "Overflow" out of range), division that
// raises error 11 instead of giving infinity, Val / IsNumeric / Str / CStr, and the
// number text that Print # and Write # write.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/error.h"

namespace rt {

// Booleans as the code stores them in numbers.
inline constexpr int16_t True = -1;
inline constexpr int16_t False = 0;
constexpr int16_t bool_value(bool b) {
    return b ? True : False;
}

// ---- Number settings (process-wide) -------------------------------------------------
// The user's decimal and thousands separators, used by CStr, CDbl(text), IsNumeric,
// Print # and Format. Str, Val and Write # always use ".". Defaults "." and ",".
void set_decimal_separator(char c);
char decimal_separator();
void set_thousands_separator(char c);
char thousands_separator();

// ---- Rounding and range -------------------------------------------------------------
// Nearest whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double round_half_even(double x);
// Range checks: raise error 6 when v does not fit.
int16_t to_int16(int64_t v);
int32_t to_int32(int64_t v);

// ---- Conversions ----------------------------------------------------------------------
// From numbers: round half to even, error 6 out of range (NaN too).
int16_t CInt(double x);
int32_t CLng(double x);
uint8_t CByte(double x);
float CSng(double x);  // error 6 beyond the single range
inline double CDbl(double x) {
    return x;
}
bool CBool(double x);
// From text: the text must be a number (blanks around it, a sign, the decimal separator,
// thousands separators in the whole part, an exponent, &H / &O) else error 13 "Type
// mismatch"; then as above. CBool also takes "True" / "False" (any case).
int16_t CInt(std::string_view text);
int32_t CLng(std::string_view text);
uint8_t CByte(std::string_view text);
double CDbl(std::string_view text);
float CSng(std::string_view text);
bool CBool(std::string_view text);
// Overloads for literals so that CInt("12") does not pick the bool/number form.
inline int16_t CInt(const char* text) {
    return CInt(std::string_view(text));
}
inline int32_t CLng(const char* text) {
    return CLng(std::string_view(text));
}
inline double CDbl(const char* text) {
    return CDbl(std::string_view(text));
}
inline float CSng(const char* text) {
    return CSng(std::string_view(text));
}
inline bool CBool(const char* text) {
    return CBool(std::string_view(text));
}
// Whole numbers of any width (CInt(0), CLng(count)) convert without going through text.
template <std::integral I>
requires(!std::same_as<I, bool>) int16_t CInt(I v) {
    return CInt(static_cast<double>(v));
}
template <std::integral I>
requires(!std::same_as<I, bool>) int32_t CLng(I v) {
    return CLng(static_cast<double>(v));
}
template <std::integral I>
requires(!std::same_as<I, bool>) uint8_t CByte(I v) {
    return CByte(static_cast<double>(v));
}
template <std::integral I>
requires(!std::same_as<I, bool>) float CSng(I v) {
    return CSng(static_cast<double>(v));
}
template <std::integral I>
requires(!std::same_as<I, bool>) double CDbl(I v) {
    return static_cast<double>(v);
}
template <std::integral I>
requires(!std::same_as<I, bool>) bool CBool(I v) {
    return v != 0;
}
// The strict number parser behind the conversions from text and IsNumeric; nothing when
// the text is not a number.
std::optional<double> parse_number(std::string_view text);
// True when the text converts to a number (an empty text is not numeric).
bool IsNumeric(std::string_view text);

// ---- Arithmetic -----------------------------------------------------------------------
double Int(double x);  // the largest whole number <= x (Int(-2.5) = -3)
double Fix(double x);  // x without its fraction (Fix(-2.5) = -2)
// `/`: error 11 "Division by zero" for x / 0, error 6 "Overflow" for 0 / 0 and for a
// result beyond the double range; never infinity or NaN.
double divide(double a, double b);
// `\` and Mod: both operands are rounded to whole numbers first (half to even, error 6
// beyond the Long range); a zero divisor raises 11. Mod takes the sign of the dividend.
int32_t IntDiv(double a, double b);
int32_t Mod(double a, double b);
// 16- and 32-bit arithmetic with error 6 on overflow.
int16_t add16(int32_t a, int32_t b);
int16_t sub16(int32_t a, int32_t b);
int16_t mul16(int32_t a, int32_t b);
int32_t add32(int64_t a, int64_t b);
int32_t mul32(int64_t a, int64_t b);

// ---- Checked Integer / Long ---------------------------------------------------------------
// A number that behaves like the run time's Integer (16 bits) or Long (32 bits): + - *
// and unary - raise error 6 when the result leaves the range, / gives a double (error 11
// on zero), assignment from a double rounds half to even. Mixing two widths gives the
// wider one; a plain C++ integer operand counts as a constant of this width (it must fit,
// else error 6), so `TwipsPerPixel * (Xres + 2)` overflows at 32767 when all are Integer.
// Wrap a 32-bit operand as rt::Long to get Long arithmetic. A floating operand gives a
// double. Compares and converts to the plain integer implicitly.
template <class T>
class Checked {
  public:
    using value_type = T;
    constexpr Checked() = default;
    constexpr Checked(T v) : v_(v) {}  // NOLINT: implicit like an assignment
    template <std::integral U>
    requires(!std::same_as<U, T> && !std::same_as<U, bool>) constexpr Checked(U v)
        : v_(narrow(static_cast<int64_t>(v))) {}  // NOLINT
    template <std::floating_point U>
    Checked(U v) : v_(from_double(static_cast<double>(v))) {}  // NOLINT
    template <class U>
    requires(!std::same_as<U, T>) constexpr Checked(Checked<U> v)
        : v_(narrow(static_cast<int64_t>(v.value()))) {}  // NOLINT
    constexpr Checked(bool b) : v_(b ? T(-1) : T(0)) {}   // NOLINT: True is -1

    constexpr operator T() const { return v_; }  // NOLINT
    constexpr T value() const { return v_; }

    Checked operator-() const { return Checked(narrow(-static_cast<int64_t>(v_))); }
    Checked operator+() const { return *this; }
    Checked& operator++() { return *this = Checked(narrow(int64_t(v_) + 1)); }
    Checked& operator--() { return *this = Checked(narrow(int64_t(v_) - 1)); }
    Checked operator++(int) {
        Checked old = *this;
        ++*this;
        return old;
    }
    Checked operator--(int) {
        Checked old = *this;
        --*this;
        return old;
    }
    template <class U>
    Checked& operator+=(U o) {
        return *this = Checked(*this + o);
    }
    template <class U>
    Checked& operator-=(U o) {
        return *this = Checked(*this - o);
    }
    template <class U>
    Checked& operator*=(U o) {
        return *this = Checked(*this * o);
    }

    static constexpr T narrow(int64_t v) {
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) overflow();
        return static_cast<T>(v);
    }

  private:
    [[noreturn]] static void overflow();
    static T from_double(double x);
    T v_ = 0;
};

template <class T>
void Checked<T>::overflow() {
    raise(errnum::Overflow);
}
template <class T>
T Checked<T>::from_double(double x) {
    double r = round_half_even(x);
    if (!(r >= std::numeric_limits<T>::min() && r <= std::numeric_limits<T>::max())) overflow();
    return static_cast<T>(r);
}

using Integer = Checked<int16_t>;
using Long = Checked<int32_t>;

template <class T>
struct is_checked : std::false_type {};
template <class T>
struct is_checked<Checked<T>> : std::true_type {};
template <class T>
inline constexpr bool is_checked_v = is_checked<T>::value;

namespace detail {
template <class A, class B>
using wider_t = std::conditional_t<(sizeof(A) >= sizeof(B)), A, B>;
// Result type of a checked operand with another operand.
template <class T, class U>
struct mixed;
template <class T, class U>
struct mixed<Checked<T>, Checked<U>> {
    using type = Checked<wider_t<T, U>>;
};
template <class T, std::integral U>
struct mixed<Checked<T>, U> {
    using type = Checked<T>;
};
template <class T, std::floating_point U>
struct mixed<Checked<T>, U> {
    using type = double;
};
template <class T, std::integral U>
struct mixed<U, Checked<T>> {
    using type = Checked<T>;
};
template <class T, std::floating_point U>
struct mixed<U, Checked<T>> {
    using type = double;
};
template <class A, class B>
using mixed_t = typename mixed<A, B>::type;

template <class R, class A>
constexpr auto as_operand(A a) {
    if constexpr (is_checked_v<A>)
        return static_cast<int64_t>(a.value());
    else if constexpr (std::is_floating_point_v<A>)
        return static_cast<double>(a);
    else
        return static_cast<int64_t>(R::narrow(static_cast<int64_t>(a)));
}
template <class A, class B>
concept checked_pair = (is_checked_v<A> || is_checked_v<B>)&&(is_checked_v<A> || std::is_arithmetic_v<A>)&&(
                           is_checked_v<B> || std::is_arithmetic_v<B>)&&!std::same_as<A, bool> &&
                       !std::same_as<B, bool>;
}  // namespace detail

template <class A, class B>
requires detail::checked_pair<A, B>
auto operator+(A a, B b) {
    using R = detail::mixed_t<A, B>;
    if constexpr (std::is_same_v<R, double>)
        return static_cast<double>(a) + static_cast<double>(b);
    else
        return R(R::narrow(detail::as_operand<R>(a) + detail::as_operand<R>(b)));
}
template <class A, class B>
requires detail::checked_pair<A, B>
auto operator-(A a, B b) {
    using R = detail::mixed_t<A, B>;
    if constexpr (std::is_same_v<R, double>)
        return static_cast<double>(a) - static_cast<double>(b);
    else
        return R(R::narrow(detail::as_operand<R>(a) - detail::as_operand<R>(b)));
}
template <class A, class B>
requires detail::checked_pair<A, B>
auto operator*(A a, B b) {
    using R = detail::mixed_t<A, B>;
    if constexpr (std::is_same_v<R, double>)
        return static_cast<double>(a) * static_cast<double>(b);
    else
        return R(R::narrow(detail::as_operand<R>(a) * detail::as_operand<R>(b)));
}
template <class A, class B>
requires detail::checked_pair<A, B>
double operator/(A a, B b) {
    return divide(static_cast<double>(a), static_cast<double>(b));
}
// Integer division and Mod of checked operands keep the wider width.
template <class A, class B>
requires detail::checked_pair<A, B> &&
    (!std::is_floating_point_v<A>)&&(!std::is_floating_point_v<B>)auto IntDiv(A a, B b) {
    using R = detail::mixed_t<A, B>;
    return R(R::narrow(IntDiv(static_cast<double>(a), static_cast<double>(b))));
}
template <class A, class B>
requires detail::checked_pair<A, B> &&
    (!std::is_floating_point_v<A>)&&(!std::is_floating_point_v<B>)auto Mod(A a, B b) {
    using R = detail::mixed_t<A, B>;
    return R(R::narrow(Mod(static_cast<double>(a), static_cast<double>(b))));
}

// ---- Val and number text -------------------------------------------------------------
// Val: the number at the start of the text. Blanks, tabs and line feeds are skipped
// anywhere inside it ("1 2 3" = 123); "&H1F" / "&O17" read hexadecimal / octal (a
// 16-bit value when it fits in 4 hex / 6 octal digits, as the run time does, so "&HFFFF"
// is -1); reading stops at the first character that cannot continue the number; no
// number gives 0. The decimal point is always ".". A number beyond the double range
// raises error 6, as the run time does; nothing else raises.
double Val(std::string_view text);

// Str: the shortest decimal text (up to 15 significant digits for a double, 7 for a
// single) with a leading blank for a non-negative number: Str(3) = " 3", Str(0.5) =
// " .5", Str(-0.5) = "-.5", Str(1e20) = " 1E+20", Str(1.5e-7) = " 1.5E-07". Always ".".
std::string Str(double x);
std::string Str(float x);
std::string Str(int32_t x);
std::string Str(int64_t x);
std::string Str(bool b);  // "True" / "False"
// CStr: no leading blank, a zero before the decimal separator ("0.5"), the user's
// decimal separator.
std::string CStr(double x);
std::string CStr(float x);
std::string CStr(int32_t x);
std::string CStr(int64_t x);
std::string CStr(bool b);  // "True" / "False"
inline std::string CStr(std::string_view s) {
    return std::string(s);
}
// Other whole-number widths (unsigned, long long) write as the 64-bit form.
template <std::integral I>
requires(!std::same_as<I, bool>) std::string Str(I x) {
    return Str(static_cast<int64_t>(x));
}
template <std::integral I>
requires(!std::same_as<I, bool>) std::string CStr(I x) {
    return CStr(static_cast<int64_t>(x));
}
inline std::string CStr(const char* s) {
    return std::string(s);
}
// Hexadecimal / octal digits of a whole number (upper case, no prefix); negative 16-bit
// values give 4 hex digits ("FFFF"), others 8.
std::string Hex(int32_t x);
std::string Hex(int16_t x);
std::string Oct(int32_t x);

// A number as Print # writes it: a leading blank (or the minus sign) and a trailing
// blank: " 3 ", "-2.5 ", " 0.5 ". Uses the user's decimal separator.
std::string print_number(double x);
std::string print_number(float x);
// A number as Write # writes it: no blanks, always ".": "3", "-2.5", "0.5", "1E+20".
std::string write_number(double x);
std::string write_number(float x);

// The shortest text of a number with at most `digits` significant digits, in the run
// time's style ("1E+20", "1.5E-07"), with the given decimal separator; `leading_zero`
// writes "0.5" rather than ".5". The building block of Str, CStr, Print # and Write #.
std::string number_text(double x, int digits = 15, char decimal = '.', bool leading_zero = true);

}  // namespace rt

// Format(value, pattern) of the run time, for the patterns the program uses:
//  - numbers: digit placeholders "0" (always a digit) and "#" (a digit only when there is
//    one), "." (the user's decimal separator), "," between digits (the user's thousands
//    separator every three digits) or just before the point (divides by 1000), "%"
//    (multiplies by 100), "E+00" / "E-00" exponents, literal text ("..." quoted, \x
//    escaped, other characters as they are), and up to three sections
//    "positive;negative;zero". Rounding is to the nearest, a half away from zero.
//    Examples: "0" "00" "0.00" "#,##0" "###,###,##0" "0%".
//  - dates and times of a date value: d dd ddd dddd, m mm mmm mmmm (m right after h or
//    right before s is the minute), yy yyyy, y (day of year), h hh, n nn, s ss, w, q,
//    AM/PM am/pm A/P a/p (12-hour clock), "/" and ":". English month and day names.
//    Examples: "h:mm AM/PM" "d-mmmm" "dd-mm hh:mm:ss".
//  - the named formats "General Number", "Fixed", "Standard", "Percent", "Scientific",
//    "Yes/No", "True/False", "On/Off", "General Date", "Long Date", "Medium Date",
//    "Short Date", "Long Time", "Medium Time", "Short Time".
// A number with no pattern is written as CStr writes it.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

std::string Format(double value, std::string_view pattern = {});
std::string Format(int32_t value, std::string_view pattern = {});
std::string Format(int64_t value, std::string_view pattern = {});
std::string Format(bool value, std::string_view pattern = {});
template <std::integral I>
requires(!std::same_as<I, bool>) std::string Format(I value, std::string_view pattern = {}) {
    return Format(static_cast<int64_t>(value), pattern);
}
// Text: numeric text is formatted as its number; other text is returned as it is ("<"
// in the pattern lower-cases it, ">" upper-cases it).
std::string Format(std::string_view text, std::string_view pattern = {});
inline std::string Format(const char* text, std::string_view pattern = {}) {
    return Format(std::string_view(text), pattern);
}
inline std::string Format(const std::string& text, std::string_view pattern = {}) {
    return Format(std::string_view(text), pattern);
}

// Date / time pattern applied to a date value (the date half of Format).
std::string format_date(double date, std::string_view pattern);
// Number pattern applied to a number (the number half of Format).
std::string format_number(double value, std::string_view pattern);

}  // namespace rt

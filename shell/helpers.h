// String and file helpers shared by the whole main program. REPLACE_ALL,
// REPLACE_ALL_UNLESS_DIGIT, FILE_EXISTS and SHELL_SORT have no error trap: a failure
// raises rt::Error to the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/array.h"

// Every occurrence of `find` (compared exactly) replaced by `replacement`; occurrences
// never overlap and inserted text is not searched again. Positions are 16-bit: an
// occurrence that ends after position 32766 raises Overflow (6).
std::string REPLACE_ALL(std::string_view text, std::string_view find, std::string_view replacement);
// As REPLACE_ALL, but the text comes back unchanged when the character right after the
// first occurrence is a decimal digit ("1/45" keeps its "1/4").
std::string REPLACE_ALL_UNLESS_DIGIT(std::string_view text, std::string_view find,
                                     std::string_view replacement);

// The greatest length from 0 to `longest` for which `fits` holds, or none when even 0 does
// not fit. `fits` must hold for every length below one that fits, as a text's width grows
// with its length; halving the range keeps the number of measures to the logarithm of the
// text's length, however long the content's text.
template <class Fits>
std::optional<size_t> longest_fitting_prefix(size_t longest, Fits&& fits) {
    if (!fits(size_t(0))) return std::nullopt;
    size_t lo = 0, hi = longest;  // fits(lo) holds; the answer lies in lo .. hi
    while (lo < hi) {
        const size_t mid = lo + (hi - lo + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// True when a listing of the path (wildcards allowed) finds a normal file. A listing that
// fails (a drive that is not there) raises.
bool FILE_EXISTS(std::string_view path);

// The Windows folder without a closing backslash ("" when it cannot be had).
std::string GET_WINDOWS_FOLDER();

// The processor type number (386, 486, 586 ...).
int32_t GET_PROCESSOR_TYPE();

// Shell sort of elements 1 .. upper bound (default: the array's upper bound) in place,
// ascending, or descending when `descending` is true. Element 0 is never touched.
void SHELL_SORT(rt::Array<int32_t>& values, std::optional<int32_t> upper_bound = std::nullopt,
                bool descending = false);

namespace shell {
// The first `max_bytes` bytes of a file (a Windows-style path), and its whole length in
// `length`. A missing file, a folder or a file that cannot be read raises FileNotFound (53).
std::string read_file_bytes(const std::string& path, int64_t max_bytes, int64_t* length = nullptr);

// True when the bytes hold one that no text file holds: a NUL or another control character
// than tab, line feed and carriage return.
bool holds_other_than_text(std::string_view bytes);

// Sets the program folder at start: TOLVAR_PROGRAM_DIR when set. Otherwise, for a program
// installed with its book (<prefix>/bin beside <prefix>/share/tolvar99), drive D: maps to
// the book's folder, unless TOLVAR_DRIVES maps D: itself, and the program folder is
// D:\program, with the CD folder D:\tolvar99 beside it. Otherwise the program folder stays
// the executable's folder. `executable_folder` is empty for the running executable's own.
void set_program_folder(const std::filesystem::path& executable_folder = {});
}  // namespace shell

// The dictionary window's general procedures: the Windows folder, a find-and-replace with
// whole-word and match-case options, the error log and the file test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dictionary {

// The Windows folder, ending in exactly one "\".
std::string sl_win_dir();

// TheStr with the occurrences of FindStr replaced, searching from the left, never
// overlapping, the replacement never searched again. Whole words are bounded by the
// text's ends, blanks, CR and LF only. Positions are 16-bit: an occurrence ending past
// 32767 raises an overflow; an empty FindStr raises an invalid call.
std::string sl_find_replace(std::string_view the_str, std::string_view find_str, std::string_view repl_str,
                            bool match_whole, bool match_case);

// True when the path exists: a folder when it ends in "\", else an ordinary file (hidden
// ones not counted). Any failure gives false.
bool sl_exist(std::string_view path);

// True when the program runs inside its development environment; the path of our own
// executable never names one, so every build we ship says false.
bool sl_check_design();
// The test on an executable's path.
bool is_design_environment_path(std::string_view exe_path);

// The error log: the line "<stamp>=<routine> (<number>: <description>)" in the section
// of the log's legend, in the file <win_dir><program base>.log; a key already present is
// overwritten. Returns false when the file could not be written.
bool write_error_line(const std::string& log_path, const std::string& stamp, const std::string& routine,
                      int32_t number);
// The log's section name.
inline constexpr const char* kErrorLogSection = "dd-mm hh:mm:ss=Module:Subroutine (Error: Description)";
// The current local time as "dd-mm hh:mm:ss".
std::string error_log_stamp();

}  // namespace dictionary

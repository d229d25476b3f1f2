#include "dictionary/share_lib.h"

#include <unistd.h>
#include <cstdio>
#include <filesystem>

#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/profile.h"
#include "platform/runtime/text.h"
#include "shell/helpers.h"

namespace dictionary {

namespace {

constexpr int32_t kMaxPosition = 32767;

bool is_break(char c) {
    return c == ' ' || c == '\n' || c == '\r';
}

size_t find_from(std::string_view s, std::string_view f, size_t from, bool match_case) {
    if (match_case) return s.find(f, from);
    if (f.size() > s.size()) return std::string_view::npos;
    for (size_t i = from; i + f.size() <= s.size(); ++i) {
        size_t k = 0;
        while (k < f.size() && rt::lower_char(s[i + k]) == rt::lower_char(f[k])) ++k;
        if (k == f.size()) return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string sl_win_dir() {
    std::string dir = GET_WINDOWS_FOLDER();
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    return dir;
}

std::string sl_find_replace(std::string_view the_str, std::string_view find_str, std::string_view repl_str,
                            bool match_whole, bool match_case) {
    if (find_str.empty()) rt::raise(rt::errnum::InvalidCall);
    const size_t n = find_str.size();
    size_t p = find_from(the_str, find_str, 0, match_case);
    if (the_str.size() < n || p == std::string_view::npos) return std::string(the_str);
    std::string result;
    size_t start = 0;
    while (p != std::string_view::npos) {
        if (int64_t(p) + 1 + int64_t(n) > kMaxPosition) rt::raise(rt::errnum::Overflow);
        bool replace = true;
        if (match_whole) {
            bool before = p == 0 || is_break(the_str[p - 1]);
            bool after = p + n >= the_str.size() || is_break(the_str[p + n]);
            replace = before && after;
        }
        result.append(the_str.substr(start, p - start));
        if (replace)
            result.append(repl_str);
        else
            result.append(the_str.substr(p, n));
        start = p + n;
        p = find_from(the_str, find_str, start, match_case);
    }
    result.append(the_str.substr(start));
    return result;
}

bool sl_exist(std::string_view path) {
    bool found = false;
    rt::skip([&] {
        if (!path.empty() && path.back() == '\\')
            found = !rt::Dir(path, rt::vbDirectory).empty();
        else
            found = !rt::Dir(path, rt::vbNormal).empty();
    });
    return found;
}

bool is_design_environment_path(std::string_view exe) {
    if (exe.empty()) return false;
    size_t dot = exe.find('.');
    if (dot == std::string_view::npos) return false;
    auto tail = [&](size_t back) { return dot >= back ? exe.substr(dot - back) : std::string_view(); };
    return tail(3) == "\\de.exe" || tail(4) == "\\dev.exe" || tail(4) == "\\ide.exe";
}

bool sl_check_design() {
    char buffer[129] = {};
    ssize_t k = readlink("/proc/self/exe", buffer, 128);
    if (k <= 0) return false;
    return is_design_environment_path(std::string_view(buffer, size_t(k)));
}

std::string error_log_stamp() {
    double now = rt::Now();
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d:%02d", int(rt::Day(now)), int(rt::Month(now)),
                  int(rt::Hour(now)), int(rt::Minute(now)), int(rt::Second(now)));
    return text;
}

bool write_error_line(const std::string& log_path, const std::string& stamp, const std::string& routine,
                      int32_t number) {
    std::string value = routine + " (" + std::to_string(number) + ": " + rt::error_text(number) + ")";
    bool ok = false;
    rt::skip([&] { ok = rt::write_profile_string(kErrorLogSection, stamp, value, log_path); });
    return ok;
}

}  // namespace dictionary

#include "shell/helpers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/services/system.h"

namespace {

// Positions of the replacers are 16-bit: an occurrence that ends past 32766 overflows.
constexpr int64_t MaxPosition = 32767;

void check_occurrence_end(size_t zero_based_pos, size_t find_length) {
    if (static_cast<int64_t>(zero_based_pos) + 1 + static_cast<int64_t>(find_length) > MaxPosition)
        rt::raise(rt::errnum::Overflow);
}

// The first occurrence of `find` (not empty) in `text` from `from` on. The library's search
// for a short text is much faster than one led by the first character where that character
// is common (a backslash or a blank in coded text).
size_t find_from(std::string_view text, std::string_view find, size_t from) {
    if (from > text.size() || text.size() - from < find.size()) return std::string_view::npos;
    const void* at = ::memmem(text.data() + from, text.size() - from, find.data(), find.size());
    return at ? size_t(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
}

}  // namespace

std::string REPLACE_ALL(std::string_view text, std::string_view find, std::string_view replacement) {
    // The search text's length is a 16-bit value as well; an empty one would find itself
    // everywhere, so it is refused as an invalid call.
    if (find.empty()) rt::raise(rt::errnum::InvalidCall);
    if (find.size() > static_cast<size_t>(MaxPosition)) rt::raise(rt::errnum::Overflow);
    size_t p = find_from(text, find, 0);
    if (p == std::string_view::npos) return std::string(text);
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    while (p != std::string_view::npos) {
        check_occurrence_end(p, find.size());
        result.append(text.substr(start, p - start));
        result.append(replacement);
        start = p + find.size();
        p = find_from(text, find, start);
    }
    result.append(text.substr(start));
    return result;
}

std::string REPLACE_ALL_UNLESS_DIGIT(std::string_view text, std::string_view find,
                                     std::string_view replacement) {
    if (find.empty()) rt::raise(rt::errnum::InvalidCall);
    size_t p = text.find(find);
    if (p == std::string_view::npos) return std::string(text);
    // The test looks at position p + 3 (the character after a three-character search
    // text), a 16-bit value.
    if (static_cast<int64_t>(p) + 1 + 3 > MaxPosition) rt::raise(rt::errnum::Overflow);
    size_t after = p + 3;
    if (after < text.size() && text[after] >= '0' && text[after] <= '9') return std::string(text);
    return REPLACE_ALL(text, find, replacement);
}

bool FILE_EXISTS(std::string_view path) {
    return !rt::Dir(path, rt::vbNormal).empty();
}

std::string GET_WINDOWS_FOLDER() {
    // The folder is asked for with a buffer of 256 characters; a longer folder (possible
    // here, unlike on the original system) is asked for again with the size it needs, so
    // the answer is never a buffer of blanks.
    std::vector<char> buffer(257, ' ');
    uint32_t k = GetWindowsDirectoryA(buffer.data(), 256);
    if (k >= 256) {
        buffer.assign(k + 1, ' ');
        k = GetWindowsDirectoryA(buffer.data(), k + 1);
        if (k >= buffer.size()) return {};
    }
    return std::string(buffer.data(), k);
}

int32_t GET_PROCESSOR_TYPE() {
    return services::processor_type();
}

void SHELL_SORT(rt::Array<int32_t>& values, std::optional<int32_t> upper_bound, bool descending) {
    int32_t upper = upper_bound ? *upper_bound : values.UBound();
    // With nothing to sort (an upper bound below 1) the gap would never come down to 1;
    // the sort returns at once instead.
    if (upper < 1) {
        if (!values.dimensioned()) rt::raise(rt::errnum::SubscriptOutOfRange);
        return;
    }
    int32_t h = 0;
    do {
        h = 3 * h + 1;
    } while (h <= upper);
    do {
        h /= 3;
        for (int32_t i = h + 1; i <= upper; ++i) {
            int32_t t = values(i);
            int32_t j = i;
            while (descending ? values(j - h) <= t : values(j - h) > t) {
                values(j) = values(j - h);
                j -= h;
                if (j <= h) break;
            }
            values(j) = t;
        }
    } while (h != 1);
}

namespace shell {

std::string read_file_bytes(const std::string& path, int64_t max_bytes, int64_t* length) {
    std::optional<std::string> bytes =
        rt::read_file_contents(path, static_cast<size_t>(std::max<int64_t>(max_bytes, 0)), length);
    if (!bytes) rt::raise(rt::errnum::FileNotFound);
    return std::move(*bytes);
}

bool holds_other_than_text(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 32 && u != '\t' && u != '\n' && u != '\r';
    });
}

void set_program_folder(const std::filesystem::path& executable_folder) {
    if (const char* dir = std::getenv("TOLVAR_PROGRAM_DIR"); dir && *dir) {
        rt::set_app_path(dir);
        return;
    }
    // The book's folder relative to the executable's, as installed (the build defines it).
    std::error_code ec;
    std::filesystem::path folder = executable_folder;
    if (folder.empty()) folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    const std::filesystem::path book = std::filesystem::weakly_canonical(folder / TOLVAR_INSTALLED_BOOK, ec);
    if (ec || !std::filesystem::is_directory(book / "program", ec) || rt::drive_folder('D')) return;
    rt::set_drive('D', book.string());
    rt::set_app_path("D:\\program");
}

}  // namespace shell

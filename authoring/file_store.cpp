#include "authoring/file_store.h"

#include <filesystem>
#include <system_error>

#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"

namespace authoring {

namespace fs = std::filesystem;

namespace {

// The Linux path; "" for a path the drive table cannot map (every use of it then fails).
std::string real(const std::string& path) {
    try {
        return rt::map_path(path);
    } catch (...) {
        return {};
    }
}

}  // namespace

std::string with_extension(const std::string& path, const std::string& extension) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "." + extension;
    return path.substr(0, dot + 1) + extension;
}

bool replace_with_backup(const std::string& path, const std::string& text) {
    if (text.empty() || !file_present(path)) return false;
    const std::optional<std::string> old_text = rt::read_file_contents(path);
    // The backup is written first, so the file is never missing: each step replaces one
    // file whole, and a failed one leaves it as it was.
    return old_text && rt::replace_file_contents(with_extension(path, "bak"), *old_text) &&
           rt::replace_file_contents(path, text);
}

bool rename_file(const std::string& from, const std::string& to) {
    return RT_SKIP(rt::Name(from, to));
}

bool remove_file(const std::string& path) {
    return RT_SKIP(rt::Kill(path));
}

bool file_present(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(real(path), ec);
}

bool folder_present(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(real(path), ec);
}

}  // namespace authoring

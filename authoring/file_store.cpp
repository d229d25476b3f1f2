#include "authoring/file_store.h"

#include <climits>
#include <filesystem>
#include <system_error>

#include "authoring/authoring_state.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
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

bool read_whole(const std::string& path, std::string& bytes) {
    // Through a file number, whose reads go into the memory given them: rt::read_file_contents
    // hands out new memory at each read.
    int32_t f = 0;
    bool whole = false;
    try {
        f = rt::FreeFile();
        rt::Open(path, rt::OpenMode::Binary, f, 0, rt::OpenAccess::Read);
        const int32_t length = rt::LOF(f);
        // A length at the most the file numbers tell may be longer still: not read in part.
        if (length < INT32_MAX) {
            // The bytes held are read over: only those added are cleared first.
            bytes.resize(static_cast<size_t>(length));
            if (length > 0) rt::Get(f, 1, bytes);
            whole = length == 0 || !rt::Eof(f);
        }
    } catch (const rt::Error&) {
        whole = false;
    }
    if (f > 0) rt::Close(f);
    return whole;
}

std::string with_extension(const std::string& path, const std::string& extension) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "." + extension;
    return path.substr(0, dot + 1) + extension;
}

bool replace_with_backup(const std::string& path, std::string_view text) {
    if (text.empty() || !file_present(path)) return false;
    // The old text is read into the kit's kept memory (never the new text's).
    std::string& old_text = chapter_memory().text;
    // The backup is written first, so the file is never missing: each step replaces one
    // file whole, and a failed one leaves it as it was.
    return read_whole(path, old_text) && rt::replace_file_contents(with_extension(path, "bak"), old_text) &&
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

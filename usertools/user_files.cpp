#include "usertools/user_files.h"

#include <optional>
#include <vector>

#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/runtime/user_folders.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"

namespace usertools {

std::string base_name() {
    return ProgramFileName.size() >= 4 ? ProgramFileName.substr(0, ProgramFileName.size() - 4)
                                       : std::string();
}

std::string bookmark_file() {
    return WindowsDir + base_name() + ".bok";
}

std::string note_file_name() {
    return base_name() + ".uat";
}

std::string keep_where_possible(const std::function<bool(const std::string& folder)>& write) {
    // The temporary folder's part is the user's private folder there: a fixed name in a
    // shared folder could be made first by another user, who would read what it takes.
    // Each folder is found when its turn comes: the private one is made only when needed.
    auto linux_folder_as_code = [](const std::string& linux_folder) {
        return linux_folder.empty() ? std::string() : rt::from_utf8(linux_folder) + "/";
    };
    const std::function<std::string()> folders[] = {
        [] { return WindowsDir; }, [&] { return linux_folder_as_code(rt::home_folder()); },
        [&] { return linux_folder_as_code(rt::private_temp_folder()); }};
    for (const auto& next_folder : folders) {
        const std::string folder = next_folder();
        std::string linux_folder;
        if (folder.empty() || !RT_SKIP(linux_folder = rt::map_path(folder))) continue;
        // What is kept there is the user's alone.
        const rt::OwnFolder own(linux_folder);
        bool written = false;
        RT_SKIP(written = write(folder));
        if (written) return linux_folder;
    }
    return {};
}

std::string keep_own_file(const std::string& name,
                          const std::function<bool(const std::string& file)>& write) {
    const std::string folder = keep_where_possible([&](const std::string& f) { return write(f + name); });
    if (folder.empty()) return {};
    return folder + (folder.ends_with('/') ? "" : "/") + rt::to_utf8(name);
}

std::string keep_in_own_file(const std::string& name, const std::string& entry) {
    return keep_own_file(name, [&](const std::string& file) {
        const rt::FileKind kind = rt::file_kind(file);
        if (kind == rt::FileKind::other) return false;
        // What an earlier end kept there stays: a file that cannot be read is not replaced,
        // the next folder takes the entry.
        std::optional<std::string> before = std::string();
        if (kind == rt::FileKind::file) before = rt::read_file_contents(file);
        return before && rt::replace_file_contents(file, *before + entry, /*private_file=*/true);
    });
}

}  // namespace usertools

namespace {

// The file without the lines that start with the quoted key; false when it cannot be read.
bool copy_without(const std::string& path, const std::string& key, std::string& out, bool& dropped) {
    const std::optional<std::string> read = rt::read_file_contents(path);
    if (!read) return false;
    const std::string& data = *read;
    const std::string prefix = "\"" + rt::LCase(key) + "\"";
    size_t pos = 0;
    while (pos < data.size()) {
        // A line ends at CR LF, LF or CR, as the run time's line input reads it.
        size_t end = data.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = data.size();
        const std::string line = data.substr(pos, end - pos);
        pos = end;
        if (pos < data.size() && data[pos] == '\r') {
            ++pos;
            if (pos < data.size() && data[pos] == '\n') ++pos;
        } else if (pos < data.size()) {
            ++pos;
        }
        if (rt::LCase(line.substr(0, prefix.size())) == prefix) {
            dropped = true;
            continue;
        }
        out += line;
        out += "\r\n";
    }
    return true;
}

}  // namespace

bool DELETE_FILE_ENTRY(const std::string& folder, const std::string& fileName, const std::string& key) {
    shell::set_pointer(forms::vbHourglass);
    bool done = false;
    const std::string path = rt::map_path(folder + fileName);
    std::string kept;
    bool dropped = false;
    const rt::FileKind kind = rt::file_kind(path);
    if (kind == rt::FileKind::none) {
        done = true;  // no file, no entry
    } else if (kind == rt::FileKind::file && copy_without(folder + fileName, key, kept, dropped)) {
        // The file is replaced whole by the one writer of user files (a unique temporary,
        // synced, then renamed), so two viewers never share a temporary and a kill leaves
        // the old file or the new.
        done = !dropped || rt::replace_file_contents(folder + fileName, kept);
    }
    shell::set_pointer(forms::vbDefault);
    return done;
}

#include "usertools/user_files.h"

#include <sys/stat.h>

#include "platform/forms/screen.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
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
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        done = true;  // no file, no entry
    } else if (S_ISREG(st.st_mode) && copy_without(folder + fileName, key, kept, dropped)) {
        // The file is replaced whole by the one writer of user files (a unique temporary,
        // synced, then renamed), so two viewers never share a temporary and a kill leaves
        // the old file or the new.
        done = !dropped || rt::replace_file_contents(folder + fileName, kept);
    }
    shell::set_pointer(forms::vbDefault);
    return done;
}

#include "projects/project_folders.h"

#include <unistd.h>

#include <filesystem>

#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/user_folders.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/shell_state.h"
#include "usertools/usertools_state.h"

namespace projects {

namespace {

namespace fs = std::filesystem;

// The Linux path of a path of the code; "" when it cannot be mapped.
std::string linux_of(const std::string& path) {
    std::string mapped;
    RT_SKIP(mapped = rt::map_path(path));
    return mapped;
}

bool may_write_into(const std::string& folder) {
    const std::string mapped = linux_of(folder);
    std::error_code ec;
    return !mapped.empty() && fs::is_directory(mapped, ec) && ::access(mapped.c_str(), W_OK) == 0;
}

bool same_folder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(linux_of(a), linux_of(b), ec);
}

// The reader's own folder of `kind`: beside the Windows folder, made (with `make`) as the
// Windows folder is, 0700; the files made in it are the reader's alone.
std::string readers_folder(const std::string& kind, bool make = false) {
    std::string windows;
    RT_SKIP(windows = rt::windows_dir_linux());
    const std::string folder = (fs::path(windows).parent_path() / kind).string();
    if (make) rt::make_own_folders(folder);
    const std::string mine = rt::windows_form(folder);
    // Where it is the book's own folder too, its files stay the book's.
    if (!windows.empty() && !same_folder(mine, AppPath + "\\" + kind)) rt::add_own_folder(folder);
    return mine;
}

}  // namespace

std::string own_folder(const std::string& kind) {
    const std::string book = AppPath + "\\" + kind;
    if (may_write_into(book)) return book;
    return readers_folder(kind, /*make=*/true);
}

std::vector<std::string> listed_folders(const std::string& kind) {
    const std::string book = AppPath + "\\" + kind;
    std::vector<std::string> folders{own_folder(kind)};
    const std::string other = folders[0] == book ? readers_folder(kind) : book;
    std::error_code ec;
    if (fs::is_directory(linux_of(other), ec) && !same_folder(other, folders[0])) folders.push_back(other);
    return folders;
}

std::string writable_place(const std::string& file) {
    const size_t slash = file.find_last_of("\\/");
    if (slash == std::string::npos || may_write_into(file.substr(0, slash))) return file;
    const std::string folder = file.substr(0, slash), name = file.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    const std::string kind = same_folder(folder, AppPath + "\\tours") ? "tours" : "projects";
    return unused_file_name(own_folder(kind) + "\\", dot == std::string::npos ? name : name.substr(0, dot),
                            dot == std::string::npos ? std::string() : name.substr(dot));
}

std::string writable_file(const std::string& file) {
    const std::string place = writable_place(file);
    if (place.empty() || place == file) return place;
    const std::optional<std::string> bytes = rt::read_file_contents(file);
    if (!bytes || !rt::replace_file_contents(place, *bytes)) return {};
    if (usertools::note_project == file) usertools::note_project = place;
    if (ProjectFile == file) {
        ProjectFile = place;
        if (auto* w = forms::loaded_form<slide_show_form>();
            w && w->frame_header(0).Caption.get() != "Project Details:")
            w->set_heading("Project Details - " + place.substr(place.find_last_of('\\') + 1));
    }
    return place;
}

std::string unused_file_name(const std::string& folder, const std::string& stem, const std::string& ext) {
    for (int n = 1; n < 1000; ++n) {
        const std::string name = folder + stem + (n == 1 ? std::string() : " " + std::to_string(n)) + ext;
        std::error_code ec;
        std::string linux_path;
        if (!RT_SKIP(linux_path = rt::map_path(name))) return {};
        if (!fs::exists(linux_path, ec)) return ec ? std::string() : name;
    }
    return {};
}

}  // namespace projects

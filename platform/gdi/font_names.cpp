#include "platform/gdi/font_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "platform/runtime/path_internal.h"
#include "platform/runtime/user_folders.h"

namespace gdi {

namespace {

constexpr const char* kHeader = "tolvar99 font names 1";

struct Hash {
    uint64_t h = 1469598103934665603ull;
    void add(std::string_view s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xFF) * 1099511628211ull;  // ends each piece
    }
};

bool clean(std::string_view s) {
    return s.find_first_of("\t\r\n") == std::string_view::npos;
}

// Adds the folders under `folder`, at any depth, to `out`. A link to a folder counts as a
// folder but is not followed. Read straight from the directory entries: a start reads the tree
// every time.
void add_folders_under(const std::string& folder, std::vector<std::string>& out) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = folder + "/" + e->d_name;
        bool is_folder = e->d_type == DT_DIR;
        bool follow = is_folder;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            is_folder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            struct stat own {};
            follow = is_folder && ::lstat(path.c_str(), &own) == 0 && S_ISDIR(own.st_mode);
        }
        if (follow) add_folders_under(path, found);
        if (is_folder) found.push_back(std::move(path));
    }
    ::closedir(dir);
    out.insert(out.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

}  // namespace

uint64_t font_tree_stamp(const std::vector<std::string>& roots, std::string_view extra) {
    Hash hash;
    hash.add(extra);
    for (const std::string& root : roots) {
        std::vector<std::string> folders{root};
        add_folders_under(root, folders);
        std::sort(folders.begin(), folders.end());
        for (const std::string& folder : folders) {
            struct stat st {};
            hash.add(folder);
            if (::stat(folder.c_str(), &st) == 0)
                hash.add(std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec));
            else
                hash.add("-");
        }
    }
    return hash.h;
}

FontNameMemory::FontNameMemory(std::string path, uint64_t stamp) : path_(std::move(path)), stamp_(stamp) {
    if (path_.empty()) return;
    // What a run killed while writing the file left beside it goes now: the file is written
    // only when an answer is new, which a start may never have.
    const std::filesystem::path file(path_);
    rt::detail::remove_stale_temps_in(file.parent_path().string(), "." + file.filename().string() + ".~");
    // One that an earlier version left open to others is closed to them.
    if (const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 077) != 0)
            ::fchmod(fd, st.st_mode & 0700);
        ::close(fd);
    }
    std::string text;
    if (!rt::detail::read_linux_file(path_, text, size_t{1} << 20)) return;
    // Lines of tab-separated fields, read without the C++ streams (see load_icon_file).
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.emplace_back(text.data() + at, end - at);
        at = end + 1;
    }
    if (lines.size() < 2 || lines[0] != kHeader || lines[1] != std::to_string(stamp_)) return;
    for (size_t i = 2; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        for (size_t at = 0;;) {
            const size_t tab = lines[i].find('\t', at);
            fields.emplace_back(
                lines[i].substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
            if (tab == std::string_view::npos) break;
            at = tab + 1;
        }
        if (fields.size() != 8) {
            fonts_.clear();
            return;
        }
        RememberedFont f;
        f.ok = fields[1] == "1";
        f.file = fields[2];
        f.index = std::atoi(fields[3].c_str());
        f.family = fields[4];
        f.symbol = fields[5] == "1";
        f.synth_bold = fields[6] == "1";
        f.synth_italic = fields[7] == "1";
        fonts_[fields[0]] = std::move(f);
    }
}

const RememberedFont* FontNameMemory::find(const std::string& key) const {
    auto it = fonts_.find(key);
    return it == fonts_.end() ? nullptr : &it->second;
}

void FontNameMemory::add(const std::string& key, const RememberedFont& font) {
    if (path_.empty() || !clean(key) || !clean(font.file) || !clean(font.family)) return;
    fonts_[key] = font;
    std::string text = std::string(kHeader) + "\n" + std::to_string(stamp_) + "\n";
    for (const auto& [k, f] : fonts_)
        text += k + "\t" + (f.ok ? "1" : "0") + "\t" + f.file + "\t" + std::to_string(f.index) + "\t" +
                f.family + "\t" + (f.symbol ? "1" : "0") + "\t" + (f.synth_bold ? "1" : "0") + "\t" +
                (f.synth_italic ? "1" : "0") + "\n";
    rt::make_own_folders(std::filesystem::path(path_).parent_path().string());
    // The user's alone, as everything else the program keeps of theirs.
    rt::detail::replace_linux_file(path_, text, /*private_file=*/true);
}

std::string font_names_path() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/') return std::string(cache) + "/tolvar99/font-names";
    const std::string home = rt::home_folder();
    return home.empty() ? std::string() : home + "/.cache/tolvar99/font-names";
}

}  // namespace gdi

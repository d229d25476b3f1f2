#include "platform/runtime/paths.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/path_internal.h"
#include "platform/runtime/text.h"
#include "platform/runtime/user_folders.h"

namespace rt {

namespace {

struct PathState {
    bool loaded = false;
    std::array<std::string, 26> drives;    // Linux folder per letter, empty = unmapped
    std::string app_path;                  // Windows form; empty = "C:"
    std::string windows_linux;             // Linux folder of the Windows folder
    std::string windows_refusal;           // why the user's own was refused, "" when it was not
    std::string windows_refusal_variable;  // the variable that placed the refused folder
    bool windows_made = false;
    // Windows path -> Linux path of files that existed when mapped.
    std::unordered_map<std::string, std::string> mapped;
    std::vector<void (*)(const std::string&)> forget_hooks;
};

std::mutex state_mutex;

PathState& state() {
    static PathState s;
    return s;
}

std::string trim_trailing_slashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string executable_folder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

int drive_index(char letter) {
    char u = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 32 : letter);
    return (u >= 'A' && u <= 'Z') ? u - 'A' : -1;
}

// Reads the environment once (caller holds the lock).
void load(PathState& s) {
    if (s.loaded) return;
    s.loaded = true;
    s.drives.fill({});
    s.drives[drive_index('C')] = trim_trailing_slashes(executable_folder());
    s.drives[drive_index('Z')].assign(1, '/');
    if (const char* env = std::getenv("TOLVAR_DRIVES")) {
        std::string_view rest(env);
        while (!rest.empty()) {
            size_t end = rest.find(';');
            std::string_view item = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            size_t eq = item.find('=');
            if (eq == std::string_view::npos || eq == 0) continue;
            int d = drive_index(item[0]);
            // "D=/x" and "D:=/x" both name drive D.
            if (d < 0 || (eq != 1 && !(eq == 2 && item[1] == ':'))) continue;
            std::string folder(item.substr(eq + 1));
            s.drives[d] = folder.empty() ? std::string() : trim_trailing_slashes(folder);
        }
    }
    s.app_path.clear();
    s.windows_linux.clear();
    s.windows_refusal.clear();
    s.windows_refusal_variable.clear();
    s.windows_made = false;
    s.mapped.clear();
}

bool is_sep(char c) {
    return c == '\\' || c == '/';
}

// In the user's own folders through the opened folder, a link there not followed.
bool exists(const std::string& p, struct stat* st = nullptr) {
    struct stat local;
    return detail::stat_at(detail::place_of(p), st ? *st : local);
}

// Splits a Windows-1252 path into a Linux root ("/..." or "" for relative) and names.
struct PathParts {
    std::string root;
    std::vector<std::string_view> names;
    bool relative = false;
    bool drive = false;
};

PathParts split_path(std::string_view path, PathState& s) {
    PathParts out;
    std::string_view rest = path;
    if (rest.size() >= 2 && rest[1] == ':' && drive_index(rest[0]) >= 0) {
        const std::string& folder = s.drives[drive_index(rest[0])];
        if (folder.empty()) raise(68, {}, "map_path");
        out.root = folder;
        out.drive = true;
        rest.remove_prefix(2);
    } else if (!rest.empty() && rest[0] == '/') {
        out.root = "/";
    } else if (!rest.empty() && rest[0] == '\\') {
        out.root = s.drives[drive_index('C')];
    } else {
        out.relative = true;
    }
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && is_sep(rest[i])) ++i;
        size_t start = i;
        while (i < rest.size() && !is_sep(rest[i])) ++i;
        if (i > start) out.names.push_back(rest.substr(start, i - start));
    }
    return out;
}

std::string join(const std::string& base, std::string_view name_utf8) {
    if (base.empty()) return std::string(name_utf8);
    std::string out = base;
    if (out.back() != '/') out += '/';
    out += name_utf8;
    return out;
}

bool ascii_only(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string name_to_utf8(std::string_view name) {
    return ascii_only(name) ? std::string(name) : to_utf8(name);
}

// The name in `folder` that equals `name` (UTF-8) without regard to case; nothing when
// none does. The exact name wins; else the first in byte order. In one of the user's own
// folders only what is the user's counts.
std::optional<std::string> find_in_folder(const std::string& folder, std::string_view name_1252) {
    DIR* d = detail::open_listing(folder);
    if (!d) return std::nullopt;
    std::string want = LCase(name_1252);
    std::string exact = name_to_utf8(name_1252);
    const bool own = detail::place_of(join(folder, exact)).own();
    auto counts = [&](std::string_view n) { return !own || exists(join(folder, n)); };
    std::optional<std::string> best;
    while (dirent* e = ::readdir(d)) {
        std::string_view n(e->d_name);
        if (n == exact) {
            if (!counts(n)) continue;
            best = std::string(n);
            break;
        }
        std::string n1252 = ascii_only(n) ? std::string(n) : from_utf8(n);
        if (n1252.size() != want.size() || LCase(n1252) != want || !counts(n)) continue;
        if (!best || n < *best) best = std::string(n);
    }
    ::closedir(d);
    return best;
}

}  // namespace

namespace detail {

std::string map_path_locked(std::string_view path, bool* found, struct stat* st) {
    PathState& s = state();
    load(s);
    if (path.find('\0') != std::string_view::npos) raise(errnum::BadFileNameOrNumber, {}, "map_path");
    auto done = [&](std::string result, bool all_found) {
        if (found) *found = all_found;
        return result;
    };
    // A path mapped before: one look at the disk confirms it.
    std::string key(path);
    if (auto it = s.mapped.find(key); it != s.mapped.end()) {
        if (exists(it->second, st)) return done(it->second, true);
        s.mapped.erase(it);
    }
    PathParts parts = split_path(path, s);
    auto remember = [&](const std::string& result) {
        if (parts.relative) return;
        if (s.mapped.size() > 4096) s.mapped.clear();
        s.mapped.emplace(key, result);
    };
    std::string written = parts.root;
    for (auto n : parts.names) written = join(written, name_to_utf8(n));
    if (written.empty()) written.push_back(parts.relative ? '.' : '/');
    // The path exists exactly as written.
    if (exists(written, st)) {
        remember(written);
        return done(written, true);
    }
    struct stat root;
    if (parts.drive && !(exists(parts.root, &root) && S_ISDIR(root.st_mode))) raise(71, {}, "map_path");
    std::string cur = parts.root;
    size_t first = 0;
    // Below one of the user's own folders the names are matched from that folder on, as it
    // was opened: a folder above it swapped for a link since leads nowhere else.
    if (const auto held = detail::held_folder_around(written)) {
        std::string prefix = parts.root;
        for (size_t i = 0; i < parts.names.size() && prefix.size() < held->path.size(); ++i) {
            prefix = join(prefix, name_to_utf8(parts.names[i]));
            if (prefix == held->path) {
                cur = prefix;
                first = i + 1;
            }
        }
    }
    bool all_found = true;
    for (size_t i = first; i < parts.names.size(); ++i) {
        std::string_view n = parts.names[i];
        std::optional<std::string> on_disk;
        if (all_found && n != "." && n != "..") {
            // A name present as written is the one the folder's listing would give first.
            std::string as_written = name_to_utf8(n);
            if (exists(join(cur, as_written)))
                on_disk = std::move(as_written);
            else
                on_disk = find_in_folder(cur, n);
        }
        if (!on_disk) {
            all_found = all_found && (n == "." || n == "..");
            on_disk = name_to_utf8(n);
        }
        cur = join(cur, *on_disk);
    }
    if (cur.empty()) cur.push_back('.');
    if (all_found) all_found = exists(cur, st);
    if (all_found) remember(cur);
    return done(cur, all_found);
}

std::unique_lock<std::mutex> lock_paths() {
    return std::unique_lock<std::mutex>(state_mutex);
}

void add_forget_hook(void (*hook)(const std::string&)) {
    auto lock = lock_paths();
    auto& hooks = state().forget_hooks;
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void forget_path(const std::string& linux_path) {
    std::vector<void (*)(const std::string&)> hooks;
    {
        auto lock = lock_paths();
        auto& m = state().mapped;
        std::erase_if(m, [&](const auto& kv) {
            return kv.second == linux_path || kv.second.starts_with(linux_path + "/");
        });
        hooks = state().forget_hooks;
    }
    for (auto h : hooks) h(linux_path);
}

namespace {

// The PID in a temporary name ".NAME.~PID-N.tmp" beside NAME, or 0 when `entry` is not one.
pid_t temp_name_pid(const std::string& entry, const std::string& prefix) {
    if (!entry.starts_with(prefix) || !entry.ends_with(".tmp")) return 0;
    std::string_view rest(entry);
    rest.remove_prefix(prefix.size());
    rest.remove_suffix(4);
    size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 9) return 0;
    auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
    return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

}  // namespace

// Temporary files of our naming left by processes that have ended (killed during a write)
// go; those of live processes, ours included, stay.
void remove_stale_temps_in(std::string folder, const std::string& prefix) {
    if (folder.empty()) folder = ".";
    DIR* dir = open_listing(folder);
    if (!dir) return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        std::string entry = e->d_name;
        // ".NAME.~PID-N.tmp": the prefix runs to the last ".~".
        const size_t mark = entry.rfind(".~");
        if (entry.size() < 2 || entry[0] != '.' || mark == std::string::npos || mark == 0) continue;
        const std::string own = entry.substr(0, mark + 2);
        if (!prefix.empty() && own != prefix) continue;
        pid_t pid = temp_name_pid(entry, own);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        stale.push_back(folder + "/" + entry);
    }
    ::closedir(dir);
    for (const std::string& s : stale) {
        const Place place = place_of(s);
        struct stat st;
        if (stat_at(place, st, /*follow=*/false) && S_ISREG(st.st_mode)) unlink_at(place);
    }
}

namespace {

void remove_stale_temps(const std::filesystem::path& p) {
    remove_stale_temps_in(p.parent_path().string(), "." + p.filename().string() + ".~");
}

// The name of the `count`th temporary beside the file named `file_name`.
std::string temp_name(const std::string& file_name, unsigned count) {
    std::string name(1, '.');
    name.append(file_name).append(".~").append(std::to_string(::getpid()));
    name.append(1, '-').append(std::to_string(count)).append(".tmp");
    return name;
}

}  // namespace

std::string temp_path_beside(const std::string& linux_path) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path p(linux_path);
    remove_stale_temps(p);
    return (p.parent_path() / temp_name(p.filename().string(), counter++)).string();
}

size_t longest_temp_name(const std::string& linux_path) {
    return temp_name(std::filesystem::path(linux_path).filename().string(),
                     std::numeric_limits<unsigned>::max())
        .size();
}

int open_error(const std::string& linux_path, int err) {
    switch (err) {
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return errnum::PermissionDenied;
        case EMFILE:
        case ENFILE:
            return errnum::TooManyFiles;
        case ENOSPC:
        case EDQUOT:
            return errnum::DiskFull;
        case EISDIR:
            return errnum::PathFileAccessError;
        case ENAMETOOLONG:
            return errnum::BadFileName;
        case ENOENT:
        case ENOTDIR: {
            std::string parent = std::filesystem::path(linux_path).parent_path().string();
            struct stat st;
            if (parent.empty()) parent.push_back('.');
            if (::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return errnum::FileNotFound;
            return errnum::PathNotFound;
        }
        default:
            return errnum::PathFileAccessError;
    }
}

}  // namespace detail

std::string map_path(std::string_view path) {
    auto lock = detail::lock_paths();
    return detail::map_path_locked(path, nullptr, nullptr);
}

std::string windows_form(std::string_view linux_path) {
    std::string p(linux_path);
    std::string letter_root;
    char letter = 0;
    {
        auto lock = detail::lock_paths();
        PathState& s = state();
        load(s);
        for (int d = 0; d < 26; ++d) {
            const std::string& f = s.drives[d];
            if (f.empty()) continue;
            bool under = p == f || f == "/" || p.starts_with(f + "/");
            if (under && f.size() > letter_root.size()) {
                letter_root = f;
                letter = static_cast<char>('A' + d);
            }
        }
    }
    if (!letter) return from_utf8(p);
    std::string rest =
        letter_root == "/" ? p.substr(1) : p.substr(std::min(p.size(), letter_root.size() + 1));
    std::string out{letter, ':'};
    if (!rest.empty()) {
        out += '\\';
        for (char c : trim_trailing_slashes(rest)) out += c == '/' ? '\\' : c;
    }
    return ascii_only(out) ? out : from_utf8(out);
}

void set_drive(char letter, std::string_view linux_folder) {
    int d = drive_index(letter);
    if (d < 0) raise(errnum::InvalidCall, {}, "set_drive");
    auto lock = detail::lock_paths();
    PathState& s = state();
    load(s);
    s.drives[d] = linux_folder.empty() ? std::string() : trim_trailing_slashes(std::string(linux_folder));
    s.mapped.clear();
}

std::optional<std::string> drive_folder(char letter) {
    int d = drive_index(letter);
    if (d < 0) return std::nullopt;
    auto lock = detail::lock_paths();
    PathState& s = state();
    load(s);
    if (s.drives[d].empty()) return std::nullopt;
    return s.drives[d];
}

std::string app_path() {
    auto lock = detail::lock_paths();
    PathState& s = state();
    load(s);
    return s.app_path.empty() ? std::string("C:") : s.app_path;
}

void set_app_path(std::string_view path) {
    if (!path.empty() && path[0] == '/') {
        set_drive('C', path);
        auto lock = detail::lock_paths();
        state().app_path.clear();
        return;
    }
    std::string p(path);
    while (p.size() > 2 && is_sep(p.back())) p.pop_back();
    if (p.size() == 3 && p[1] == ':' && is_sep(p[2])) p.pop_back();
    auto lock = detail::lock_paths();
    PathState& s = state();
    load(s);
    s.app_path = p;
}

namespace {

// The Windows folder the environment gives; when it was refused, why, and the variable that
// placed it (the folder is then one for this run alone, made when first needed).
struct WindowsFolder {
    std::string folder, refusal, variable;
};

// A new private folder for this run alone, where the user's folder is refused: what the
// program writes there is read by nobody else; nowhere at all when none can be made.
std::string folder_for_this_run() {
    std::string pattern = temp_folder() + "/tolvar99-" + std::to_string(::geteuid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return "/dev/null/tolvar99";
    // Held as it was made: a temporary folder without the sticky bit lets others swap it.
    detail::hold_own_folder(pattern, /*make=*/false);
    return pattern;
}

// $TOLVAR_WINDOWS_DIR as it is; else "tolvar99/windows" in the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share; without a home, a private folder in the temporary
// folder), each of whose two folders is opened once, made the user's own and must be theirs:
// one another user made first (as anyone may in a shared folder), or a link, is refused.
WindowsFolder choose_windows_folder() {
    if (const char* env = std::getenv("TOLVAR_WINDOWS_DIR"); env && *env) {
        const std::string folder = trim_trailing_slashes(env);
        make_own_folders(folder);
        detail::hold_named_folder(folder);
        return {folder, {}, {}};
    }
    std::string base, variable = "HOME";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = trim_trailing_slashes(xdg);
        variable = "XDG_DATA_HOME";
    } else {
        std::string home = home_folder(), why;
        if (home.empty() && (home = private_temp_folder(&why)).empty()) return {{}, why, variable};
        base = trim_trailing_slashes(home) + "/.local/share";
    }
    // Nothing is made inside a folder of another user's: none of the folders above the data
    // folder, as links lead to them, may be another user's (root's may), or that user could
    // move it and what it holds at will; they are checked before anything is made, and again
    // above the data folder as it was opened. The program's folder is closed to others, also
    // one an earlier version made open to them: everything the reader keeps lies below it. A
    // folder that cannot be made (a home that cannot be written) is no refusal: what would go
    // there fails to be written, as in any folder that cannot be written.
    const std::string data = base + "/tolvar99", windows = data + "/windows";
    auto in_theirs = [&data] {
        const std::string theirs = detail::folder_of_another_user_above(data);
        return theirs.empty() ? theirs : data + " would lie in " + theirs + ", a folder of another user's";
    };
    if (std::string why = in_theirs(); !why.empty()) return {{}, why, variable};
    for (const std::string& folder : {data, windows}) {
        std::string why;
        bool refused = false;
        if (!detail::hold_own_folder(folder, /*make=*/true, &why, &refused) && refused)
            return {{}, why, variable};
    }
    if (std::string why = in_theirs(); !why.empty()) return {{}, why, variable};
    return {windows, {}, {}};
}

// The Windows folder chosen once (under the lock again afterwards): the folder, or why it
// was refused and by which variable.
void choose_windows_folder_once() {
    std::string folder;
    {
        auto lock = detail::lock_paths();
        PathState& s = state();
        load(s);
        if (s.windows_made) return;
        folder = s.windows_linux;
    }
    // Made (or chosen) outside the lock: the folder functions map no paths.
    WindowsFolder chosen{folder, {}, {}};
    if (folder.empty()) {
        chosen = choose_windows_folder();
    } else {
        make_own_folders(folder);
        detail::hold_named_folder(folder);
    }
    auto lock = detail::lock_paths();
    PathState& s = state();
    if (!s.windows_made && s.windows_linux == folder) {
        s.windows_linux = chosen.folder;
        s.windows_refusal = chosen.refusal;
        s.windows_refusal_variable = chosen.variable;
        s.windows_made = true;
    }
}

}  // namespace

std::string windows_dir_linux() {
    choose_windows_folder_once();
    {
        auto lock = detail::lock_paths();
        if (!state().windows_linux.empty()) return state().windows_linux;
    }
    // Refused: a folder for this run alone, made only now that something is to go there, so
    // that a start that ends at the refusal leaves nothing behind.
    const std::string alone = folder_for_this_run();
    auto lock = detail::lock_paths();
    PathState& s = state();
    if (s.windows_linux.empty()) s.windows_linux = alone;
    return s.windows_linux;
}

std::string windows_dir_refusal() {
    choose_windows_folder_once();
    auto lock = detail::lock_paths();
    return state().windows_refusal;
}

std::string windows_dir_refusal_variable() {
    choose_windows_folder_once();
    auto lock = detail::lock_paths();
    return state().windows_refusal_variable;
}

std::string windows_dir() {
    return windows_form(windows_dir_linux());
}

void set_windows_dir(std::string_view linux_folder) {
    auto lock = detail::lock_paths();
    PathState& s = state();
    load(s);
    s.windows_linux = trim_trailing_slashes(std::string(linux_folder));
    s.windows_refusal.clear();
    s.windows_refusal_variable.clear();
    s.windows_made = false;
}

void reset_paths() {
    detail::forget_own_folders();
    auto lock = detail::lock_paths();
    PathState& s = state();
    s.loaded = false;
    load(s);
}

void remove_ended_writers_temporaries(std::string_view folder) {
    std::string linux_folder;
    try {
        linux_folder = map_path(folder);
    } catch (const Error&) {
        return;
    }
    while (linux_folder.size() > 1 && linux_folder.back() == '/') linux_folder.pop_back();
    detail::remove_stale_temps_in(linux_folder, {});
}

}  // namespace rt

namespace {
uint32_t copy_out(const std::string& text, char* buffer, uint32_t size) {
    if (!buffer || size <= text.size()) return static_cast<uint32_t>(text.size() + 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<uint32_t>(text.size());
}
}  // namespace

uint32_t GetWindowsDirectoryA(char* buffer, uint32_t size) {
    return copy_out(rt::windows_dir(), buffer, size);
}

uint32_t GetShortPathNameA(const char* long_path, char* buffer, uint32_t size) {
    if (!long_path) return 0;
    return copy_out(long_path, buffer, size);
}

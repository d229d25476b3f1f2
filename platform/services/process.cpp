#include "platform/services/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/services/service_util.h"

extern char** environ;

namespace services {
namespace {

std::mutex g_children_mutex;
std::vector<pid_t> g_children;

bool is_executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The entry of `dir` whose name equals `name` without regard to ASCII case.
std::optional<std::string> find_entry_nocase(const std::string& dir, std::string_view name) {
    std::string exact = dir + "/" + std::string(name);
    struct stat st {};
    if (::stat(exact.c_str(), &st) == 0) return exact;
    DIR* d = ::opendir(dir.empty() ? "/" : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d)) {
        if (equals_nocase(e->d_name, name)) {
            found = dir + "/" + e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

// The Linux path of a program or document path in the code's text (Windows-style or
// Linux, Windows-1252); empty when its drive is unavailable.
std::string map_program_path(std::string_view program) {
    try {
        return rt::map_path(program);
    } catch (const rt::Error&) {
        return {};
    }
}

void remember_child(pid_t pid) {
    std::lock_guard lock(g_children_mutex);
    g_children.push_back(pid);
}

struct SpawnAttrs {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnAttrs(bool new_session, bool null_stdin) {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (new_session) flags |= POSIX_SPAWN_SETSID;
        posix_spawnattr_setflags(&attr, flags);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        if (null_stdin) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    ~SpawnAttrs() {
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
};

std::vector<char*> argv_of(const std::vector<std::string>& args) {
    std::vector<char*> v;
    v.reserve(args.size() + 1);
    for (const auto& a : args) v.push_back(const_cast<char*>(a.c_str()));
    v.push_back(nullptr);
    return v;
}

StartResult not_found(std::string_view program) {
    StartResult r;
    r.error = rt::errnum::FileNotFound;
    r.message = rt::error_text(rt::errnum::FileNotFound) + ": " + std::string(program);
    return r;
}

bool has_desktop() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::string absolute_path(std::string_view path) {
    if (!path.empty() && path[0] == '/') return std::string(path);
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return std::string(path);
    return std::string(buf) + "/" + std::string(path);
}

}  // namespace

std::optional<std::string> find_on_path(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t pos = 0;
    while (pos <= dirs.size()) {
        size_t next = dirs.find(':', pos);
        if (next == std::string_view::npos) next = dirs.size();
        std::string dir(dirs.substr(pos, next - pos));
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + std::string(name);
        if (is_executable_file(candidate)) return candidate;
        pos = next + 1;
    }
    return std::nullopt;
}

std::optional<std::string> find_program(std::string_view program) {
    if (program.empty()) return std::nullopt;
    const bool bare = program.find_first_of("/\\:") == std::string_view::npos;
    std::string mapped = bare ? rt::to_utf8(program) : map_program_path(program);
    if (mapped.empty()) return std::nullopt;
    size_t slash = mapped.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : mapped.substr(0, slash);
    std::string base = slash == std::string::npos ? mapped : mapped.substr(slash + 1);
    if (base.empty()) return std::nullopt;
    // The base name without a Windows program extension.
    std::string stem = base;
    for (std::string_view ext : {".exe", ".com", ".bat", ".cmd"}) {
        if (stem.size() > ext.size() &&
            equals_nocase(std::string_view(stem).substr(stem.size() - ext.size()), ext)) {
            stem.resize(stem.size() - ext.size());
            break;
        }
    }
    if (bare) {
        // A bare name: the program on PATH, by its stem in lower case, or as written.
        for (const std::string& n : {ascii_lower(stem), stem, base}) {
            if (auto hit = find_on_path(n)) return hit;
        }
        return std::nullopt;
    }
    for (const std::string& n : {stem, stem + ".sh", base}) {
        if (auto hit = find_entry_nocase(dir, n)) {
            if (is_executable_file(*hit)) return hit;
        }
    }
    return std::nullopt;
}

void reap_finished_programs() {
    std::lock_guard lock(g_children_mutex);
    std::erase_if(g_children, [](pid_t pid) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

namespace {

// Starts `exe` with `argv` (argv[0] included, all ready for Linux) without waiting.
StartResult spawn_detached(const std::string& exe, const std::vector<std::string>& argv) {
    auto cargv = argv_of(argv);
    SpawnAttrs sa(/*new_session=*/true, /*null_stdin=*/true);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, exe.c_str(), &sa.actions, &sa.attr, cargv.data(), environ);
    StartResult r;
    if (rc != 0) {
        r.error = (rc == ENOENT) ? rt::errnum::FileNotFound : rt::errnum::PermissionDenied;
        r.message = rt::error_text(r.error) + ": " + exe + " (" + std::strerror(rc) + ")";
        return r;
    }
    remember_child(pid);
    r.ok = true;
    r.pid = pid;
    return r;
}

}  // namespace

QuietRun run_quietly(const std::string& exe, const std::vector<std::string>& argv,
                     const std::function<void()>& between_looks) {
    reap_finished_programs();
    QuietRun run;
    auto cargv = argv_of(argv);
    SpawnAttrs sa(/*new_session=*/true, /*null_stdin=*/true);
    posix_spawn_file_actions_addopen(&sa.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&sa.actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, exe.c_str(), &sa.actions, &sa.attr, cargv.data(), environ);
    if (rc != 0) {
        run.message = exe + " could not be started (" + std::strerror(rc) + ")";
        return run;
    }
    run.started = true;
    while (true) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            run.ended = true;
            run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return run;
        }
        if (r < 0 && errno != EINTR) {
            // Collected elsewhere: its result is not known, so it counts as still running.
            return run;
        }
        try {
            if (between_looks) between_looks();
        } catch (...) {
            remember_child(pid);
            throw;
        }
        ::usleep(5000);
    }
}

StartResult start_program(std::string_view program, const std::vector<std::string>& args,
                          WindowStyle /*style*/) {
    reap_finished_programs();
    if (program.empty()) {
        StartResult r;
        r.error = rt::errnum::InvalidCall;
        r.message = rt::error_text(rt::errnum::InvalidCall);
        return r;
    }
    auto exe = find_program(program);
    if (!exe) return not_found(program);
    std::vector<std::string> argv;
    argv.reserve(args.size() + 1);
    argv.push_back(*exe);
    for (const auto& a : args) argv.push_back(rt::to_utf8(a));
    return spawn_detached(*exe, argv);
}

std::vector<std::string> split_command_line(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    const size_t n = s.size();
    while (true) {
        while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= n) break;
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || (s[i] != ' ' && s[i] != '\t'))) {
            if (s[i] == '\\') {
                size_t slashes = 0;
                while (i < n && s[i] == '\\') ++slashes, ++i;
                if (i < n && s[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (s[i] == '"') {
                if (quoted && i + 1 < n && s[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += s[i++];
            }
        }
        out.push_back(std::move(arg));
    }
    return out;
}

StartResult shell(std::string_view command_line, WindowStyle style) {
    // Leading blanks, then the program: quoted, or up to the first blank.
    size_t i = command_line.find_first_not_of(" \t");
    if (i == std::string_view::npos) return start_program({}, {}, style);
    std::string_view rest = command_line.substr(i);
    std::string_view program;
    if (rest[0] == '"') {
        size_t close = rest.find('"', 1);
        program = rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        rest = close == std::string_view::npos ? std::string_view{} : rest.substr(close + 1);
    } else {
        size_t end = rest.find_first_of(" \t");
        program = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    }
    std::string prog_base(program);
    std::replace(prog_base.begin(), prog_base.end(), '\\', '/');
    if (auto slash = prog_base.rfind('/'); slash != std::string::npos) prog_base.erase(0, slash + 1);
    std::string lower = ascii_lower(prog_base);
    for (std::string_view editor : {"notepad.exe", "notepad", "write.exe", "wordpad.exe", "winword.exe"}) {
        if (lower == editor) {
            size_t a = rest.find_first_not_of(" \t");
            if (a == std::string_view::npos) return not_found(program);
            std::string doc(rest.substr(a));
            while (!doc.empty() && (doc.back() == ' ' || doc.back() == '\t')) doc.pop_back();
            if (doc.size() >= 2 && doc.front() == '"' && doc.back() == '"')
                doc = doc.substr(1, doc.size() - 2);
            return open_document(doc);
        }
    }
    return start_program(program, split_command_line(rest), style);
}

StartResult open_document(std::string_view path) {
    reap_finished_programs();
    if (path.empty()) return not_found(path);
    std::string file = map_program_path(path);
    if (file.empty()) return not_found(path);
    file = absolute_path(file);
    const char* editor = std::getenv("EDITOR");
    if (!has_desktop() && editor && *editor) {
        // No desktop: the editor runs in this terminal, and the program waits for it.
        std::vector<std::string> argv = split_command_line(editor);
        std::optional<std::string> exe;
        if (!argv.empty()) {
            exe = argv[0].find('/') == std::string::npos ? find_on_path(argv[0])
                                                         : std::optional<std::string>(argv[0]);
        }
        if (exe && is_executable_file(*exe)) {
            argv[0] = *exe;
            argv.push_back(file);
            auto cargv = argv_of(argv);
            SpawnAttrs sa(false, false);
            pid_t pid = -1;
            if (::posix_spawn(&pid, exe->c_str(), &sa.actions, &sa.attr, cargv.data(), environ) == 0) {
                int status = 0;
                while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
                StartResult r;
                r.ok = true;
                r.pid = pid;
                return r;
            }
        }
    }
    auto xdg = find_on_path("xdg-open");
    if (!xdg) return not_found("xdg-open");
    return spawn_detached(*xdg, {*xdg, file});
}

RunResult run_and_wait(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    RunResult result;
    if (argv.empty()) return result;
    std::string exe = argv[0];
    if (exe.find('/') == std::string::npos) {
        auto hit = find_on_path(exe);
        if (!hit) return result;
        exe = *hit;
    }
    int out_pipe[2], err_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) return result;
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        return result;
    }
    SpawnAttrs sa(false, true);
    posix_spawn_file_actions_adddup2(&sa.actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&sa.actions, err_pipe[1], 2);
    auto cargv = argv_of(argv);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, exe.c_str(), &sa.actions, &sa.attr, cargv.data(), environ);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    if (rc != 0) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        return result;
    }
    result.started = true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.output, &result.errors};
    const size_t limits[2] = {1u << 20, 64u << 10};
    int open_count = 2;
    while (open_count > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timed_out = true;
            ::kill(pid, SIGKILL);
            break;
        }
        int pr = ::poll(fds, 2, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
        if (pr < 0 && errno != EINTR) break;
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t got = ::read(fds[k].fd, buf, sizeof buf);
            if (got > 0) {
                size_t room = limits[k] - std::min(limits[k], sinks[k]->size());
                sinks[k]->append(buf, std::min<size_t>(room, static_cast<size_t>(got)));
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                ::close(fds[k].fd);
                fds[k].fd = -1;
                --open_count;
            }
        }
    }
    for (auto& f : fds) {
        if (f.fd >= 0) ::close(f.fd);
    }
    int status = 0;
    while (true) {
        pid_t r = ::waitpid(pid, &status, result.timed_out ? 0 : WNOHANG);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) break;
        if (r == 0) {
            // Output closed but the program still runs: wait out the rest of the time.
            if (std::chrono::steady_clock::now() >= deadline) {
                result.timed_out = true;
                ::kill(pid, SIGKILL);
            } else {
                ::usleep(2000);
            }
        }
    }
    if (!result.timed_out) result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace services

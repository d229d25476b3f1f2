// The first title look-up after a program start, for bench/shell_bench.cpp, started afresh
// for every run; prints how long the look-up took, by the wall clock and by the CPU time of
// the thread that made it, in nanoseconds, on a line of its own ("first look-up: <wall> <cpu>
// <record>").
//
//   bench_first_look_up PROGRAM_FOLDER TITLE
//
// It is the viewer itself, started as tolvar99 starts (the same preparations of its
// process, its whole start-up on the headless display, "noini"), on the book whose program
// folder is given (its CD folder beside it, as bookc writes a book: ../cd/<name>), for a
// returning reader (no start video). Once its start-up has finished and its first screen has
// stood for a tenth of a second, it makes the look-up of the topic opener (the index asked
// whether it changed, the search on the request's key, the record read: what GOTO_TOPIC does
// before it shows the page), with whatever its start-up has already read, and ends. Its floor
// is bench_first_look_up_floor (floor.cpp beside this file).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "shell/shell_state.h"
#include "shell/startup_tail.h"
#include "shell/title_index.h"

namespace {

namespace fs = std::filesystem;

int64_t nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void print(int64_t wall, int64_t cpu, int32_t found) {
    std::printf("first look-up: %lld %lld %d\n", static_cast<long long>(wall), static_cast<long long>(cpu),
                found);
    std::fflush(stdout);
}

// The viewer's run: the title asked for, the timer's ticks since start-up finished, and the
// temporary folder it runs in.
std::string request;
int ticks_after_start = 0;
fs::path temporary;

void remove_temporary() {
    std::error_code ec;
    fs::remove_all(temporary, ec);
}

void look_up_once_started(HWND, UINT, UINT_PTR, DWORD) {
    if (!StartupFinished || ++ticks_after_start < 5) return;
    const int64_t wall = nanoseconds(CLOCK_MONOTONIC), cpu = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    shell::TitleIndex& index = shell::TitleIndex::program_index();
    int32_t found = index.find_title(shell::title_key(request));
    if (!index.record(found)) found = -1;
    const int64_t wall_end = nanoseconds(CLOCK_MONOTONIC), cpu_end = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    print(wall_end - wall, cpu_end - cpu, found);
    remove_temporary();
    // Ended as the viewer ends at its first screen for benchmarks: nothing torn down or saved.
    std::_Exit(found >= 0 ? 0 : 1);
}

// The book on drive D: (its program folder and CD folder side by side), a Windows folder with
// a returning reader's settings and a runtime folder of its own, in a temporary folder.
fs::path lay_out_book(const fs::path& program) {
    const fs::path root = fs::temp_directory_path() / ("tolvar-first-look-up-" + std::to_string(::getpid()));
    fs::create_directories(root / "drive");
    fs::create_directories(root / "windows");
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directory_symlink(fs::absolute(program), root / "drive" / "program");
    for (const auto& cd : fs::directory_iterator(fs::absolute(program) / ".." / "cd"))
        fs::create_directory_symlink(cd.path(), root / "drive" / cd.path().filename());
    std::ifstream menu(program / "menu.dat", std::ios::binary);
    std::string title;
    std::getline(menu, title);
    if (!title.empty() && title.back() == '\r') title.pop_back();
    std::ofstream(root / "windows" / "tolvar99.ini", std::ios::binary)
        << "[" << title << "]\r\nMOVIE_DIR=D:\\tolvar99\\movies\\\r\n";
    ::setenv("TOLVAR_DRIVES", ("D=" + (root / "drive").string()).c_str(), 1);
    ::setenv("TOLVAR_PROGRAM_DIR", "D:\\program", 1);
    ::setenv("TOLVAR_WINDOWS_DIR", (root / "windows").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    ::setenv("TOLVAR_DISPLAY", "headless", 1);
    ::unsetenv("TOLVAR_EXIT_WHEN_READY");
    ::unsetenv("TOLVAR_EXIT_WHEN_SHOWN");
    return root;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER TITLE\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    request = argv[2];
    shell::prepare_viewer_process();
    temporary = lay_out_book(folder);
    // A start-up that waits for an answer (a message box on the headless display) ends here.
    ::alarm(60);
    shell::run_viewer("noini", [] { SetTimer(nullptr, 0, 20, &look_up_once_started); });
    remove_temporary();
    std::fprintf(stderr, "bench_first_look_up: the viewer ended before its first look-up\n");
    return 1;
}

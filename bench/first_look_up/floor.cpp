// The floor of the viewer's first title look-up (bench/first_look_up/main.cpp), for
// bench/shell_bench.cpp: a small program, started afresh for every run, that opens a book's
// title index and searches it by reading each probed record with pread, compared in place (no
// record kept, no check of the file), and prints how long that took, by the wall clock and
// by its CPU time, in nanoseconds, on a line of its own ("first look-up: <wall> <cpu>
// <record>").
//
//   bench_first_look_up_floor PROGRAM_FOLDER TITLE
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"

namespace {

int32_t pread_search(const std::string& linux_path, const std::string& key) {
    const int fd = ::open(linux_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    ::fstat(fd, &st);
    int32_t lo = 0, hi = static_cast<int32_t>(st.st_size / shell::TitleRecordSize);
    char title[100];
    auto value_of = [&](int32_t n) {
        if (::pread(fd, title, sizeof title, off_t(n) * shell::TitleRecordSize) != ssize_t(sizeof title))
            return std::string();
        size_t end = sizeof title;
        while (end > 0 && title[end - 1] == ' ') --end;
        return rt::LCase(std::string_view(title, end));
    };
    while (hi - lo > 1) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (value_of(mid) > key)
            hi = mid;
        else
            lo = mid;
    }
    const int32_t found = value_of(lo) == key ? lo : hi;
    ::close(fd);
    return found;
}

int64_t nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER TITLE\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1], title = argv[2];
    rt::set_app_path(folder);
    AppPath = rt::app_path();
    const int64_t wall = nanoseconds(CLOCK_MONOTONIC), cpu = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    const int32_t found = pread_search(folder + "/encyc.inf", shell::title_key(title));
    const int64_t wall_end = nanoseconds(CLOCK_MONOTONIC), cpu_end = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    std::printf("first look-up: %lld %lld %d\n", static_cast<long long>(wall_end - wall),
                static_cast<long long>(cpu_end - cpu), found);
    return found >= 0 ? 0 : 1;
}

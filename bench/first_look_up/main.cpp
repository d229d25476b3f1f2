// The first title look-up after a program start, for bench/shell_bench.cpp: a program linked
// as the viewer is, started afresh for every run, that makes one look-up on a book's title
// index and prints how long it took, by the wall clock and by its own CPU time, in
// nanoseconds ("<wall> <cpu> <record>"). Timed from before the index is opened to after the
// record is read, as the topic opener does its first look-up.
//
//   bench_first_look_up index|pread PROGRAM_FOLDER TITLE
//
// "index" is the program's own look-up (shell::TitleIndex, as GOTO_TOPIC makes it); "pread"
// is its floor: the index file opened and searched by reading each probed record with pread,
// compared in place (no record kept, no check of the file).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>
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
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s index|pread PROGRAM_FOLDER TITLE\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1], folder = argv[2], title = argv[3];
    rt::set_app_path(folder);
    AppPath = rt::app_path();
    const int64_t wall = nanoseconds(CLOCK_MONOTONIC), cpu = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    int32_t found = -1;
    std::unique_ptr<shell::TitleIndex> index;  // the program keeps its index to the end
    if (mode == "index") {
        index = std::make_unique<shell::TitleIndex>(AppPath + "\\encyc.inf");
        found = index->find_title(shell::title_key(title));
        if (!index->record(found)) found = -1;
    } else {
        found = pread_search(folder + "/encyc.inf", shell::title_key(title));
    }
    const int64_t wall_end = nanoseconds(CLOCK_MONOTONIC), cpu_end = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    std::printf("%lld %lld %d\n", static_cast<long long>(wall_end - wall),
                static_cast<long long>(cpu_end - cpu), found);
    return found >= 0 ? 0 : 1;
}

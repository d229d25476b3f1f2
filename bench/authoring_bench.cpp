// The authoring kit on a copy of the sample book whose chapter 3 is padded to 4 MB with a
// long fifth section: finishing a page edit (rewrite, backup, the page shown again) and Add
// Step, each from the click to the page shown again.
//
// Each operation runs in a process of its own, forked from this one before the program has
// started here, so that its cost does not depend on what ran before it: the heap another
// benchmark left (its free blocks, and the thresholds by which the C library keeps freed
// memory or gives it back to the system) once made Add Step several times slower alone than
// after the page edit. That process starts the program, runs the operation once untimed, then
// once for each iteration, and measures each run by itself: wall and CPU time of its thread
// and the page faults it took. A fixed number of iterations gives the medians enough runs on a
// busy machine too.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/interleaved.h"
#include "bench/sample_viewer.h"
#include "bench/smoke.h"
#include "chrome/chapter_form.h"
#include "shell/topic_opener.h"
#include "windows/textarea.h"

namespace {

namespace fs = std::filesystem;

// The sample book with section 5 of chapter 3 padded with pages of 4 KB each up to 4 MB,
// the program started on it (printing off) and "Glaciers" shown.
class Book : public SampleBookViewer {
  public:
    Book() : SampleBookViewer("tolvar99_authoring_bench", {800, 600, 32, 15}, pad_chapter, "noprint") {
        GOTO_TOPIC("Glaciers", 0);
        screen().pump();
    }

  private:
    static void pad_chapter(const fs::path& root) {
        std::ofstream chap(root / "tolvar99" / "chap3.inf", std::ios::binary | std::ios::app);
        chap << "5#\r\n1,0\r\n";
        const std::string line(4000, 'x');
        for (int p = 1; p <= 1000; ++p)
            chap << "\"Filler " << p << "\"," << p << ",0,a,0\r\n" << line << "\r\n#\r\n";
        chap << "!,!,!,!,!\r\n";
    }
};

// Finishing a page edit: the edit is opened and typed into untimed; its second click writes
// it and shows the page again.
class FinishPageEdit {
  public:
    void prepare() {
        chapter().Command4_Click();  // opens the edit
        textarea().Text3.Text = "Glaciers, edit " + std::to_string(++edits_) + ".";
    }
    void run() {
        chapter().Command4_Click();  // writes it and shows the page again
        book_.screen().pump();
    }

  private:
    Book book_;
    int edits_ = 0;
};

// Add Step on "Glaciers", shown afresh untimed before each.
class AddStep {
  public:
    void prepare() {
        GOTO_TOPIC("Glaciers", 0);
        book_.screen().pump();
    }
    void run() {
        chapter().Command6_Click();
        book_.screen().pump();
    }

  private:
    Book book_;
};

// What one run of an operation took in its process.
struct Cost {
    double wall_s = 0;
    double cpu_s = 0;  // the thread's
    double page_faults = 0;
};

double thread_cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double thread_page_faults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}

template <class Operation>
Cost timed_run(Operation& op) {
    op.prepare();
    const double faults = thread_page_faults();
    const double cpu = thread_cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    op.run();
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(), thread_cpu_seconds() - cpu,
            thread_page_faults() - faults};
}

bool receive_whole(int fd, void* data, size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::recv(fd, at, size, 0);
        if (got <= 0) return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

// An operation in a process of its own: each request runs it once and answers its Cost.
// The process ends, its book removed, when the object goes.
template <class Operation>
class OperationProcess {
  public:
    OperationProcess() {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ends[0]);
            serve(ends[1]);
        }
        ::close(ends[1]);
        socket_ = ends[0];
    }
    ~OperationProcess() {
        if (socket_ >= 0) ::close(socket_);  // the process's request loop ends
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
    }
    OperationProcess(const OperationProcess&) = delete;
    OperationProcess& operator=(const OperationProcess&) = delete;

    // One run; false when the process did not answer.
    bool run(Cost& cost) {
        const char request = 'r';
        return pid_ > 0 && ::send(socket_, &request, 1, MSG_NOSIGNAL) == 1 &&
               receive_whole(socket_, &cost, sizeof cost);
    }

  private:
    [[noreturn]] static void serve(int socket) {
        try {
            Operation op;
            timed_run(op);  // the first run of a process also maps in what the program keeps
            char request = 0;
            while (::recv(socket, &request, 1, 0) == 1) {
                const Cost cost = timed_run(op);
                if (::send(socket, &cost, sizeof cost, MSG_NOSIGNAL) != sizeof cost) break;
            }
        } catch (...) {
            // The parent's next request finds the process gone and says so.
        }
        // Not exit(): the benchmark library's state and output belong to the parent.
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int socket_ = -1;
};

// Times `Operation` in a process of its own; its medians are the counters `name`_ms (wall),
// `name`_cpu_ms and `name`_page_faults.
template <class Operation>
void run_alone(benchmark::State& state, const std::string& name) {
    OperationProcess<Operation> process;
    std::vector<double> wall, cpu, faults;
    for (auto _ : state) {
        Cost cost;
        if (!process.run(cost)) {
            state.SkipWithError("the operation's process ended");
            break;
        }
        state.SetIterationTime(cost.wall_s);
        wall.push_back(cost.wall_s * 1e3);
        cpu.push_back(cost.cpu_s * 1e3);
        faults.push_back(cost.page_faults);
    }
    state.counters[name + "_ms"] = InterleavedTimes::median(wall);
    state.counters[name + "_cpu_ms"] = InterleavedTimes::median(cpu);
    state.counters[name + "_page_faults"] = InterleavedTimes::median(faults);
    double load[1] = {0};
    if (::getloadavg(load, 1) == 1) state.counters["load"] = load[0];
}

void BM_FinishPageEdit(benchmark::State& state) {
    run_alone<FinishPageEdit>(state, "finish_page_edit");
}
BENCHMARK(BM_FinishPageEdit)
    ->Iterations(bench_iterations(30))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_AddStep(benchmark::State& state) {
    run_alone<AddStep>(state, "add_step");
}
BENCHMARK(BM_AddStep)->Iterations(bench_iterations(30))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

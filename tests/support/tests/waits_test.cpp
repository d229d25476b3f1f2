// The waits of the tests that drive programs under Xvfb count the time those programs sat ready
// to run while other work held the processors: two busy programs made to share one processor
// each wait for it half the time, as on a machine busy with other work.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "tests/support/xvfb_tools.h"

namespace {

using namespace std::chrono_literals;
using forms::harness::TimeKeptFromRunning;

// Programs of the test's own, killed when it ends: two busy ones bound to one processor, and
// one asleep.
class SharedProcessor {
  public:
    SharedProcessor() {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
        int cpu = 0;
        while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &allowed)) ++cpu;
        if (cpu == CPU_SETSIZE) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        for (pid_t& pid : busy_)
            pid = start([&] {
                if (sched_setaffinity(0, sizeof one, &one) != 0) _exit(1);
                for (volatile unsigned long turns = 0;; turns = turns + 1) {
                }
            });
        asleep_ = start([] {
            for (;;) pause();
        });
    }
    ~SharedProcessor() {
        for (pid_t pid : {busy_[0], busy_[1], asleep_}) {
            if (pid <= 0) continue;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    SharedProcessor(const SharedProcessor&) = delete;
    SharedProcessor& operator=(const SharedProcessor&) = delete;
    bool ready() const { return busy_[0] > 0 && busy_[1] > 0 && asleep_ > 0; }
    pid_t busy() const { return busy_[0]; }
    pid_t asleep() const { return asleep_; }

  private:
    template <class Body>
    static pid_t start(Body body) {
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            body();
            _exit(0);
        }
        return pid;
    }
    pid_t busy_[2] = {-1, -1};
    pid_t asleep_ = -1;
};

// The programs the waits count, put back as they were at the end.
class ProgramsUnderTest {
  public:
    explicit ProgramsUnderTest(std::vector<pid_t> programs)
        : before_(std::exchange(forms::harness::programs_under_test(), [programs] { return programs; })) {}
    ~ProgramsUnderTest() { forms::harness::programs_under_test() = before_; }
    ProgramsUnderTest(const ProgramsUnderTest&) = delete;
    ProgramsUnderTest& operator=(const ProgramsUnderTest&) = delete;

  private:
    std::function<std::vector<pid_t>()> before_;
};

// A busy program that shares its processor is counted; one asleep waits for no processor, and
// its count stays as it was.
TEST(Waits, AProgramWaitingForAProcessorIsCountedNotOneAsleep) {
    SharedProcessor programs;
    ASSERT_TRUE(programs.ready());
    // Asleep for good once it has waited in pause() a first time.
    ASSERT_TRUE(
        forms::harness::wait_for([&] { return forms::harness::look_at(programs.asleep()).sleeping; }, 5000));
    const uint64_t asleep_before = forms::harness::time_kept_from_running(programs.asleep());
    const TimeKeptFromRunning busy({programs.busy()});
    EXPECT_TRUE(forms::harness::wait_for([&] { return busy.since_start() >= 300ms; }, 10000))
        << "the busy program was counted " << busy.since_start().count() << " ms";
    EXPECT_EQ(forms::harness::time_kept_from_running(programs.asleep()), asleep_before);
}

// A wait of 400 ms (patience 1) whose program waits for its processor half the time lasts until
// the program has been kept from running for 300 ms, 600 ms or more: the time it waited is
// added to the limit. Without it, the wait gave up after 400 ms, the program kept from running
// about 200 ms of them.
TEST(Waits, AWaitIsStretchedByTheTimeItsProgramsWaitedForAProcessor) {
    SharedProcessor programs;
    ASSERT_TRUE(programs.ready());
    const forms::harness::ScopedEnv patience{{"TOLVAR_TEST_PATIENCE", "1"}};
    const ProgramsUnderTest counted({programs.busy()});
    const TimeKeptFromRunning busy({programs.busy()});
    EXPECT_TRUE(forms::harness::wait_for([&] { return busy.since_start() >= 300ms; }, 400))
        << "the wait gave up when the program had been kept from running " << busy.since_start().count()
        << " ms";
}

}  // namespace

// A program that ends (exit) with its forms still loaded and a timer running ends cleanly:
// the forms' ends never touch the window layer's tables after those are gone. The program
// is this test executable run again as a fresh process, so the order in which the tables
// were first made is the program's own, not what earlier tests left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/display/display.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

using namespace forms;

namespace {

constexpr const char* kChildVariable = "TOLVAR_PROGRAM_EXIT_TEST_CHILD";

class TimedForm : public Form {
  public:
    TimedForm() : Form("timed") {}
    Timer Timer1{this, "Timer1"};

  protected:
    void design() override {
        Move(0, 0, 3000, 2000);
        Timer1.Interval = 1000;
        Timer1.Enabled = true;
    }
};

// The program run as the child: a form loaded first, its timer started with it, then the
// end through exit, as a program that never unloads its forms ends.
struct ChildProgram {
    ChildProgram() {
        const char* child = std::getenv(kChildVariable);
        if (!child || std::string(child) != "1") return;
        display::start("headless", display::Settings{});
        form<TimedForm>().Show();
        std::exit(0);
    }
} child_program;

TEST(ProgramExit, EndsCleanlyWithItsFormsAndTimersStillLoaded) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv(kChildVariable, "1", 1);
        ::execl("/proc/self/exe", "program_exit_child", nullptr);
        std::_Exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

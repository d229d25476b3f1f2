// TOLVAR_EXIT_WHEN_SHOWN ends the program when the named form is first shown and drawn;
// TOLVAR_EXIT_WHEN_READY=1 ends it once the loop has painted the screen that start-up
// finished on.
// Each case runs in a child process, which tells the parent through a pipe how far it got.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/display/display.h"
#include "platform/forms/form.h"
#include "platform/user/ready.h"
#include "platform/user/user.h"

using namespace forms;

namespace {

int report_fd = -1;
void report(const std::string& text) {
    if (::write(report_fd, text.data(), text.size()) < 0) std::_Exit(4);
}

class OtherForm : public Form {
  public:
    OtherForm() : Form("other") {}

  protected:
    void design() override { Move(0, 0, 3000, 2000); }
};

class ProbeForm : public Form {
  public:
    ProbeForm() : Form("probe") {}
    void Form_Paint() override {
        report("painted ");
        if (quit_on_paint) PostQuitMessage(0);
    }
    static inline bool quit_on_paint = false;

  protected:
    void design() override { Move(600, 600, 3000, 2000); }
};

struct ChildResult {
    std::string said;
    int status = -1;
};

// Runs `body` in a child with `variable` (TOLVAR_EXIT_WHEN_SHOWN by default) set to
// `awaited`; the child ends with 3 when the body returns.
template <class F>
ChildResult run_child(const char* awaited, F body, const char* variable = "TOLVAR_EXIT_WHEN_SHOWN") {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        report_fd = fds[1];
        ::setenv(variable, awaited, 1);
        display::start("headless", display::Settings{});
        body();
        std::_Exit(3);
    }
    ::close(fds[1]);
    ChildResult r;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) r.said.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    return r;
}

TEST(ExitWhenShown, TheNamedFormEndsTheProgramOnceItIsDrawn) {
    const ChildResult r = run_child("PROBE", [] {
        form<OtherForm>().Show();
        report("other ");
        form<ProbeForm>().load();
        report("loaded ");
        form<ProbeForm>().Show();
        report("after");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.said, "other loaded painted ");
}

TEST(ExitWhenShown, OtherNamesAndNoNameLeaveTheProgramRunning) {
    for (const char* awaited : {"", "chapter"}) {
        const ChildResult r = run_child(awaited, [] {
            form<ProbeForm>().Show();
            report("shown");
        });
        EXPECT_EQ(r.status, 3) << awaited;
        EXPECT_NE(r.said.find("shown"), std::string::npos) << awaited;
    }
}

TEST(ExitWhenReady, TheProgramEndsOnceTheLoopHasPaintedItsFirstScreen) {
    // A form whose paint is still pending when start-up says it is over: the loop paints
    // it, then the program ends; without the switch the loop runs on to its quit message.
    for (const char* awaited : {"1", ""}) {
        const ChildResult r = run_child(
            awaited,
            [] {
                form<ProbeForm>().Show();
                InvalidateRect(form<ProbeForm>().window(), nullptr, 1);
                report("ready ");
                user::startup_finished();
                ProbeForm::quit_on_paint = true;
                user::run_message_loop();
                report("after");
            },
            "TOLVAR_EXIT_WHEN_READY");
        const bool ends = *awaited != 0;
        EXPECT_EQ(r.status, ends ? 0 : 3) << awaited;
        EXPECT_EQ(r.said.rfind("ready painted"), r.said.find("ready ")) << r.said;
        EXPECT_EQ(r.said.find("after") != std::string::npos, !ends) << r.said;
    }
}

}  // namespace

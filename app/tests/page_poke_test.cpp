// Page titles poked by another program open in the running viewer's main window.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/tests/viewer_fixture.h"
#include "platform/services/page_pokes.h"
#include "platform/services/poke.h"
#include "shell/startup.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"

using namespace viewer_test;

namespace {

// The pokes' socket is in the test's own runtime folder (the fixture's).
class PagePoke : public ViewerTest {
  protected:
    void TearDown() override {
        services::stop_page_pokes();
        ViewerTest::TearDown();
    }

    // Pokes `title` from a second process, moving the program's clock on until that
    // process has its answer; the client's exit code (0: delivered), or -1.
    int poke_from_another_process(const std::string& title) {
        pid_t child = ::fork();
        if (child == 0) {
            services::PokeResult r = services::poke("tolvar99", "ddemsg", title, std::chrono::seconds(20));
            ::_exit(r.ok() ? 0 : 1);
        }
        if (child < 0) return -1;
        int status = 0;
        for (int k = 0; k < 1000; ++k) {
            p().advance(services::kPagePokeIntervalMs);
            if (::waitpid(child, &status, WNOHANG) == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
};

}  // namespace

TEST_F(PagePoke, ATitlePokedByAnotherProgramOpensThatPage) {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("noprint"));
    ASSERT_TRUE(services::page_pokes_running());
    ASSERT_NE(PageTitle, "Bach, Johann Sebastian");

    EXPECT_EQ(poke_from_another_process("Bach, Johann Sebastian"), 0);
    p().advance(services::kPagePokeIntervalMs);
    EXPECT_EQ(chapter().ddemsg.Caption.get(), "");  // emptied once the topic is open
    EXPECT_EQ(PageTitle, "Bach, Johann Sebastian");
}

// A title poked while the start video plays waits for the end of start-up and then takes
// the place of the contents screen; only the last title poked opens.
TEST_F(PagePoke, ATitlePokedWhileTheProgramStartsOpensOnceStartUpHasFinished) {
    prepare();
    int delivered = -1;
    std::string title_during_video;
    p().on_modal("vidstart", [&](forms::Form& f) {
        shell::open_poked_title("Saturn");
        delivered = poke_from_another_process("Bach, Johann Sebastian");
        p().advance(services::kPagePokeIntervalMs);
        title_during_video = PageTitle;
        f.unload();
    });
    ASSERT_TRUE(start_and_show("noprint"));
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(title_during_video, "");  // nothing opened under the video
    EXPECT_EQ(PageTitle, "Bach, Johann Sebastian");
    EXPECT_FALSE(chapter().tcontents.Visible);
    EXPECT_EQ(DdeTopicReceived, -1);
    EXPECT_EQ(chapter().ddemsg.Caption.get(), "");

    // From then on a poke opens at once.
    shell::open_poked_title("Saturn");
    EXPECT_EQ(PageTitle, "Saturn");
}

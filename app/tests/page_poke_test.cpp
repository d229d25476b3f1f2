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
// the place of the contents screen; the last title poked is the page shown.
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
    p().advance(services::kPagePokeIntervalMs);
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

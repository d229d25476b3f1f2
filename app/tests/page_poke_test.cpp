// Page titles poked by another program open in the running viewer's main window.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "platform/runtime/text.h"
#include "platform/services/page_pokes.h"
#include "platform/services/poke.h"
#include "platform/services/process.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/title_index.h"
#include "textengine/textengine_state.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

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

// Starts the page-poke tool once for each title, all at once, and runs the message loop until
// every one has ended; the exit status of each (-1: it had to be stopped).
//
// The tools of a burst end without a sanitizer's leak check: scanning a sanitized process's
// memory at its end took more time than all the rest of its run, a hundred times over. A lone
// tool keeps the check, and the services' poke tests run the tool with it too.
std::vector<int> poke_burst(forms::harness::Program& program, const std::vector<std::string>& titles) {
    std::vector<std::string> env_text;
    const bool burst = titles.size() > 1;
    for (char** e = environ; *e; ++e)
        if (!burst || std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0) env_text.emplace_back(*e);
    if (const char* asan = std::getenv("ASAN_OPTIONS"); burst)
        env_text.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                           "detect_leaks=0");
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);

    std::map<pid_t, size_t> running;
    std::vector<int> status(titles.size(), -1);
    for (size_t n = 0; n < titles.size(); ++n) {
        std::vector<char*> argv = {const_cast<char*>("tolvar-poke"), const_cast<char*>("--"),
                                   const_cast<char*>(titles[n].c_str()), nullptr};
        pid_t pid = 0;
        if (::posix_spawn(&pid, TOLVAR_POKE_TOOL, nullptr, nullptr, argv.data(), env.data()) == 0)
            running[pid] = n;
    }
    for (int k = 0; k < 3000 && !running.empty(); ++k) {
        program.advance(services::kPagePokeIntervalMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (auto it = running.begin(); it != running.end();) {
            int st = 0;
            if (::waitpid(it->first, &st, WNOHANG) == it->first) {
                status[it->second] = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
                it = running.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& [pid, n] : running) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return status;
}

}  // namespace

// A burst of pokes from other programs: each is answered (the tool ends with 0), on the main
// window and with the Print dialog open, and the page shown is one of those poked.
TEST_F(PagePoke, EveryPokeOfABurstIsAnswered) {
    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    const std::vector<std::string> pages = {"Saturn", "Venus", "Mercury", "Bach, Johann Sebastian"};
    std::vector<std::string> titles;
    for (size_t n = 0; n < 100; ++n) titles.push_back(pages[n % pages.size()]);
    const std::vector<int> all_answered(titles.size(), 0);

    EXPECT_EQ(poke_burst(p(), titles), all_answered);
    p().advance(services::kPagePokeIntervalMs);
    EXPECT_NE(std::find(pages.begin(), pages.end(), PageTitle), pages.end()) << PageTitle;

    open_page("The Sun");
    std::vector<int> with_dialog;
    p().on_modal("print_form", [&](forms::Form&) {
        p().advance(5);
        with_dialog = poke_burst(p(), titles);
        EXPECT_EQ(PageTitle, "The Sun");  // nothing opens under the dialog
        p().click("print_form.command1");
    });
    chapter().print_topic_mousedown(1, 0, 0, 0);
    EXPECT_EQ(with_dialog, all_answered);
    p().advance(services::kPagePokeIntervalMs);
    EXPECT_NE(std::find(pages.begin(), pages.end(), PageTitle), pages.end()) << PageTitle;
}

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

// A title that sorts after every title of the index, poked by another program or followed as
// a link of the page (Saturn's link to Jupiter made one to "Zzzzzzz", of the same length so
// that every offset holds): the page on screen shows again, its text, its picture and the
// text window as they were, each time; the poke is taken (the tool ends with 0). It does not
// open the next page of the section, where the display left the chapter file's position.
TEST_F(PagePoke, ATitleAfterEveryTitleShowsThePageOnScreenAgain) {
    prepare();
    const std::string chapter_file = (root_ / "tolvar99" / "chap1.inf").string();
    std::string bytes = read_file(chapter_file);
    const size_t link = bytes.find("\\JJupiter\\j", bytes.find("\"Saturn\","));
    ASSERT_NE(link, std::string::npos);
    bytes.replace(link, 11, "\\JZzzzzzz\\j");
    write_file(chapter_file, bytes);
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("noprint"));
    auto& index = shell::TitleIndex::program_index();
    ASSERT_EQ(index.find_title(shell::title_key("Zzzzzzz")), index.count());
    // Saturn opened from the contents screen, then from itself: the page as it shows when it
    // is asked for again by its own title (after the contents screen the page counter's box
    // is drawn otherwise).
    open_page("Saturn");
    open_page("Saturn");
    ASSERT_EQ(PageTitle, "Saturn");
    const std::string text = PageText;
    ASSERT_NE(text.find("Zzzzzzz"), std::string::npos);
    auto text_window = [this] {
        RECT r;
        GetWindowRect(textarea().window(), &r);
        return p().screen_pixels(r);
    };
    const std::vector<uint32_t> shown = text_window();

    struct Road {
        const char* name;
        std::function<void()> ask;
    } roads[] = {
        {"poked by another program",
         [&] {
             EXPECT_EQ(poke_burst(p(), {"Zzzz"}), std::vector<int>{0});
             p().advance(services::kPagePokeIntervalMs);
         }},
        {"a link of the page",
         [&] {
             int found = -1;
             for (int i = LinkAreas.LBound(); i <= LinkAreas.UBound(); ++i)
                 if (LinkAreas(i).LinkText.rfind("Zzzzzzz", 0) == 0) found = i;
             ASSERT_GE(found, 0);
             const LinkAreaRecord r = LinkAreas(found);
             textarea().Picture1_MouseDown(1, 0, float(r.Left + r.Right) / 2, float(r.Top + r.Bottom) / 2);
             p().advance(20);
         }},
    };
    for (const Road& road : roads) {
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(std::string(road.name) + ", time " + std::to_string(n));
            road.ask();
            EXPECT_EQ(PageTitle, "Saturn");
            EXPECT_EQ(CurrentPage, 7);
            EXPECT_EQ(PictureFile, "saturn.jpg");
            EXPECT_EQ(PageText, text);
            EXPECT_TRUE(text_window() == shown);
        }
    }
}

// tolvar-poke's exit status against what the viewer did, and against its own --help: a title
// the book has opens that page; one the book lacks opens the page whose title lies next to
// it in the title index, and the tool says the viewer took it; text the viewer refuses (not
// UTF-8, or nothing left once control characters are dropped) opens nothing. Each status is
// the one the help gives for that case.
TEST_F(PagePoke, TheExitStatusIsTheOneTheHelpGivesForWhatTheViewerDid) {
    const services::RunResult help = services::run_and_wait({TOLVAR_POKE_TOOL, "--help"});
    ASSERT_TRUE(help.succeeded()) << help.errors;
    // The help's exit status paragraph, on one line, and what it says of status n.
    std::string statuses = help.output.substr(help.output.find("Exit status:"));
    statuses = statuses.substr(0, statuses.find("Environment:"));
    std::replace(statuses.begin(), statuses.end(), '\n', ' ');
    auto said_of = [&statuses](int n) {
        const size_t at = statuses.find(std::to_string(n) + " when");
        if (at == std::string::npos) return std::string();
        const size_t next = statuses.find(std::to_string(n + 1) + " when", at);
        return statuses.substr(at, next == std::string::npos ? std::string::npos : next - at);
    };

    prepare();
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("noprint"));
    auto& index = shell::TitleIndex::program_index();
    const int32_t after_saturnalia = index.find_title(shell::title_key("Saturnalia"));
    ASSERT_LT(after_saturnalia, index.count());
    const std::string neighbour = rt::RTrim(std::string(index.title_bytes(after_saturnalia)));
    ASSERT_NE(neighbour, "Saturn");
    struct Case {
        const char* name;
        std::string title;
        int status;
        std::string shown;      // the page then shown
        const char* help_says;  // what the help says of that status
    } cases[] = {
        {"a title of the book", "Saturn", 0, "Saturn", "took the title"},
        {"a title the book lacks", "Saturnalia", 0, neighbour, "a title the book lacks"},
        {"control characters only", "\x01\x02", 3, neighbour, "no title left"},
        {"not UTF-8", "Mars \xff", 3, neighbour, "not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(poke_burst(p(), {c.title}), std::vector<int>{c.status});
        p().advance(services::kPagePokeIntervalMs);
        EXPECT_EQ(PageTitle, c.shown);
        EXPECT_NE(said_of(c.status).find(c.help_says), std::string::npos) << said_of(c.status);
    }
}

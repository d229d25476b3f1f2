// Pages asked for on the desktop by title: poked by another program or followed as a link of
// the page, with the real viewer's screen looked at before and after.
#include <fstream>
#include <sstream>
#include <string>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::ViewerOnDesktop;
namespace fs = std::filesystem;

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Where Saturn's link to Jupiter stands in the text pane on the 800 x 600 screen: the first
// word of the second paragraph's second line.
constexpr int kLinkX = 540, kLinkY = 349;

class Requests : public ViewerOnDesktop {
  protected:
    // What the viewer wrote on standard error (and standard output) so far.
    std::string said() { return read_bytes(t().run_folder() / "viewer.log"); }
    // The contents screen, then a poke of Saturn: true when the page on screen changed.
    bool poke_opens_saturn(int& code) {
        const tour::Pixels contents = t().screen();
        code = t().poke("Saturn");
        t().shot("poked-saturn");
        return !(t().screen() == contents);
    }
};

// A title that sorts after every title of the book's index, poked by another program or
// followed as a link (Saturn's link to Jupiter made one to "Zzzzzzz", of the same length so
// that every offset in the chapter file holds): the tool ends with 0 and Saturn shows again,
// the screen as it was, each time. It does not open the section's next page, a further one at
// each request.
TEST_F(Requests, TitleAfterEveryTitleKeepsThePage) {
    tour::Launch launch;
    launch.arguments = {"noini"};
    ASSERT_TRUE(start(launch));
    const fs::path chapter_file = t().drive() / "tolvar99" / "chap1.inf";
    std::string bytes = read_bytes(chapter_file);
    const size_t link = bytes.find("\\JJupiter\\j", bytes.find("\"Saturn\","));
    ASSERT_NE(link, std::string::npos);
    bytes.replace(link, 11, "\\JZzzzzzz\\j");
    std::ofstream(chapter_file, std::ios::binary) << bytes;

    // Saturn from the contents screen, then from itself: the page as it shows when it is asked
    // for again by its own title (after the contents screen the page counter's box is drawn
    // otherwise).
    ASSERT_EQ(t().poke("Saturn"), 0);
    ASSERT_EQ(t().poke("Saturn"), 0);
    t().shot("saturn");
    const tour::Pixels saturn = t().screen();
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("time " + std::to_string(n));
        EXPECT_EQ(t().poke("Zzzz"), 0);
        t().shot("poked-zzzz-" + std::to_string(n));
        EXPECT_TRUE(t().screen() == saturn) << "the page on screen changed";
    }
    ASSERT_EQ(t().poke("Saturn"), 0);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("time " + std::to_string(n));
        t().click(kLinkX, kLinkY);
        t().shot("link-zzzzzzz-" + std::to_string(n));
        EXPECT_TRUE(t().screen() == saturn) << "the page on screen changed";
    }
}

// Pages whose titles begin with "'" or "(", poked by their titles as the book stores them
// (as a bookmark or the history keeps them): each opens its page as the title without that
// character, the way the book's links ask for it, does. Before, both opened the page "1812".
TEST_F(Requests, ATitleBeginningWithAQuoteOrParenthesisOpensItsPage) {
    tour::Launch launch;
    launch.arguments = {"noini"};
    ASSERT_TRUE(start(launch));
    struct Case {
        const char* linked;  // the title as the book's links ask for it
        const char* title;
    } cases[] = {{"Oumuamua", "'Oumuamua"}, {"The) Four Seasons", "(The) Four Seasons"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each page asked for from Saturn, so that the screens differ only by the page.
        ASSERT_EQ(t().poke("Saturn"), 0);
        ASSERT_EQ(t().poke(c.linked), 0);
        t().shot(std::string("linked ") + c.linked);
        const tour::Pixels page = t().screen();
        ASSERT_EQ(t().poke("Saturn"), 0);
        EXPECT_EQ(t().poke(c.title), 0);
        t().shot(std::string("poked ") + c.title);
        EXPECT_TRUE(t().screen() == page) << "not the page its title names";
    }
}

// The same title named by the start switch: no page has been opened, so none shows; the
// start shows its first screen, the contents, as a start without the switch does.
TEST_F(Requests, TitleAfterEveryTitleAtStart) {
    tour::Launch launch;
    launch.arguments = {"noini"};
    ASSERT_TRUE(start(launch));
    t().shot("contents");
    const tour::Pixels contents = t().screen();
    launch.arguments = {"/p=\"Zzzz\"", "noini"};
    ASSERT_TRUE(t().relaunch(launch));
    skip_start_film();
    t().shot("started-on-zzzz");
    EXPECT_TRUE(t().screen() == contents) << "not the contents screen";
}

// The viewer's runtime folder deep in a long temporary folder, the path of its socket for
// requests from other programs past the 108 bytes a socket's address holds: a poke opens the
// page all the same, and the viewer has nothing to say about it. Before, the viewer ran without
// the socket and said nothing, and the poke tool answered "no socket path".
TEST_F(Requests, ARuntimeFolderWithALongPathServesPokes) {
    const fs::path deep = out_ / std::string(100, 'r');
    ASSERT_GT((deep / "tolvar99" / "tolvar99.ddemsg").string().size(), 108u);
    t().use_runtime(deep);
    tour::Launch launch;
    launch.arguments = {"noini"};
    ASSERT_TRUE(start(launch));
    int code = -1;
    EXPECT_TRUE(poke_opens_saturn(code)) << "Saturn did not open";
    EXPECT_EQ(code, 0) << read_bytes(t().run_folder() / "poke.log");
    EXPECT_TRUE(fs::is_socket(deep / "tolvar99" / "tolvar99.ddemsg"));
    EXPECT_EQ(said().find("Other programs"), std::string::npos) << said();
}

// The place of the viewer's socket for requests from other programs taken by a file: the
// viewer starts and runs without them, and says so and why on standard error, with no box in
// the way of its start; a poke finds no viewer and opens nothing. Before, it said nothing.
TEST_F(Requests, AViewerWithoutItsSocketSaysWhy) {
    const fs::path runtime = out_ / "rt", socket = runtime / "tolvar99" / "tolvar99.ddemsg";
    fs::create_directories(socket.parent_path());
    fs::permissions(runtime, fs::perms::owner_all);
    fs::permissions(socket.parent_path(), fs::perms::owner_all);
    std::ofstream(socket) << "not a socket\n";
    t().use_runtime(runtime);
    tour::Launch launch;
    launch.arguments = {"noini"};
    ASSERT_TRUE(start(launch));
    const std::string told =
        "tolvar99: Other programs cannot ask for pages: " + socket.string() + " is not a socket.\n";
    EXPECT_TRUE(forms::harness::wait_for([&] { return said().find(told) != std::string::npos; }, 5000))
        << said();
    EXPECT_FALSE(message_shows()) << "a box is in the way";
    int code = -1;
    EXPECT_FALSE(poke_opens_saturn(code)) << "a page opened";
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(t().running());
}

}  // namespace

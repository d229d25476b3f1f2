// Pages asked for on the desktop by title: poked by another program or followed as a link of
// the page, with the real viewer's screen looked at before and after.
#include <fstream>
#include <sstream>
#include <string>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::ViewerOnDesktop;
namespace fs = std::filesystem;

// Where Saturn's link to Jupiter stands in the text pane on the 800 x 600 screen: the first
// word of the second paragraph's second line.
constexpr int kLinkX = 540, kLinkY = 349;

// A short name: the test's folder holds the page-poke socket, whose path has a length limit.
class Requests : public ViewerOnDesktop {};

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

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

}  // namespace

// The viewer's window inside the work area the window manager gives.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::ViewerOnDesktop;
namespace fs = std::filesystem;

struct Box {
    long x = 0, y = 0, w = 0, h = 0;
};

class WorkArea : public ViewerOnDesktop {
  protected:
    // What an X tool prints about the display.
    std::string ask_x(const std::string& command) {
        const fs::path file = out_ / "asked.txt";
        const std::string line =
            "DISPLAY=" + display() + " timeout 10 " + command + " > " + file.string() + " 2>&1";
        if (std::system(line.c_str()) != 0) return {};
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The numbers after "= " of a property xprop prints, in their order.
    static std::vector<long> numbers_of(const std::string& printed) {
        std::vector<long> out;
        const size_t at = printed.find("= ");
        if (at == std::string::npos) return out;
        std::istringstream in(printed.substr(at + 2));
        std::string item;
        while (std::getline(in, item, ',')) out.push_back(std::atol(item.c_str()));
        return out;
    }
    // The number xwininfo prints after `label`.
    static long field(const std::string& printed, const std::string& label) {
        const size_t at = printed.find(label);
        return at == std::string::npos ? -1 : std::atol(printed.c_str() + at + label.size());
    }
};

// Under a window manager (openbox) on a 1024 x 768 desktop whose panel reserves the 40 rows at
// its foot: the viewer's window, with the frame the window manager puts round it, lies inside
// the work area (before, it opened at its screen's size, 1024 x 768, and its bottom rows lay
// under the panel and off the screen). Its screen, larger than that area, shows its middle as
// it is: the main window whole, its own close button pressed where it shows. The close
// question then waits through Escape (its box answers Enter and its buttons only), and Enter
// answers OK: the viewer ends.
TEST_F(WorkArea, TheWindowAndItsFrameFitTheWorkArea) {
    if (access("/usr/bin/openbox", X_OK) != 0) TOLVAR_MISSING("openbox is not installed");
    if (access("/usr/bin/xwininfo", X_OK) != 0 || access("/usr/bin/xprop", X_OK) != 0)
        TOLVAR_MISSING("xwininfo or xprop is not installed");
    ASSERT_TRUE(start_under_window_manager("Mercury", 40));
    t().shot("fitted", 3000);
    const std::vector<long> area = numbers_of(ask_x("xprop -root _NET_WORKAREA"));
    ASSERT_GE(area.size(), 4u);
    EXPECT_EQ(area[3], 768 - 40) << "the panel reserves no rows";
    const std::string window = ask_x("xwininfo -name 'Tolvar Encyclopedia 99'");
    const Box shown{field(window, "Absolute upper-left X:"), field(window, "Absolute upper-left Y:"),
                    field(window, "Width:"), field(window, "Height:")};
    ASSERT_GT(shown.w, 0) << window;
    // left, right, top, bottom
    const std::vector<long> frame =
        numbers_of(ask_x("xprop -name 'Tolvar Encyclopedia 99' _NET_FRAME_EXTENTS"));
    ASSERT_EQ(frame.size(), 4u);
    SCOPED_TRACE("window " + std::to_string(shown.w) + "x" + std::to_string(shown.h) + " at " +
                 std::to_string(shown.x) + "," + std::to_string(shown.y));
    EXPECT_GE(shown.x - frame[0], area[0]);
    EXPECT_GE(shown.y - frame[2], area[1]);
    EXPECT_LE(shown.x + shown.w + frame[1], area[0] + area[2]);
    EXPECT_LE(shown.y + shown.h + frame[3], area[1] + area[3]);

    // The middle of the viewer's screen: the main window stands at (112, 84) of it.
    const int main_x = int(shown.x - (1024 - shown.w) / 2) + 112,
              main_y = int(shown.y - (768 - shown.h) / 2) + 84;
    ASSERT_GE(main_y + 600, 0);
    EXPECT_LE(main_y + 600, area[1] + area[3]) << "the main window's foot is not shown";
    const auto question = [&] { return t().area(main_x + 260, main_y + 180, 280, 240); };
    const std::vector<uint32_t> page = question();
    t().click(main_x + 781, main_y + 12);  // the main window's own close button
    ASSERT_TRUE(forms::harness::wait_for([&] { return question() != page; }, 5000)) << "no question";
    t().shot("the-close-question", 2000);
    const std::vector<uint32_t> asked = question();
    t().key("Escape");
    t().shot("after-escape", 1500);
    EXPECT_TRUE(t().running());
    EXPECT_TRUE(question() == asked) << "Escape changed the question";
    t().key("Return");
    EXPECT_TRUE(forms::harness::wait_for([&] { return !t().running(); }, 5000)) << "Enter did not answer OK";
    EXPECT_EQ(t().how_it_ended(), "code 0");
}

}  // namespace

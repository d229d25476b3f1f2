// A project or tour file named on the command line (/a="FILE") that the viewer cannot open:
// the contents screen at start forgets it, and where a page opens instead it is told once and
// then blocks neither the project window's Open... nor Run a Tour....
#include <functional>
#include <string>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kActs;
using desktop_test::kBarY;
using desktop_test::ViewerOnDesktop;

// On the 800 x 600 screen: the chapter bar's PROJECT button; the project window's Open...
// button; the OK of the program's message box; the file dialog's Cancel button; ACTS' "Tours /
// Projects..." item, whose sub-menu's first item is "Run a Tour...".
constexpr int kProjectX = 246;
constexpr int kOpenX = 263, kOpenY = 411;
constexpr int kBoxOkX = 400, kBoxOkY = 394;
constexpr int kDialogCancelX = 570, kDialogCancelY = 387;
constexpr int kToursItemX = 650, kToursItemY = 483;

class ProjectFileAtStart : public ViewerOnDesktop {
  protected:
    // The program's message box: its text on dark blue across the middle of the screen.
    bool message_shows() { return pixel(400, 260) == 0x1E3298 && pixel(400, 300) == 0x1E3298; }
    // The file dialog "Open Project File": its navy title bar over the project window's top, its
    // grey face below.
    bool file_dialog_shows() { return pixel(300, 108) == 0x000080 && pixel(400, 260) == 0xC0C0C0; }
    // The tour picker: its list, white, with the book's tour chosen in its first row.
    bool tour_picker_shows() { return pixel(300, 181) == 0x3C3C9E && pixel(400, 300) == 0xFFFFFF; }
    // The project window: its page list, white, in the middle.
    bool project_window_shows() { return pixel(300, 300) == 0xFFFFFF && pixel(240, 140) == 0xFEFDBE; }
    bool becomes(const std::function<bool()>& shows) { return forms::harness::wait_for(shows, 8000); }

    void run_a_tour() {
        t().click(kActs, kBarY);
        t().move(kToursItemX, kToursItemY);
        t().key("Right");
        t().key("Return");
    }
};

// Started on the contents screen with a file that is not there: the contents screen forgets
// it. The project window's Open... shows the file dialog, and Run a Tour... the tour picker;
// neither says "This project is incompatible with this program.", and no empty tour plays.
TEST_F(ProjectFileAtStart, TheContentsScreenAtStartForgetsIt) {
    tour::Launch launch;
    launch.arguments = {"/a=\"nosuchfile\""};
    ASSERT_TRUE(start(launch));
    t().click(kProjectX, kBarY);
    ASSERT_TRUE(becomes([&] { return project_window_shows(); })) << "no project window";
    t().click(kOpenX, kOpenY);
    EXPECT_TRUE(becomes([&] { return file_dialog_shows() || message_shows(); }));
    t().shot("open");
    EXPECT_FALSE(message_shows()) << "Open... took the forgotten file";
    ASSERT_TRUE(file_dialog_shows()) << "Open... showed no file dialog";
    t().click(kDialogCancelX, kDialogCancelY);
    ASSERT_TRUE(becomes([&] { return !file_dialog_shows(); }));

    run_a_tour();
    EXPECT_TRUE(becomes([&] { return tour_picker_shows() || message_shows(); }));
    t().shot("run-a-tour");
    EXPECT_FALSE(message_shows()) << "Run a Tour... took the forgotten file";
    EXPECT_TRUE(tour_picker_shows()) << "Run a Tour... showed no tour picker";
}

// Started on a page with a file that is not there: the file waits for the project window, as
// a file named at start does. The first Open..., or Run a Tour..., that takes it says it cannot
// be opened; after OK no tour plays (the page stays as it was), and the next Open... shows the
// file dialog, the next Run a Tour... the tour picker.
TEST_F(ProjectFileAtStart, OnAPageItIsToldOnceAndBlocksNothing) {
    struct Case {
        const char* name;
        std::function<void()> take;  // the command that takes the waiting file
        std::function<bool()> next;  // what the same command shows afterwards
    };
    const Case cases[] = {
        {"open",
         [&] {
             t().click(kProjectX, kBarY);
             ASSERT_TRUE(becomes([&] { return project_window_shows(); })) << "no project window";
             t().click(kOpenX, kOpenY);
         },
         [&] { return file_dialog_shows(); }},
        {"run-a-tour", [&] { run_a_tour(); }, [&] { return tour_picker_shows(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tour::Launch launch;
        launch.arguments = {"/p=\"Mercury\"", "/a=\"nosuchfile\""};
        ASSERT_TRUE(start(launch));
        const tour::Pixels title_strip = t().area(0, 0, 700, 22);
        c.take();
        ASSERT_TRUE(becomes([&] { return message_shows(); })) << "the file was not told";
        // While the message shows, the project window loaded hidden for a tour waits to be
        // shown on a timer: the viewer never rests then, so nothing here waits for it to.
        t().move_and_click_at_once(kBoxOkX, kBoxOkY, 1);
        ASSERT_TRUE(becomes([&] { return !message_shows(); }));
        t().shot(std::string(c.name) + "-after-ok");
        EXPECT_TRUE(t().area(0, 0, 700, 22) == title_strip) << "the title strip changed: a tour plays";
        if (c.name == std::string("open"))
            t().click(kOpenX, kOpenY);
        else
            run_a_tour();
        EXPECT_TRUE(becomes([&] { return c.next() || message_shows(); }));
        t().shot(std::string(c.name) + "-again");
        EXPECT_FALSE(message_shows()) << "the file was told again";
        EXPECT_TRUE(c.next()) << "the command asked for no file";
    }
}

}  // namespace

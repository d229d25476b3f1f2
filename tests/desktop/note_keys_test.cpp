// Whose note is on screen, on the real viewer with real keys and pointer: a note typed on
// Saturn before a tour starts is Saturn's in the reader's note file; a project opened while
// one of its pages shows brings that page's stored note into the note window; a note typed
// after a tour is stopped is the reader's, whatever ends the viewer then.
#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using namespace desktop_test;
namespace fs = std::filesystem;

// On the 800 x 600 screen: the chapter bar's PROJECT button, the project window's Open...
// button and its file dialog's File Name box; ACTS' "Tours / Projects..." item.
constexpr int kProjectX = 246, kOpenX = 262, kOpenY = 410, kFileNameX = 296, kFileNameY = 174;
constexpr int kToursX = 650, kToursY = 483;
// The tour picker's Start Tour button.
constexpr int kStartTourX = 364, kStartTourY = 458;
// The chapter bar's PAGE button and its menu's "Go To User Note..." item; the note picker's
// "Go To Selection" button; the main window's own close button; the OK of the program's
// message box.
constexpr int kPageX = 665, kUserNoteX = 505, kUserNoteY = 195, kGoToSelectionX = 303, kGoToSelectionY = 404;
constexpr int kCloseX = 781, kCloseY = 12, kBoxOkX = 364, kBoxOkY = 394;
// Under a window manager at 1024 x 768: where the main window lies on the screen, and the
// frame's close button at the screen's top right.
constexpr int kMainX = 112, kMainY = 92, kTitleCloseX = 1015, kTitleCloseY = 9;

class NoteKeys : public ViewerOnDesktop {
  protected:
    bool start_on(const char* page) {
        tour::Launch launch;
        launch.arguments = {std::string("/p=\"") + page + "\""};
        return start(launch);
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The text of the box that has the keys, through the clipboard.
    std::string copy_all() {
        chord("ctrl+a");
        chord("ctrl+c");
        return read_selection();
    }
    // The note's yellow box on the screen: its middle, or {-1, -1} when none shows.
    std::pair<int, int> note_box() {
        const tour::Pixels screen = t().screen();
        int left = t().width(), top = t().height(), right = -1, bottom = -1;
        for (int y = 0; y < t().height(); ++y)
            for (int x = 0; x < t().width(); ++x)
                if (screen[size_t(y) * size_t(t().width()) + size_t(x)] == 0xFFFF00)
                    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
                    bottom = std::max(bottom, y);
        if (right - left < 50 || bottom - top < 50) return {-1, -1};
        return {(left + right) / 2, (top + bottom) / 2};
    }
    // The heading strip under the chapter bar, which names the page (`dx`, `dy`: where the main
    // window lies).
    tour::Pixels heading_strip(int dx, int dy) { return t().area(dx, dy + 64, 700, 22); }
    // Waits until the heading strip differs from `before`.
    bool strip_changes(const tour::Pixels& before, int dx, int dy) {
        return forms::harness::wait_for([&] { return heading_strip(dx, dy) != before; }, 20000);
    }
    // From the page shown: ACTS > Tours / Projects > Run a Tour..., its first tour started;
    // waits for its title page.
    void start_a_tour(int dx = 0, int dy = 0) {
        t().click(dx + kActs, dy + kBarY);
        t().move(dx + kToursX, dy + kToursY);
        t().key("Right");
        t().key("Return");  // Run a Tour...
        t().shot("tour-picker");
        const tour::Pixels page = heading_strip(dx, dy);
        t().click(dx + kStartTourX, dy + kStartTourY);  // its first tour, chosen, started
        ASSERT_TRUE(strip_changes(page, dx, dy)) << "no tour started";
        t().shot("tour-title-page");
    }
    // A tour started as start_a_tour does; once its title page has given way to its first
    // page, Esc stops it.
    void run_and_stop_a_tour(int dx, int dy) {
        ASSERT_NO_FATAL_FAILURE(start_a_tour(dx, dy));
        const tour::Pixels title_page = heading_strip(dx, dy);
        ASSERT_TRUE(strip_changes(title_page, dx, dy)) << "the tour stayed on its title page";
        t().shot("tour-playing");
        t().key("Escape");
        t().shot("tour-stopped");
    }
};

}  // namespace

// Saturn, NOTE, a note typed; then ACTS > Tours / Projects > Run a Tour... and the tour
// started: the note is Saturn's in the reader's note file, and the tour's file is as it was
// (before, the note went into the tour's file under "!!Project").
TEST_F(NoteKeys, ANoteTypedBeforeATourStaysWithItsPage) {
    ASSERT_TRUE(start_on("Saturn"));
    const fs::path tour_file = t().drive() / "program" / "tours" / "Music Through the Ages.kvq";
    const std::string tour_before = read(tour_file);
    t().click(kNote, kBarY);
    t().type("Remember the rings");
    ASSERT_NO_FATAL_FAILURE(start_a_tour());
    EXPECT_TRUE(t().terminate(15000));
    const std::string notes = read(t().windows() / "tolvar99.uat");
    EXPECT_NE(notes.find("\"Saturn\"=Remember the rings"), std::string::npos) << notes;
    EXPECT_TRUE(read(tour_file) == tour_before) << read(tour_file);
}

// Saturn shown, then PROJECT > Open... > The Planets.kvq, which holds a note for Saturn: the
// note window shows that note (before, an empty one, whose text then replaced the stored
// note); the words typed into it go into the project with the rest of its note.
TEST_F(NoteKeys, AProjectOpenedOnItsPageShowsItsNote) {
    ASSERT_TRUE(start_on("Saturn"));
    t().click(kProjectX, kBarY);
    t().click(kOpenX, kOpenY);
    t().click(kFileNameX, kFileNameY);
    chord("ctrl+a");
    t().type("The Planets.kvq");
    t().key("Return");
    t().shot("project-opened");
    // The note window shows (its yellow box), and a click in it gives it the keys.
    const auto [x, y] = note_box();
    ASSERT_GE(x, 0) << "no note window shows";
    t().click(x, y);
    t().shot("the-projects-note");
    EXPECT_EQ(copy_all(), "Saturn's rings are made of ice.\nLook for the gap between them.");
    chord("ctrl+End");
    t().type(" Cassini saw them.");
    t().click(kContents, kBarY);  // off the page: the note is saved
    const std::string project = read(t().drive() / "program" / "projects" / "The Planets.kvq");
    EXPECT_NE(project.find("\"Saturn\"=Saturn's rings are made of ice.##Look for the gap between them. "
                           "Cassini saw them."),
              std::string::npos)
        << project;
}

// Saturn, ACTS > Tours / Projects > Run a Tour..., its first tour started and stopped with Esc
// once it has left its title page; on the page it stopped on, NOTE and a note typed; then the
// viewer ended by its own close button, by the window manager's close button (OK to its
// question each time), or by SIGTERM from another process. Started again on Saturn, Go To User
// Note lists the page, and going there shows the note; the tour's file is as it was. Before,
// the note went into the tour's file, the picker listed nothing and the page showed no note.
TEST_F(NoteKeys, ANoteTypedAfterATourIsStoppedStaysTheReaders) {
    struct Case {
        const char* name;
        bool under_manager;
        std::function<bool()> end;
    };
    const Case cases[] = {
        {"its own close button", false,
         [this] {
             t().click(kCloseX, kCloseY);
             t().click(kBoxOkX, kBoxOkY);  // OK to "This will close down ..."
             return forms::harness::wait_for([&] { return !t().running(); }, 15000);
         }},
        {"the window manager's close button", true,
         [this] {
             t().click(kTitleCloseX, kTitleCloseY);
             t().click(kMainX + kBoxOkX, kMainY + kBoxOkY);
             return forms::harness::wait_for([&] { return !t().running(); }, 15000);
         }},
        {"SIGTERM", false, [this] { return t().terminate(15000); }},
    };
    const std::string typed = "Sung in the abbey";
    // One case; a failure in it ends that case only, so that each case says what it saw.
    auto run = [&](const Case& c) {
        const int dx = c.under_manager ? kMainX : 0, dy = c.under_manager ? kMainY : 0;
        if (c.under_manager)
            ASSERT_TRUE(start_under_window_manager("Saturn"));
        else
            ASSERT_TRUE(start_on("Saturn"));
        const fs::path tour_file = t().drive() / "program" / "tours" / "Music Through the Ages.kvq";
        const std::string tour_before = read(tour_file);
        ASSERT_NO_FATAL_FAILURE(run_and_stop_a_tour(dx, dy));
        t().click(dx + kNote, dy + kBarY);
        ASSERT_TRUE(forms::harness::wait_for([&] { return note_box().first >= 0; }, 8000))
            << "no note window";
        t().type(typed);
        t().shot("note-typed");
        ASSERT_TRUE(c.end()) << "the viewer still runs";
        EXPECT_EQ(t().how_it_ended(), "code 0");
        EXPECT_TRUE(read(tour_file) == tour_before) << read(tour_file);

        end_window_manager();
        tour::Launch launch;
        launch.arguments = {"/p=\"Saturn\""};
        ASSERT_TRUE(t().relaunch(launch));
        skip_start_film();
        t().shot("started-again");
        EXPECT_LT(note_box().first, 0) << "Saturn shows a note";
        t().click(kPageX, kBarY);
        t().click(kUserNoteX, kUserNoteY);  // Go To User Note...
        t().shot("note-picker");
        t().click(kGoToSelectionX, kGoToSelectionY);
        ASSERT_TRUE(forms::harness::wait_for([&] { return note_box().first >= 0; }, 8000))
            << "the picked page shows no note";
        const auto [x, y] = note_box();
        t().click(x, y);
        t().shot("the-note-again");
        EXPECT_EQ(copy_all(), typed);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end_window_manager();
        run(c);
    }
}

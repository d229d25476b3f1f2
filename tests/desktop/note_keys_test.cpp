// Whose note is on screen, on the real viewer with real keys and pointer: a note typed on
// Saturn before a tour starts is Saturn's in the reader's note file; a project opened while
// one of its pages shows brings that page's stored note into the note window.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using namespace desktop_test;
namespace fs = std::filesystem;

// On the 800 x 600 screen: the chapter bar's PROJECT button, the project window's Open...
// button and its file dialog's File Name box; ACTS' "Tours / Projects..." item.
constexpr int kProjectX = 246, kOpenX = 262, kOpenY = 410, kFileNameX = 296, kFileNameY = 174;
constexpr int kToursX = 650, kToursY = 483;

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
    t().click(kActs, kBarY);
    t().move(kToursX, kToursY);
    t().key("Right");
    t().key("Return");  // Run a Tour...
    t().shot("tour-picker");
    t().key("Return");  // its first tour, started
    t().shot("tour-started");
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
    const tour::Pixels screen = t().screen();
    int left = t().width(), top = t().height(), right = -1, bottom = -1;
    for (int y = 0; y < t().height(); ++y)
        for (int x = 0; x < t().width(); ++x)
            if (screen[size_t(y) * size_t(t().width()) + size_t(x)] == 0xFFFF00)
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
                bottom = std::max(bottom, y);
    ASSERT_GT(right - left, 50) << "no note window shows";
    t().click((left + right) / 2, (top + bottom) / 2);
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

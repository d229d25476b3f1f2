// Enter and Escape in the dialogs on the desktop, pressed on the keyboard: Escape closes the
// Print and the Go To Page dialog as their Cancel buttons do; Enter after a typed page number
// goes to that page; Enter in Settings does what its default button OK does; in Create
// Bookmark, whose design gives the keys no meaning, Enter stores nothing and Escape leaves the
// dialog open; the project window's file box opens with its name selected, so that a name
// typed replaces it, and Enter there is its OK.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kBarY;
using desktop_test::ViewerOnDesktop;

// The chapter bar's Print, Go To Page and Page Options buttons; the middle of the screen,
// where the dialogs show; Create Bookmark's OK button.
constexpr int kPrintX = 136, kGoToX = 483, kPageOptionsX = 665, kBookmarkOKX = 323, kBookmarkOKY = 308;
// The chapter bar's Settings button; in Settings, the label "Automatically Play Movie" (a click
// on it turns its box over) and that box.
constexpr int kSettingsX = 27, kMovieLabelX = 470, kMovieLabelY = 200;
constexpr int kMovieBoxLeft = 420, kMovieBoxTop = 185, kMovieBoxSize = 30;
constexpr int kLeft = 240, kTop = 150, kRight = 560, kBottom = 430;
// The chapter bar's PROJECT button; the project window's New... button; the file box's name
// box, and its title bar right of the title.
constexpr int kProjectX = 246, kNewX = 213, kProjectButtonsY = 410;
constexpr int kNameBoxX = 196, kNameBoxY = 160, kNameBoxW = 190, kNameBoxH = 18;
constexpr int kBoxTitleX = 320, kBoxTitleY = 104, kBoxTitleW = 260;

class DialogKeys : public ViewerOnDesktop {
  protected:
    // The share of the middle's pixels that differ between two screens.
    double changed(const tour::Pixels& a, const tour::Pixels& b) {
        const size_t w = size_t(t().width());
        int differ = 0, all = 0;
        for (int y = kTop; y < kBottom; ++y)
            for (int x = kLeft; x < kRight; ++x, ++all)
                differ += a.at(size_t(y) * w + size_t(x)) != b.at(size_t(y) * w + size_t(x));
        return double(differ) / all;
    }
    // The page shown and let settle; its screen, which is not the one before.
    tour::Pixels page(const std::string& title) {
        const tour::Pixels before = t().screen();
        t().poke(title);
        t().shot(title);
        tour::Pixels shown = t().screen();
        EXPECT_GT(changed(before, shown), 0.1) << title << " did not open";
        return shown;
    }
    // Opens a dialog with the chapter bar's button at `x`; its screen, once its controls show.
    tour::Pixels open(int x, const std::string& name) {
        t().click(x, kBarY);
        t().shot(name);
        return t().screen();
    }
    std::string bookmarks() {
        std::ifstream in(t().windows() / "tolvar99.bok", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(DialogKeys, EscapeClosesPrintAndGoTo) {
    ASSERT_TRUE(start());
    const tour::Pixels jupiter = page("Jupiter");

    const tour::Pixels print = open(kPrintX, "print-dialog");
    ASSERT_GT(changed(jupiter, print), 0.3) << "no Print dialog";
    t().key("Escape");
    t().shot("print-escaped");
    EXPECT_LT(changed(jupiter, t().screen()), 0.01) << "Escape left the Print dialog open";

    const tour::Pixels go_to = open(kGoToX, "go-to-dialog");
    ASSERT_GT(changed(jupiter, go_to), 0.3) << "no Go To Page dialog";
    t().key("Escape");
    t().shot("go-to-escaped");
    EXPECT_LT(changed(jupiter, t().screen()), 0.01) << "Escape left the Go To Page dialog open";
    EXPECT_TRUE(t().running());
}

TEST_F(DialogKeys, EnterGoesToATypedPage) {
    ASSERT_TRUE(start());
    const tour::Pixels mercury = page("Mercury");  // page 2 of the section
    page("Jupiter");
    open(kGoToX, "go-to-dialog");
    t().type("2");
    t().key("Return");
    t().shot("went-to-page-2");
    EXPECT_LT(changed(mercury, t().screen()), 0.01) << "Enter did not go to Mercury";
}

// Settings opens with the focus on OK, its default button: Enter closes it as OK does, and
// keeps what was changed in it (the movie box turned over shows so at the next opening);
// never the font dialog of the "Change Font..." button.
TEST_F(DialogKeys, EnterInSettingsIsOK) {
    ASSERT_TRUE(start());
    const tour::Pixels jupiter = page("Jupiter");
    const tour::Pixels first = open(kSettingsX, "settings");
    ASSERT_GT(changed(jupiter, first), 0.1) << "no Settings dialog";
    auto movie_box = [this] { return t().area(kMovieBoxLeft, kMovieBoxTop, kMovieBoxSize, kMovieBoxSize); };
    const tour::Pixels box_first = movie_box();
    t().click(kMovieLabelX, kMovieLabelY);
    t().shot("movie-box-turned-over");
    const tour::Pixels box_before = movie_box();
    ASSERT_NE(box_first, box_before) << "the label's click did not turn the movie box over";
    t().key("Return");
    t().shot("after-enter");
    EXPECT_LT(changed(jupiter, t().screen()), 0.01) << "Enter left a dialog open (the font dialog?)";
    open(kSettingsX, "settings-again");
    EXPECT_EQ(movie_box(), box_before) << "the movie choice made before Enter was not kept";
    t().key("Escape");
    EXPECT_TRUE(t().running());
}

TEST_F(DialogKeys, BookmarkIgnoresTheKeys) {
    ASSERT_TRUE(start());
    const tour::Pixels jupiter = page("Jupiter");
    t().click(kPageOptionsX, kBarY);
    for (int i = 0; i < 5; ++i) t().key("Down");  // Create Bookmark..., the menu's fifth item
    t().key("Return");
    const tour::Pixels dialog = t().screen();
    t().shot("create-bookmark");
    ASSERT_GT(changed(jupiter, dialog), 0.1) << "no Create Bookmark dialog";
    t().type("desk mark");
    t().key("Return");
    t().shot("after-enter");
    EXPECT_EQ(bookmarks().find("desk mark"), std::string::npos) << "Enter stored the bookmark";
    EXPECT_GT(changed(jupiter, t().screen()), 0.1) << "Enter closed the dialog";
    t().key("Escape");
    t().shot("after-escape");
    EXPECT_GT(changed(jupiter, t().screen()), 0.1) << "Escape closed the dialog";
    // Its OK stores the bookmark typed.
    t().click(kBookmarkOKX, kBookmarkOKY);
    t().shot("after-ok");
    EXPECT_NE(bookmarks().find("desk mark"), std::string::npos) << "OK stored no bookmark";
    EXPECT_LT(changed(jupiter, t().screen()), 0.01) << "OK left the dialog open";
}

// As a new reader would: PROJECT, New..., and the Create Project File box opens with its
// name "*.KVQ" selected (white on the selection's navy) and the keys in its name box; a name
// typed replaces it, and Enter creates the project under that name. Before, "*.KVQ" showed
// unselected, the typing went in front of it ("planets5b*.KVQ"), and Enter took that for a
// pattern of names: nothing was created.
TEST_F(DialogKeys, TheProjectFileBoxsNameGivesWayToTyping) {
    ASSERT_TRUE(start());
    page("Jupiter");
    auto navy_in = [this](int x, int y, int w, int h) {
        return desktop_test::share(t().area(x, y, w, h), [](uint32_t p) { return p == 0x000080; });
    };
    auto box_shows = [&] { return navy_in(kBoxTitleX, kBoxTitleY, kBoxTitleW, 8) > 0.6; };
    t().click(kProjectX, kBarY);
    t().shot("project-window");
    t().click(kNewX, kProjectButtonsY);
    t().shot("create-project-file");
    ASSERT_TRUE(box_shows()) << "no Create Project File box";
    EXPECT_GT(navy_in(kNameBoxX, kNameBoxY, kNameBoxW, kNameBoxH), 0.05)
        << "the name the box opened with is not selected";
    t().type("planets5b");
    t().shot("name-typed");
    EXPECT_EQ(navy_in(kNameBoxX, kNameBoxY, kNameBoxW, kNameBoxH), 0) << "something stays selected";
    t().key("Return");
    const std::filesystem::path created = t().drive() / "program" / "projects" / "planets5b.kvq";
    EXPECT_TRUE(forms::harness::wait_for([&] { return std::filesystem::exists(created); }, 10000))
        << "Enter created no " << created;
    t().shot("created");
    EXPECT_FALSE(box_shows()) << "the box is still open";
}

}  // namespace

// screen_tour: walks a reader's journeys through the viewer on the sample book under an Xvfb
// of its own and saves one picture per step (NN-name.png) and a contact sheet of them all.
// It is for looking at the screens; it checks nothing. scripts/screen-tour builds and runs it.
//
// Usage: screen_tour [--out FOLDER] [--viewer FILE] [--poke FILE] [--book FOLDER] [--display N]
// (the defaults are the build's own programs and sample book, the folder "tour" here, and a
// free X display number picked from the process id; N is the first number to try).
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/screentour/tour.h"

namespace {

using tour::Tour;

// Places on the 800 x 600 screen, in pixels. The bars and the contents are mapped whole, so
// some places wait for a step that clicks them.
namespace at {
struct Point {
    int x, y;
};
// The chapter bar's buttons (one row below the title bar).
constexpr int kBarY = 43;
[[maybe_unused]] constexpr int kSetup = 27, kSearch = 81, kPrint = 136, kNote = 191, kProject = 246,
                               kBack = 318, kNext = 373, kContents = 428, kGoTo = 483, kText = 555,
                               kEdit = 610, kPage = 665, kItems = 720, kActs = 775;
// The title bar's help and close buttons.
constexpr Point kHelp{732, 12}, kClose{790, 12};
// The centres of the contents items' hot areas, in the contents picture (640 x 480, centred
// below the bars at (80, 105) on the first visit).
constexpr Point kContentsAt{80, 105};
[[maybe_unused]] constexpr Point kHistory{105, 136}, kActivities{532, 135}, kWorld{318, 142},
    kDictionaries{82, 295}, kSearchItem{105, 437}, kEncyclopedia{265, 394}, kTopics{278, 270},
    kInventions{495, 229};
// The picture bar of "Zoom Gallery: Three Pictures" (the bar goes with the picture's size).
constexpr int kPictureBarY = 448;
[[maybe_unused]] constexpr int kPicturePrev = 108, kPictureNext = 138, kPictureShow = 169,
                               kPictureCaption = 200, kPictureZoom = 231, kPictureGo = 262,
                               kPictureMore = 293;
// The Go To Page dialog: a row of its list and its button; the dictionary's Close button.
constexpr Point kGoToRow9{250, 298}, kGoToSelection{355, 445}, kDictionaryClose{555, 436};
// The Print dialog's Print button, the project window's Hide button, the settings dialog's
// Cancel button.
constexpr Point kPrintButton{434, 466}, kProjectHide{359, 455}, kSettingsCancel{491, 337};
// The tour picker's Start Tour button.
constexpr Point kStartTour{364, 459};
// Drop-down arrows: the Print dialog's page range, the settings dialog's text colour; the
// search window's Picture category button.
constexpr Point kPrintRangeArrow{350, 181}, kTextColourArrow{384, 181}, kSearchPicture{135, 160};
}  // namespace at

void bar(Tour& t, int x) {
    t.click(x, at::kBarY);
}

void contents_item(Tour& t, at::Point item) {
    t.click(at::kContentsAt.x + item.x, at::kContentsAt.y + item.y);
}

// An item of the open popup menu, chosen with the keyboard: the key item is the first, the
// item n places below it the n-th.
void menu_choice(Tour& t, int n) {
    for (int i = 0; i <= n; ++i) t.key("Down");
    t.key("Return");
}

// The journeys, one shot per step.
void walk(Tour& t) {
    // Start-up: the start film, then the contents screen.
    t.wait(1500);
    t.shot("start-film", 500);
    t.wait(6000);
    t.shot("contents");

    // Escape as the first key, then a press on a contents chapter: its page opens.
    t.key("Escape");
    t.wait(300);
    contents_item(t, at::kEncyclopedia);
    t.shot("encyclopedia-after-escape");

    // The encyclopedia: its introduction, its field-coded entries and a "see" page.
    bar(t, at::kNext);
    t.shot("encyclopedia-entry");
    bar(t, at::kNext);
    t.shot("encyclopedia-place-entry");
    t.poke("Marie Curie");
    t.shot("encyclopedia-see-page");
    t.poke("Lisbon");
    t.shot("encyclopedia-map-entry");
    t.poke("Zircon");
    t.shot("encyclopedia-two-entries");

    // Back to the contents (the picture stands where it stood), the world menu and a chapter
    // from it, then paging.
    bar(t, at::kContents);
    t.shot("contents-again");
    contents_item(t, at::kWorld);
    t.shot("world-menu");
    menu_choice(t, 9);
    t.shot("world-menu-chapter");
    bar(t, at::kNext);
    t.shot("next-page");
    bar(t, at::kBack);
    t.shot("previous-page");

    // The help menu under its button.
    t.click(at::kHelp.x, at::kHelp.y);
    t.shot("help-menu");
    t.key("Escape");

    // Picture pages: the picture bar, the caption, zoom; a picture wider than its pane.
    t.poke("Saturn");
    t.shot("picture-page");
    t.poke("Zoom Gallery: Three Pictures");
    t.shot("three-pictures");
    t.click(at::kPictureNext, at::kPictureBarY);
    t.shot("picture-bar-next");
    t.click(at::kPictureCaption, at::kPictureBarY);
    t.shot("picture-caption");
    t.click(at::kPictureCaption, at::kPictureBarY);
    t.click(at::kPictureZoom, at::kPictureBarY);
    t.shot("picture-zoom");
    t.key("Escape");
    t.shot("picture-zoom-closed");
    t.poke("Zoom Gallery: Wide and Tall Pictures");
    t.shot("wide-picture");

    // A text-only page after a picture page, and back.
    t.poke("Saturn");
    t.shot("picture-page-before-text");
    t.poke("Polyphony");
    t.shot("text-only-page");
    bar(t, at::kBack);
    t.shot("back-to-picture-page");

    // Links followed by punctuation, further down the text.
    t.poke("Earth");
    t.shot("links-and-punctuation");
    for (int i = 0; i < 8; ++i) t.key("Next");
    t.shot("links-and-punctuation-below");

    // A table and a chart.
    t.poke("Planetary Data");
    t.shot("table-page");
    t.poke("Climate of Three Cities");
    t.shot("chart-page");

    // A sound and a film.
    t.poke("Gregorian Chant");
    t.shot("sound-page", 1500);
    t.poke("Zoom Gallery: Film of Orbits");
    t.shot("film-page", 1500);

    // Search and a result.
    bar(t, at::kSearch);
    t.shot("search-window");
    t.move(at::kSearchPicture.x, at::kSearchPicture.y);
    t.shot("search-category-tip", 1500);
    t.move(600, 300);
    t.type("saturn");
    t.key("Return");
    t.shot("search-results");
    t.key("Escape");
    t.shot("search-closed");

    // The dictionary.
    bar(t, at::kContents);
    t.shot("contents-third-visit");
    contents_item(t, at::kDictionaries);
    t.shot("dictionaries-menu");
    menu_choice(t, 1);
    t.shot("dictionary");
    t.type("harp");
    t.key("Return");
    t.shot("dictionary-entry");
    t.click(at::kDictionaryClose.x, at::kDictionaryClose.y);
    t.shot("dictionary-closed");

    // The Go To Page dialog and a page chosen in it.
    t.poke("Saturn");
    t.shot("before-go-to");
    bar(t, at::kGoTo);
    t.shot("go-to-dialog");
    t.click(at::kGoToRow9.x, at::kGoToRow9.y);
    t.click(at::kGoToSelection.x, at::kGoToSelection.y);
    t.shot("go-to-chosen");

    // A bookmark and a note.
    bar(t, at::kPage);
    t.shot("page-options-menu");
    t.key("Escape");
    bar(t, at::kNote);
    t.shot("note-window");
    t.type("A note on this page");
    t.shot("note-typed");
    t.key("Escape");
    t.shot("note-closed");

    // Printing to a file.
    bar(t, at::kPrint);
    t.shot("print-dialog");
    t.click(at::kPrintRangeArrow.x, at::kPrintRangeArrow.y);
    t.shot("print-range-list");
    t.key("Escape");
    t.shot("print-range-list-closed");
    t.click(at::kPrintButton.x, at::kPrintButton.y);
    t.shot("printed", 8000);
    t.key("Return");
    t.shot("printed-message-closed");

    // The project window, then a tour run from the Activities menu.
    bar(t, at::kProject);
    t.shot("project-window");
    t.click(at::kProjectHide.x, at::kProjectHide.y);
    t.shot("project-window-hidden");
    bar(t, at::kActs);
    t.shot("activities-menu");
    menu_choice(t, 11);
    t.key("Right");
    t.key("Return");
    t.shot("tour-picker");
    t.click(at::kStartTour.x, at::kStartTour.y);
    t.shot("tour-running", 3000);
    t.wait(4000);
    t.shot("tour-later", 3000);
    t.key("Escape");
    t.shot("tour-stopped");

    // The settings dialog.
    bar(t, at::kSetup);
    t.shot("settings-dialog");
    t.click(at::kTextColourArrow.x, at::kTextColourArrow.y);
    t.shot("settings-colour-list");
    t.key("Escape");
    t.click(at::kSettingsCancel.x, at::kSettingsCancel.y);
    t.shot("settings-closed");

    // Quitting: the question, then OK; the time the program takes to end.
    t.click(at::kClose.x, at::kClose.y);
    t.shot("exit-question");
    const auto asked = std::chrono::steady_clock::now();
    t.key("Return");
    while (t.running() && std::chrono::steady_clock::now() - asked < std::chrono::seconds(10)) t.wait(20);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked)
            .count();
    t.note(t.running() ? "the viewer still runs 10 s after OK"
                       : "the viewer ended " + std::to_string(ms) + " ms after OK");
}

}  // namespace

int main(int argc, char** argv) {
    tour::Paths paths{TOUR_VIEWER, TOUR_POKE, TOUR_BOOK, "tour"};
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        if (opt == "--out")
            paths.out = argv[i + 1];
        else if (opt == "--viewer")
            paths.viewer = argv[i + 1];
        else if (opt == "--poke")
            paths.poke = argv[i + 1];
        else if (opt == "--book")
            paths.book = argv[i + 1];
        else if (opt == "--display")
            paths.display = std::atoi(argv[i + 1]);
        else {
            std::cerr << "usage: screen_tour [--out FOLDER] [--viewer FILE] [--poke FILE] [--book FOLDER] "
                         "[--display N]\n";
            return 2;
        }
    }
    paths.out = tour::fs::absolute(paths.out);
    Tour t(paths);
    if (!t.start()) return 1;
    walk(t);
    t.stop();
    if (!t.contact_sheet()) {
        std::cerr << "screen tour: no contact sheet was made\n";
        return 1;
    }
    std::cout << "screen tour: the screens are in " << t.screens().string()
              << " (contact-sheet.png: all of them)\n";
    return 0;
}

// screen_tour: walks a reader's journeys through the viewer on the sample book under an Xvfb
// of its own and saves one picture per step (NN-name.png) and a contact sheet of them all.
// It is for looking at the screens; it checks nothing. scripts/screen-tour builds and runs it.
//
// Usage: screen_tour [--out FOLDER] [--viewer FILE] [--poke FILE] [--book FOLDER]
// (the defaults are the build's own programs and sample book and the folder "tour" here; the
// X server picks a free display number itself).
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/screentour/tour.h"

namespace {

using tour::Launch;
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
// The gap between the chapter bar's first two groups.
constexpr Point kBarGap{283, 43};
// The title bar's help and close buttons; the info strip's Go Back button.
constexpr Point kHelp{732, 12}, kClose{790, 12}, kGoBack{745, 72};
// The article window's roll button and a place in its text.
constexpr Point kTextRoll{746, 107}, kInText{652, 300};
// The centres of the contents items' hot areas, in the contents picture (640 x 480, centred
// below the bars at (80, 105) on the first visit).
constexpr Point kContentsAt{80, 105};
[[maybe_unused]] constexpr Point kHistory{105, 136}, kActivities{532, 135}, kWorld{318, 142},
    kDictionaries{82, 295}, kSearchItem{105, 437}, kEncyclopedia{265, 394}, kTopics{278, 270},
    kInventions{495, 229};
// The picture bar goes with the picture's size: the first button's middle on each page the
// tour uses it on. The buttons are 31 pixels apart.
enum PictureButton { kPrevious, kNextPicture, kSlideShow, kCaption, kZoom, kGoToPicture, kMore };
constexpr Point kBarThreePictures{108, 448}, kBarMinerals{108, 448}, kBarComets{108, 448},
    kBarSaturn{68, 458}, kBarFilm{106, 464}, kBarTable{18, 528};
// The film's play button on Earth's page.
constexpr Point kEarthFilmPlay{122, 383};
// The Go To Page dialog: a row of its list, its page box and its button; the dictionary's
// Close button.
constexpr Point kGoToRow9{250, 298}, kGoToBox{330, 133}, kGoToSelection{355, 445}, kDictionaryClose{555, 436};
// The Print dialog: its Print button, its page range's arrow and its From and To boxes.
constexpr Point kPrintButton{434, 466}, kPrintRangeArrow{350, 181}, kPrintFrom{243, 209}, kPrintTo{322, 209};
// The project window: Open..., Add Page, Print... and Hide; the file dialog's first file.
constexpr Point kProjectOpen{263, 411}, kProjectAdd{576, 317}, kProjectPrint{419, 411},
    kProjectHide{359, 455}, kFileEntry{296, 198};
// The search window: Word..., Movie, the title box, the first result row (rows are 36
// pixels apart), Go To Selection and Help; the word search dialog's first phrase, its
// "update articles only" box and OK.
constexpr Point kSearchWord{45, 161}, kSearchArticle{90, 161}, kSearchMovie{180, 161},
    kSearchPicture{135, 160}, kSearchTitle{232, 513}, kSearchRow0{100, 258}, kSearchGoTo{109, 575},
    kSearchHide{197, 575}, kSearchHelp{262, 575}, kWordPhrase{373, 179}, kWordUpdatesOnly{224, 277},
    kWordOK{333, 385};
// The slide show dialog's OK; the copyright box's Copy; the Copy Text dialog's
// text and Cancel; the movie dialogs' Cancel buttons.
constexpr Point kSlideShowOK{359, 289}, kCopyrightCopy{359, 309}, kCopyTextBox{404, 240},
    kCopyTextCancel{443, 475}, kMovieSpeedCancel{443, 358}, kMovieSizeCancel{443, 391};
// The settings dialog's text colour arrow, Alter File Locations... and Cancel.
constexpr Point kTextColourArrow{384, 181}, kSettingsLocations{305, 337}, kSettingsCancel{491, 337};
// The tour picker's Start Tour button.
constexpr Point kStartTour{364, 459};
// The No button of the question whether to save the changed project.
constexpr Point kSaveProjectNo{398, 394};
// The authoring bar's Edit Text and Index buttons.
constexpr Point kEditText{146, 9}, kIndex{416, 8};
// Lintaro's button.
constexpr Point kLaunch{343, 369};
}  // namespace at

void bar(Tour& t, int x) {
    t.click(x, at::kBarY);
}

void click(Tour& t, at::Point p) {
    t.click(p.x, p.y);
}

void picture_button(Tour& t, at::Point first, int button) {
    t.click(first.x + 31 * button, first.y);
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

// Opens a page by its title as another program would, and lets it settle before the next
// press.
void open(Tour& t, const std::string& title) {
    t.poke(title);
    t.wait(1200);
}

// A print started: the job runs before the shot shows its message.
void print_and_look(Tour& t, at::Point print_button, const std::string& name) {
    click(t, print_button);
    t.wait(8000);
    t.shot(name, 6000);
}

// Replaces the text of the box under the pointer with `text`.
void retype(Tour& t, at::Point box, const std::string& text) {
    click(t, box);
    t.key("End");
    for (int i = 0; i < 16; ++i) t.key("BackSpace");
    t.type(text);
}

// A word search from the search window's Word... button: the phrase typed into the
// dialog's first box, the "update articles only" box ticked when asked, and OK.
void word_search(Tour& t, const std::string& phrase, bool updates_only = false) {
    click(t, at::kSearchWord);
    t.wait(500);
    retype(t, at::kWordPhrase, phrase);
    if (updates_only) click(t, at::kWordUpdatesOnly);
    t.shot("word-search-dialog-" + phrase);
    click(t, at::kWordOK);
}

// The viewer started with this command line (and these settings, on a screen of this size).
Launch viewer(std::vector<std::string> arguments, std::string settings = {}, int width = 800,
              int height = 600) {
    Launch l;
    l.arguments = std::move(arguments);
    l.settings = std::move(settings);
    l.width = width;
    l.height = height;
    return l;
}

// Waits (up to 5 s on a quiet machine, stretched as the tests' waits are) until the start
// film's window shows its Skip button below the middle of the screen; says so when it does not.
void wait_for_start_film(Tour& t) {
    const auto start = std::chrono::steady_clock::now();
    if (!forms::harness::wait_for([&] { return t.skip_button_row() >= 0; }, 5000))
        t.gave_up("the start film's Skip button", start);
}

// ---- The journeys, one shot per step ------------------------------------------------------

// Start-up, the Escape key before the first press, the encyclopedia and the contents.
void start_and_contents(Tour& t) {
    // The start film, once its window shows its Skip button: the main window's bars stay as
    // they are drawn meanwhile.
    wait_for_start_film(t);
    t.wait(1500);
    t.shot("start-film", 500);
    t.wait(6000);
    t.shot("contents");

    // Escape as the first key, then the help button: its menu opens at the first press.
    t.key("Escape");
    t.wait(300);
    click(t, at::kHelp);
    t.shot("escape-then-help-menu");
    t.key("Escape");

    // The encyclopedia: its introduction, its field-coded entries and a "see" page.
    contents_item(t, at::kEncyclopedia);
    t.shot("encyclopedia-introduction");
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
    click(t, at::kHelp);
    t.shot("help-menu");
    t.key("Escape");
}

// Picture pages, the text window and the caption window across pages.
void pictures_and_windows(Tour& t) {
    // The picture bar, the caption, zoom; a picture wider than its pane.
    open(t, "Saturn");
    t.shot("picture-page");
    open(t, "Zoom Gallery: Three Pictures");
    t.shot("three-pictures");
    picture_button(t, at::kBarThreePictures, at::kNextPicture);
    t.shot("picture-bar-next");
    picture_button(t, at::kBarThreePictures, at::kCaption);
    t.shot("picture-caption");
    picture_button(t, at::kBarThreePictures, at::kCaption);
    picture_button(t, at::kBarThreePictures, at::kZoom);
    t.shot("picture-zoom");
    t.key("Escape");
    t.shot("picture-zoom-closed");
    t.poke("Zoom Gallery: Wide and Tall Pictures");
    t.shot("wide-picture");

    // A text-only page after a picture page, and back to the picture page by Go Back.
    open(t, "Saturn");
    t.shot("picture-page-before-text");
    open(t, "Igneous Rocks");
    t.shot("text-only-page");
    click(t, at::kGoBack);
    t.shot("back-to-picture-page");

    // The text window rolled up on one page opens again on the next pages.
    open(t, "Minerals");
    click(t, at::kTextRoll);
    t.shot("text-window-rolled-up");
    open(t, "Saturn");
    t.shot("rolled-up-then-picture-page");
    open(t, "Igneous Rocks");
    t.shot("rolled-up-then-text-only-page");

    // The caption window follows the reader across a text-only page and back, and across
    // Hide Text and Show Text.
    open(t, "Minerals");
    picture_button(t, at::kBarMinerals, at::kCaption);
    t.shot("caption-window");
    open(t, "Igneous Rocks");
    t.shot("caption-window-on-text-only-page");
    open(t, "Minerals");
    t.shot("caption-window-back-on-picture-page");
    open(t, "Saturn");
    t.shot("caption-window-on-next-picture-page");
    bar(t, at::kText);
    t.shot("caption-window-text-hidden");
    bar(t, at::kText);
    t.shot("caption-window-text-shown");
    picture_button(t, at::kBarSaturn, at::kCaption);
    t.shot("caption-window-closed");

    // The slide show of a page's pictures, stopped by a press on the chapter bar: its counter
    // goes with it.
    open(t, "Zoom Gallery: Three Pictures");
    picture_button(t, at::kBarThreePictures, at::kSlideShow);
    t.shot("slide-show-dialog");
    click(t, at::kSlideShowOK);
    t.wait(2500);
    t.shot("slide-show-running", 300);
    click(t, at::kBarGap);
    t.shot("slide-show-stopped-from-chapter-bar");

    // A zoomed picture and its scroll bars.
    open(t, "Comets");
    picture_button(t, at::kBarComets, at::kMore);
    t.shot("picture-menu");
    menu_choice(t, 3);  // Zoom In...
    t.shot("zoomed-picture-scroll-bars");
    picture_button(t, at::kBarComets, at::kMore);
    menu_choice(t, 4);  // Restore Picture...
    t.shot("zoomed-picture-restored");

    // A picture as the desktop's background: the message, and no file left behind when the
    // desktop cannot take it.
    open(t, "Saturn");
    picture_button(t, at::kBarSaturn, at::kMore);
    menu_choice(t, 5);  // Set as Windows Background Bitmap...
    t.shot("wallpaper-confirmation");
    click(t, at::kCopyrightCopy);
    t.shot("wallpaper-message");
    t.key("Return");
    bool left = false;
    for (const auto& entry : tour::fs::directory_iterator(t.windows()))
        if (entry.path().extension() == ".bmp") {
            left = true;
            t.note("the wallpaper left " + entry.path().filename().string() + " in the Windows folder");
        }
    if (!left) t.note("the wallpaper left no picture file in the Windows folder");
}

// Text with links, tables and charts, sounds and films.
void text_tables_and_films(Tour& t) {
    // The link underline and the punctuation the links take in.
    open(t, "Earth");
    t.shot("links-and-punctuation");
    click(t, at::kInText);
    for (int i = 0; i < 8; ++i) t.key("Next");
    t.shot("links-and-punctuation-below");

    // Articles with a table or chart beside their text; with the text hidden the table takes
    // the page's area. A page whose own text is the table's block shows it as its text.
    for (const auto& [title, name] : {std::pair<const char*, const char*>{"Yearly Tide Table", "tide-table"},
                                      {"Yearly Sunshine Shares", "sunshine-shares"},
                                      {"Yearly Rainfall of Ten Cities", "rainfall-ten-cities"},
                                      {"Zoom on Highest Peaks", "highest-peaks"},
                                      {"Zoom on Sunshine", "sunshine-hours"}}) {
        open(t, title);
        t.shot(std::string("article-with-") + name);
    }
    bar(t, at::kText);
    t.shot("chart-text-hidden");
    bar(t, at::kText);
    open(t, "Zoom on Tides of the Year");
    t.shot("table-block-page");
    open(t, "Planetary Data");
    t.shot("table-page");
    bar(t, at::kText);
    t.shot("table-text-hidden");
    bar(t, at::kText);
    // Copy Table asks in its confirmation box.
    picture_button(t, at::kBarTable, at::kMore);
    t.shot("table-menu");
    menu_choice(t, 1);  // Copy Table to Clipboard...
    t.shot("copy-table-box");
    click(t, at::kCopyrightCopy);
    t.shot("table-copied");
    t.poke("Climate of Three Cities");
    t.shot("chart-page");

    // A sound and a film; the film's dialogs from its menu.
    t.poke("Gregorian Chant");
    t.shot("sound-page", 1500);
    open(t, "Zoom Gallery: Film of Orbits");
    t.shot("film-page", 1500);
    picture_button(t, at::kBarFilm, at::kMore);
    t.shot("film-menu", 1500);
    menu_choice(t, 1);  // Set Movie Speed...
    t.shot("movie-speed-dialog", 1500);
    click(t, at::kMovieSpeedCancel);
    picture_button(t, at::kBarFilm, at::kMore);
    menu_choice(t, 2);  // Set Movie Size...
    t.shot("movie-size-dialog", 1500);
    click(t, at::kMovieSizeCancel);
    t.shot("movie-size-dialog-closed", 1500);

    // A film at its normal size above the picture bar.
    open(t, "Earth");
    t.shot("film-above-picture-bar", 1500);
}

// Search, its results, an update article from it, and the search window's strip.
void searching(Tour& t) {
    bar(t, at::kSearch);
    t.shot("search-window");
    t.move(at::kSearchPicture.x, at::kSearchPicture.y);
    t.shot("search-category-tip", 1500);
    t.move(600, 300);
    word_search(t, "saturn");
    t.shot("search-results");
    click(t, at::kSearchHelp);
    t.shot("search-help");
    t.key("Escape");
    t.shot("search-help-closed");
    click(t, at::kSearchHide);
    t.shot("search-closed");

    // An update article chosen from a search of the update articles shows its caption.
    open(t, "Saturn");
    picture_button(t, at::kBarSaturn, at::kNextPicture);
    t.shot("saturn-second-picture");
    bar(t, at::kSearch);
    word_search(t, "comet", true);
    t.shot("update-search-results");
    click(t, at::kSearchRow0);
    click(t, at::kSearchGoTo);
    t.shot("update-article-from-search");

    // The search window folds to its strip on a picture page; after the contents screen and
    // a print its strip stays away.
    bar(t, at::kSearch);
    open(t, "Saturn");
    t.shot("search-folded-on-picture-page");
    bar(t, at::kContents);
    t.shot("contents-without-search-strip");
    open(t, "Mercury");
    t.shot("mercury-after-contents");
    bar(t, at::kPrint);
    print_and_look(t, at::kPrintButton, "mercury-printed");
    t.key("Return");
    t.shot("mercury-print-message-closed");

    // A film found in the search window after a page's sound, and its play button.
    bar(t, at::kSearch);
    click(t, at::kSearchArticle);
    click(t, at::kSearchRow0);  // "1812", the first article
    click(t, at::kSearchGoTo);
    t.shot("sound-of-1812", 3000);
    bar(t, at::kSearch);
    click(t, at::kSearchMovie);
    t.shot("search-movies");
    click(t, at::kSearchTitle);
    t.type("Earth");
    t.key("Return");
    t.shot("film-from-search", 1500);
    // The film lasts 4 s: the picture of it playing is taken within its first second and
    // a half (a shot of a playing film waits its whole settle time).
    click(t, at::kEarthFilmPlay);
    t.shot("film-play-pressed", 300);
    t.wait(500);
    t.shot("film-playing", 300);
    t.wait(3000);
    open(t, "Mercury");
    t.shot("after-the-film");
}

// The dictionary, the go-to dialogs, the page keys, notes and copying.
void reading_tools(Tour& t) {
    bar(t, at::kContents);
    t.shot("contents-third-visit");
    contents_item(t, at::kDictionaries);
    t.shot("dictionaries-menu");
    menu_choice(t, 1);
    t.shot("dictionary");
    t.type("harp");
    t.key("Return");
    t.shot("dictionary-entry");
    // An accented headword's definition is shown with its accents folded.
    t.type("resum");
    t.key("Return");
    t.shot("dictionary-folded-headword");
    click(t, at::kDictionaryClose);
    t.shot("dictionary-closed");

    // The Go To Page dialog: a row chosen, then a typed 2.7, which goes to page 3.
    open(t, "Saturn");
    t.shot("before-go-to");
    bar(t, at::kGoTo);
    t.shot("go-to-dialog");
    t.click(at::kGoToRow9.x, at::kGoToRow9.y);
    t.click(at::kGoToSelection.x, at::kGoToSelection.y);
    t.shot("go-to-chosen");
    bar(t, at::kGoTo);
    retype(t, at::kGoToBox, "2.7");
    t.shot("go-to-typed-2.7");
    t.key("Return");
    t.shot("go-to-2.7-is-page-3");

    // The page keys after a click in the text: PgDn scrolls the text, Shift with PgDn and
    // PgUp turns the page.
    open(t, "Mercury");
    click(t, at::kInText);
    t.key("Next");
    t.shot("page-down-in-text");
    t.key("Next", true);
    t.shot("shift-page-down");
    t.key("Prior", true);
    t.shot("shift-page-up");

    // A bookmark and a note.
    bar(t, at::kPage);
    t.shot("page-options-menu");
    t.key("Escape");
    bar(t, at::kNote);
    t.shot("note-window");
    t.type("A note on this page");
    t.shot("note-typed");
    bar(t, at::kNote);
    t.shot("note-closed");

    // Copy Text: the page's text and its source line.
    bar(t, at::kEdit);
    t.shot("edit-menu");
    menu_choice(t, 1);  // Copy Text to Clipboard...
    click(t, at::kCopyTextBox);
    for (int i = 0; i < 40; ++i) t.key("Down");
    t.shot("copy-text-source-line");
    click(t, at::kCopyTextCancel);
}

// Printing, update articles and the project window.
void printing_and_projects(Tour& t) {
    // Printing a page to a file: the range list, the message at the end.
    open(t, "Saturn");
    bar(t, at::kPrint);
    t.shot("print-dialog");
    t.click(at::kPrintRangeArrow.x, at::kPrintRangeArrow.y);
    t.shot("print-range-list");
    t.key("Escape");
    t.shot("print-range-list-closed");
    print_and_look(t, at::kPrintButton, "printed");
    t.key("Return");
    t.shot("printed-message-closed");

    // A range of pages printed, then Go Back leads to the page read before.
    open(t, "Mercury");
    open(t, "Venus");
    bar(t, at::kPrint);
    t.click(at::kPrintRangeArrow.x, at::kPrintRangeArrow.y);
    t.key("Down");
    t.key("Down");
    t.key("Return");
    retype(t, at::kPrintFrom, "1");
    retype(t, at::kPrintTo, "3");
    t.shot("range-print-dialog");
    print_and_look(t, at::kPrintButton, "range-printed");
    t.key("Return");
    t.shot("range-printed-message-closed");
    click(t, at::kGoBack);
    t.shot("range-print-then-go-back");

    // The update articles from the contents' topics: the first, and an empty one, which
    // shows no title of the article before it.
    bar(t, at::kContents);
    contents_item(t, at::kTopics);
    t.shot("topics-menu");
    menu_choice(t, 1);  // Editorial and Internet Updates
    t.shot("update-article");
    for (int i = 0; i < 7; ++i) bar(t, at::kNext);
    t.shot("empty-update-article");

    // The project window: a project opened, a page opened while the window stands in front
    // (it stays in front), a page added, the project printed (one message over
    // the main window as it was).
    open(t, "Saturn");
    bar(t, at::kProject);
    t.shot("project-window");
    click(t, at::kProjectOpen);
    t.shot("project-file-dialog");
    t.double_click(at::kFileEntry.x, at::kFileEntry.y);
    t.shot("project-opened");
    open(t, "Jupiter");
    t.shot("project-window-after-a-page-opens");
    click(t, at::kProjectAdd);
    t.shot("project-add-page-pressed");
    // The project window brought to the front again by its button, then a page added.
    bar(t, at::kProject);
    click(t, at::kProjectAdd);
    t.shot("project-page-heading");
    t.key("Return");
    t.shot("project-page-added");
    click(t, at::kProjectPrint);
    t.shot("project-print-dialog");
    print_and_look(t, at::kPrintButton, "project-printed");
    t.key("Return");
    t.shot("project-printed-message-closed", 3000);
    t.key("Return");
    t.shot("project-printed-second-return");
    click(t, at::kProjectHide);
    t.shot("project-window-hidden");

    // A tour from the Activities menu (its items that open sub-menus show their arrows).
    bar(t, at::kActs);
    t.shot("activities-menu");
    menu_choice(t, 11);
    t.shot("tours-projects-sub-menu");
    t.key("Right");
    t.key("Return");
    t.shot("tour-picker");
    t.click(at::kStartTour.x, at::kStartTour.y);
    // The project above gained a page: the tour first asks whether to save it.
    t.shot("tour-save-project-question");
    click(t, at::kSaveProjectNo);
    t.shot("tour-running", 3000);
    t.wait(4000);
    t.shot("tour-later", 3000);
    t.key("Escape");
    t.shot("tour-stopped");
}

// A headless walk's stop: the pages around it, page by page.
void zurich_log(Tour& t) {
    t.poke("Zurich Log: Sleigh Track");
    t.shot("zurich-log-sleigh-track");
    bar(t, at::kNext);
    t.shot("zurich-log-after-sleigh-track");
    t.poke("Zurich Log: Sewer Grate");
    t.shot("zurich-log-sewer-grate");
    bar(t, at::kNext);
    t.shot("zurich-log-after-sewer-grate");
}

// The settings dialog, then quitting.
void settings_and_exit(Tour& t) {
    bar(t, at::kSetup);
    t.shot("settings-dialog");
    t.click(at::kTextColourArrow.x, at::kTextColourArrow.y);
    t.shot("settings-colour-list");
    t.key("Escape");
    click(t, at::kSettingsLocations);
    t.shot("settings-file-locations");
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

// Starts with a page named on the command line.
void start_on_pages(Tour& t) {
    // A title that reads as a number opens its page, at start and when poked.
    t.relaunch(viewer({"/p=\"1812\""}));
    t.wait(8000);
    t.shot("start-on-1812");
    open(t, "1812");
    t.shot("poked-1812");

    // The page keys of a fresh start on a page, after a click in its text.
    t.relaunch(viewer({"/p=\"Mercury\""}));
    t.wait(8000);
    t.shot("start-on-mercury");
    click(t, at::kInText);
    t.key("Next");
    t.shot("fresh-start-page-down");
    t.key("Next", true);
    t.shot("fresh-start-shift-page-down");
}

// The authoring kit: a page's text edited and the pages after it.
void authoring(Tour& t) {
    const Launch editing = viewer({"noprint"}, "[Tolvar Encyclopedia 99]\r\nAUTHORING=1\r\n");
    t.relaunch(editing);
    t.wait(8000);
    open(t, "Glaciers");
    t.shot("authoring-glaciers");
    click(t, at::kEditText);
    t.shot("authoring-edit-text");
    click(t, at::kInText);
    t.key("End", false);
    t.type(" A line of thirty added letters.");
    t.shot("authoring-text-typed");
    click(t, at::kEditText);
    t.shot("authoring-text-stored");
    bar(t, at::kNext);
    t.shot("authoring-next-page-after-edit");
    click(t, at::kIndex);
    t.shot("authoring-index");
    t.key("Return");
    t.relaunch(editing);
    t.wait(8000);
    t.poke("Rivers and Deltas");
    t.shot("authoring-restart-rivers-and-deltas");
}

// On a screen wider than the window, the main window dragged by its title strip: the text
// and caption windows dock beside it again.
void docking(Tour& t) {
    t.relaunch(viewer({"/p=\"Minerals\""}, {}, 1024, 768));
    t.wait(8000);
    // The main window stands at (112, 84); its picture bar with it.
    t.click(112 + at::kBarMinerals.x + 31 * at::kCaption, 84 + at::kBarMinerals.y);
    t.shot("wide-screen-caption-window");
    t.drag(112 + 300, 84 + 8, 112 + 220, 84 + 58);
    t.shot("wide-screen-window-moved");
}

// The web-link launcher with a browser opener that takes long to fail: its message shows.
void slow_opener(Tour& t) {
    const tour::fs::path bin = t.run_folder() / "slow-opener";
    tour::fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nsleep 6\nexit 4\n";
    tour::fs::permissions(bin / "xdg-open", tour::fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    Launch lintaro;
    lintaro.program = t.paths().launcher;
    lintaro.environment = {{"PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin")},
                           {"TOLVAR_PROGRAM_DIR", (t.drive() / "program").string()}};
    t.relaunch(lintaro);
    t.wait(4000);
    t.shot("lintaro");
    click(t, at::kLaunch);
    t.wait(7000);
    t.shot("lintaro-slow-opener-message", 3000);
    t.key("Return");
}

void walk(Tour& t) {
    // An empty update article among the others.
    std::ofstream(t.drive() / "program" / "zz_empty.w98");
    start_and_contents(t);
    pictures_and_windows(t);
    text_tables_and_films(t);
    searching(t);
    reading_tools(t);
    printing_and_projects(t);
    zurich_log(t);
    settings_and_exit(t);
    start_on_pages(t);
    authoring(t);
    docking(t);
    slow_opener(t);
}

}  // namespace

int main(int argc, char** argv) {
    tour::Paths paths{TOUR_VIEWER, TOUR_POKE, TOUR_LAUNCHER, TOUR_BOOK, "tour"};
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
        else {
            std::cerr << "usage: screen_tour [--out FOLDER] [--viewer FILE] [--poke FILE] [--book FOLDER]\n";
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

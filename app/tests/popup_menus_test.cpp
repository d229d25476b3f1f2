// The popup menus in the running program: the tree built at start, menus opened by key,
// items chosen with the keyboard and the commands their captions run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <set>

#include <unistd.h>
#include "app/tests/viewer_fixture.h"

#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "media/vidstart.h"
#include "menus/menu_tree.h"
#include "menus/menus_state.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/command_channel.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "textengine/textengine_state.h"
#include "usertools/copy_commands.h"
#include "usertools/notes.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"
#include "windows/windows_state.h"

using namespace viewer_test;

namespace {

const char* kExtDat =
    "[Extras]\r\nthehist=History in General\r\ntheworld=Our World\r\ndict1=Main Dictionary\r\n"
    "dict2=Natural History Dictionary\r\nprog1=Quiz Master\r\nprog2=Internet Update\r\nprog3=Related "
    "Links\r\n"
    "prog4=Atlas\r\nprog5=Gallery\r\nprog6=Puzzles\r\nprog7=Timeline\r\nprog8=World Gateway\r\nprog9=Sketch "
    "Pad\r\n";

class PopupMenus : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        prepare();
    }
    void start_book(bool with_ext = true) {
        if (with_ext)
            write_file((root_ / "program" / "ext.dat").string(), kExtDat);
        else
            fs::remove(root_ / "program" / "ext.dat");
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show("/p=\"Gregorian Chant\""));
    }

    // The keyboard path to the first item captioned `caption`: the menu's number and the
    // positions from the menu down to the item.
    std::pair<int, std::vector<int>> path_of(const std::string& caption) {
        const menus::MenuItemRecord* rec = nullptr;
        for (const auto& r : MenuItems)
            if (r.Caption == caption) {
                rec = &r;
                break;
            }
        if (!rec) return {0, {}};
        std::vector<int> path{rec->Position};
        HMENU h = rec->MenuHandle;
        for (;;) {
            const menus::MenuItemRecord* parent = nullptr;
            for (const auto& r : MenuItems)
                if (r.MenuHandle && GetSubMenu(r.MenuHandle, r.Position) == h) {
                    parent = &r;
                    break;
                }
            if (!parent) break;
            path.insert(path.begin(), parent->Position);
            h = parent->MenuHandle;
        }
        for (const auto& r : MenuItems)
            if (r.MenuHandle == h && r.Position == 0) return {static_cast<int>(r.Caption.size()) - 9, path};
        return {0, {}};
    }
    // Opens the item's menu by key and chooses the item with the keyboard.
    void choose(const std::string& caption) {
        auto [menu, path] = path_of(caption);
        ASSERT_GT(menu, 0) << caption;
        p().choose_menu_item(path);
        chapter().ShowMenu(menus::menu_key(menu), 1500, 750);
        p().pump();
    }
    HWND open_menu_window() {
        auto tops = user::top_level_windows();
        return tops.empty() ? nullptr : tops.back();
    }
};

TEST_F(PopupMenus, TheTreeAtStart) {
    start_book();
    ASSERT_EQ(MenuItems.size(), 184u);
    std::set<HMENU> popups;
    for (size_t i = 0; i < MenuItems.size(); ++i) {
        EXPECT_EQ(MenuItems[i].CommandId, static_cast<int32_t>(100 + i));
        popups.insert(MenuItems[i].MenuHandle);
        EXPECT_NE(MenuItems[i].Picture, nullptr);
    }
    EXPECT_EQ(popups.size(), 30u);
    EXPECT_EQ(Dict1Caption, "Main Dictionary");
    EXPECT_EQ(Prog9Caption, "Sketch Pad");
    // Sub-menus hang under their parents.
    for (const char* parent :
         {"Historical Anecdotes", "History of United States of America", "Our World", "History in General",
          "On this day", "Tours / Projects...", "Search for Word in Dictionary"}) {
        for (const auto& r : MenuItems) {
            if (r.Caption != parent) continue;
            EXPECT_NE(GetSubMenu(r.MenuHandle, r.Position), nullptr) << parent;
        }
    }
    // Every item measures 259 x 36, whatever its menu was created with.
    for (const auto& r : MenuItems) {
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_MENU;
        mis.itemID = static_cast<UINT>(r.CommandId);
        EXPECT_EQ(SendMessageA(chapter().hWnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)), 1);
        EXPECT_EQ(mis.itemWidth, 259u);
        EXPECT_EQ(mis.itemHeight, 36u);
    }
    EXPECT_EQ(path_of("Run a Tour...").first, 8);
    EXPECT_EQ(path_of("Run a Tour...").second, (std::vector<int>{11, 0}));
}

TEST_F(PopupMenus, WithoutExtDatTheEntryItemsAreEmptyAndKeepTheirPlaces) {
    start_book(false);
    ASSERT_EQ(MenuItems.size(), 184u);
    EXPECT_EQ(Dict1Caption, "");
    EXPECT_EQ(Prog2Caption, "");
    // Menu 8: items 1 to 9 carry no text, "On this day" stays at 10 with its sub-menu.
    auto [menu, path] = path_of("On this day");
    EXPECT_EQ(menu, 8);
    EXPECT_EQ(path, (std::vector<int>{10}));
    // An empty caption opens nothing.
    const int32_t page = CurrentPage;
    chapter().ItemClicked("");
    EXPECT_EQ(CurrentPage, page);
    EXPECT_EQ(PageTitle, "Gregorian Chant");
}

TEST_F(PopupMenus, TheHelpButtonOpensTheHelpMenuBelowIt) {
    start_book();
    RECT menu_rect{};
    p().while_menu_open([&] {
        GetWindowRect(open_menu_window(), &menu_rect);
        p().save_screen((root_ / "help_menu.png").string());
    });
    chapter().helpbutton.Click();
    const auto& b = chapter().helpbutton;
    POINT origin{0, 0};
    ClientToScreen(chapter().hWnd, &origin);
    const int x = static_cast<int>(b.Left + b.Width) / 15 - 279 + origin.x;
    const int y = static_cast<int>(b.Top + b.Height) / 15 + 1 + origin.y;
    EXPECT_NEAR(menu_rect.left, x, 1);
    EXPECT_NEAR(menu_rect.top, y, 1);
    EXPECT_EQ(menu_rect.bottom - menu_rect.top - 6, 7 * 36);  // seven items of 36 pixels
    EXPECT_EQ(ChapterMenuForSearch, 0);
}

TEST_F(PopupMenus, AHighlightedItemInBothColourSets) {
    start_book();
    p().while_menu_open([&] {
        p().key(VK_DOWN);
        p().key(VK_DOWN);
        p().pump();
        HWND m = open_menu_window();
        RECT r;
        GetWindowRect(m, &r);
        // Item 1 is highlighted: the selection colour; item 2 the item colour.
        EXPECT_EQ(p().screen_pixel(r.left + 3 + 100, r.top + 3 + 36 + 18), 0x92511Eu);
        EXPECT_EQ(p().screen_pixel(r.left + 3 + 100, r.top + 3 + 72 + 18), 0xFFCC8Fu);
        EXPECT_EQ(p().screen_pixel(r.left + 3 + 1, r.top + 3 + 36 + 10), 0xFFFFFFu);  // the white edge
        p().save_screen((root_ / "highlight.png").string());
    });
    chapter().ShowMenu(menus::menu_key(5), 1500, 750);
}

TEST_F(PopupMenus, AnAmpersandInAChaptersNameIsShown) {
    start_book();
    const menus::MenuItemRecord* rec = nullptr;
    for (const auto& r : MenuItems)
        if (r.Caption == "Rivers & Lakes") {
            rec = &r;  // the world menu's, built first
            break;
        }
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(path_of("Rivers & Lakes").first, 2);
    // The caption's width in the item's font, with the "&" and with it taken as a mark.
    auto extent = [&](const std::string& text) {
        HDC dc = CreateCompatibleDC(nullptr);
        LOGFONTA lf{};
        lf.lfHeight = -static_cast<LONG>(std::lround(rec->FontSize));
        lf.lfWeight = rec->FontBold ? 600 : 400;
        std::strncpy(lf.lfFaceName, rec->FontName.c_str(), LF_FACESIZE - 1);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
        return static_cast<int>(size.cx);
    };
    const int shown = extent("Rivers & Lakes"), marked = extent("Rivers  Lakes");
    ASSERT_GT(shown, marked + 3);
    int ink_right = -1, text_left = 0;
    p().while_menu_open([&] {
        HWND m = open_menu_window();
        RECT r;
        GetWindowRect(m, &r);
        // The item's row, from its text's left edge (39 px into the item) to the menu's edge.
        const int top = r.top + 3 + rec->Position * 36;
        text_left = r.left + 3 + 39;
        const auto screen = p().screen();
        const uint32_t back = screen.at(r.right - 10, top + 18);
        for (int y = top + 4; y < top + 34; ++y)
            for (int x = text_left; x < r.right - 4; ++x)
                if (screen.at(x, y) != back) ink_right = std::max(ink_right, x);
    });
    chapter().ShowMenu(menus::menu_key(2), 1500, 750);
    ASSERT_GT(ink_right, text_left);
    EXPECT_NEAR(ink_right - text_left, shown, 3);
}

TEST_F(PopupMenus, CommandWordsOpenTheirMenus) {
    start_book();
    for (auto [word, first] : {std::pair{"searchmenu1", "Entire CD-ROM"},
                               {"textmenu1", "Search for Word in Encyclopedia..."},
                               {"textmenu2", "Copy Text to Clipboard..."}}) {
        bool opened = false;
        p().choose_menu_item({1});
        if (std::string(word) == "textmenu2")
            p().on_modal("copytext", [&](forms::Form& f) {
                opened = true;
                f.unload();
            });
        shell::send_command(*shell::command_named(word));
        p().pump();
        opened = opened || forms::find_form("itemsearch") != nullptr;
        EXPECT_TRUE(opened) << word << " " << first;
    }
}

struct Effect {
    const char* caption;
    std::function<bool()> happened;
};

TEST_F(PopupMenus, ChosenItemsRunTheirCommands) {
    start_book();
    bool bookmark_dialog = false, picker = false, copy_text = false, confirmation = false, speed = false;
    p().on_modal("slowmo", [&](forms::Form& f) {
        speed = true;
        f.unload();
    });
    p().on_modal("copytext", [&](forms::Form& f) {
        copy_text = true;
        f.unload();
    });
    p().on_modal("copyright", [&](forms::Form& f) {
        confirmation = true;
        f.unload();
    });
    chapter().picbuf1.Visible = true;
    added_text().Text5.Text = "the note";
    p().on_modal("gotobook", [&](forms::Form& f) {
        picker = true;
        f.unload();
    });
    p().on_modal("Bookmark", [&](forms::Form& f) {
        bookmark_dialog = true;
        f.unload();
    });
    bool history = false, dictionary = false;
    p().on_modal("hgoto", [&](forms::Form& f) {
        history = true;
        f.unload();
    });
    p().on_modal("Dictionary", [&](forms::Form& f) {
        dictionary = true;
        f.unload();
    });
    bool documentary_dialog = false;
    p().on_modal("slideshows", [&](forms::Form& f) {
        documentary_dialog = true;
        static_cast<slideshows_form&>(f).Command2_Click();
    });
    const std::vector<Effect> effects = {
        {"Copy Text to Clipboard...", [&] { return copy_text; }},
        {"Copy Picture to Clipboard...", [&] { return confirmation; }},
        {"Copy User Note to Clipboard...",
         [] {
             auto text = GetClipboardData(CF_TEXT);
             return text && std::string(text->begin(), text->end()) == "the note";
         }},
        {"Go To Bookmark...", [&] { return picker; }},
        {"Create Bookmark...", [&] { return bookmark_dialog; }},
        {"History...", [&] { return history; }},
        {"Zoom In...",
         [] { return chapter().picbuf1.ScaleScreen == 11 && chapter().picbuf1.ScaleImage == 10; }},
        {"Display Pictures at Full Size...",
         [before = int(SmallPictures)] { return SmallPictures != before; }},
        {"Set Movie Speed...", [&] { return speed; }},
        {"Hide This Text Box", [before = int(TextVisible)] { return TextVisible != before; }},
        {"Search Main Dictionary...", [&] { return dictionary && DictionaryName == "maindict"; }},
        {"Entire CD-ROM",
         [] { return forms::find_form("itemsearch") != nullptr && itemsearch().FilterBook == 0; }},
        {"Run in Documentary Mode...", [&] { return documentary_dialog; }},
        {"Tutorial...",
         [] { return CurrentChapter == 1 && CurrentSection == 1 && PageTitle != "Gregorian Chant"; }},
    };
    for (const Effect& e : effects) {
        choose(e.caption);
        EXPECT_TRUE(e.happened()) << e.caption;
    }
}

TEST_F(PopupMenus, ChaptersOpenByTheirChapterName) {
    start_book();
    // Chapter items (the menus show chapter rows 1 to 31) carry section 1's name; a section
    // named as its chapter opens it. The sample book names the first section of each so.
    for (int r = 1; r <= 31; ++r) {
        const std::string caption = ContentsNames(r, 1);
        choose(caption);
        EXPECT_EQ(CurrentChapter, r + 1) << caption;
        EXPECT_EQ(CurrentSection, 1) << caption;
    }
    choose("Antarctica");
    EXPECT_EQ(PageTitle, "Yearbook: Antarctica");
    // A caption that names no chapter runs nothing: the dispatcher knows chapter names.
    chapter().ItemClicked("The Restless Earth");
    EXPECT_EQ(PageTitle, "Yearbook: Antarctica");
    // A caption with "&" works like any other.
    choose("Rivers & Lakes");
    EXPECT_EQ(PageTitle, "Yearbook: Rivers & Lakes");
}

TEST_F(PopupMenus, TheSampleBooksExtDat) {
    ASSERT_TRUE(fs::exists(root_ / "program" / "ext.dat"));
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("/p=\"Gregorian Chant\""));
    EXPECT_EQ(Dict1Caption, "Main Dictionary...");
    EXPECT_EQ(Prog9Caption, "Sketch Pad...");
    EXPECT_EQ(path_of("History in General").second, (std::vector<int>{6}));
    EXPECT_EQ(path_of("Our World").first, 3);
}

TEST_F(PopupMenus, ChaptersInSearchModeGoToTheBookSelector) {
    start_book();
    ChapterMenuForSearch = -1;
    chapter().ItemClicked("Encyclopedia A-Z");
    EXPECT_EQ(itemsearch().FilterBook, 2);  // the book selector shows chapter row 1
    EXPECT_EQ(ChapterMenuForSearch, 0);
    EXPECT_EQ(PageTitle, "Gregorian Chant");  // no page opened
}

TEST_F(PopupMenus, TheContentsScreenRefusesCopyingAndBookmarks) {
    start_book();
    chapter().tcontents.Visible = true;
    for (auto [caption, message] :
         {std::pair{"Copy Text to Clipboard...",
                    "You cannot copy text to the clipboard when viewing the contents screen."},
          {"Copy Table to Clipboard...",
           "You cannot copy a picture to the clipboard when viewing the contents screen."},
          {"Create Bookmark...", "You cannot create a bookmark when viewing the contents screen."},
          {"Copy User Note to Clipboard...",
           "You cannot copy a user note to the clipboard when viewing the contents screen."}}) {
        std::string shown;
        p().on_modal("amsgbox", [&](forms::Form& f) {
            shown = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
            f.unload();
        });
        chapter().ItemClicked(caption);
        EXPECT_EQ(shown, message) << caption;
    }
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(PopupMenus, AboutTutorialAndOnThisDay) {
    start_book();
    bool about = false;
    p().on_modal("startup", [&](forms::Form& f) {
        about = true;
        f.unload();
    });
    chapter().ItemClicked("About...");
    EXPECT_TRUE(about);
    EXPECT_EQ(BusyFlag, 0);
    BusyFlag = -1;  // while a page renders: nothing
    chapter().ItemClicked("About...");
    EXPECT_TRUE(p().unanswered().empty());
    BusyFlag = 0;

    rt::set_clock([] { return static_cast<int64_t>(857563200000); });  // 5 March 1997, noon
    chapter().ItemClicked("On this day in 1997...");
    rt::reset_clock();
    p().advance(5);
    EXPECT_EQ(PageTitle, "March 5, 1997");
}

// Every page the menus ask for by its title is in the sample book: the Help menu's three
// pages, and the page of every day of the year in each of the three "On this day" years,
// February 29 included. Each item, chosen with the keyboard, opens the page it names.
TEST_F(PopupMenus, EveryPageTheMenusNameOpensItself) {
    start_book();
    for (const auto& [caption, title] : std::vector<std::pair<std::string, std::string>>{
             {"Creating a Presentation/Project...", "Creating a Presentation/Project"},
             {"Preview of this Product...", "Product Preview"},
             {"Acknowledgements...", "Production Acknowledgements"}}) {
        open_page("Gregorian Chant");
        choose(caption);
        p().advance(20);
        EXPECT_EQ(PageTitle, title) << caption;
        EXPECT_GT(PageText.size(), 200u) << caption;
    }
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int opened = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= days[month - 1]; ++day) {
            // Noon of that day of 2024, a leap year, in the local time the menu reads.
            std::tm noon{};
            noon.tm_year = 2024 - 1900;
            noon.tm_mon = month - 1;
            noon.tm_mday = day;
            noon.tm_hour = 12;
            noon.tm_isdst = -1;
            const int64_t ms = int64_t(std::mktime(&noon)) * 1000;
            rt::set_clock([ms] { return ms; });
            for (const char* year : {"1996", "1997", "1998"}) {
                const std::string title =
                    std::string(months[month - 1]) + " " + std::to_string(day) + ", " + year;
                choose(std::string("On this day in ") + year + "...");
                p().advance(5);
                EXPECT_EQ(PageTitle, title);
                opened += PageTitle == title;
            }
            rt::reset_clock();
        }
    }
    EXPECT_EQ(opened, 366 * 3);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(PopupMenus, WebAddressesEscapeThePageTitle) {
    start_book();
    PageTitle = "Rock & Roll? #1 Caf\xE9";
    CurrentChapter = 2;
    std::string key;
    p().on_modal("internet_linker", [&](forms::Form& f) {
        key = LinkServiceKey;
        f.unload();
    });
    chapter().ItemClicked("Related Internet sites...");
    EXPECT_EQ(key,
              "HTTP://www.corvane.example/cgi-bin/"
              "relatedsites.cgi?heading=Rock+%26+Roll%3F+%231+Caf%C3%A9&chapnum=2");
    p().on_modal("internet_linker", [&](forms::Form& f) {
        key = LinkServiceKey;
        f.unload();
    });
    chapter().ItemClicked(Prog8Caption);
    EXPECT_EQ(key, "corvaneworld");
}

TEST_F(PopupMenus, RelatedTopicsAndTheSearchPhrase) {
    start_book();
    PageTitle = "Paris (France), capital";
    RelatedCount = 0;
    std::string question;
    p().on_modal("amsgbox", [&](forms::Form& f) {
        question = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
        static_cast<shell::amsgbox_form&>(f).command3_click();  // Yes
    });
    chapter().ItemClicked("Related Encyclopedia topics...");
    EXPECT_EQ(question, "No specific related topic was found. Would you like to refine the search?");
    // The phrase is the title up to its comma and bracket; the search window's word search
    // then ran on it.
    EXPECT_EQ(rt::Trim(rt::LCase(SearchPhrase1)), "paris");
    EXPECT_NE(forms::find_form("itemsearch"), nullptr);
    EXPECT_EQ(NavigationMode, "");

    RelatedCount = 2;
    p().on_modal("hgoto", [&](forms::Form& f) {
        EXPECT_EQ(NavigationMode, "related");
        DialogChoice = "Gregorian Chant";
        f.unload();
    });
    const int visited = VisitedCount;
    chapter().ItemClicked("Related Encyclopedia topics...");
    EXPECT_EQ(PageTitle, "Gregorian Chant");
    EXPECT_EQ(VisitedCount, visited + 1);  // opened as a new page of the history
}

TEST_F(PopupMenus, DictionariesAndOutsidePrograms) {
    start_book();
    std::string name;
    p().on_modal("Dictionary", [&](forms::Form& f) {
        name = DictionaryName;
        f.unload();
    });
    chapter().ItemClicked("Natural History Dictionary");
    EXPECT_EQ(name, "nat_hist");

    // A missing outside program is told plainly.
    bool told = false;
    p().on_modal("amsgbox", [&](forms::Form& f) {
        told = true;
        f.unload();
    });
    chapter().ItemClicked("Quiz Master");
    EXPECT_TRUE(told);
}

TEST_F(PopupMenus, TheUpdateProgramGetsItsArgumentsAsAList) {
    ProgramTitle = "x";
    start_book();
    const fs::path out = root_ / "args.txt";
    const fs::path prog = root_ / "program" / "update";
    // Its list written whole before it shows under its name.
    write_file(prog.string(), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                  out.string() + ".part' && mv '" + out.string() + ".part' '" + out.string() +
                                  "'\n");
    fs::permissions(prog, fs::perms::owner_all);
    ProgramTitle = "Tolvar \"99\" Encyclopedia";
    chapter().ItemClicked("Internet Update");
    for (int i = 0; i < 500 && !fs::exists(out); ++i) usleep(20000);
    EXPECT_EQ(read_file(out.string()),
              "Tolvar \"99\" Encyclopedia\nwww.corvane.example\ntarnix\nplumex\n"
              "products/kelma99/updates\nkelma99.upd\n");
}

TEST_F(PopupMenus, RunATourDuringAndAfterARender) {
    start_book();
    const std::string tour = (root_ / "program" / "tour.tou").string();
    write_file(tour, "[" + ProgramTitle +
                         "]\r\ntitle=Guide\r\nname=Music\r\ndescript= \r\n"
                         "Gregorian Chant00=Chant\r\nAstronomy00=Stars\r\n#\r\n");
    PendingProjectFile = "D:\\program\\tour.tou";
    StepDuration = 500;
    chapter().ItemClicked("Run a Tour...");
    EXPECT_EQ(NavigationMode, "tours");
    EXPECT_EQ(slide_show().found_list.ListCount.get(), 2);
    EXPECT_EQ(ProjectMode, -1);
    EXPECT_EQ(StepDuration, 4000);
    EXPECT_EQ(TourRunning, 1);
    EXPECT_EQ(TextVisible, 0);
    EXPECT_EQ(chapter().maximize.Tag.get(), "Show Text");
    EXPECT_TRUE(chapter().Timer3.Enabled.get());
    EXPECT_EQ(PageTitle, "!!Project");
    EXPECT_TRUE(chapter().picbuf1.Visible.get());

    // While a render runs the tour is only loaded.
    PageTitle = "Gregorian Chant";
    TourRunning = 0;
    RenderState = -1;
    chapter().ItemClicked("Run a Tour...");
    RenderState = 0;
    EXPECT_EQ(TourRunning, 0);
    EXPECT_EQ(PageTitle, "Gregorian Chant");
    EXPECT_EQ(slide_show().Command3D1.Tag.get(), "-1");  // nothing selected in the freshly read tour
}

TEST_F(PopupMenus, TheHelpMenuAtTwelveTwipsPerPixelAndTheNarrowColours) {
    program_.reset();
    program_ = std::make_unique<forms::harness::Program>(forms::harness::ScreenSetup{1024, 768, 8, 12});
    p().on_modal("slow_warning", [](forms::Form& f) { f.unload(); });
    start_book();
    ASSERT_EQ(TwipsPerPixel, 12);
    RECT menu_rect{};
    uint32_t key = 0, item = 0, highlight = 0;
    p().while_menu_open([&] {
        HWND m = open_menu_window();
        GetWindowRect(m, &menu_rect);
        p().key(VK_DOWN);
        p().key(VK_DOWN);
        p().pump();
        key = p().screen_pixel(menu_rect.left + 3 + 100, menu_rect.top + 3 + 18);
        highlight = p().screen_pixel(menu_rect.left + 3 + 100, menu_rect.top + 3 + 36 + 18);
        item = p().screen_pixel(menu_rect.left + 3 + 100, menu_rect.top + 3 + 72 + 18);
        p().save_screen((root_ / "help_menu_256.png").string());
    });
    chapter().helpbutton.Click();
    const auto& b = chapter().helpbutton;
    POINT origin{0, 0};
    ClientToScreen(chapter().hWnd, &origin);
    EXPECT_NEAR(menu_rect.left, static_cast<int>(b.Left + b.Width) / 12 - 279 + origin.x, 1);
    EXPECT_NEAR(menu_rect.top, static_cast<int>(b.Top + b.Height) / 12 + 1 + origin.y, 1);
    ASSERT_EQ(ColorCount, 256);
    EXPECT_EQ(key, 0xC0C0C0u);
    EXPECT_EQ(highlight, 0x000080u);
    EXPECT_EQ(item, 0xFFFFFFu);
}

TEST_F(PopupMenus, DamagedExtDat) {
    struct Case {
        std::string text;
        std::string dict1;
    };
    const std::string long_value(200, 'x');
    const std::vector<Case> cases = {
        {std::string("\x00\x01\xff\xfe[Extras\x00dict1=\x02", 12), ""},
        {"[Extras]\r\ndict1=First\r\ndict1=Second\r\n", "First"},
        {"[Extras]\r\ndict1=" + long_value + "\r\n", std::string(127, 'x')},
        {"[Extras]\r\ndict1=Caf\xE9 \"Fine\" & Co\r\n", "Caf\xE9 \"Fine\" & Co"},
    };
    start_book(false);
    for (const Case& c : cases) {
        write_file((root_ / "program" / "ext.dat").string(), c.text);
        chapter().CreateMenus2();
        EXPECT_EQ(MenuItems.size(), 184u);
        EXPECT_EQ(Dict1Caption, c.dict1);
    }
}

// The sample book's own Activities menu: the info strip's "Return to Timeline", shown after
// a poke, starts the timeline program, which is Activities item 7.
TEST_F(PopupMenus, ReturnToTimelineStartsTheBooksTimelineProgram) {
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("noprint"));
    EXPECT_EQ(Prog7Caption, "Timeline Explorer...");
    ASSERT_EQ(poke_from_another_process("Saturn"), 0);
    p().advance(20);
    ASSERT_EQ(PageTitle, "Saturn");
    ASSERT_GE(TimelineButtonLeft, 0);
    std::vector<std::string> told;
    note_messages(told);
    const float px = float(TwipsPerPixel);
    chapter().Panel3D5_MouseDown(1, 0, float(TimelineButtonLeft + TimelineButtonWidth / 2) * px,
                                 float(TimelineButtonTop + TimelineButtonHeight / 2) * px);
    p().advance(20);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("\\timeline\\TIMELINE.EXE"), std::string::npos) << told[0];
}

TEST_F(PopupMenus, CommandsOfChildControlsReachTheWindow) {
    start_book();
    // A control's notification (its window in lp) and an owner-drawn control's requests are
    // not the menus': the hook leaves them to the window.
    HWND child = chapter().Text1.hWnd;
    MenuItems.front().CommandId = 100;
    LRESULT r = SendMessageA(chapter().hWnd, WM_COMMAND, 100, reinterpret_cast<LPARAM>(child));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(PageTitle, "Gregorian Chant");
    MEASUREITEMSTRUCT mis;
    mis.CtlType = 3;  // a list box
    mis.itemHeight = 17;
    SendMessageA(chapter().hWnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    EXPECT_EQ(mis.itemHeight, 17u);
    // A key item's command closes its menu and runs nothing.
    choose(menus::menu_key(4));
    EXPECT_EQ(PageTitle, "Gregorian Chant");
}

// Copy Picture to Clipboard, confirmed, offers the page's picture on the desktop's clipboard
// as PNG and BMP, the formats other programs paste.
TEST_F(PopupMenus, CopyPictureOffersThePictureToOtherPrograms) {
    start_book();
    open_page("Saturn");
    ASSERT_TRUE(chapter().picbuf1.Visible.get());
    p().on_modal("copyright", [this](forms::Form&) {
        p().advance(500);                 // its buttons revealed
        p().click("copyright.command1");  // Copy
    });
    choose("Copy Picture to Clipboard...");
    const auto& offered = display::headless().desktop_clipboard_formats();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].first, "image/png");
    EXPECT_EQ(offered[1].first, "image/bmp");
    const std::vector<uint8_t>& png = offered[0].second;
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    auto be32 = [&](size_t at) {
        return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    EXPECT_EQ(be32(16), chapter().picbuf1.Xresolution());
    EXPECT_EQ(be32(20), chapter().picbuf1.Yresolution());
    EXPECT_EQ(std::string(offered[1].second.begin(), offered[1].second.begin() + 2), "BM");
}

}  // namespace

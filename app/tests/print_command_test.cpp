// The Print command on the sample book: the Print dialog answered through the harness,
// the pages printed to a PDF file and read back with pdftotext.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "charts/charts.h"
#include "charts/charts_state.h"
#include "chrome/chrome_state.h"
#include "media/picture_bar.h"
#include "platform/forms/printer.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/png.h"
#include "platform/services/page_pokes.h"
#include "platform/services/process.h"
#include "platform/services/tests/test_support.h"
#include "printing/page_print.h"
#include "printing/print_command.h"
#include "printing/print_dialog.h"
#include "printing/print_surface.h"
#include "printing/printing_state.h"
#include "printing/progress_window.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/element_file.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "usertools/notes.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace viewer_test {
namespace {

// The run time's Printer, with a look at every line the engine prints: `on_line` sees
// the text before it goes out.
class WatchedPrinter final : public printing::PrintSurface {
  public:
    std::function<void(const std::string&)> on_line;
    std::function<void()> on_picture;  // called as each picture goes out

    float CurrentX() const override { return P().CurrentX(); }
    void CurrentX(float x) override { P().CurrentX(x); }
    float CurrentY() const override { return P().CurrentY(); }
    void CurrentY(float y) override { P().CurrentY(y); }
    int16_t ScaleMode() const override { return P().ScaleMode(); }
    void ScaleMode(int16_t mode) override { P().ScaleMode(mode); }
    float ScaleLeft() const override { return P().ScaleLeft(); }
    float ScaleTop() const override { return P().ScaleTop(); }
    float ScaleWidth() const override { return P().ScaleWidth(); }
    float ScaleHeight() const override { return P().ScaleHeight(); }
    float Height() const override { return P().Height(); }
    float TwipsPerPixelX() const override { return P().TwipsPerPixelX(); }
    float TwipsPerPixelY() const override { return P().TwipsPerPixelY(); }
    std::string FontName() const override { return P().FontName(); }
    void FontName(const std::string& name) override { P().FontName(name); }
    float FontSize() const override { return P().FontSize(); }
    void FontSize(float points) override { P().FontSize(points); }
    void FontBold(bool on) override { P().FontBold(on); }
    void FontItalic(bool on) override { P().FontItalic(on); }
    void FontUnderline(bool on) override { P().FontUnderline(on); }
    uint32_t ForeColor() const override { return P().ForeColor(); }
    void ForeColor(uint32_t color) override { P().ForeColor(color); }
    float TextWidth(std::string_view text) const override { return P().TextWidth(text); }
    float TextHeight(std::string_view text) const override { return P().TextHeight(text); }
    void Print(std::string_view text) override {
        if (on_line) on_line(std::string(text));
        P().Print(text);
    }
    void NewPage() override { P().NewPage(); }
    void PrintPicture(qz::ZCntrl32& picture) override {
        if (on_picture) on_picture();
        P().PrintPicture(picture);
    }

  private:
    static printing::PrintSurface& P() { return printing::runtime_printer(); }
};

struct Dialog {
    Dialog(int r, int p = 3, std::string f = {}, std::string t = {})
        : range(r), pictures(p), from(std::move(f)), to(std::move(t)) {}
    int range;     // Combo2: current page, section, selected pages, book contents
    int pictures;  // Combo3: only, large, small, none
    std::string from, to;
};

class PrintCommand : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        home_in_test_folder();
    }
    void TearDown() override {
        printing::use_surface(nullptr);
        forms::Printer().KillDoc();
        forms::Printer().set_setup({});
        ViewerTest::TearDown();
    }

    // The book started on a page, printing to PDF files, every printed line watched;
    // `before_start` runs on the fresh copy of the book before the program starts.
    void start_on(const std::string& title, const std::string& arguments = {},
                  const std::function<void()>& before_start = {}) {
        prepare();
        if (before_start) before_start();
        ASSERT_TRUE(start_and_show(arguments));
        forms::PrinterSetup setup;
        setup.to_file = true;
        setup.document_name = "pages";
        forms::Printer().set_setup(setup);
        printing::use_surface(&watched_);
        open_page(title);
    }

    // The next Print dialog is answered with these choices and Print.
    void answer(const Dialog& d) {
        p().on_modal("print_form", [this, d](forms::Form& form) {
            auto& f = static_cast<print_form_form&>(form);
            p().advance(5);
            f.Combo2.ListIndex = d.range;
            f.Combo3.ListIndex = d.pictures;
            if (!d.from.empty()) f.Text1.Text = d.from;
            if (!d.to.empty()) f.Text2.Text = d.to;
            p().click("print_form.command2");
        });
    }
    // The next message box's text; it is closed with its button.
    void catch_message(std::string& text) {
        p().on_modal("amsgbox", [this, &text](forms::Form& f) {
            // The box breaks long words (a long path) into lines: the text without them.
            text.clear();
            for (char ch : static_cast<shell::amsgbox_form&>(f).Label1.Caption.get())
                if (ch != '\r' && ch != '\n') text += ch;
            p().advance(5);
            p().key(0x0D);
        });
    }
    // Presses Print with these choices; the message at the end.
    std::string print(const Dialog& d) {
        answer(d);
        std::string message;
        catch_message(message);
        chapter().print_topic_mousedown(1, 0, 0, 0);
        return message;
    }

    // The last document's sheets as pdftotext reads them.
    std::vector<std::string> sheets() {
        const std::string pdf = forms::Printer().last_outcome().where;
        if (const char* keep = std::getenv("TOLVAR_KEEP_PRINT"))
            fs::copy_file(pdf, std::string(keep) + ".pdf", fs::copy_options::overwrite_existing);
        services::RunResult r = services::run_and_wait({"pdftotext", "-layout", pdf, "-"});
        EXPECT_TRUE(r.succeeded()) << pdf << r.errors;
        std::vector<std::string> out(1);
        for (char c : r.output) {
            if (c == '\f')
                out.emplace_back();
            else
                out.back() += c;
        }
        if (out.back().find_first_not_of(" \n") == std::string::npos) out.pop_back();
        return out;
    }
    std::string all_text() {
        std::string all;
        for (const std::string& s : sheets()) all += s + "\f";
        return all;
    }
    // The page footers of the document, in order.
    std::vector<std::string> footers() {
        std::vector<std::string> found;
        const std::string text = all_text();
        for (size_t at = text.find("Page "); at != std::string::npos; at = text.find("Page ", at + 1)) {
            const size_t end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            if (line.find(" of ") != std::string::npos) found.push_back(line);
        }
        return found;
    }

    // The titles stand in the last document in this order.
    void expect_titles_in_order(const std::vector<std::string>& titles) {
        const std::string text = all_text();
        size_t last = 0;
        for (const std::string& t : titles) {
            const size_t at = text.find(t + "\n", last);
            ASSERT_NE(at, std::string::npos) << t << "\n" << text;
            last = at;
        }
    }

    WatchedPrinter watched_;
};

TEST_F(PrintCommand, EachRangePrintsItsPagesInOrder) {
    struct Case {
        Dialog dialog;
        std::vector<std::string> footers;
        std::vector<std::string> titles;
    };
    const std::vector<Case> cases = {
        {{0}, {"Page 7 of 10"}, {"Saturn"}},
        {{1},
         {"Page 1 of 10", "Page 2 of 10", "Page 3 of 10", "Page 4 of 10", "Page 5 of 10", "Page 6 of 10",
          "Page 7 of 10", "Page 8 of 10", "Page 9 of 10", "Page 10 of 10"},
         {"The Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn"}},
        {{2, 3, "2", "4"}, {"Page 2 of 10", "Page 3 of 10", "Page 4 of 10"}, {"Mercury", "Venus", "Earth"}},
    };
    start_on("Saturn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog.range);
        EXPECT_EQ(print(c.dialog).rfind(
                      "Printing of this section has been completed! The printout was saved as ", 0),
                  0u);
        EXPECT_EQ(footers(), c.footers);
        expect_titles_in_order(c.titles);
        // The reader is back where printing began, with the window usable.
        EXPECT_EQ(PageTitle, "Saturn");
        EXPECT_EQ(CurrentPage, 7);
        EXPECT_TRUE(chapter().Enabled);
        EXPECT_EQ(PrintRunning, 0);
        EXPECT_EQ(BusyFlag, 0);
    }
}

TEST_F(PrintCommand, BookContentsPrintTheTitleSheetThenTheChapters) {
    start_on("Saturn");
    const std::string message = print({3});
    EXPECT_EQ(message, "The Contents has been printed... The printout was saved as " +
                           forms::Printer().last_outcome().where + ".");
    const std::vector<std::string> s = sheets();
    ASSERT_GE(s.size(), 2u);
    EXPECT_NE(s[0].find("Tolvar Encyclopedia 99"), std::string::npos) << s[0];
    EXPECT_NE(s[0].find("By Corvane Publishing"), std::string::npos);
    const size_t heading = s[1].find("By Corvane Publishing"), astronomy = s[1].find("Astronomy"),
                 solar = s[1].find("The Solar System"), encyclopedia = s[1].find("Encyclopedia A-Z");
    ASSERT_NE(encyclopedia, std::string::npos) << s[1];
    EXPECT_LT(heading, astronomy);
    EXPECT_LT(astronomy, solar);
    EXPECT_LT(solar, encyclopedia);
    const std::string text = all_text();
    EXPECT_NE(text.find("Internet Updates"), std::string::npos);
    EXPECT_EQ(text.find("Page 1 of"), std::string::npos);  // no footers
    EXPECT_EQ(LastPrintRange, 4);
}

TEST_F(PrintCommand, FromAndToAreCheckedAsRoundedPagesOfTheSection) {
    struct Case {
        std::string from, to;
        const char* error;  // nullptr: accepted
        int32_t first, last;
    };
    const char* from_error = "You entered an incorrect figure in the 'From:' page number text box.";
    const char* to_error = "You entered an incorrect figure in the 'To:' page number text box.";
    const std::string forty_digits(40, '7');
    const std::vector<Case> cases = {
        {"2.6", "4", nullptr, 3, 4},    {"1", "10.4", nullptr, 1, 10},
        {"+3", "&H5", nullptr, 3, 5},   {" 4 ", "4", nullptr, 4, 4},
        {"0", "4", from_error, 0, 0},   {"word", "4", from_error, 0, 0},
        {"11", "4", from_error, 0, 0},  {"10.6", "10", from_error, 0, 0},
        {"", "4", from_error, 0, 0},    {"-2", "4", from_error, 0, 0},
        {"1e3", "4", from_error, 0, 0}, {forty_digits, "4", from_error, 0, 0},
        {"0.5", "4", from_error, 0, 0}, {"5", "2", to_error, 0, 0},
        {"3", "", to_error, 0, 0},      {"3", forty_digits, to_error, 0, 0},
    };
    start_on("Saturn");
    ASSERT_EQ(PageCount, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE("From \"" + c.from + "\" To \"" + c.to + "\"");
        auto& f = print_form();
        f.Combo2.ListIndex = 2;
        f.Text1.Text = c.from;
        f.Text2.Text = c.to;
        std::string message;
        if (c.error) catch_message(message);
        f.Command2_Click();
        if (c.error) {
            EXPECT_EQ(message, c.error);
            EXPECT_TRUE(f.loaded());  // the dialog stays open
        } else {
            EXPECT_EQ(forms::find_form("print_form"), nullptr);
            EXPECT_EQ(PrintFromPage, c.first);
            EXPECT_EQ(PrintToPage, c.last);
        }
        forms::release<print_form_form>();
    }
}

TEST_F(PrintCommand, TheProgressFigureIsTheWholePartOrOne) {
    struct Case {
        int32_t done, length;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{1, 3, "33"},
                                           {3, 3, "100"},
                                           {1, 150, "0"},
                                           {1, 300, "1"},
                                           {2, 300, "0"},
                                           {1, 1, "100"},
                                           {1, 200, "1"}})
        EXPECT_EQ(printing::percent_text(c.done, c.length), c.text) << c.done << " of " << c.length;
}

TEST_F(PrintCommand, AShownPageJobLeavesTheScreenAlone) {
    start_on("Saturn");
    ccaption().Show();
    added_text().Show();
    bool checked = false;
    watched_.on_line = [&](const std::string&) {
        if (checked) return;
        checked = true;
        EXPECT_TRUE(chapter().Enabled);
        EXPECT_TRUE(textarea().Visible);
        EXPECT_TRUE(ccaption().Visible);
        EXPECT_TRUE(added_text().Visible);
        EXPECT_EQ(PrintRunning, 1);
        EXPECT_EQ(printing_form().Label1.Caption.get(),
                  "Currently Printing - 100% done... (Press 'Esc' to Cancel)");
    };
    print({0});
    EXPECT_TRUE(checked);
    EXPECT_NE(CaptionWindowOpen, 0);
    EXPECT_TRUE(ccaption().Visible);
    EXPECT_TRUE(added_text().Visible);
    EXPECT_EQ(forms::find_form("printing_form"), nullptr);
}

TEST_F(PrintCommand, ARangeJobClearsTheScreenAndReturnsToTheStartPage) {
    start_on("Saturn");
    ccaption().Show();
    std::vector<std::string> progress;
    bool checked = false;
    watched_.on_line = [&](const std::string&) {
        const std::string label = printing_form().Label1.Caption;
        if (progress.empty() || progress.back() != label) progress.push_back(label);
        if (checked) return;
        checked = true;
        EXPECT_FALSE(chapter().Enabled);
        EXPECT_FALSE(textarea().Visible);
        EXPECT_FALSE(chapter().picbuf1.Visible);
        EXPECT_EQ(CaptionWindowOpen, 0);
        EXPECT_EQ(PageBeforePrint, 7);
    };
    // Page 1 to 1 while the reader is on page 7 is a range job; the search window stays out of
    // the way while it runs and comes back afterwards.
    itemsearch().Show();
    ASSERT_EQ(SearchWindowOpen, 1);
    bool search_hidden = false;
    const auto check = watched_.on_line;
    watched_.on_line = [&](const std::string& line) {
        search_hidden = search_hidden || !itemsearch().Visible;
        check(line);
    };
    print({2, 3, "1", "1"});
    EXPECT_TRUE(checked);
    EXPECT_TRUE(search_hidden);
    EXPECT_TRUE(itemsearch().Visible);
    watched_.on_line = check;
    EXPECT_EQ(footers(), std::vector<std::string>{"Page 1 of 10"});
    EXPECT_EQ(PageTitle, "Saturn");
    EXPECT_EQ(CurrentPage, 7);
    EXPECT_TRUE(textarea().Visible);
    // Three pages: a third, two thirds, all.
    progress.clear();
    checked = true;
    print({2, 3, "4", "6"});
    EXPECT_EQ(progress,
              (std::vector<std::string>{"Currently Printing - 33% done... (Press 'Esc' to Cancel)",
                                        "Currently Printing - 66% done... (Press 'Esc' to Cancel)",
                                        "Currently Printing - 100% done... (Press 'Esc' to Cancel)"}));
}

TEST_F(PrintCommand, TheUpdateChapterPrintsItsArticles) {
    start_on("Saturn");
    CurrentChapter = 32;
    CurrentSection = 1;
    CurrentPage = 2;
    open_page("");
    ASSERT_EQ(PageTitle, "New Moons of Saturn");
    print({1});
    // Seven articles numbered as one document.
    const std::vector<std::string> sheets = footers();
    ASSERT_EQ(sheets.size(), 7u);
    for (size_t i = 0; i < sheets.size(); ++i)
        EXPECT_EQ(sheets[i], "Page " + std::to_string(i + 1) + " of " + std::to_string(sheets.size()));
    const std::string text = all_text();
    const size_t comet = text.find("Comet Seen Over the Desert"), moons = text.find("New Moons of Saturn"),
                 lost = text.find("Lost Manuscript Found");
    ASSERT_NE(lost, std::string::npos) << text;
    EXPECT_NE(text.find("aurora borealis"), std::string::npos);  // the long one printed whole
    EXPECT_LT(comet, moons);
    EXPECT_LT(moons, lost);
    EXPECT_EQ(PageTitle, "New Moons of Saturn");
    EXPECT_EQ(CurrentPage, 2);
}

// An update article whose file is empty has no title of its own: neither the screen nor
// the paper shows the title of the article before it.
TEST_F(PrintCommand, AnEmptyUpdateArticleShowsAndPrintsNoTitleOfAnother) {
    start_on("Saturn");
    write_file((root_ / "program" / "zz_empty.w98").string(), "");
    CurrentChapter = 32;
    CurrentSection = 1;
    CurrentPage = 7;
    open_page("");
    const std::string before = PageTitle;
    ASSERT_FALSE(before.empty());
    p().click("chapter.next_step");
    p().advance(20);
    ASSERT_EQ(CurrentPage, 8);
    EXPECT_EQ(PageTitle, "");
    EXPECT_EQ(PageHeading, "");
    EXPECT_EQ(InfoStripItems(1, 0), "");
    EXPECT_EQ(PageText.find(before), std::string::npos) << PageText;
    print({0});
    EXPECT_EQ(footers(), std::vector<std::string>{"Page 8 of 8"});
    EXPECT_EQ(all_text().find(before), std::string::npos) << all_text();
}

// A range job walks through pages the reader never chose: the recent pages, the visited
// pages and the Go Back list are as they were, and Go Back leads to the page read before.
TEST_F(PrintCommand, ARangeJobLeavesTheReadersHistoryAsItWas) {
    start_on("Mercury");
    open_page("Saturn");
    auto recent = [] {
        std::vector<std::string> titles;
        for (int32_t i = 0; i < 100; ++i) titles.push_back(RecentPages(i));
        return titles;
    };
    const std::vector<std::string> recent_before = recent();
    const int32_t visited = VisitedCount, back = BackIndex;
    print({2, 3, "1", "4"});
    ASSERT_EQ(PageTitle, "Saturn");
    EXPECT_EQ(recent(), recent_before);
    EXPECT_EQ(VisitedCount, visited);
    EXPECT_EQ(BackIndex, back);
    ASSERT_NE(GoBackButtonLeft, -1);
    p().click("chapter.panel3d5", int(GoBackButtonLeft) + 2, int(GoBackButtonTop) + 2);
    p().advance(20);
    EXPECT_EQ(PageTitle, "Mercury");
}

TEST_F(PrintCommand, CancelAndEscStopBeforeTheNextPage) {
    struct Case {
        const char* how;
        std::string at_title;
        std::string message_start;
        size_t pages;
    };
    const std::vector<Case> cases = {
        {"Cancel", "Page 3 of 10", "Printing was aborted by the user! The printout was saved as ", 3},
        {"Esc", "Page 3 of 10", "Printing was aborted by the user! The printout was saved as ", 3},
        {"Cancel", "Page 10 of 10", "Printing of this section has been completed! The printout was saved as ",
         10},
    };
    start_on("Saturn");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " at " + c.at_title);
        bool pressed = false;
        watched_.on_line = [&](const std::string& line) {
            if (pressed || line != c.at_title) return;
            pressed = true;
            if (std::string(c.how) == "Esc") {
                p().key(0x1B);
            } else {
                p().click("printing_form.command1");
            }
            // A second Cancel finds the window gone; Esc then reaches the main window.
            if (std::string(c.how) == "Cancel twice") p().key(0x1B);
            EXPECT_TRUE(chapter().Enabled);  // at once
        };
        EXPECT_EQ(print({1}).rfind(c.message_start, 0), 0u);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(footers().size(), c.pages);
        EXPECT_EQ(forms::find_form("printing_form"), nullptr);
        EXPECT_EQ(PageTitle, "Saturn");
        watched_.on_line = nullptr;
    }
}

TEST_F(PrintCommand, RefusalsAndPresses) {
    // Printing turned off: the media stop, then the refusal; no dialog.
    start_on("Saturn", "noprint");
    std::string message;
    catch_message(message);
    chapter().print_topic_mousedown(1, 0, 0, 0);
    EXPECT_EQ(message, "Printing has been disabled for this session.");
    EXPECT_NE(chapter().background.MciMode.get(), "playing");
    auto dialog_shown = [this] {
        const auto& u = p().unanswered();
        return std::find(u.begin(), u.end(), "print_form") != u.end();
    };
    EXPECT_FALSE(dialog_shown());
    EXPECT_EQ(BusyFlag, 0);

    // The projects' print command asks the same question.
    catch_message(message = "");
    EXPECT_TRUE(PRINTING_REFUSED());
    EXPECT_EQ(message, "Printing has been disabled for this session.");

    start_on("Saturn");
    EXPECT_FALSE(PRINTING_REFUSED());
    // The right button prints as the left one does.
    answer({0});
    catch_message(message);
    chapter().print_topic_mousedown(2, 0, 0, 0);
    EXPECT_EQ(message.rfind("Printing of this section has been completed!", 0), 0u);
    // The chapter bar's Print cell.
    answer({0});
    catch_message(message = "");
    p().click("chapter.sound", 136, 20);
    EXPECT_EQ(message.rfind("Printing of this section has been completed!", 0), 0u) << message;
    // A press while a command runs does nothing.
    BusyFlag = -1;
    chapter().print_topic_mousedown(1, 0, 0, 0);
    EXPECT_FALSE(dialog_shown());
    BusyFlag = 0;
    // A section without pages has nothing to print.
    PageCount = 0;
    EXPECT_EQ(print({1}), "There are no pages to print.");
}

TEST_F(PrintCommand, AFailingPrintQueueIsReportedAndNotCompleted) {
    const std::string bin = (root_ / "bin").string();
    fs::create_directories(bin);
    services::testing::write_script(bin + "/lpstat", "[ \"$1\" = -e ] && echo office\n");
    services::testing::write_script(bin + "/lp", "echo 'lp: printer is stopped' >&2; exit 1\n");
    services::testing::EnvGuard path("PATH", bin + ":/usr/bin:/bin");
    start_on("Saturn");
    forms::PrinterSetup setup;
    setup.queue = "office";
    forms::Printer().set_setup(setup);
    const std::string message = print({0});
    EXPECT_NE(message.find("printer is stopped"), std::string::npos) << message;
    EXPECT_EQ(message.find("completed"), std::string::npos) << message;
    EXPECT_FALSE(forms::Printer().last_outcome().ok());
    // The book's contents the same way.
    const std::string contents = print({3});
    EXPECT_NE(contents.find("printer is stopped"), std::string::npos) << contents;
    EXPECT_EQ(contents.find("The Contents has been printed"), std::string::npos);
}

TEST_F(PrintCommand, ChoicesAreRememberedAndTheModesSetTheDialog) {
    start_on("Saturn");
    // Ordinary mode, first opening: the page on show, pictures large.
    {
        auto& f = print_form();
        EXPECT_EQ(f.Combo2.ListIndex, 0);
        EXPECT_EQ(f.Combo3.ListIndex, 1);
        EXPECT_EQ(f.Combo1.ListIndex, 2);
        EXPECT_EQ(f.Text1.Text.get(), "7");
        EXPECT_FALSE(f.Text1.Enabled);
        EXPECT_EQ(f.Picture2(0).Tag.get(), "visible");
        EXPECT_FALSE(f.check3d7.Enabled);
        // Small pictures with all pictures, notes and the date, then only pictures: the box
        // is disabled, keeps its check, and still counts.
        f.Combo3.ListIndex = 2;
        EXPECT_TRUE(f.check3d7.Enabled);
        f.Label9_Click();
        f.Label6_Click();
        f.Label8_Click();
        EXPECT_TRUE(f.check3d7.Value);
        f.Combo3.ListIndex = 0;
        EXPECT_FALSE(f.check3d7.Enabled);
        EXPECT_TRUE(f.check3d7.Value);
        f.Label9_Click();  // a disabled label does not react
        EXPECT_TRUE(f.check3d7.Value);
        f.Combo2.ListIndex = 1;
        f.Command2_Click();
    }
    EXPECT_EQ(PrintAllPictures, 1);
    EXPECT_EQ(PrintPicturesOnly, 1);
    EXPECT_EQ(PrintUserNotes, 1);
    EXPECT_EQ(PrintDateTime, 1);
    EXPECT_EQ(PrintDialogDone, 0);
    EXPECT_EQ(PrintFromPage, 1);
    EXPECT_EQ(PrintToPage, 10);
    EXPECT_EQ((std::vector<int>{LastPrintRange, LastPrintPictures, LastPrintNotes, LastPrintDateTime}),
              (std::vector<int>{2, 1, -1, -1}));
    forms::release<print_form_form>();
    {
        // The next opening shows them again, with the picture-alone preview.
        auto& f = print_form();
        EXPECT_EQ(f.Combo2.ListIndex, 1);
        EXPECT_EQ(f.Combo3.ListIndex, 0);
        EXPECT_EQ(f.Picture2(1).Tag.get(), "visible");
        EXPECT_EQ(f.Picture1.BackColor.get(), 0xFFFFFFu);
        EXPECT_TRUE(f.Check3D2.Value);
        EXPECT_TRUE(f.check3d4.Value);
        EXPECT_TRUE(f.check3d7.Value);
        EXPECT_FALSE(f.check3d7.Enabled);
        // Cancel stores nothing.
        LastPrintRange = 2;
        f.Command1_Click();
        EXPECT_EQ(PrintDialogDone, 1);
        EXPECT_EQ(forms::find_form("print_form"), nullptr);
        forms::release<print_form_form>();
    }
    // The user closing it counts as Cancel.
    PrintDialogDone = 0;
    print_form().unload(forms::vbFormControlMenu);
    EXPECT_EQ(PrintDialogDone, 1);
    forms::release<print_form_form>();

    // Contents-screen mode: only the book's contents.
    chapter().tcontents.Visible = true;
    {
        auto& f = print_form();
        EXPECT_EQ(f.Combo2.ListIndex, 3);
        EXPECT_EQ(f.Combo3.ListIndex, 3);
        EXPECT_EQ(f.Combo1.ListIndex, 0);
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 &f.Combo2, &f.Combo3, &f.Text1, &f.Text2, &f.Check3D2, &f.Label6, &f.check3d7})
            EXPECT_FALSE(c->Enabled) << c->name();
        EXPECT_EQ(f.Picture2(3).Tag.get(), "visible");
        EXPECT_EQ(f.Picture1.BackColor.get(), 0u);
        forms::release<print_form_form>();
    }
    // Project mode, even from the contents screen.
    ProjectPrinting = -1;
    slide_show().Check3D1.Value = true;
    KeepTextShown = -1;
    {
        auto& f = print_form();
        EXPECT_EQ(f.Combo2.ListIndex, 2);
        EXPECT_FALSE(f.Combo2.Enabled);
        EXPECT_FALSE(f.Text1.Enabled);
        EXPECT_FALSE(f.Label6.Enabled);
        EXPECT_TRUE(f.Check3D2.Value);
        EXPECT_TRUE(f.check3d7.Value);
        EXPECT_EQ(f.Label9.Caption.get(), "Include Original Text");
        f.Combo3.ListIndex = 2;
        f.Label9_Click();  // unchecked: the pages print without their text
        f.Command2_Click();
        EXPECT_EQ(KeepTextShown, 0);
        EXPECT_EQ(PrintAllPictures, 0);
        forms::release<print_form_form>();
    }
    {
        auto& f = print_form();
        f.Command2_Click();
        EXPECT_EQ(KeepTextShown, -1);
        EXPECT_EQ(PrintAllPictures, 0);
        forms::release<print_form_form>();
    }
}

// "Include all pictures" ticked with small pictures, then large pictures chosen: the box
// greys and stays ticked, and every picture of the page prints large on a sheet of its own,
// after the text with the numbered captions.
TEST_F(PrintCommand, AllPicturesTickedThenLargePrintsEachPictureOnItsOwnSheet) {
    start_on("Saturn");
    ASSERT_EQ(MediaCount, 2);
    bool greyed_and_ticked = false;
    p().on_modal("print_form", [&](forms::Form& form) {
        auto& f = static_cast<print_form_form&>(form);
        p().advance(5);
        f.Combo3.ListIndex = 2;  // "Print Pictures Small"
        p().click("print_form.Label9");
        f.Combo3.ListIndex = 1;  // "Print Pictures Large"
        p().advance(5);
        greyed_and_ticked = f.check3d7.Value && !f.check3d7.Enabled && !f.Label9.Enabled &&
                            f.check3d7.Visible && f.Picture2(0).Visible;
        p().click("print_form.command2");
    });
    std::string message;
    catch_message(message);
    chapter().print_topic_mousedown(1, 0, 0, 0);
    EXPECT_TRUE(greyed_and_ticked);
    EXPECT_EQ(message.rfind("Printing of this section has been completed!", 0), 0u) << message;
    EXPECT_EQ(PrintAllPictures, 1);
    EXPECT_EQ(PrintPicturesLarge, 1);
    const std::vector<std::string> printed = sheets();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_NE(printed[0].find("Caption for Picture #1: Saturn and its rings"), std::string::npos)
        << printed[0];
    EXPECT_NE(printed[0].find("Caption for Picture #2: The rings seen nearly edge on"), std::string::npos);
    EXPECT_EQ(printed[1].find("Caption"), std::string::npos) << printed[1];
}

TEST_F(PrintCommand, MissingBitmapsDoNotStopTheJob) {
    start_on("Saturn");
    for (const char* name :
         {"dback.bmp", "bback.bmp", "prevw0.bmp", "prevw1.bmp", "prevw2.bmp", "prevw3.bmp"})
        fs::remove(root_ / "program" / name);
    std::string message;
    answer({0, 0});
    catch_message(message);
    chapter().print_topic_mousedown(1, 0, 0, 0);
    EXPECT_EQ(message.rfind("Printing of this section has been completed!", 0), 0u);
    // (Pictures read once are kept for the run, so only the job itself is checked here.)
    EXPECT_EQ(print_form().Picture2(1).Tag.get(), "visible");
}

TEST_F(PrintCommand, ThePrinterAndFontButtonsUseTheSystemDialogs) {
    start_on("Saturn");
    auto& f = print_form();
    // The font chooser's choice becomes the printer font; Cancel keeps it.
    std::string chosen;
    p().on_modal("FontDialog", [&](forms::Form& form) {
        auto& d = static_cast<services::FontDialogForm&>(form);
        chosen = d.Faces.item(d.Faces.ListCount - 1);
        d.FaceBox.Text = chosen;
        d.OK.Value = true;
    });
    f.Command4_Click();
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(PrinterFontName, chosen);
    EXPECT_EQ(f.CmDialog1.Flags, 0x20003);
    p().on_modal("FontDialog",
                 [](forms::Form& form) { static_cast<services::FontDialogForm&>(form).Cancel.Value = true; });
    f.Command4_Click();
    EXPECT_EQ(PrinterFontName, chosen);
    // The printer setup sets where the next document goes.
    forms::Printer().set_setup({});
    p().on_modal("PrinterDialog", [](forms::Form& form) {
        auto& d = static_cast<services::PrinterDialogForm&>(form);
        d.Destinations.ListIndex = d.Destinations.ListCount - 1;
        d.OK.Value = true;
    });
    f.command3_click();
    EXPECT_EQ(f.CmDialog1.Flags, 64);
    EXPECT_TRUE(forms::Printer().setup().to_file);
    // Help at its context, also from F1.
    std::vector<int16_t> contexts;
    shell::set_help_display([&](const std::string&, int16_t context) { contexts.push_back(context); });
    f.helpit_Click();
    int16_t f1 = 112;
    f.Form_KeyDown(f1, 0);
    EXPECT_EQ(contexts, (std::vector<int16_t>{220, 220}));
}

TEST_F(PrintCommand, ContentsTablesOfEveryShapePrint) {
    start_on("Saturn");
    // A full table: 50 chapters of 50 sections, some without names.
    ChapterCount = 50;
    for (int i = 0; i < 51; ++i)
        for (int j = 0; j < 51; ++j)
            ContentsNames(i, j) = i < 50 ? "C" + std::to_string(i + 1) + " S" + std::to_string(j) : "";
    ContentsNames(3, 0) = "";
    ContentsNames(5, 1) = "";
    std::string message;
    catch_message(message);
    PRINT_BOOK_CONTENTS();
    EXPECT_EQ(message.rfind("The Contents has been printed...", 0), 0u);
    const std::string text = all_text();
    EXPECT_NE(text.find("C50 S50"), std::string::npos);
    EXPECT_NE(text.find("C1 S50"), std::string::npos);
    EXPECT_EQ(text.find("C6 S2"), std::string::npos);  // the walk ended at the empty entry
    // Every sheet's lines stay on it: the last section of a chapter starts no sheet of its own
    // beyond the foot, and no line is lost.
    for (int i = 1; i <= 50; ++i) {
        if (i == 4 || i == 6) continue;
        EXPECT_NE(text.find("C" + std::to_string(i) + " S50\n"), std::string::npos) << i;
    }
    // An empty table: the title sheet and the heading sheet.
    ChapterCount = 0;
    catch_message(message);
    PRINT_BOOK_CONTENTS();
    const std::vector<std::string> s = sheets();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NE(s[1].find("By Corvane Publishing"), std::string::npos);
}

TEST_F(PrintCommand, TheDialogAndTheProgressWindowAsTheReaderSeesThem) {
    start_on("Saturn");
    const std::string keep = std::getenv("TOLVAR_KEEP_SCREENS") ? std::getenv("TOLVAR_KEEP_SCREENS") : "";
    p().on_modal("print_form", [&](forms::Form& form) {
        p().advance(20);
        auto& f = static_cast<print_form_form&>(form);
        EXPECT_TRUE(f.Combo2.Visible);
        EXPECT_TRUE(f.Picture2(0).Visible);
        EXPECT_FALSE(f.Combo1.Visible);
        EXPECT_FALSE(f.frame_header(2).Visible);
        if (!keep.empty()) p().save_screen(keep + "/print-dialog.png");
        p().click("print_form.command2");
    });
    bool seen = false;
    watched_.on_line = [&](const std::string&) {
        if (seen) return;
        seen = true;
        p().pump();
        EXPECT_TRUE(printing_form().Visible);
        EXPECT_TRUE(printing_form().command1.Visible);
        if (!keep.empty()) p().save_screen(keep + "/print-progress.png");
    };
    std::string message;
    catch_message(message);
    chapter().print_topic_mousedown(1, 0, 0, 0);
    EXPECT_TRUE(seen);
}

// A page poked by another program while the Print dialog is open, or while the pages print,
// waits until the run is over: the printout holds the pages chosen, in order, and the poked
// page opens afterwards.
TEST_F(PrintCommand, APagePokedDuringPrintingOpensOnlyOnceTheRunIsOver) {
    enum class When { DialogOpen, PagesPrinting };
    struct Case {
        When when;
        Dialog dialog;
        std::vector<std::string> footers;
        std::vector<std::string> titles;
    };
    const std::vector<Case> cases = {
        {When::DialogOpen,
         {2, 3, "1", "9"},
         {"Page 1 of 10", "Page 2 of 10", "Page 3 of 10", "Page 4 of 10", "Page 5 of 10", "Page 6 of 10",
          "Page 7 of 10", "Page 8 of 10", "Page 9 of 10"},
         {"The Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn"}},
        {When::PagesPrinting,
         {2, 3, "4", "6"},
         {"Page 4 of 10", "Page 5 of 10", "Page 6 of 10"},
         {"Earth", "Mars", "Jupiter"}},
    };
    start_on("Venus");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when == When::DialogOpen ? "dialog open" : "pages printing");
        open_page("Venus");
        int poked = -1;
        p().on_modal("print_form", [&](forms::Form& form) {
            auto& f = static_cast<print_form_form&>(form);
            p().advance(5);
            f.Combo2.ListIndex = c.dialog.range;
            f.Combo3.ListIndex = c.dialog.pictures;
            f.Text1.Text = c.dialog.from;
            f.Text2.Text = c.dialog.to;
            if (c.when == When::DialogOpen) poked = poke_from_another_process("Saturn");
            p().click("print_form.command2");
        });
        // The first page takes a while to print: the message loop's timers run meanwhile.
        bool first_line = true;
        watched_.on_line = [&](const std::string&) {
            if (!std::exchange(first_line, false)) return;
            if (c.when == When::PagesPrinting)
                poked = poke_from_another_process("Saturn");
            else
                p().advance(1500);
        };
        std::string message;
        catch_message(message);
        chapter().print_topic_mousedown(1, 0, 0, 0);
        watched_.on_line = nullptr;
        EXPECT_EQ(poked, 0);  // answered at once
        EXPECT_EQ(message.rfind("Printing of this section has been completed! The printout was saved as ", 0),
                  0u)
            << message;
        EXPECT_EQ(footers(), c.footers);
        expect_titles_in_order(c.titles);
        // Back on the reader's page; the poked page opens with the next tick.
        EXPECT_EQ(PageTitle, "Venus");
        p().advance(services::kPagePokeIntervalMs);
        EXPECT_EQ(PageTitle, "Saturn");
    }
}

// Printing the same pages twice in one run gives the same sheets twice, whatever was printed
// in between: nothing a job set on the printer (its font, its scale) moves or restyles what a
// later job prints.
TEST_F(PrintCommand, ThePagePrintedTwiceComesOutTheSameTwice) {
    start_on("Saturn");
    // Each picture choice on the shown page, then each again in another order.
    const std::vector<int> choices = {3, 2, 1, 0, 0, 3, 1, 2};
    std::vector<std::vector<std::unique_ptr<gdi::Surface>>> printed;
    for (size_t n = 0; n < choices.size(); ++n) {
        const std::string message = print({0, choices[n]});
        EXPECT_EQ(message.rfind("Printing of this section has been completed!", 0), 0u) << message;
        const fs::path pdf = root_ / ("print-" + std::to_string(n) + ".pdf");
        fs::copy_file(forms::Printer().last_outcome().where, pdf, fs::copy_options::overwrite_existing);
        const fs::path stem = root_ / ("sheet-" + std::to_string(n));
        ASSERT_TRUE(services::run_and_wait({"pdftoppm", "-png", "-r", "50", pdf.string(), stem.string()})
                        .succeeded());
        printed.emplace_back();
        for (int k = 1; k < 10; ++k) {
            auto sheet = gdi::load_png(stem.string() + "-" + std::to_string(k) + ".png");
            if (!sheet) break;
            printed.back().push_back(std::move(sheet));
        }
    }
    for (size_t n = 0; n < choices.size(); ++n)
        for (size_t later = n + 1; later < choices.size(); ++later) {
            if (choices[later] != choices[n]) continue;
            SCOPED_TRACE("choice " + std::to_string(choices[n]) + ", jobs " + std::to_string(n) + " and " +
                         std::to_string(later));
            ASSERT_EQ(printed[n].size(), printed[later].size());
            for (size_t k = 0; k < printed[n].size(); ++k) {
                const gdi::SurfaceDiff d = gdi::diff_surfaces(*printed[n][k], *printed[later][k], 0);
                EXPECT_TRUE(d.same_size);
                EXPECT_EQ(d.pixels_over, 0) << "sheet " << k + 1;
            }
        }
}

}  // namespace
// An article's chart element prints the chart of its chart page whole: the last row's last
// value (Cairo's autumn) is read as a number when the picture goes out.
TEST_F(PrintCommand, AChartElementPrintsItsLastValue) {
    start_on("Climate of Three Cities");
    ASSERT_EQ(MediaItems(0, 0), "zoom on rainfall by season.cht");
    std::vector<std::string> cairo;
    watched_.on_picture = [&] {
        cairo.clear();
        for (int s = 0; s <= ChartSeriesCount && ChartRowCount == 3; ++s)
            cairo.emplace_back(charts::trim_number(ChartData(2, s)));
    };
    const std::string message = print({0, 0});
    EXPECT_EQ(message.rfind("Printing of this section has been completed!", 0), 0u) << message;
    EXPECT_EQ(cairo, (std::vector<std::string>{"Cairo", "15", "5", "0", "4"}));
}

// Jupiter's table element names a page the book does not have; the picture bar's Next steps
// to it and the page is printed with its pictures. The printout is the same whatever page
// was shown before: after the Yearly Tide Table it holds none of that table's rows, neither
// their text nor empty lines in their place.
TEST_F(PrintCommand, ATableThatCannotBeReadPrintsNoTableOfThePageBefore) {
    start_on("Saturn");
    const fs::path element_file = rt::map_path(DataDir + "\\data\\" + MAKE_ELEMENT_FILE_NAME("Jupiter"));
    std::string bytes = read_file(element_file.string());
    const size_t at = bytes.find("zoom on planetary data.tbl");
    ASSERT_NE(at, std::string::npos);
    write_file(element_file.string(), bytes.replace(at, 26, "zoom on no planets.tbl"));
    std::vector<std::string> told;
    note_messages(told, 1);
    auto print_jupiter_table = [&] {
        open_page("Jupiter");
        p().click("chapter.picbar", media::picbar_button_width() + 12, 5);
        p().pump();
        EXPECT_EQ(MediaIndex, 1);
        EXPECT_EQ(PictureFile, "zoom on no planets.tbl");
        const std::string message = print({0, 1});
        EXPECT_EQ(message.rfind("Printing of this section has been completed!", 0), 0u) << message;
        return all_text();
    };
    const std::string alone = print_jupiter_table();
    ASSERT_EQ(told.size(), 1u);  // the element file named as damaged
    open_page("Yearly Tide Table");
    ASSERT_GT(TableRowCount, 100);
    std::string tide_cell;
    RT_SKIP(tide_cell = TableCells(1, 0));
    ASSERT_FALSE(tide_cell.empty());
    const std::string after_table = print_jupiter_table();
    EXPECT_EQ(after_table.find(tide_cell), std::string::npos);
    EXPECT_EQ(after_table, alone);
}

// A page's "#" line damaged in a copy of the book (made "c", blank, emptied, removed, or
// holding more than "#"): Saturn's, printed with its section, and that of the chart page whose
// chart Zoom on Sunshine shows, printed with that page. The printout is the sound book's,
// sheet for sheet and value for value of the chart as it goes out: Saturn's sheet holds
// Saturn's text alone, the chart has its last value. The chapter file is named as damaged
// once, on the way (the chart's when the page shows).
TEST_F(PrintCommand, APageWhoseEndLineIsDamagedPrintsAsInTheSoundBook) {
    struct Case {
        const char* page;       // the page printing starts from
        Dialog dialog;          // what is printed
        const char* chapter;    // the chapter file damaged
        const char* next_page;  // the page after the damaged "#" line
    } cases[] = {
        {"Jupiter", {1}, "chap1.inf", "Planetary Data"},
        {"Zoom on Sunshine", {0, 0}, "chap33.inf", "Zoom on Rainfall by Season"},
    };
    // The chart's values as each picture goes out.
    std::vector<std::string> charts;
    watched_.on_picture = [&] {
        for (int r = 0; r < ChartRowCount && ChartData.dimensioned(); ++r)
            for (int s = 0; s <= ChartSeriesCount; ++s)
                charts.emplace_back(charts::trim_number(ChartData(r, s)));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        start_on(c.page);
        charts.clear();
        EXPECT_EQ(print(c.dialog).rfind("Printing of this section has been completed!", 0), 0u);
        const std::string sound = all_text();
        const std::vector<std::string> sound_charts = charts;
        EXPECT_FALSE(sound_charts.empty() && c.dialog.range == 0) << "no chart printed";

        const std::string chapter_file = (root_ / "tolvar99" / c.chapter).string();
        for (const auto& [damage, end_line_text] : kEndLineDamages) {
            SCOPED_TRACE(damage);
            const std::string end = end_line_text;
            std::string damaged;
            start_on(c.page, {}, [&] {
                std::string bytes = read_file(chapter_file);
                const size_t end_line = bytes.find("\r\n#\r\n\"" + std::string(c.next_page) + "\",");
                ASSERT_NE(end_line, std::string::npos);
                bytes.replace(end_line + 2, 3, end);
                write_file(chapter_file, bytes);
                catch_message(damaged);
            });
            charts.clear();
            const std::string done = print(c.dialog);
            EXPECT_EQ(damaged, "The chapter file " + chapter_file + " is damaged.");
            EXPECT_EQ(done.rfind("Printing of this section has been completed!", 0), 0u) << done;
            EXPECT_EQ(all_text(), sound);
            EXPECT_EQ(charts, sound_charts);
        }
    }
}

TEST_F(PrintCommand, ThePagesBoxIsChangedWithThePointer) {
    start_on("Saturn");
    p().on_modal("print_form", [this](forms::Form& form) {
        auto& f = static_cast<print_form_form&>(form);
        p().advance(5);
        EXPECT_EQ(f.Combo2.Text.get(), "Print Current Page");
        p().click("print_form.Combo2");
        ASSERT_TRUE(f.Combo2.drop_list().is_open());
        RECT box, drop;
        GetWindowRect(f.Combo2.window(), &box);
        GetWindowRect(f.Combo2.drop_list().window(), &drop);
        const int row = forms::detail::font_line_height(f.Combo2.font());
        EXPECT_EQ(drop.bottom - drop.top, 4 * row + 2);  // the four ranges
        if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
            p().save_screen(std::string(keep) + "/print_range_list.png");
        p().click("print_form.Combo2", 20, drop.top - box.top + 1 + row + row / 2);
        EXPECT_EQ(f.Combo2.Text.get(), "Print Entire Section");
        EXPECT_EQ(f.Text2.Text.get(), "10");
        p().click("print_form.command2");
    });
    std::string message;
    catch_message(message);
    chapter().print_topic_mousedown(1, 0, 0, 0);
    EXPECT_EQ(footers().size(), 10u);
    EXPECT_EQ(LastPrintRange, 2);
}

}  // namespace viewer_test

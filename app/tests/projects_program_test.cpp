// Projects and tours in the running program: a project built in the project window, saved,
// opened again and checked in its file; the file's round trip; the close prompt; the
// documentary, the click-through run and the sample tour; printing a project.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "platform/forms/printer.h"
#include "platform/forms/screen.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/paths.h"
#include "platform/services/common_dialog.h"
#include "platform/services/process.h"
#include "printing/print_command.h"
#include "printing/print_dialog.h"
#include "printing/printing_state.h"
#include "printing/progress_window.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/command_channel.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/shell_state.h"
#include "shell/startup_tail.h"
#include "shell/topic_opener.h"
#include "tests/support/unwritable_folder.h"
#include "tests/support/xvfb_tools.h"
#include "textengine/loop_post.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using namespace viewer_test;

namespace {

enum Answer { kFirst, kSecond, kThird };  // Yes / OK, No, Cancel

// The message of a failed save, before the folder it names.
constexpr const char* kNotSaved =
    "The project could not be saved. Please check that the disk is not full or write-protected and try "
    "again.";

class Projects : public ViewerTest {
  protected:
    void TearDown() override {
        forms::Printer().KillDoc();
        forms::Printer().set_announce(true);
        ViewerTest::TearDown();
    }
    void start_book(const std::string& args = {}) {
        prepare();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show(args));
    }
    void open(const std::string& title) { open_page(title); }
    // A box's text without the line breaks the box puts into long words (a path).
    static std::string unbroken(const std::string& text) {
        std::string out;
        for (char c : text)
            if (c != '\r' && c != '\n') out += c;
        return out;
    }
    // The next message box: its text is kept and it is answered.
    void answer(Answer a) {
        p().on_modal("amsgbox", [this, a](forms::Form& f) {
            auto& box = static_cast<shell::amsgbox_form&>(f);
            messages.push_back(unbroken(box.Label1.Caption));
            if (a == kFirst) box.command3_click();
            if (a == kSecond) box.Command3D1_Click();
            if (a == kThird) box.Command3D2_Click();
        });
    }
    // The next file dialog: a name typed and OK, or Cancel for "".
    void choose_file(const std::string& name) {
        p().on_modal("FileDialog", [name](forms::Form& f) {
            auto& d = static_cast<services::FileDialogForm&>(f);
            if (name.empty()) {
                d.Cancel.Value = true;
                return;
            }
            d.FileNameBox.Text = name;
            d.OK.Value = true;
        });
    }
    // The next page title dialog: the heading typed and Enter, or Cancel (nullptr).
    void name_page(const char* heading) {
        p().on_modal("namepage", [this, heading](forms::Form& f) {
            auto& d = static_cast<namepage_form&>(f);
            p().advance(5);
            keep_screen("page_title");
            if (!heading) {
                d.Command2_Click();
                return;
            }
            d.Text1.Text = std::string(heading);
            int16_t enter = 13;
            d.Text1_KeyPress(enter);
        });
    }
    // The documentary settings: OK with these choices, or Cancel.
    void settings(const char* seconds, bool loop, bool interactive, bool cancel = false) {
        p().on_modal("slideshows", [=, this](forms::Form& f) {
            auto& d = static_cast<slideshows_form&>(f);
            p().advance(5);
            keep_screen(shell::is(d.Label6.Tag.get(), shell::RevealMark::invisible) ? "documentary_short"
                                                                                    : "documentary_settings");
            if (cancel) {
                d.Command2_Click();
                return;
            }
            d.Text1.Text = std::string(seconds);
            d.Check3D1.Value = loop;
            d.Check3D3.Value = interactive;
            d.Command1_Click();
        });
    }
    std::string project_path(const std::string& name) const {
        return (root_ / "program" / "projects" / name).string();
    }
    std::string tour_path(const std::string& name) const {
        return (root_ / "program" / "tours" / name).string();
    }
    // Opens a file into the project window as the menu command does.
    void open_file(const std::string& windows_path) {
        if (auto* w = forms::form_instance<slide_show_form>(); w && w->loaded()) w->unload();
        PendingProjectFile = windows_path;
        slide_show().request(ProjectRequest::load);
        PendingProjectFile.clear();
        slide_show().Visible = true;
        p().advance(5);
    }
    std::vector<std::string> entries() {
        std::vector<std::string> out;
        auto& l = slide_show().found_list;
        for (int32_t i = 0; i < l.ListCount; ++i)
            out.push_back(std::string(l.List(i)) + "|" + std::to_string(int32_t(l.ItemData(i))) + "|" +
                          ProjectPages(i));
        return out;
    }

    // The book started with these arguments, the printer printing to a PDF file of this
    // name in the test's documents folder, quietly.
    void start_printing_to_pdf(const std::string& args, const std::string& document) {
        prepare();
        home_in_test_folder();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show(args));
        auto& P = forms::Printer();
        P.set_announce(false);
        forms::PrinterSetup setup;
        setup.to_file = true;
        setup.document_name = document;
        P.set_setup(setup);
    }

    // With TOLVAR_KEEP_SCREENS set, the screen is kept as <folder>/<name>.png to be looked at.
    void keep_screen(const std::string& name) {
        if (const char* folder = std::getenv("TOLVAR_KEEP_SCREENS"))
            p().save_screen(std::string(folder) + "/" + name + ".png");
    }

    // The next Print dialog is answered with Print; `action` runs from the message loop of the
    // print run once the first page has printed.
    void print_and_meanwhile(std::function<void()> action) {
        meanwhile_ = std::move(action);
        p().on_modal("print_form", [this](forms::Form& f) {
            textengine::post_to_loop([this] { when_first_page_printed(200); });
            static_cast<print_form_form&>(f).command2.Value = true;
        });
    }
    void when_first_page_printed(int looks_left) {
        auto* progress = forms::form_instance<printing_form_form>();
        if (progress && progress->loaded() && progress->Label1.Caption.get().find("Currently") == 0) {
            meanwhile_();
            return;
        }
        if (looks_left > 0)
            textengine::post_to_loop([this, looks_left] { when_first_page_printed(looks_left - 1); });
    }

    std::vector<std::string> messages;
    std::function<void()> meanwhile_;
};

TEST_F(Projects, AProjectIsBuiltSavedAndOpenedAgain) {
    start_book();
    open("Saturn");
    slide_show().Visible = true;
    p().advance(5);
    auto& w = slide_show();
    EXPECT_EQ(ProjectWindowOpen, -1);
    EXPECT_TRUE(w.Text2.Visible.get());  // revealed

    // Adding before the project has a file asks to name it; the page title is offered.
    answer(kFirst);
    choose_file("mine");
    name_page("Saturn");
    w.Command2_Click();
    EXPECT_EQ(ProjectFile, "D:\\program\\projects\\mine.kvq");
    EXPECT_EQ(w.frame_header(0).Caption.get(), "Project Details - mine.kvq");
    open("Jupiter");
    name_page("The Giant");
    w.Command2_Click();
    open("Comets");
    name_page(nullptr);  // Cancel keeps the page title as the heading
    w.Command2_Click();
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Saturn|0|Saturn", "Jupiter|0|The Giant", "Comets|0|Comets"}));
    EXPECT_EQ(ProjectChanged, -1);

    // Rename, move (the third to the top in two steps), remove.
    w.found_list.ListIndex = 0;
    w.Text4.Text = std::string("Rings");
    w.select_entry(2);
    w.up_Click();
    w.up_Click();  // the second entry moves to the top
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Comets|0|Comets", "Saturn|0|Rings", "Jupiter|0|The Giant"}));
    w.found_list.ListIndex = 2;
    EXPECT_EQ(w.Text4.Text.get(), "The Giant");
    w.Command1_Click();
    EXPECT_EQ(w.found_list.ListIndex.get(), -1);
    EXPECT_EQ(w.Text4.Text.get(), "");  // the removed page's heading goes with it
    w.Text2.Text = std::string("Moons and Rings");
    w.Text1.Text = std::string("A Reader");
    w.Text3.Text = std::string("Two lines\r\nof summary");
    w.msave_click();
    EXPECT_EQ(ProjectChanged, 0);
    EXPECT_FALSE(w.msave.Enabled.get());
    EXPECT_EQ(read_file(project_path("mine.kvq")),
              "[Tolvar Encyclopedia 99]\r\ntitle=A Reader\r\nname=Moons and Rings\r\n"
              "descript=Two lines##of summary\r\nComets00=Comets\r\nSaturn00=Rings\r\n");

    // Reopened as "Load a Project..." opens it.
    open_file("D:\\program\\projects\\mine.kvq");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Comets|0|Comets", "Saturn|0|Rings"}));
    EXPECT_EQ(slide_show().Text3.Text.get(), "Two lines\r\nof summary");
    EXPECT_EQ(slide_show().frame_header(0).Caption.get(), "Project Details - mine.kvq");
    // A summary whose line breaks run past 32,766 characters is saved and read back whole.
    std::string long_summary;
    for (int i = 0; i < 500; ++i) long_summary += "Line " + std::to_string(i) + std::string(90, 'x') + "\r\n";
    slide_show().Text3.Text = long_summary;
    slide_show().msave_click();
    EXPECT_EQ(ProjectChanged, 0);
    open_file("D:\\program\\projects\\mine.kvq");
    EXPECT_EQ(slide_show().Text3.Text.get(), long_summary);
    slide_show().Text3.Text = std::string("Two lines\r\nof summary");
    slide_show().msave_click();
    EXPECT_EQ(ProjectChanged, 0);
    keep_screen("project_window");
    slide_show().min_click();
    keep_screen("project_window_folded");
    slide_show().min_click();
    EXPECT_TRUE(slide_show().Text2.Visible.get());
    EXPECT_TRUE(messages.size() == 1 && messages[0].find("name your project") != std::string::npos);
}

TEST_F(Projects, TheListRefusesWhatItCannotDo) {
    start_book();
    open("Saturn");
    slide_show().Visible = true;
    p().advance(5);
    auto& w = slide_show();
    // No to the naming question, and a cancelled Save As, add nothing.
    answer(kSecond);
    w.Command2_Click();
    answer(kFirst);
    choose_file("");
    w.Command2_Click();
    EXPECT_EQ(w.found_list.ListCount.get(), 0);
    for (auto action : {&slide_show_form::Command1_Click, &slide_show_form::down_Click,
                        &slide_show_form::up_Click, &slide_show_form::PREVIEW_PAGE}) {
        answer(kFirst);
        (w.*action)();
    }
    // A full list refuses the 502nd page.
    ProjectFile = "D:\\program\\projects\\full.kvq";
    for (int i = 0; i <= 500; ++i) w.found_list.AddItem("Saturn");
    answer(kFirst);
    w.Command2_Click();
    EXPECT_EQ(w.found_list.ListCount.get(), 501);
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "You must name your project before adding pages to it. Would you like to do this now?",
                  "You must name your project before adding pages to it. Would you like to do this now?",
                  "No page currently selected!", "No page currently selected!", "No page currently selected!",
                  "There is no page selected to preview!",
                  "This project already holds 501 pages, the most a project can hold. Please remove a "
                  "page before adding another."}));
}

TEST_F(Projects, FilesReadAndWriteBackAsTheyWere) {
    start_book();
    const std::string head = "[Tolvar Encyclopedia 99]\r\ntitle=A\r\nname=B\r\ndescript=C\r\n";
    std::string many;
    for (int i = 0; i < 501; ++i) many += "Saturn00=h" + std::to_string(i) + "\r\n";
    const std::string long_note(20000, 'n');
    struct Case {
        const char* name;
        std::string file;
        std::string written;  // "" = refused
    };
    const std::vector<Case> cases = {
        {"empty project", "[Tolvar Encyclopedia 99]\r\ntitle= \r\nname= \r\ndescript= \r\n",
         "[Tolvar Encyclopedia 99]\r\ntitle= \r\nname= \r\ndescript= \r\n"},
        {"summary lines", "[Tolvar Encyclopedia 99]\r\ntitle=A\r\nname=B\r\ndescript=one##two\r\n",
         "[Tolvar Encyclopedia 99]\r\ntitle=A\r\nname=B\r\ndescript=one##two\r\n"},
        {"element numbers", head + "Saturn07=x\r\nJupiter12=y\r\n", head + "Saturn07=x\r\nJupiter12=y\r\n"},
        {"title ending in digits", head + "Apollo 1103=x\r\n", head + "Apollo 1103=x\r\n"},
        {"= in a heading", head + "Saturn00=a=b\r\n", head + "Saturn00=a=b\r\n"},
        {"# ends the list", head + "Saturn00=x\r\n#\r\nJupiter00=y\r\n", head + "Saturn00=x\r\n"},
        {"non-digit NN", head + "Saturnab=x\r\n", head + "Saturn00=x\r\n"},
        // Lines that add no entry still take a heading position.
        {"short lines", head + "x=1\r\nno equals\r\nSaturn00=s\r\n", head + "Saturn00=1\r\n"},
        {"duplicates", head + "Saturn00=a\r\nSaturn00=b\r\n", head + "Saturn00=a\r\nSaturn00=b\r\n"},
        {"notes whole", head + "Saturn00=x\r\n[Notes]\r\n\"Mars\"=" + long_note + "\r\n",
         head + "Saturn00=x\r\n[Notes]\r\n\"Mars\"=" + long_note + "\r\n"},
        {"title with more text", "[Tolvar Encyclopedia 99] v2\r\ntitle=A\r\nname=B\r\ndescript=C\r\n", head},
        {"other product", "[Another Encyclopedia]\r\ntitle=A\r\nname=B\r\ndescript=C\r\n", ""},
        {"other case", "[tolvar encyclopedia 99]\r\ntitle=A\r\nname=B\r\ndescript=C\r\n", ""},
        {"empty file", "", ""},
        {"binary", std::string("\0\x01\xff\xfe[Tolvar", 11), ""},
        {"cut short", "[Tolvar Encyclopedia 99]\r\ntitle=A",
         "[Tolvar Encyclopedia 99]\r\ntitle=A\r\nname= \r\ndescript= \r\n"},
        {"501 pages", head + many, head + many},
    };
    for (const Case& c : cases) {
        write_file(project_path("in.kvq"), c.file);
        std::remove(project_path("out.kvq").c_str());
        messages.clear();
        if (c.written.empty()) answer(kFirst);
        open_file("D:\\program\\projects\\in.kvq");
        if (c.written.empty()) {
            EXPECT_EQ(messages, std::vector<std::string>{"This project is incompatible with this program."})
                << c.name;
            EXPECT_EQ(ProjectFile, "") << c.name;
            continue;
        }
        ASSERT_TRUE(WRITE_PROJECT_FILE("D:\\program\\projects\\out.kvq", ProjectFile)) << c.name;
        EXPECT_EQ(read_file(project_path("out.kvq")), c.written) << c.name;
    }
    // A file that cannot be read is refused the same way.
    messages.clear();
    answer(kFirst);
    open_file("D:\\program\\projects\\absent.kvq");
    EXPECT_EQ(messages, std::vector<std::string>{"This project is incompatible with this program."});
    // No temporary file is left beside the projects.
    for (const auto& e : fs::directory_iterator(root_ / "program" / "projects"))
        EXPECT_EQ(e.path().extension() == ".kvq" || e.path().extension() == ".KVQ", true) << e.path();
}

// Element numbers of two digits are written as they always were; from 100 on they are
// written in braces, and every number reads back as it was written.
TEST_F(Projects, ElementNumbersOfEverySizeReadBackAsWritten) {
    start_book();
    const std::string head = "[Tolvar Encyclopedia 99]\r\ntitle=A\r\nname=B\r\ndescript=C\r\n";
    write_file(project_path("numbers.kvq"),
               head +
                   "Saturn07=a\r\nApollo 1103=b\r\nSaturn{100}=c\r\nMars{123456789}=d\r\n"
                   "Odd{12}=e\r\nSet {x}05=f\r\nSaturnab=g\r\n");
    open_file("D:\\program\\projects\\numbers.kvq");
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Saturn|7|a", "Apollo 11|3|b", "Saturn|100|c", "Mars|123456789|d",
                                        "Odd{1|2|e", "Set {x}|5|f", "Saturn|0|g"}));
    // A page added with element 250, saved with the window's Save button and opened again.
    auto& w = slide_show();
    w.found_list.AddItem("Jupiter");
    w.found_list.ItemData(w.found_list.NewIndex) = 250;
    ProjectPages(7) = "h";
    w.Text2.Text = std::string("B2");  // a change, so that Save is offered
    p().advance(5);
    p().click("slide_show.msave");
    EXPECT_EQ(read_file(project_path("numbers.kvq")),
              "[Tolvar Encyclopedia 99]\r\ntitle=A\r\nname=B2\r\ndescript=C\r\n"
              "Saturn07=a\r\nApollo 1103=b\r\nSaturn{100}=c\r\nMars{123456789}=d\r\nOdd{102=e\r\n"
              "Set {x}05=f\r\nSaturn00=g\r\nJupiter{250}=h\r\n");
    open_file("D:\\program\\projects\\numbers.kvq");
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Saturn|7|a", "Apollo 11|3|b", "Saturn|100|c", "Mars|123456789|d",
                                        "Odd{1|2|e", "Set {x}|5|f", "Saturn|0|g", "Jupiter|250|h"}));
}

// A file of more page lines than a project holds opens with its first 501 pages and says
// so; the save that follows writes those 501.
TEST_F(Projects, AFileOfMorePagesThanAProjectHoldsSaysSo) {
    start_book();
    const std::string head = "[Tolvar Encyclopedia 99]\r\ntitle=A\r\nname=B\r\ndescript=C\r\n";
    std::string pages;
    for (int i = 0; i < 501; ++i) pages += "Saturn00=h" + std::to_string(i) + "\r\n";
    write_file(project_path("full.kvq"), head + pages);
    open_file("D:\\program\\projects\\full.kvq");
    EXPECT_TRUE(messages.empty());  // 501 pages are a whole project
    EXPECT_EQ(slide_show().found_list.ListCount.get(), 501);

    write_file(project_path("more.kvq"), head + pages + "Jupiter00=x\r\nMars00=y\r\n");
    answer(kFirst);
    open_file("D:\\program\\projects\\more.kvq");
    EXPECT_EQ(messages, std::vector<std::string>{
                            "This project holds 503 pages, more than the 501 a project can hold. Only its "
                            "first 501 pages have been loaded, and saving the project keeps only these."});
    auto& w = slide_show();
    EXPECT_EQ(w.found_list.ListCount.get(), 501);
    EXPECT_EQ(std::string(w.found_list.List(500)), "Saturn");
    EXPECT_EQ(ProjectPages(500), "h500");
    EXPECT_EQ(ProjectFile, "D:\\program\\projects\\more.kvq");
    w.Text2.Text = std::string("B2");
    p().advance(5);
    p().click("slide_show.msave");
    EXPECT_EQ(read_file(project_path("more.kvq")),
              "[Tolvar Encyclopedia 99]\r\ntitle=A\r\nname=B2\r\ndescript=C\r\n" + pages);
}

TEST_F(Projects, AFailedSaveKeepsTheOldFileAndTellsTheReader) {
    start_book();
    open_file("D:\\program\\projects\\The Planets.kvq");
    auto& w = slide_show();
    w.Text2.Text = std::string("Changed");
    // A target that cannot be replaced: a folder of that name.
    fs::create_directories(project_path("blocked.kvq"));
    ProjectFile = "D:\\program\\projects\\blocked.kvq";
    answer(kFirst);
    w.msave_click();
    EXPECT_EQ(ProjectChanged, -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::string(kNotSaved) + "Folder: " + (root_ / "program" / "projects").string());
    EXPECT_TRUE(fs::is_directory(project_path("blocked.kvq")));
    for (const auto& e : fs::directory_iterator(root_ / "program" / "projects"))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

// A name longer than the disk takes, given to Save As or to New in their dialogs: the message
// says that the name is too long and asks for a shorter one (not that the disk may be full or
// write-protected), and no file is made.
TEST_F(Projects, ANameTooLongForTheDiskIsToldAsSuch) {
    const std::string told =
        "The project could not be saved, because its file name is too long for the disk. Please save it "
        "under "
        "a shorter name.Folder: " +
        (root_ / "program" / "projects").string();
    const std::string name(260, 'x');
    for (const char* button : {"slide_show.command3d5", "slide_show.mnew"}) {
        SCOPED_TRACE(button);
        start_book();
        open_file("D:\\program\\projects\\The Planets.kvq");
        slide_show().Text2.Text = std::string("Changed");
        messages.clear();
        if (std::string(button) == "slide_show.mnew") answer(kSecond);  // not saved first
        choose_file(name);
        answer(kFirst);
        p().click(button);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), told);
        EXPECT_EQ(
            std::distance(fs::directory_iterator(root_ / "program" / "projects"), fs::directory_iterator()),
            1);
    }
}

// The book's own project changed and saved while the book's projects folder is read-only (a book
// installed for all users): it is saved as the reader's copy in their own projects folder beside
// the Windows folder, with its pages and notes, and is the open project from then on; the book's
// file stays as it was. Where the reader's folder refuses too, the save fails and the message
// names that folder. Before, the save failed with the book's folder the only place tried.
TEST_F(Projects, TheBooksProjectSavedWhereTheReaderMayNotWriteBecomesTheirCopy) {
    start_book();
    open_file("D:\\program\\projects\\The Planets.kvq");
    const std::string book_file = read_file(project_path("The Planets.kvq"));
    auto& w = slide_show();
    test_support::UnwritableFolder refusing(root_ / "program" / "projects",
                                            test_support::UnwritableFolder::Kind::read_only);
    if (!refusing.ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
    w.Text2.Text = std::string("Changed");
    p().click("slide_show.msave");
    EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
    const fs::path own = root_ / "projects", copy = own / "The Planets.kvq";
    EXPECT_EQ(rt::map_path(ProjectFile), copy.string());
    EXPECT_EQ(w.frame_header(0).Caption.get(), "Project Details - The Planets.kvq");
    EXPECT_EQ(ProjectChanged, 0);
    EXPECT_EQ(
        read_file(copy.string()),
        "[Tolvar Encyclopedia 99]\r\ntitle=Sample Reader\r\nname=Changed\r\n"
        "descript=The inner and the outer planets, from the Sun outwards.##Made with the project window.\r\n"
        "Mercury00=The Innermost Planet\r\nEarth01=Our Home Planet\r\nJupiter00=The Giant\r\n"
        "Saturn00=The Ringed Planet\r\n[Notes]\r\n"
        "\"Saturn\"=Saturn's rings are made of ice.##Look for the gap between them.\r\n");
    EXPECT_TRUE(read_file(project_path("The Planets.kvq")) == book_file);
    // Saved again: the same copy.
    w.Text2.Text = std::string("Changed again");
    p().click("slide_show.msave");
    EXPECT_NE(read_file(copy.string()).find("name=Changed again\r\n"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 1);

    // The book's project opened again, the reader's folder refusing too.
    open_file("D:\\program\\projects\\The Planets.kvq");
    test_support::UnwritableFolder refusing_own(own, test_support::UnwritableFolder::Kind::read_only);
    if (!refusing_own.ready()) TOLVAR_MISSING("a folder this machine lets nobody write");
    slide_show().Text2.Text = std::string("Not kept");
    answer(kFirst);
    p().click("slide_show.msave");
    EXPECT_EQ(ProjectChanged, -1);
    EXPECT_EQ(messages, std::vector<std::string>{std::string(kNotSaved) + "Folder: " + own.string()});
    EXPECT_TRUE(read_file(project_path("The Planets.kvq")) == book_file);
}

TEST_F(Projects, TheClosePromptsAnswers) {
    start_book();
    open_file("D:\\program\\projects\\The Planets.kvq");
    auto& w = slide_show();
    w.Text2.Text = std::string("Changed");
    answer(kThird);  // Cancel keeps everything
    w.max_Click();
    EXPECT_EQ(ProjectWindowOpen, -1);
    EXPECT_EQ(ProjectFile, "D:\\program\\projects\\The Planets.kvq");
    answer(kSecond);  // No drops the changes
    w.max_Click();
    EXPECT_EQ(ProjectWindowOpen, 0);
    EXPECT_EQ(ProjectFile, "");
    EXPECT_NE(read_file(project_path("The Planets.kvq")).find("name=A Tour of the Planets"),
              std::string::npos);

    // Yes saves; a project without a file whose Save As is cancelled stays open.
    open_file("D:\\program\\projects\\The Planets.kvq");
    slide_show().Text2.Text = std::string("Renamed");
    answer(kFirst);
    slide_show().max_Click();
    EXPECT_EQ(ProjectWindowOpen, 0);
    EXPECT_NE(read_file(project_path("The Planets.kvq")).find("name=Renamed"), std::string::npos);
    slide_show().Visible = true;
    slide_show().Text2.Text = std::string("Unnamed");
    answer(kFirst);
    choose_file("");
    slide_show().max_Click();
    EXPECT_EQ(ProjectWindowOpen, -1);
    // New after a cancelled Save As does not drop the project either.
    answer(kFirst);
    choose_file("");
    slide_show().mnew_Click();
    EXPECT_EQ(slide_show().Text2.Text.get(), "Unnamed");
    // Nor do "Open...", a tour's reload of the window and the exit when the reader cancels.
    answer(kThird);
    slide_show().mload_click();
    EXPECT_EQ(slide_show().Text2.Text.get(), "Unnamed");
    answer(kThird);
    PendingProjectFile = "D:\\program\\tours\\Music Through the Ages.kvq";
    chapter().ItemClicked("Run a Tour...");
    EXPECT_EQ(slide_show().Text2.Text.get(), "Unnamed");
    EXPECT_EQ(TourRunning, 0);
    EXPECT_EQ(PendingProjectFile, "");
    answer(kFirst);  // "This will close down ..."
    answer(kThird);
    EXPECT_FALSE(ends_program([] { chapter().QUIT_PROGRAM(); }));
    EXPECT_EQ(ProjectWindowOpen, -1);
}

TEST_F(Projects, ADocumentaryPlaysTheProjectOnTheClock) {
    start_book();
    open_file("D:\\program\\projects\\The Planets.kvq");
    auto& w = slide_show();
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Mercury|0|The Innermost Planet", "Earth|1|Our Home Planet",
                                        "Jupiter|0|The Giant", "Saturn|0|The Ringed Planet"}));
    w.found_list.ListIndex = 2;
    settings("2", false, false);
    w.Command3D1_Click();
    EXPECT_EQ(PageTitle, "!!Project");
    EXPECT_EQ(TourRunning, 1);
    EXPECT_EQ(ProjectMode, -1);
    EXPECT_FALSE(w.Visible.get());
    EXPECT_EQ(w.Command3D1.Tag.get(), "2");
    EXPECT_EQ(StepDuration, 2000);
    p().advance(1900);
    EXPECT_EQ(PageTitle, "!!Project");
    p().advance(300);
    EXPECT_EQ(PageTitle, "Jupiter");
    EXPECT_EQ(w.Text4.Text.get(), "The Giant");
    p().advance(2200);
    EXPECT_EQ(PageTitle, "Saturn");
    // The last entry without looping ends the run where it started.
    p().advance(2200);
    EXPECT_EQ(TourRunning, 0);
    EXPECT_EQ(ProjectMode, 0);
    EXPECT_TRUE(w.Visible.get());
    EXPECT_EQ(w.found_list.ListIndex.get(), 2);
    EXPECT_EQ(PageTitle, "Jupiter");

    // Looping goes back to the first entry, not to the title page; Esc ends it.
    settings("1", true, false);
    w.Command3D1_Click();
    p().advance(1100);
    EXPECT_EQ(PageTitle, "Jupiter");
    p().advance(2200);
    EXPECT_EQ(PageTitle, "Mercury");
    chapter().Text1.Text = std::string("esc");
    chapter().Text1_Change();
    EXPECT_EQ(ProjectMode, 0);
    EXPECT_EQ(TourRunning, 0);
    EXPECT_TRUE(w.Visible.get());

    // From the menu with the window shown: the shorter settings, then the project plays.
    const float full_height = slideshows().Height;
    forms::release<slideshows_form>();
    float shown_height = 0;
    p().on_modal("slideshows", [&](forms::Form& f) {
        auto& d = static_cast<slideshows_form&>(f);
        p().advance(5);
        keep_screen("documentary_short");
        shown_height = d.Height;
        EXPECT_FALSE(d.Check3D3.Visible.get());
        d.Text1.Text = std::string("1");
        d.Command1_Click();
    });
    chapter().ItemClicked("Run in Documentary Mode...");
    EXPECT_EQ(shown_height, full_height - (1590 + slideshows().Label6.Height + 8 * 15));
    forms::release<slideshows_form>();
    EXPECT_EQ(PageTitle, "!!Project");
    EXPECT_EQ(ProjectMode, -1);
    shell::send_command(shell::Command::escape);
    // With the window hidden the menu command closes the project and runs the section.
    w.command3_click();
    settings("1", false, false);
    chapter().ItemClicked("Run in Documentary Mode...");
    EXPECT_EQ(ProjectWindowOpen, 0);
    EXPECT_EQ(ProjectMode, 0);
    EXPECT_EQ(TourRunning, 1);
    shell::send_command(shell::Command::escape);
    EXPECT_EQ(TourRunning, 0);
}

// A documentary of the section, set to 2 seconds a page in its dialog, moves on from a page
// of one picture after those 2 seconds, also when the system has been up for more than
// 2^31 ms, where the tick count no longer fits 31 bits.
TEST_F(Projects, ASectionDocumentaryStepsByTheSetDuration) {
    for (int64_t up : {int64_t(0), int64_t(1) << 31}) {
        SCOPED_TRACE(up);
        start_book();
        rt::set_tick_source([this, up] { return int64_t(p().now()) + up; });
        open("Mars");
        settings("2", false, false);
        chapter().ItemClicked("Run in Documentary Mode...");
        ASSERT_EQ(TourRunning, 1);
        EXPECT_EQ(StepDuration, 2000);
        std::vector<std::pair<std::string, int>> shown{{PageTitle, 0}};
        for (int t = 50; t <= 7000 && TourRunning == 1; t += 50) {
            p().advance(50);
            if (PageTitle != shown.back().first) shown.emplace_back(PageTitle, t);
        }
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown[1].first, "Jupiter");
        EXPECT_GE(shown[1].second, 2000);
        EXPECT_LE(shown[1].second, 2150);
        // Jupiter's two elements take a step each before Saturn.
        EXPECT_EQ(shown[2].first, "Saturn");
        EXPECT_GE(shown[2].second - shown[1].second, 4000);
        EXPECT_LE(shown[2].second - shown[1].second, 4300);
        shell::send_command(shell::Command::escape);
    }
}

TEST_F(Projects, TheClickThroughRunAndItsEnd) {
    start_book();
    open_file("D:\\program\\projects\\The Planets.kvq");
    auto& w = slide_show();
    settings("5", false, true);  // interactive: the title page, then clicks
    w.Command3D1_Click();
    EXPECT_EQ(PageTitle, "!!Project");
    EXPECT_EQ(ProjectMode, -1);
    EXPECT_EQ(TourRunning, 0);
    EXPECT_EQ(w.Command3D1.Tag.get(), "0");
    STEP_PROJECT_PLAYBACK();
    EXPECT_EQ(PageTitle, "Mercury");
    for (const char* next : {"Earth", "Jupiter", "Saturn"}) {
        STEP_PROJECT_PLAYBACK();
        p().advance(20);
        EXPECT_EQ(PageTitle, next);
    }
    STEP_PROJECT_PLAYBACK();  // the last entry without looping ends the run where it began
    p().advance(20);
    EXPECT_EQ(ProjectMode, 0);
    EXPECT_TRUE(w.Visible.get());
    EXPECT_EQ(w.found_list.ListIndex.get(), 0);
    EXPECT_EQ(PageTitle, "Mercury");

    // Cancel in the settings starts nothing; an empty project is refused.
    settings("5", false, false, true);
    w.Command3D1_Click();
    EXPECT_EQ(ProjectMode, 0);
    EXPECT_EQ(chapter().tcontents.Tag.get(), "no");
    w.found_list.Clear();
    answer(kFirst);
    w.Command3D1_Click();
    EXPECT_EQ(messages, std::vector<std::string>{"There are no pages in this project!"});
}

TEST_F(Projects, TheSampleTourStopsAtItsHashLineAndPlays) {
    start_book();
    SoundOn = 0;  // page sounds off: the tour itself starts them
    PendingProjectFile = "D:\\program\\tours\\Music Through the Ages.kvq";
    StepDuration = 1000;
    chapter().ItemClicked("Run a Tour...");
    auto& w = slide_show();
    EXPECT_EQ(w.found_list.ListCount.get(), 4);
    EXPECT_EQ(PageTitle, "!!Project");
    EXPECT_EQ(TourRunning, 1);
    EXPECT_EQ(std::string(w.found_list.List(3)), "Symphony");  // "Lute" after the "#" is not loaded
    // The pages in turn: a sound page starts its sound and ends its step with it, the
    // others after the step's time; after the last the tour returns to its first page.
    std::vector<std::string> seen{PageTitle};
    std::string polyphony_heading, chant_sound;
    int chant_shown_ms = 0;  // its first showing
    for (int t = 0; t < 15000 && TourRunning == 1; t += 50) {
        p().advance(50);
        if (PageTitle != seen.back()) seen.push_back(PageTitle);
        if (seen.size() == 2 && PageTitle == "Gregorian Chant") chant_shown_ms += 50;
        if (PageTitle == "Gregorian Chant" && chant_sound.empty() &&
            chapter().picture7a.MciMode.get() == "playing")
            chant_sound = chapter().picture7a.MciFileName;
        if (PageTitle == "Polyphony") polyphony_heading = w.Text4.Text;
    }
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[1], "Gregorian Chant");
    EXPECT_EQ(chant_sound, SoundDir + "chant.wav");  // the tour started the page's sound
    EXPECT_GE(chant_shown_ms, 3600);                 // and the page stayed while it played
    EXPECT_EQ(seen[2], "Polyphony");
    EXPECT_EQ(seen.back(), "Gregorian Chant");
    EXPECT_EQ(polyphony_heading, "Many Voices");
    EXPECT_EQ(TourRunning, 0);
    EXPECT_EQ(ProjectMode, 0);
    EXPECT_EQ(ProjectWindowOpen, 0);
    EXPECT_EQ(PendingProjectFile, "");
}

TEST_F(Projects, TheTitlePageLooksRight) {
    start_book();
    open_file("D:\\program\\projects\\The Planets.kvq");
    ProjectMode = -1;
    START_SHOW_TITLE();
    p().advance(20);
    EXPECT_EQ(PageTitle, "!!Project");
    EXPECT_EQ(MediaCount, 0);
    EXPECT_EQ(MediaFile, "");
    EXPECT_TRUE(chapter().picbuf1.Visible.get());
    EXPECT_EQ(chapter().picbuf1.Xresolution(), 640);
    keep_screen("title_page");
    // A missing scroll picture leaves a title page without picture.
    fs::remove(root_ / "tolvar99" / "pics" / "scroll.jpg");
    START_SHOW_TITLE();
    EXPECT_EQ(PageTitle, "!!Project");
    EXPECT_EQ(chapter().picbuf1.Xresolution(), 0);
}

TEST_F(Projects, ProjectPrintingToPdf) {
    start_printing_to_pdf({}, "project");
    auto& P = forms::Printer();
    forms::PrinterSetup setup = P.setup();
    open_file("D:\\program\\projects\\The Planets.kvq");
    auto& w = slide_show();
    p().on_modal("print_form",
                 [](forms::Form& f) { static_cast<print_form_form&>(f).command2.Value = true; });
    answer(kFirst);
    w.command3d4_click();
    const forms::PrintOutcome& outcome = P.last_outcome();
    ASSERT_TRUE(outcome.ok()) << outcome.message;
    EXPECT_EQ(messages,
              std::vector<std::string>{"Printing of this section has been completed! " + outcome.message});
    services::RunResult r = services::run_and_wait({"pdftotext", "-layout", outcome.where, "-"});
    ASSERT_TRUE(r.succeeded()) << r.errors;
    for (const char* heading : {"The Innermost Planet", "Our Home Planet", "The Giant", "The Ringed Planet"})
        EXPECT_NE(r.output.find(heading), std::string::npos) << heading;
    EXPECT_EQ(ProjectPrinting, 0);
    EXPECT_EQ(PrintRunning, 0);
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_TRUE(w.Visible.get());
    EXPECT_EQ(w.found_list.ListIndex.get(), 0);

    // The progress window's Cancel after the first page: the job holds the title sheet and
    // that page, and the reader is told that printing was aborted.
    messages.clear();
    print_and_meanwhile([] { forms::form_instance<printing_form_form>()->command1.Value = true; });
    answer(kFirst);
    w.command3d4_click();
    ASSERT_TRUE(P.last_outcome().ok()) << P.last_outcome().message;
    EXPECT_EQ(messages,
              std::vector<std::string>{"Printing was aborted by the user! " + P.last_outcome().message});
    r = services::run_and_wait({"pdftotext", "-layout", P.last_outcome().where, "-"});
    EXPECT_NE(r.output.find("The Innermost Planet"), std::string::npos);
    EXPECT_EQ(r.output.find("The Giant"), std::string::npos);
    EXPECT_TRUE(chapter().Enabled.get());

    // A job the print queue refuses is reported, with no completion message.
    setup.to_file = false;
    setup.queue = "-nowhere";
    P.set_setup(setup);
    messages.clear();
    p().on_modal("print_form",
                 [](forms::Form& f) { static_cast<print_form_form&>(f).command2.Value = true; });
    answer(kFirst);
    w.command3d4_click();
    EXPECT_EQ(P.last_outcome().status, forms::PrintOutcome::Status::Failed);
    EXPECT_EQ(messages, std::vector<std::string>{P.last_outcome().message});
    EXPECT_EQ(ProjectPrinting, 0);

    // Cancel prints nothing.
    messages.clear();
    p().on_modal("print_form",
                 [](forms::Form& f) { static_cast<print_form_form&>(f).command1.Value = true; });
    w.command3d4_click();
    EXPECT_TRUE(messages.empty());
}

// A page poked by another program while a project prints waits until the run is over: each
// printed page holds its own text under its heading, and the poked page opens afterwards.
TEST_F(Projects, APagePokedWhileAProjectPrintsOpensOnlyOnceTheRunIsOver) {
    start_printing_to_pdf({}, "project");
    auto& P = forms::Printer();
    open_file("D:\\program\\projects\\The Planets.kvq");
    int poked = -1;
    print_and_meanwhile([&] { poked = poke_from_another_process("Comets"); });
    answer(kFirst);
    slide_show().command3d4_click();
    EXPECT_EQ(poked, 0);
    ASSERT_TRUE(P.last_outcome().ok()) << P.last_outcome().message;
    EXPECT_EQ(messages, std::vector<std::string>{"Printing of this section has been completed! " +
                                                 P.last_outcome().message});
    const services::RunResult r =
        services::run_and_wait({"pdftotext", "-layout", P.last_outcome().where, "-"});
    ASSERT_TRUE(r.succeeded()) << r.errors;
    size_t last = 0;
    for (const char* heading :
         {"The Innermost Planet", "Our Home Planet", "The Giant", "The Ringed Planet"}) {
        const size_t at = r.output.find(heading, last);
        ASSERT_NE(at, std::string::npos) << heading << "\n" << r.output;
        last = at;
    }
    EXPECT_EQ(r.output.find("nucleus"), std::string::npos) << r.output;  // the text of Comets
    p().advance(100);
    EXPECT_EQ(PageTitle, "Comets");
}

// A termination signal while the exit asks whether to save a changed project: the project's
// edits are saved, as the note and the settings are, and the program ends.
TEST_F(Projects, ATerminationSignalAtTheSaveQuestionKeepsTheProjectsEdits) {
    start_book();
    shell::install_termination_handler();
    open_file("D:\\program\\projects\\The Planets.kvq");
    auto& w = slide_show();
    // Jupiter moved up above Earth, then Earth removed.
    w.select_entry(2);
    p().click("slide_show.up");
    w.select_entry(2);
    p().click("slide_show.Command1");
    ASSERT_EQ(entries(), (std::vector<std::string>{"Mercury|0|The Innermost Planet", "Jupiter|0|The Giant",
                                                   "Saturn|0|The Ringed Planet"}));
    ASSERT_TRUE(w.msave.Enabled);
    p().on_modal("amsgbox", [this](forms::Form& f) {
        messages.push_back(unbroken(static_cast<shell::amsgbox_form&>(f).Label1.Caption));
        static_cast<shell::amsgbox_form&>(f).command3_click();  // OK
    });
    p().on_modal("amsgbox", [this](forms::Form& f) {
        messages.push_back(unbroken(static_cast<shell::amsgbox_form&>(f).Label1.Caption));
        std::raise(SIGTERM);
    });
    EXPECT_TRUE(ends_program([this] { p().click("chapter.max"); }));
    user::set_termination_handler({});
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "This will close down Tolvar Encyclopedia 99.",
                            "You have made changes to the current project. Would you like to save them?"}));
    EXPECT_FALSE(forms::find_form("chapter"));
    const std::string file = read_file(project_path("The Planets.kvq"));
    const size_t mercury = file.find("Mercury00=The Innermost Planet"),
                 jupiter = file.find("Jupiter00=The Giant"), saturn = file.find("Saturn00=The Ringed Planet");
    ASSERT_NE(saturn, std::string::npos) << file;
    EXPECT_LT(mercury, jupiter) << file;
    EXPECT_LT(jupiter, saturn) << file;
    EXPECT_EQ(file.find("Earth01"), std::string::npos) << file;
}

// The printer left to say where a job went, as in a reader's run: a project print ends with
// one message, over the main window and the project window as the reader had them.
TEST_F(Projects, ProjectPrintingEndsWithOneMessageOverTheWindowAsItWas) {
    start_printing_to_pdf({}, "project");
    auto& P = forms::Printer();
    P.set_announce(true);
    open_file("D:\\program\\projects\\The Planets.kvq");
    p().on_modal("print_form", [this](forms::Form&) {
        p().advance(5);
        p().click("print_form.command2");
    });
    struct Seen {
        std::string form, text, page;
        bool text_window = false, project_window = false, picture = false;
    };
    std::vector<Seen> boxes;
    p().on_unregistered_modal([&](forms::Form& f) {
        Seen seen{
            f.name(), "", PageTitle, textarea().Visible, slide_show().Visible, chapter().picbuf1.Visible};
        if (f.name() == "amsgbox") seen.text = unbroken(static_cast<shell::amsgbox_form&>(f).Label1.Caption);
        if (f.name() == "MsgBox") seen.text = unbroken(static_cast<forms::MsgBoxForm&>(f).prompt.Caption);
        boxes.push_back(seen);
        p().advance(5);  // the box's text shows
        keep_screen("project_printed");
        f.unload();
    });
    p().click("slide_show.Command3D4");
    p().on_unregistered_modal({});
    ASSERT_TRUE(P.last_outcome().ok()) << P.last_outcome().message;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].form, "amsgbox");
    EXPECT_EQ(boxes[0].text, "Printing of this section has been completed! " + P.last_outcome().message);
    EXPECT_EQ(boxes[0].page, "Mercury");  // the project's first page, shown again
    EXPECT_TRUE(boxes[0].text_window);
    EXPECT_TRUE(boxes[0].project_window);
    EXPECT_TRUE(boxes[0].picture);
}

// Started with "noprint", the viewer refuses to print its pages but still prints a project.
TEST_F(Projects, ANoPrintSessionStillPrintsAProject) {
    start_printing_to_pdf("noprint", "noprint");
    ASSERT_EQ(NoPrintSwitch, -1);
    auto& P = forms::Printer();
    open_file("D:\\program\\projects\\The Planets.kvq");
    p().on_modal("print_form", [this](forms::Form& f) {
        p().advance(5);
        p().click("print_form.command2");
    });
    answer(kFirst);
    p().click("slide_show.Command3D4");
    ASSERT_TRUE(P.last_outcome().ok()) << P.last_outcome().message;
    EXPECT_EQ(messages, std::vector<std::string>{"Printing of this section has been completed! " +
                                                 P.last_outcome().message});
    services::RunResult r = services::run_and_wait({"pdftotext", "-layout", P.last_outcome().where, "-"});
    ASSERT_TRUE(r.succeeded()) << r.errors;
    EXPECT_NE(r.output.find("The Ringed Planet"), std::string::npos);
    EXPECT_TRUE(slide_show().Visible.get());

    // The main window's Print button is refused as before.
    messages.clear();
    answer(kFirst);
    chapter().print_topic_mousedown(1, 0, 0, 0);
    EXPECT_EQ(messages, std::vector<std::string>{"Printing has been disabled for this session."});
}

}  // namespace

// A presentation's information strip shows each entry's own heading as its page opens, and
// after the click-through title page the first page's strip is drawn again.
TEST_F(Projects, EachPresentedPageShowsItsEntrysHeadingInTheStrip) {
    start_book();
    open("Comets");
    open_file("D:\\program\\projects\\The Planets.kvq");
    auto& w = slide_show();
    w.found_list.ListIndex = 0;
    settings("2", false, false);
    p().click("slide_show.Command3D1");
    ASSERT_EQ(PageTitle, "!!Project");
    for (const char* heading : {"The Innermost Planet", "Our Home Planet", "The Giant"}) {
        p().advance(2200);
        EXPECT_EQ(InfoStripItems(1, 0), heading) << PageTitle;
        EXPECT_EQ(PageHeading, heading);
    }
    shell::send_command(shell::Command::escape);

    settings("5", false, true);  // interactive: the title page, then clicks
    p().click("slide_show.Command3D1");
    ASSERT_EQ(PageTitle, "!!Project");
    EXPECT_EQ(InfoStripItems(1, 0), "");
    const std::vector<uint32_t> blank = pixels(chapter().panel3d5);
    p().click("chapter.picbuf1");
    p().advance(20);
    ASSERT_EQ(PageTitle, "Mercury");
    EXPECT_EQ(InfoStripItems(1, 0), "The Innermost Planet");
    EXPECT_NE(pixels(chapter().panel3d5), blank);
    keep_screen("presentation_first_page");
    shell::send_command(shell::Command::escape);
}

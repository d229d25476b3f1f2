// The authoring kit in the running program on a copy of the sample book: page text editing
// with its backup, the step commands, the chapter manager, the outside tools and authoring
// mode. Section 4 of chapter 3 ("Maps and Landscapes") has five pages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "authoring/authoring.h"
#include "authoring/authoring_state.h"
#include "authoring/chapter_file.h"
#include "authoring/chapter_manager.h"
#include "authoring/develop2.h"
#include "authoring/hypertext_editor.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/paths.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "tests/support/xvfb_tools.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"

using namespace viewer_test;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kSection4 = {"Maps and Projections:1", "World Map:2", "Glaciers:3",
                                            "Rivers and Deltas:4", "Glossary of Earth Science:5"};

class Authoring : public ViewerTest {
  protected:
    void start_on(const std::string& title) {
        start_book();
        if (!title.empty()) open_page(title);
        original3_ = read_file(data("chap3.inf"));
    }
    std::string data(const std::string& name) const { return (root_ / "tolvar99" / name).string(); }
    std::string program(const std::string& name) const { return (root_ / "program" / name).string(); }
    // "title:page" of each page of a section, in file order.
    static std::vector<std::string> pages(const std::string& file_text, int section) {
        authoring::Lines l = authoring::split_lines(file_text);
        auto info = authoring::classify(l);
        std::vector<std::string> out;
        for (size_t i = 0; i < l.size(); ++i) {
            if (info[i].kind != authoring::LineKind::Header || info[i].section != section) continue;
            std::string rest = l[i].substr(l[i].find("\",") + 2);
            out.push_back(authoring::header_title(l[i]) + ":" + rest.substr(0, rest.find(',')));
        }
        return out;
    }
    // The file up to section 4's marker: what the step commands must leave alone.
    static std::string before_section4(const std::string& text) {
        return text.substr(0, text.find("\r\n4#\r\n"));
    }
    static std::string count_line_of_section4(const std::string& text) {
        size_t at = text.find("\r\n4#\r\n") + 6;
        return text.substr(at, text.find("\r\n", at) - at);
    }
    void answer_input(const std::string& text) {
        p().on_modal("InputBox", [text](forms::Form& f) {
            auto& b = static_cast<forms::InputBoxForm&>(f);
            b.Text1.Text = text;
            b.OK.Value = true;
        });
    }
    std::string original3_;
};

TEST_F(Authoring, EditTextRoundTripWritesThePageAndKeepsTheBackup) {
    start_on("Glaciers");
    chapter_form& m = chapter();
    textarea_form& t = textarea();
    m.Command4_Click();
    ASSERT_EQ(TextEditing, 1);
    EXPECT_TRUE(t.Text3.Visible);
    EXPECT_FALSE(t.Picture1.Visible);
    // The box holds the page's text as the chapter file has it.
    const authoring::Lines lines = authoring::split_lines(original3_);
    auto span = authoring::find_page(lines, authoring::classify(lines), 4, 3);
    ASSERT_TRUE(span);
    EXPECT_EQ(t.Text3.Text.get(), authoring::page_text(lines, *span));
    shot("edit_box");

    t.Text3.Text = "Glaciers are rivers of ice.\r\n\r\n\\HMoving Ice\\h\r\nThey flow slowly downhill.";
    m.Command4_Click();
    EXPECT_EQ(TextEditing, 0);
    EXPECT_FALSE(t.Text3.Visible);
    const std::string after = read_file(data("chap3.inf"));
    EXPECT_EQ(read_file(data("chap3.bak")), original3_);
    EXPECT_NE(
        after.find(
            "\"Glaciers\",3,glacier.bmp,a,0\r\nGlaciers are rivers of ice.\r\n\r\n\\HMoving Ice\\h\r\nThey "
            "flow slowly downhill.\r\n#\r\n\"Rivers and Deltas\",4,"),
        std::string::npos);
    EXPECT_EQ(pages(after, 4), kSection4);
    EXPECT_EQ(before_section4(after), before_section4(original3_));
    // The page is shown again from the rewritten file.
    EXPECT_EQ(PageTitle, "Glaciers");
    EXPECT_NE(PageText.find("rivers of ice"), std::string::npos);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(Authoring, UnchangedEditAsksAndWritesNothingOnNo) {
    start_on("Glaciers");
    chapter_form& m = chapter();
    m.Command4_Click();
    p().answer_msgbox(forms::vbNo);
    m.Command4_Click();
    EXPECT_EQ(TextEditing, 0);
    EXPECT_TRUE(textarea().Picture1.Visible);
    EXPECT_EQ(read_file(data("chap3.inf")), original3_);
    EXPECT_FALSE(fs::exists(data("chap3.bak")));
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(Authoring, SaveOfAPageWithoutItsHeaderIsRefused) {
    start_on("Glaciers");
    TextEditing = 1;
    textarea().Text3.Text = "lost?";
    CurrentPage = 9;  // no such page in the section
    p().answer_msgbox(forms::vbOK);
    chapter().SAVE_PAGE_TEXT();
    EXPECT_EQ(read_file(data("chap3.inf")), original3_);
    EXPECT_FALSE(fs::exists(data("chap3.bak")));
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(Authoring, AFailedSaveKeepsTheEditOpen) {
    start_on("Glaciers");
    chapter().Command4_Click();
    textarea().Text3.Text = "Typed text";
    // The page's header cannot be found: the file changed behind the edit's back.
    std::string changed = original3_;
    changed.replace(changed.find("\"Glaciers\",3,"), 13, "\"Glaciers\",9,");
    write_file(data("chap3.inf"), changed);
    p().answer_msgbox(forms::vbOK);
    chapter().Command4_Click();
    EXPECT_EQ(TextEditing, 1);
    EXPECT_TRUE(textarea().Text3.Visible);
    EXPECT_EQ(textarea().Text3.Text.get(), "Typed text");
    EXPECT_TRUE(read_file(data("chap3.inf")) == changed);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(Authoring, AddStepOnPage3Of5) {
    start_on("Glaciers");
    ASSERT_EQ(CurrentPage, 3);
    const std::string layout = LayoutCode;  // the new page takes the shown page's layout
    chapter().Command6_Click();
    const std::string after = read_file(data("chap3.inf"));
    EXPECT_EQ(pages(after, 4),
              (std::vector<std::string>{"Maps and Projections:1", "World Map:2", "New Step:3", "Glaciers:4",
                                        "Rivers and Deltas:5", "Glossary of Earth Science:6"}));
    EXPECT_EQ(count_line_of_section4(after), "6,0");
    EXPECT_NE(
        after.find("\"New Step\",3,glacier.bmp," + layout + ",0\r\n#\r\n\"Glaciers\",4,glacier.bmp,a,0\r\n"),
        std::string::npos);
    EXPECT_EQ(before_section4(after), before_section4(original3_));
    EXPECT_EQ(read_file(data("chap3.bak")), original3_);
    EXPECT_NE(read_file(program("menu.dat")).find("\r\n3-4=6\r\n"), std::string::npos);
    // The old page 3's record now leads to the new, empty page.
    EXPECT_EQ(PageTitle, "New Step");
}

TEST_F(Authoring, DeleteStepAndItsRefusalOnAOnePageSection) {
    start_on("World Map");
    p().answer_msgbox(forms::vbOK);
    chapter().Command7_Click();
    const std::string after = read_file(data("chap3.inf"));
    EXPECT_EQ(pages(after, 4),
              (std::vector<std::string>{"Maps and Projections:1", "Glaciers:2", "Rivers and Deltas:3",
                                        "Glossary of Earth Science:4"}));
    EXPECT_EQ(count_line_of_section4(after), "4,0");
    EXPECT_EQ(before_section4(after), before_section4(original3_));
    EXPECT_EQ(PageTitle, "Glaciers");

    // Chapter 4 has one page: the question, then the refusal, and nothing written.
    open_page("Yearbook: Antarctica");
    ASSERT_EQ(CurrentChapter, 4);
    const std::string chap4 = read_file(data("chap4.inf"));
    p().answer_msgbox(forms::vbOK);
    p().answer_msgbox(forms::vbOK);
    chapter().Command7_Click();
    EXPECT_EQ(read_file(data("chap4.inf")), chap4);
    EXPECT_FALSE(fs::exists(data("chap4.bak")));
    // Cancel to the question does nothing either.
    open_page("Glaciers");
    const std::string now = read_file(data("chap3.inf"));
    p().answer_msgbox(forms::vbCancel);
    chapter().Command7_Click();
    EXPECT_EQ(read_file(data("chap3.inf")), now);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(Authoring, MovePage) {
    struct Case {
        const char* from;
        const char* answer;
        std::vector<std::string> order;  // section 4's titles afterwards
    };
    const std::vector<std::string> same = {"Maps and Projections", "World Map", "Glaciers",
                                           "Rivers and Deltas", "Glossary of Earth Science"};
    const Case cases[] = {
        {"World Map",
         "4",
         {"Maps and Projections", "Glaciers", "World Map", "Rivers and Deltas", "Glossary of Earth Science"}},
        {"Rivers and Deltas",
         "1",
         {"Rivers and Deltas", "Maps and Projections", "World Map", "Glaciers", "Glossary of Earth Science"}},
        {"Glaciers", "3", same},
        {"Glaciers", "abc", same},
        {"Glaciers", "0", same},
        {"Glaciers", "99999", same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.answer);
        start_on(c.from);
        ASSERT_TRUE(chapter().panel3d5.Visible);
        answer_input(c.answer);
        p().answer_msgbox(forms::vbOK);  // "Page has been moved." or the number's refusal
        chapter().Command5_Click();
        const std::string after = read_file(data("chap3.inf"));
        std::vector<std::string> got = pages(after, 4);
        std::vector<std::string> expected;
        for (size_t i = 0; i < c.order.size(); ++i)
            expected.push_back(c.order[i] + ":" + std::to_string(i + 1));
        EXPECT_EQ(got, expected);
        EXPECT_EQ(before_section4(after), before_section4(original3_));
        if (c.order == same) {
            EXPECT_EQ(after, original3_);
        }
        EXPECT_TRUE(p().unanswered().empty());
    }
}

TEST_F(Authoring, HeadingRenamesThePageThroughTheNameDialog) {
    start_on("Glaciers");
    // Cancel and an unchanged OK write nothing.
    p().on_modal("Develop2", [](forms::Form& f) { static_cast<Develop2_form&>(f).Command2_Click(); });
    chapter().Command9_Click();
    p().on_modal("Develop2", [](forms::Form& f) { static_cast<Develop2_form&>(f).OK_click(); });
    chapter().Command9_Click();
    EXPECT_EQ(read_file(data("chap3.inf")), original3_);

    bool shown = false;
    p().on_modal("Develop2", [&](forms::Form& f) {
        auto& d = static_cast<Develop2_form&>(f);
        EXPECT_EQ(d.Label1.Caption.get(), "Edit Textbox heading...");
        EXPECT_EQ(d.Text1.Text.get(), "Glaciers");
        d.Text1.Text = "Ice Sheets";
        if (!shown) shot("name_dialog");
        shown = true;
        d.OK_click();
    });
    chapter().Command9_Click();
    const std::string after = read_file(data("chap3.inf"));
    // The header keeps its picture, layout and media fields; the text stays.
    EXPECT_NE(after.find("\r\n\"Ice Sheets\",3,glacier.bmp,a,0\r\n"), std::string::npos);
    EXPECT_EQ(after.size(),
              original3_.size() + std::string("Ice Sheets").size() - std::string("Glaciers").size());
    EXPECT_EQ(PageTitle, "Ice Sheets");

    // An empty title is refused.
    p().on_modal("Develop2", [](forms::Form& f) {
        auto& d = static_cast<Develop2_form&>(f);
        d.Text1.Text = "";
        d.OK_click();
    });
    p().answer_msgbox(forms::vbOK);
    chapter().Command9_Click();
    EXPECT_EQ(read_file(data("chap3.inf")), after);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(Authoring, HyperTextRelatesTwoPagesInBothFiles) {
    start_on("Glaciers");
    const std::string glaciers = data("data/G/Glaciers.695"), geysers = data("data/G/Geysers.623");
    // An empty answer changes nothing.
    answer_input("");
    chapter().Command2_Click();
    const std::string before = read_file(glaciers);

    answer_input("Geysers");
    p().answer_msgbox(forms::vbOK);  // "Related Topics = 2- Geysers"
    p().answer_msgbox(forms::vbOK);  // "Total Pictures = 0- Geysers"
    chapter().Command2_Click();
    EXPECT_EQ(read_file(glaciers),
              "1\r\nglacier.bmp,0,\"A valley glacier between mountain peaks\"\r\n#Geysers\r\n"
              "#Mountain Building\r\n#Rivers and Deltas\r\n");
    // The other page has no elements: its list starts with its "#" lines.
    EXPECT_EQ(read_file(geysers), "#Glaciers\r\n#Volcanoes\r\n");
    EXPECT_EQ(PageTitle, "Glaciers");
    EXPECT_EQ(RelatedCount, 3);
    EXPECT_NE(before, read_file(glaciers));
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(Authoring, RemovePicDropsTheShownElement) {
    start_on("Glaciers");
    const std::string glaciers = data("data/G/Glaciers.695");
    const std::string before = read_file(glaciers);
    p().answer_msgbox(forms::vbCancel);
    chapter().Command20_Click();
    EXPECT_EQ(read_file(glaciers), before);
    // The last element goes: the list keeps its topics and writes no count of 0.
    p().answer_msgbox(forms::vbOK);
    chapter().Command20_Click();
    EXPECT_EQ(read_file(glaciers), "#Mountain Building\r\n#Rivers and Deltas\r\n");
    EXPECT_EQ(MediaCount, 0);
    // Nothing left to remove: refused with a message, the file stays.
    p().answer_msgbox(forms::vbOK);
    p().answer_msgbox(forms::vbOK);
    chapter().Command20_Click();
    EXPECT_EQ(read_file(glaciers), "#Mountain Building\r\n#Rivers and Deltas\r\n");
    EXPECT_TRUE(p().unanswered().empty());
}

// ---- Chapter manager -----------------------------------------------------------------------

struct ManagerCase {
    const char* name;
    std::function<void(chapter_man_form&, forms::harness::Program&)> act;
    std::function<void(const std::string& menu, const std::function<std::string(const std::string&)>& data,
                       const std::function<std::string(const std::string&)>& before)>
        check;
};

std::vector<std::string> lines_of(const std::string& text) {
    return authoring::split_lines(text);
}

// The lines of menu.dat from the line `first` on, `n` of them.
std::vector<std::string> menu_lines(const std::string& menu, const std::string& first, size_t n) {
    auto l = lines_of(menu);
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == first)
            return std::vector<std::string>(l.begin() + i, l.begin() + std::min(l.size(), i + n));
    return {};
}

TEST_F(Authoring, ChapterManagerCommands) {
    using V = std::vector<std::string>;
    const ManagerCase cases[] = {
        {"add a chapter before chapter 2",
         [](chapter_man_form& f, forms::harness::Program&) {
             f.List1.ListIndex = 1;
             f.Command1_Click();
             EXPECT_EQ(f.Text1.Text.get(), "New Chapter");
             EXPECT_EQ(f.List2.item(0), "New Section");
         },
         [](const std::string& menu, auto data, auto before) {
             EXPECT_EQ(lines_of(menu)[4], " 36 ");
             EXPECT_EQ(
                 menu_lines(menu, "\"New Chapter\",\"0\"", 4),
                 (V{"\"New Chapter\",\"0\"", "1", "\"New Section\",\"0\"", "\"Encyclopedia A-Z\",\"0\""}));
             EXPECT_EQ(data("chap2.inf"),
                       "1#\r\n1,0\r\n\"New Section\",1,0,nosound,0\r\n  This is some sample text "
                       "for the new section.\r\n#\r\n!,!,!,!,!\r\n");
             EXPECT_EQ(data("chap3.inf"), before("chap2.inf"));
             EXPECT_EQ(data("chap36.inf"), before("chap35.inf"));
             EXPECT_EQ(data("chap1.inf"), before("chap1.inf"));
         }},
        {"add a chapter at the end",
         [](chapter_man_form& f, forms::harness::Program&) {
             f.List1.ListIndex = f.List1.ListCount - 1;
             f.Command1_Click();
         },
         [](const std::string& menu, auto data, auto before) {
             auto l = lines_of(menu);
             EXPECT_EQ(V(l.end() - 4, l.end()),
                       (V{"\"New Chapter\",\"0\"", "1", "\"New Section\",\"0\"", "#"}));
             EXPECT_EQ(data("chap35.inf"), before("chap35.inf"));
             EXPECT_NE(data("chap36.inf").find("New Section"), std::string::npos);
         }},
        {"remove chapter 2",
         [](chapter_man_form& f, forms::harness::Program& p) {
             f.List1.ListIndex = 1;
             p.answer_msgbox(forms::vbOK);
             f.Command2_Click();
             EXPECT_EQ(f.List1.ListIndex, 1);
         },
         [](const std::string& menu, auto data, auto before) {
             EXPECT_EQ(lines_of(menu)[4], " 34 ");
             EXPECT_EQ(menu.find("Encyclopedia A-Z"), std::string::npos);
             EXPECT_EQ(data("chap2.inf"), before("chap3.inf"));
             EXPECT_EQ(data("chap34.inf"), before("chap35.inf"));
             EXPECT_FALSE(fs::exists(data("chap35.inf")));
         }},
        {"rename chapter 1",
         [](chapter_man_form& f, forms::harness::Program&) {
             f.Text1.Text = "Space";
             f.command3_click();
         },
         [](const std::string& menu, auto, auto) {
             auto l = lines_of(menu);
             EXPECT_EQ(V(l.begin(), l.begin() + 7), (V{"Tolvar Encyclopedia 99", "tolvar99.exe", "", "#",
                                                       " 35 ", "\"Space\", \"0\"", " 3 "}));
             EXPECT_EQ(menu_lines(menu, "\"Music History\", \"0\"", 2),
                       (V{"\"Music History\", \"0\"", " 3 "}));
             EXPECT_EQ(menu.find("[sparts]"), std::string::npos);
         }},
        {"insert a section before section 2 of chapter 3",
         [](chapter_man_form& f, forms::harness::Program&) {
             f.List1.ListIndex = 2;
             f.List2.ListIndex = 1;
             f.Command5_Click();
             EXPECT_EQ(f.List2.ListIndex, 1);
         },
         [](const std::string& menu, auto data, auto before) {
             EXPECT_EQ(
                 menu_lines(menu, "\"Earth Science\",\"0\"", 4),
                 (V{"\"Earth Science\",\"0\"", " 5 ", "\"Earth Science\",\"0\"", "\"New Section\",\"0\""}));
             const std::string old = before("chap3.inf"), now = data("chap3.inf");
             const std::string inserted =
                 "2#\r\n1,0\r\n\"New Section\",1,0,0,0\r\n  This is some sample text for "
                 "the new section.\r\n#\r\n!,!,!,!,!\r\n3#\r\n";
             size_t at = old.find("\r\n2#\r\n") + 2;
             std::string expected = old.substr(0, at) + inserted + old.substr(at + 4);
             for (const char* m : {"4#", "3#"}) {
                 std::string from = std::string("\r\n") + m + "\r\n";
                 std::string to = std::string("\r\n") + char(m[0] + 1) + "#\r\n";
                 size_t k = expected.rfind(from);
                 expected.replace(k, from.size(), to);
             }
             EXPECT_EQ(now, expected);
         }},
        {"append a section to chapter 3",
         [](chapter_man_form& f, forms::harness::Program&) {
             f.List1.ListIndex = 2;
             f.List2.ListIndex = f.List2.ListCount - 1;
             f.Command5_Click();
         },
         [](const std::string& menu, auto data, auto before) {
             EXPECT_EQ(menu_lines(menu, "\"Maps and Landscapes\",\"0\"", 3),
                       (V{"\"Maps and Landscapes\",\"0\"", "New Section,0", "\"Antarctica\",\"0\""}));
             EXPECT_EQ(data("chap3.inf"),
                       before("chap3.inf") +
                           "5#\r\n1,0\r\n\"New Section\",1,temp.bmp,a,0\r\n  This is some sample "
                           "text for the new section.\r\n#\r\n!,!,!,!,!\r\n");
         }},
        {"remove section 1 of chapter 3",
         [](chapter_man_form& f, forms::harness::Program& p) {
             f.List1.ListIndex = 2;
             f.List2.ListIndex = 0;
             p.answer_msgbox(forms::vbOK);
             f.Command4_Click();
         },
         [](const std::string& menu, auto data, auto before) {
             EXPECT_EQ(menu_lines(menu, "\"Earth Science\",\"0\"", 3),
                       (V{"\"Earth Science\",\"0\"", " 3 ", "\"The Restless Earth\",\"0\""}));
             const std::string old = before("chap3.inf");
             std::string expected = old.substr(old.find("\r\n2#\r\n") + 2);
             for (const char* m : {"2#", "3#", "4#"}) {
                 std::string from = std::string("\r\n") + m + "\r\n";
                 std::string to = std::string("\r\n") + char(m[0] - 1) + "#\r\n";
                 if (std::string(m) == "2#") {
                     expected.replace(0, 2, "1#");
                     continue;
                 }
                 expected.replace(expected.find(from), from.size(), to);
             }
             EXPECT_EQ(data("chap3.inf"), expected);
         }},
        {"rename a section and its subtitle",
         [](chapter_man_form& f, forms::harness::Program&) {
             f.List1.ListIndex = 0;
             f.List2.ListIndex = 2;
             f.Text2.Text = "Watching the Sky";
             f.Text3.Text = "Telescopes";
             f.Command6_Click();
         },
         [](const std::string& menu, auto, auto) {
             EXPECT_EQ(menu_lines(menu, "\"Stars and Galaxies\",\"0\"", 2),
                       (V{"\"Stars and Galaxies\",\"0\"", "\"Watching the Sky\",\"Telescopes\""}));
         }},
        {"refused names change nothing",
         [](chapter_man_form& f, forms::harness::Program& p) {
             for (const char* bad : {"", "Say \"hi\""}) {
                 f.Text1.Text = bad;
                 p.answer_msgbox(forms::vbOK);
                 f.command3_click();
             }
             // The only chapter check does not apply; Cancel to the question changes nothing.
             p.answer_msgbox(forms::vbCancel);
             f.Command2_Click();
         },
         [](const std::string& menu, auto, auto before) { EXPECT_EQ(menu, before("../program/menu.dat")); }},
    };
    for (const ManagerCase& c : cases) {
        SCOPED_TRACE(c.name);
        start_on("");
        std::map<std::string, std::string> old;
        for (const auto& e : fs::directory_iterator(root_ / "tolvar99"))
            if (e.path().extension() == ".inf")
                old[e.path().filename().string()] = read_file(e.path().string());
        old["../program/menu.dat"] = read_file(program("menu.dat"));
        bool ran = false;
        p().on_modal("chapter_man", [&](forms::Form& f) {
            auto& man = static_cast<chapter_man_form&>(f);
            ran = true;
            c.act(man, p());
            if (std::string(c.name) == "insert a section before section 2 of chapter 3")
                shot("chapter_manager");
            man.Command7_Click();
        });
        chapter().Command1_Click();
        EXPECT_TRUE(ran);
        const std::string menu = read_file(program("menu.dat"));
        c.check(
            menu, [this](const std::string& n) { return read_file(data(n)); },
            [&old](const std::string& n) { return old[n]; });
        // After Done the main chapter table is menu.dat's.
        authoring::Lines l = authoring::split_lines(menu);
        ASSERT_GT(l.size(), 4u);
        EXPECT_EQ(" " + std::to_string(ChapterCount) + " ", l[4] == "35" ? " 35 " : l[4]);
        EXPECT_TRUE(p().unanswered().empty());
    }
}

// The "#" line of section 1's last page in chapter 3 made "c", before the section's end and
// section 2's marker: removing section 2 removes that section alone, the later sections
// renumbered, and the damaged line is the page's "#" again. The chapter file is named as
// damaged.
TEST_F(Authoring, ChapterManagerRemovesTheSectionAfterAPageWhoseEndLineIsDamaged) {
    start_on("");
    const std::string sound = read_file(data("chap3.inf"));
    const size_t end_line = sound.find("\r\n#\r\n!,!,!,!,!\r\n2#\r\n");
    ASSERT_NE(end_line, std::string::npos);
    std::string damaged = sound;
    damaged[end_line + 2] = 'c';
    write_file(data("chap3.inf"), damaged);
    // The sound file without section 2, the later markers one lower.
    const size_t second = sound.find("\r\n2#\r\n") + 2, third = sound.find("\r\n3#\r\n") + 2;
    std::string expected = sound.substr(0, second) + "2#" + sound.substr(third + 2);
    expected.replace(expected.find("\r\n4#\r\n"), 6, "\r\n3#\r\n");
    std::vector<std::string> told;
    note_messages(told);
    p().on_modal("chapter_man", [&](forms::Form& f) {
        auto& man = static_cast<chapter_man_form&>(f);
        man.List1.ListIndex = 2;
        man.List2.ListIndex = 1;
        p().answer_msgbox(forms::vbOK);
        man.Command4_Click();
        man.Command7_Click();
    });
    chapter().Command1_Click();
    EXPECT_EQ(read_file(data("chap3.inf")), expected);
    EXPECT_EQ(told, std::vector<std::string>{"The chapter file " + data("chap3.inf") + " is damaged."});
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(Authoring, ChapterManagerRefusesAMenuFileItCannotReadWhole) {
    start_on("");
    const std::string damaged =
        "Tolvar Encyclopedia 99\r\ntolvar99.exe\r\n#\r\n 3 \r\n\"Astronomy\", \"0\"\r\n 2 \r\n";
    write_file(program("menu.dat"), damaged);
    p().on_modal("chapter_man", [&](forms::Form& f) {
        auto& man = static_cast<chapter_man_form&>(f);
        EXPECT_EQ(man.List1.item(0), "Astronomy");
        p().answer_msgbox(forms::vbOK);
        man.Command1_Click();
        man.Command7_Click();
    });
    chapter().Command1_Click();
    EXPECT_EQ(read_file(program("menu.dat")), damaged);
    EXPECT_TRUE(p().unanswered().empty());
}

// ---- Outside tools and authoring mode ------------------------------------------------------

void write_recorder(const fs::path& path, const fs::path& record) {
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string()
                        << ".part'\nmv '" << record.string() << ".part' '" << record.string() << "'\n";
    ::chmod(path.c_str(), 0755);
}

// Waits up to a minute: an outside program may start slowly on a busy machine.
bool wait_for(const fs::path& path) {
    for (int i = 0; i < 6000 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(path);
}

TEST_F(Authoring, SpellerStartsTheWordProcessorNamedInWinIni) {
    start_on("Glaciers");
    fs::create_directories(root_ / "tools");
    rt::set_drive('Q', (root_ / "tools").string());
    write_recorder(root_ / "tools" / "fakeword", root_ / "args.txt");
    struct Case {
        const char* name;
        std::string win_ini;
        bool found;
    };
    const Case cases[] = {
        {"missing", "", false},
        {"garbage", "\x01\x02,,,\r\n[embedding\r\n\"\"\"\r\n,,,,,,,,\r\n", false},
        {"other programs only", "[Embedding]\r\nPackage=Package,Package,packager.exe,picture\r\n[Next]\r\n",
         false},
        {"a missing Word", "[embedding]\r\nWord=Word Document,Word Document,Q:\\nothere.exe,picture\r\n",
         false},
        {"Word 6",
         "[windows]\r\nx=1\r\n[EMBEDDING]\r\nPackage=Package,Package,packager.exe,picture\r\n"
         "Word.Document.6=Microsoft Word 6.0 Document,Microsoft Word 6.0 "
         "Document,Q:\\FAKEWORD.EXE,picture\r\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(root_ / "args.txt");
        if (c.win_ini.empty())
            fs::remove(root_ / "windows" / "win.ini");
        else
            write_file(windows_file("win.ini"), c.win_ini);
        if (!c.found) p().answer_msgbox(forms::vbOK);
        chapter().Command14_Click();
        EXPECT_TRUE(p().unanswered().empty());
        if (!c.found) continue;
        ASSERT_TRUE(wait_for(root_ / "args.txt"));
        EXPECT_EQ(read_file((root_ / "args.txt").string()),
                  (root_ / "tolvar99" / "chap3.inf").string() + "\n");
        EXPECT_TRUE(chapter().tcontents.Visible);  // the contents screen is shown
    }
    rt::set_drive('Q', "");
}

TEST_F(Authoring, HotspotStartsTheEditorOnThePictureAndExtraOpensChapter13) {
    start_on("Glaciers");
    write_recorder(root_ / "program" / "hotspot", root_ / "hotspot.txt");
    chapter().Command17_Click();
    ASSERT_TRUE(wait_for(root_ / "hotspot.txt"));
    EXPECT_EQ(read_file((root_ / "hotspot.txt").string()), rt::map_path(PictureDir + PictureFile) + "\n");
    // Without the editor the command says so.
    fs::remove(root_ / "program" / "hotspot");
    p().answer_msgbox(forms::vbOK);
    chapter().Command18_Click();

    chapter().Command23_Click();
    p().advance(20);
    EXPECT_EQ(CurrentChapter, 13);
    EXPECT_EQ(CurrentSection, 1);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(Authoring, IndexWithoutTheToolSaysSo) {
    start_on("Glaciers");
    // The book comes with the tool in its program folder.
    EXPECT_EQ(::access((root_ / "program" / "indexer").c_str(), X_OK), 0);
    fs::remove(root_ / "program" / "indexer");
    p().answer_msgbox(forms::vbOK);
    chapter().Command13_Click();
    EXPECT_TRUE(p().unanswered().empty());
}

// Waits until a file written in `folder` now gets a later time than `stamp`, so that a file
// written after it is told from the one of `stamp` by its time: the file system's clock moves
// in steps of some milliseconds. False when it does not within a second (times the patience).
bool clock_passes(const fs::path& folder, fs::file_time_type stamp) {
    const fs::path probe = folder / "clock-probe";
    const bool passed = forms::harness::wait_for(
        [&] {
            std::ofstream(probe) << 'x';
            std::error_code ec;
            return fs::last_write_time(probe, ec) > stamp;
        },
        1000);
    fs::remove(probe);
    return passed;
}

// Waits until the tool has replaced encyc.inf (its last step), up to a minute.
bool index_rewritten(const fs::path& encyc, fs::file_time_type before) {
    for (int i = 0; i < 6000; ++i) {
        std::error_code ec;
        if (fs::exists(encyc) && fs::last_write_time(encyc, ec) != before &&
            !fs::exists(encyc.string() + ".tmp"))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(Authoring, IndexRebuildsTheTitleIndexFromTheEditedFiles) {
    start_on("Glaciers");
    const fs::path encyc = root_ / "program" / "encyc.inf";
    const std::string original_index = read_file(encyc.string());
    // An unedited book indexes to the same files.
    auto stamp = fs::last_write_time(encyc);
    ASSERT_TRUE(clock_passes(encyc.parent_path(), stamp));
    p().answer_msgbox(forms::vbOK);
    chapter().Command13_Click();
    ASSERT_TRUE(index_rewritten(encyc, stamp));
    EXPECT_EQ(read_file(encyc.string()), original_index);

    // After Add Step the new page has its record and the page list its six pages.
    open_page("Glaciers");
    chapter().Command6_Click();
    stamp = fs::last_write_time(encyc);
    ASSERT_TRUE(clock_passes(encyc.parent_path(), stamp));
    p().answer_msgbox(forms::vbOK);
    chapter().Command13_Click();
    ASSERT_TRUE(index_rewritten(encyc, stamp));
    EXPECT_EQ(fs::file_size(root_ / "program" / "c3s4n.idx"), 6u * 7u);
    // Every record leads to a header line of its own title in its chapter file (each file
    // read once: the book's 1,300 records lie in a few of them).
    const std::string index = read_file(encyc.string());
    std::map<int, std::string> chapter_files;
    int checked = 0;
    for (size_t at = 0; at + 133 <= index.size(); at += 133) {
        const std::string r = index.substr(at, 133);
        const long offset = std::stol(r.substr(105, 8));
        const int chapter = std::stoi(r.substr(113, 3));
        if (!chapter_files.count(chapter))
            chapter_files[chapter] = read_file(data("chap" + std::to_string(chapter) + ".inf"));
        const std::string& text = chapter_files[chapter];
        ASSERT_GE(offset, 1);
        ASSERT_EQ(text.substr(offset - 1, 1), "\"") << r;
        ++checked;
    }
    EXPECT_GT(checked, 0);
    open_page("New Step");
    EXPECT_EQ(PageTitle, "New Step");
    EXPECT_EQ(CurrentPage, 3);
    open_page("Glossary of Earth Science");
    EXPECT_EQ(CurrentPage, 6);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(Authoring, AuthoringModeComesOnlyFromItsSettingAndIsKept) {
    start_on("Glaciers");
    chapter_form& m = chapter();
    EXPECT_FALSE(m.Panel3D1.Visible);
    EXPECT_FALSE(AUTHORING_MODE());

    prepare();
    write_file(windows_file("tolvar99.ini"), "[Tolvar Encyclopedia 99]\r\nAUTHORING=1\r\n");
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("noprint"));
    open_page("Glaciers");
    chapter_form& a = chapter();
    EXPECT_TRUE(AUTHORING_MODE());
    EXPECT_TRUE(a.Command5.Visible && a.Command18.Visible && a.Command19.Visible);
    EXPECT_FALSE(a.Command24.Visible);  // the check mode stays off
    EXPECT_TRUE(a.Command4.Enabled);    // a page replaced the contents screen
    shot("toolbar");
    SAVE_SETTINGS();
    EXPECT_NE(read_file(windows_file("tolvar99.ini")).find("AUTHORING=1"), std::string::npos);
}

// The hypertext editor opens from its button beside the other developer buttons under the
// editing toolbar, once a page shows, on that page's references: a topic found and taken
// there is written into the page's block of hytext.inf, and the next opening lists it.
TEST_F(Authoring, HyperTextAddingOpensFromItsButtonOnThePageShown) {
    prepare();
    write_file(windows_file("tolvar99.ini"), "[Tolvar Encyclopedia 99]\r\nAUTHORING=1\r\n");
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("noprint"));
    chapter_form& m = chapter();
    ASSERT_TRUE(AUTHORING_MODE());
    EXPECT_TRUE(m.Command25.Visible);
    EXPECT_FALSE(m.Command25.Enabled);  // no page yet: no references to edit
    open_page("Saturn");
    ASSERT_TRUE(m.Command25.Enabled);
    shot("hypertext_button");

    const std::string refs = program("hytext.inf");
    const std::string before = read_file(refs);
    const std::string block = "\"Saturn#.\"\r\n\"Jupiter\"\r\n\"The Sun\"\r\n#\r\n";
    ASSERT_NE(before.find(block), std::string::npos);
    std::vector<std::string> listed;
    p().on_modal("hypertext_add", [&](forms::Form& f) {
        auto& d = dynamic_cast<hypertext_add_form&>(f);
        p().advance(5);
        for (int32_t i = 0; i < d.List1.ListCount; ++i) listed.emplace_back(d.List1.List(i));
        EXPECT_EQ(d.Text1.Text.get(), "");  // the subject box opens empty
        p().type("hypertext_add.Text1", "mercur");
        p().click("hypertext_add.Command1");  // Search
        EXPECT_EQ(d.array_list.ListCount, 1);
        p().click("hypertext_add.array_list", 20, 6);  // its first row: take it
        shot("hypertext_dialog");
        p().click("hypertext_add.Command3");  // Write HyperText Code
    });
    p().click("chapter.Command25");
    p().advance(5);
    EXPECT_EQ(listed, (std::vector<std::string>{"Jupiter", "The Sun"}));
    std::string after = before;
    after.replace(after.find(block), block.size(),
                  "\"Saturn#.\"\r\n\"Jupiter\"\r\n\"Mercury\"\r\n\"The Sun\"\r\n#\r\n");
    EXPECT_EQ(read_file(refs), after);
    EXPECT_EQ(forms::loaded_form<hypertext_add_form>(), nullptr);

    // Opened again, on the page shown then: its list read afresh.
    listed.clear();
    p().on_modal("hypertext_add", [&](forms::Form& f) {
        auto& d = dynamic_cast<hypertext_add_form&>(f);
        for (int32_t i = 0; i < d.List1.ListCount; ++i) listed.emplace_back(d.List1.List(i));
        p().click("hypertext_add.Command2");  // Exit
    });
    p().click("chapter.Command25");
    EXPECT_EQ(listed, (std::vector<std::string>{"Jupiter", "Mercury", "The Sun"}));
    EXPECT_EQ(read_file(refs), after);
    EXPECT_TRUE(p().unanswered().empty());
}

// Started on a page (/p=), the contents screen never shown: the page commands sleep until a
// page replaces the contents screen, but the hypertext editor's button is on top of the
// chapter bar and awake, and opens on that page's references. On the contents screen no page
// shows and it sleeps again.
TEST_F(Authoring, HyperTextAddingOpensOnThePageTheViewerStartedOn) {
    prepare();
    write_file(windows_file("tolvar99.ini"), "[Tolvar Encyclopedia 99]\r\nAUTHORING=1\r\n");
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("noprint /p=\"Saturn\""));
    p().advance(20);
    chapter_form& m = chapter();
    ASSERT_TRUE(AUTHORING_MODE());
    ASSERT_EQ(PageTitle, "Saturn");
    EXPECT_FALSE(m.Command4.Enabled);
    shot("hypertext_button_on_start_page");

    std::vector<std::string> listed;
    p().on_modal("hypertext_add", [&](forms::Form& f) {
        auto& d = dynamic_cast<hypertext_add_form&>(f);
        for (int32_t i = 0; i < d.List1.ListCount; ++i) listed.emplace_back(d.List1.List(i));
        p().click("hypertext_add.Command2");  // Exit
    });
    p().click("chapter.Command25");
    p().advance(5);
    EXPECT_EQ(listed, (std::vector<std::string>{"Jupiter", "The Sun"}));
    EXPECT_TRUE(p().unanswered().empty());

    p().click("chapter.return_to");
    p().advance(20);
    ASSERT_TRUE(m.tcontents.Visible);
    EXPECT_FALSE(m.Command25.Enabled);
}

// Edit Text does nothing at all on the pages of the book's second chapter (the Encyclopedia
// A-Z), nor does Edit Cap on any page: no edit box, no message, no file written. Edit Text
// opens its edit on a page of another chapter.
TEST_F(Authoring, EditTextRestsOnTheEncyclopediaAToZAndEditCapEverywhere) {
    start_book_authoring();
    chapter_form& m = chapter();
    const std::string chap2 = read_file(data("chap2.inf"));
    open_page("Curie, Marie");
    ASSERT_EQ(CurrentChapter, 2);
    ASSERT_TRUE(m.Command4.Enabled && m.Command8.Enabled);
    for (const char* button : {"chapter.Command4", "chapter.Command8"}) {
        p().click(button);
        p().advance(5);
        EXPECT_EQ(TextEditing, 0) << button;
        EXPECT_FALSE(textarea().Text3.Visible) << button;
        EXPECT_TRUE(textarea().Picture1.Visible) << button;
    }
    EXPECT_EQ(read_file(data("chap2.inf")), chap2);
    EXPECT_FALSE(fs::exists(data("chap2.bak")));

    open_page("Glaciers");
    p().click("chapter.Command8");
    p().advance(5);
    EXPECT_EQ(TextEditing, 0);
    p().click("chapter.Command4");
    p().advance(5);
    EXPECT_EQ(TextEditing, 1);
    EXPECT_TRUE(textarea().Text3.Visible);
    p().answer_msgbox(forms::vbNo);  // closed unchanged: its question, No
    p().click("chapter.Command4");
    EXPECT_EQ(TextEditing, 0);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(Authoring, TheChapterListScrollsWithTheWheelAndItsBar) {
    start_on("");
    bool ran = false;
    p().on_modal("chapter_man", [&](forms::Form& f) {
        auto& man = static_cast<chapter_man_form&>(f);
        ran = true;
        p().pump();
        forms::ListBox& l = man.List1;
        ASSERT_EQ(l.ListCount, 36);  // 35 chapters and the end entry
        const int rows = l.visible_rows(), row = l.item_height_pixels();
        ASSERT_LT(rows, 36);
        EXPECT_TRUE(l.scroll_bar_shown());
        p().wheel("chapter_man.List1", -1);
        EXPECT_EQ(l.TopIndex, 3);
        p().wheel("chapter_man.List1", -20);
        EXPECT_EQ(l.TopIndex, 36 - rows);
        if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
            p().save_screen(std::string(keep) + "/chapter_manager_scrolled.png");
        // The row under the pointer is the one chosen: the last chapter.
        p().click("chapter_man.List1", 20, 2 + (rows - 2) * row + row / 2);
        EXPECT_EQ(l.ListIndex, 34);
        EXPECT_EQ(man.Text1.Text.get(), l.List(34));
        man.Command7_Click();
    });
    chapter().Command1_Click();
    EXPECT_TRUE(ran);
}

}  // namespace

namespace {

class EditedChapterFile : public Authoring {
  protected:
    // The book in authoring mode, its editing toolbar shown.
    void start_authoring(const std::string& arguments = "noprint") {
        prepare();
        write_file(windows_file("tolvar99.ini"), "[Tolvar Encyclopedia 99]\r\nAUTHORING=1\r\n");
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show(arguments));
    }
    // What the reader sees of the page: its title, its heading line, where the text starts
    // and the page counter of the text window's strip.
    void expect_page(const std::string& title, const std::string& body_start, const std::string& counter) {
        EXPECT_EQ(PageTitle, title);
        EXPECT_EQ(PageHeading, title);
        EXPECT_EQ(PageText.rfind("\\H" + title + "\\h\\b\\p" + body_start, 0), 0u) << PageText;
        EXPECT_EQ(textarea().aheading.Tag.get(), counter);
    }
    // The title index's offset of a page, and whether it is at that page's header line.
    bool index_offset_is_right(const std::string& title) {
        shell::TitleIndex index((root_ / "program" / "encyc.inf").string());
        const int32_t n = index.find_title(shell::title_key(title));
        auto r = index.record(n);
        if (!r) return false;
        const std::string text = read_file(data("chap" + std::to_string(r->Chapter) + ".inf"));
        return r->ArticleOffset >= 1 &&
               text.compare(size_t(r->ArticleOffset - 1), title.size() + 3, "\"" + title + "\",") == 0;
    }
};

}  // namespace

// Editing a page's text makes it longer: the pages after it in the chapter file move, and
// the title index keeps their old offsets until the indexing tool runs. Next Page, a restart
// on one of them and a search for it still open each page whole; Index puts the offsets right.
TEST_F(EditedChapterFile, ThePagesAfterAnEditedPageOpenWhole) {
    start_authoring();
    open_page("Glaciers");
    expect_page("Glaciers", "A glacier is a large", "3/5");
    p().click("chapter.Command4");
    ASSERT_TRUE(textarea().Text3.Visible);
    p().type("textarea.Text3", "Thirty more characters of ice.");
    p().click("chapter.Command4");
    EXPECT_FALSE(textarea().Text3.Visible);
    EXPECT_NE(read_file(data("chap3.inf")).find("Thirty more characters of ice."), std::string::npos);
    EXPECT_FALSE(index_offset_is_right("Rivers and Deltas"));
    shot("edited_glaciers");

    p().click("chapter.next_step");
    p().advance(20);
    expect_page("Rivers and Deltas", "A river is a natural stream", "4/5");
    shot("next_after_edit");
    p().click("chapter.next_step");
    p().advance(20);
    expect_page("Glossary of Earth Science", "A glossary of the words", "5/5");

    // A restart on the page.
    ASSERT_TRUE(restart("noprint /p=\"Rivers and Deltas\""));
    p().advance(20);
    expect_page("Rivers and Deltas", "A river is a natural stream", "4/5");

    // Index: the tool of the book's program folder rebuilds the title index.
    const fs::path encyc = root_ / "program" / "encyc.inf";
    const auto stamp = fs::last_write_time(encyc);
    ASSERT_TRUE(clock_passes(encyc.parent_path(), stamp));
    p().answer_msgbox(forms::vbOK);
    p().click("chapter.Command13");
    ASSERT_TRUE(index_rewritten(encyc, stamp));
    EXPECT_TRUE(index_offset_is_right("Rivers and Deltas"));
    EXPECT_TRUE(index_offset_is_right("Glossary of Earth Science"));
    open_page("Glossary of Earth Science");
    expect_page("Glossary of Earth Science", "A glossary of the words", "5/5");
    EXPECT_TRUE(p().unanswered().empty());
}

// Glaciers' "#" line made "c", blank, emptied, removed or holding more than "#" ("# ", "x#",
// " #", a line of text...), Rivers and Deltas the page after it. Edit Text opens Glaciers' own
// text as the sound file holds it, and the edit saved stands as Glaciers' text, closed by "#"
// where the damaged line stood: the rest of the file is as it was, and Next opens Rivers and
// Deltas whole. Delete Step on the damaged page removes that
// page alone. The chapter file is named as damaged, once.
TEST_F(EditedChapterFile, AnEditOfAPageWhoseEndLineIsDamagedLeavesTheNextPage) {
    start_authoring();
    open_page("Rivers and Deltas");
    const std::string rivers = PageText;
    const std::string sound = read_file(data("chap3.inf"));
    const size_t header = sound.find("\r\n\"Glaciers\",3,") + 2;
    const size_t text_from = sound.find("\r\n", header) + 2;
    const size_t end_line = sound.find("\r\n#\r\n\"Rivers and Deltas\",4,", header) + 2;
    ASSERT_GT(end_line, text_from);
    const std::string glaciers = sound.substr(text_from, end_line - 2 - text_from);
    for (const auto& [damage, end] : kEndLineDamages) {
        SCOPED_TRACE(damage);
        start_authoring();
        std::string damaged = sound;
        damaged.replace(end_line, 3, end);
        write_file(data("chap3.inf"), damaged);
        std::vector<std::string> told;
        note_messages(told);
        open_page("Glaciers");
        const std::vector<std::string> named{"The chapter file " + data("chap3.inf") + " is damaged."};
        EXPECT_EQ(told, named);
        p().click("chapter.Command4");
        ASSERT_TRUE(textarea().Text3.Visible);
        EXPECT_EQ(textarea().Text3.Text.get(), glaciers);
        p().type("textarea.Text3", "Ice moves.");
        const std::string edited = textarea().Text3.Text;
        ASSERT_NE(edited, glaciers);
        p().click("chapter.Command4");
        EXPECT_FALSE(textarea().Text3.Visible);
        std::string expected = sound;
        expected.replace(text_from, glaciers.size(), edited);
        EXPECT_EQ(read_file(data("chap3.inf")), expected);
        EXPECT_EQ(pages(read_file(data("chap3.inf")), 4), kSection4);
        expect_page("Glaciers", edited.substr(0, 10), "3/5");
        p().click("chapter.next_step");
        p().advance(20);
        EXPECT_EQ(PageTitle, "Rivers and Deltas");
        EXPECT_EQ(PageText, rivers);
        EXPECT_EQ(told, named);
        EXPECT_TRUE(p().unanswered().empty());
    }

    // Delete Step on the damaged page.
    start_authoring();
    std::string damaged = sound;
    damaged.replace(end_line, 1, "c");
    write_file(data("chap3.inf"), damaged);
    std::vector<std::string> told;
    note_messages(told);
    open_page("Glaciers");
    p().answer_msgbox(forms::vbOK);
    p().click("chapter.Command7");
    p().advance(20);
    const std::string after = read_file(data("chap3.inf"));
    EXPECT_EQ(pages(after, 4),
              (std::vector<std::string>{"Maps and Projections:1", "World Map:2", "Rivers and Deltas:3",
                                        "Glossary of Earth Science:4"}));
    const size_t rivers_at = sound.find("\r\n", end_line + 3);
    const size_t rivers_end = sound.find("\r\n#\r\n\"Glossary of Earth Science\",", rivers_at);
    EXPECT_NE(after.find(sound.substr(rivers_at, rivers_end - rivers_at)), std::string::npos)
        << "the text of Rivers and Deltas is gone";
    EXPECT_EQ(after.find("\"Glaciers\","), std::string::npos);
    EXPECT_EQ(PageTitle, "Rivers and Deltas");
    EXPECT_EQ(PageText, rivers);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(p().unanswered().empty());
}

// Glaciers' text edited so that a line opening with a quote starts where the title index, not
// rebuilt since, still places Rivers and Deltas: that line is Glaciers' text like any other.
// Glaciers shows its edited text whole and nothing is named as damaged; Next opens Rivers
// and Deltas whole.
TEST_F(EditedChapterFile, AQuotedLineWhereTheIndexPlacedTheNextPageIsText) {
    start_authoring();
    open_page("Rivers and Deltas");
    const std::string rivers = PageText;
    shell::TitleIndex index((root_ / "program" / "encyc.inf").string());
    const auto record = index.record(index.find_title(shell::title_key("Rivers and Deltas")));
    ASSERT_TRUE(record);
    const std::string sound = read_file(data("chap3.inf"));
    ASSERT_EQ(sound.compare(size_t(record->ArticleOffset - 1), 20, "\"Rivers and Deltas\","), 0);
    const size_t text_from = sound.find("\r\n", sound.find("\r\n\"Glaciers\",3,") + 2) + 2;
    // A first line as long as puts the quoted line at the index's start of Rivers and Deltas.
    const size_t first_line = size_t(record->ArticleOffset - 1) - text_from - 2;
    std::string edited;
    while (edited.size() < first_line) edited += "Ice flows. ";
    edited.resize(first_line);
    const std::string quoted = "\"Ice,\" wrote the explorer, \"moves.\"";
    edited += "\r\n" + quoted + "\r\nIt moves a few metres a day.";

    std::vector<std::string> told;
    note_messages(told);
    open_page("Glaciers");
    p().click("chapter.Command4");
    ASSERT_TRUE(textarea().Text3.Visible);
    textarea().Text3.Text = edited;
    p().click("chapter.Command4");
    p().advance(20);
    const std::string after = read_file(data("chap3.inf"));
    ASSERT_EQ(after.compare(size_t(record->ArticleOffset - 1), quoted.size(), quoted), 0);
    EXPECT_EQ(PageTitle, "Glaciers");
    EXPECT_NE(PageText.find(quoted), std::string::npos);
    EXPECT_NE(PageText.find("It moves a few metres a day."), std::string::npos);
    EXPECT_TRUE(told.empty()) << told.front();
    p().click("chapter.next_step");
    p().advance(20);
    EXPECT_EQ(PageTitle, "Rivers and Deltas");
    EXPECT_EQ(PageText, rivers);
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_TRUE(p().unanswered().empty());
}

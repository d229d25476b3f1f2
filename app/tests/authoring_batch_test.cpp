// The batch commands Web Section, Pic and Check on a copy of the sample book.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/tests/viewer_fixture.h"
#include "authoring/authoring_state.h"
#include "authoring/batch_commands.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/paths.h"
#include "shell/element_file.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

namespace {

using viewer_test::ViewerTest;
namespace fs = std::filesystem;

class AuthoringBatchTest : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        start_book();
    }
    std::string element_path(const std::string& title) {
        return rt::map_path(DataDir + "\\data\\" + MAKE_ELEMENT_FILE_NAME(title));
    }
    void answer_box(std::string* text) {
        p().on_modal("MsgBox", [text](forms::Form& f) {
            auto& box = dynamic_cast<forms::MsgBoxForm&>(f);
            *text = box.prompt.Caption;
            box.answer(forms::vbOK);
        });
    }
};

TEST_F(AuthoringBatchTest, CheckListsTitlesTheIndexDoesNotHoldExactly) {
    struct Title {
        const char* line;
        bool found;
    } cases[] = {
        {"Saturn", true},           {"\"Mercury\"", true},
        {"  the sun  ", true},      {"Saturnalia", false},  // the search settles on a neighbour: not found
        {"\"No Such Title", false}, {"Zzzz", false},
    };
    EXPECT_TRUE(authoring::title_indexed("Saturn"));
    for (const Title& c : cases) {
        std::string t = c.line;
        if (!t.empty() && t.front() == '"') t.erase(0, 1);
        if (!t.empty() && t.back() == '"') t.pop_back();
        EXPECT_EQ(authoring::title_indexed(t), c.found) << c.line;
    }
    const fs::path folder = fs::path(windows_file("headwords"));
    fs::create_directories(folder);
    std::string list;
    for (const Title& c : cases) list += std::string(c.line) + "\r\n";
    list += "\"\"\r\n\"\r\n";  // quotes only: nothing to look up
    write_file((folder / "a.hw").string(), list);
    write_file(rt::map_path(AppPath + "\\errors.dat"), "old");
    std::string shown;
    answer_box(&shown);
    chapter().Command24_Click();
    EXPECT_EQ(shown, "Done");
    EXPECT_EQ(read_file((folder / "a.er").string()), "Saturnalia\r\nNo Such Title\r\nZzzz\r\n");
    EXPECT_FALSE(fs::exists(rt::map_path(AppPath + "\\errors.dat")));
    EXPECT_EQ(BatchRunning, 0);
}

TEST_F(AuthoringBatchTest, CheckWithoutTheDeveloperFolderSaysDone) {
    std::string shown;
    answer_box(&shown);
    chapter().Command24_Click();
    EXPECT_EQ(shown, "Done");
}

TEST_F(AuthoringBatchTest, WebSectionGivesTheLaterPagesTheirTable) {
    // The section's page list names the pages of the solar-system section.
    fs::copy_file(rt::map_path(AppPath + "\\c1s1n.idx"), rt::map_path(AppPath) + "/c5s1n.idx",
                  fs::copy_options::overwrite_existing);
    const std::string sun = read_file(element_path("The Sun"));
    chapter().Command22_Click();
    EXPECT_EQ(read_file(element_path("The Sun")), sun);
    EXPECT_EQ(read_file(element_path("Mercury")), "1\r\nMercury.tbl,0,\"Mercury\"\r\n#The Sun\r\n#Venus\r\n");
    EXPECT_EQ(BatchRunning, 0);
}

TEST_F(AuthoringBatchTest, WebSectionWithoutItsPageListSaysSo) {
    fs::remove(rt::map_path(AppPath + "\\c5s1n.idx"));
    std::string shown;
    answer_box(&shown);
    EXPECT_FALSE(ends_program([] { chapter().Command22_Click(); }));
    EXPECT_NE(shown.find("c5s1n.idx could not be read."), std::string::npos);
}

TEST_F(AuthoringBatchTest, PicWritesTablePagesAndStopsAtTheChapterEnd) {
    const fs::path folder = fs::path(windows_file("piclists"));
    for (char c = 'A'; c <= 'Z'; ++c) fs::create_directories(folder / std::string(1, c));
    // The section of the book's table and chart pages, from its first page to its end.
    open_page("Tables and Charts");
    chapter().command3_click();
    auto written_for = [&folder](const std::string& title) {
        std::string name = MAKE_ELEMENT_FILE_NAME(title);
        for (char& c : name)
            if (c == '\\') c = '/';
        return folder / name;
    };
    const std::string written = read_file(written_for("Zoom on Planetary Data").string());
    EXPECT_EQ(written.rfind("1\r\n", 0), 0u) << written;
    EXPECT_NE(written.find(",0,\""), std::string::npos) << written;
    EXPECT_TRUE(fs::exists(written_for("Zoom on Tides of the Year")));  // the section's last page
    EXPECT_FALSE(fs::exists(written_for("Zoom on Sunshine Hours")));    // a chart page
    EXPECT_FALSE(fs::exists(written_for("Tables and Charts")));         // an article
    EXPECT_EQ(BatchRunning, 0);
}

}  // namespace

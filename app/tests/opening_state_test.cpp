// Dialogs and windows open as the program means them to: a box opens empty, not showing
// its own design name.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "platform/forms/controls.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/command_channel.h"
#include "usertools/usertools_state.h"

using namespace viewer_test;

namespace {

class OpeningState : public ViewerTest {};

// The Create Bookmark dialog opens with an empty description: OK at once stores the
// entry whose description is empty, which is never listed.
TEST_F(OpeningState, CreateBookmarkOpensWithAnEmptyDescription) {
    start_book();
    open_page("Saturn");
    std::string opened_with = "(not shown)";
    p().on_modal("Bookmark", [&](forms::Form& f) {
        p().advance(5);
        opened_with = static_cast<forms::TextBox&>(*f.find_control("Text1")).Text.get();
        p().click("Bookmark.command1");
    });
    chapter().ItemClicked("Create Bookmark...");
    EXPECT_EQ(opened_with, "");
    EXPECT_EQ(read_file(windows_file("tolvar99.bok")), "[BOOKMARK]\r\n\"\"=\"Saturn\"\r\n");
    EXPECT_EQ(BookmarkNames(0), "");
}

// A presentation loads the note window hidden; copying the note of its page, which has
// none, copies no text.
TEST_F(OpeningState, ANoteWindowFirstLoadedInAPresentationHoldsNoNote) {
    start_book();
    ASSERT_EQ(forms::find_form("added_text"), nullptr);
    PendingProjectFile = "D:\\program\\projects\\The Planets.kvq";
    slide_show().Label1.Caption = "mload";
    PendingProjectFile.clear();
    slide_show().Visible = true;
    p().advance(5);
    p().on_modal("slideshows", [this](forms::Form&) {
        p().advance(5);
        p().click("slideshows.Command1");
    });
    p().click("slide_show.Command3D1");
    p().advance(20);
    ASSERT_NE(ProjectMode, 0);
    chapter().ItemClicked("Copy User Note to Clipboard...");
    auto copied = GetClipboardData(CF_TEXT);
    EXPECT_EQ(copied ? std::string(copied->begin(), copied->end()) : std::string("(none)"), "");
    shell::send_command("esc");
}

}  // namespace

// Letters typed into the note with the keyboard on the real viewer that the note file's
// character set (Windows-1252) has no place for: each goes in as "?", and the reader is told
// once when the note is stored; letters it holds, and a "?" typed as itself, go in without a
// word.
#include <fstream>
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using namespace desktop_test;

// On the 800 x 600 screen: the chapter bar's BACK and NEXT, the search window's Go To Page
// Named box, a point of the note's text, and the program's message box's OK.
constexpr int kBack = 318, kNext = 373, kTitleX = 232, kTitleY = 513, kNoteTextX = 120, kNoteTextY = 300;
constexpr int kOkX = 400, kOkY = 394;

class NoteLetters : public ViewerOnDesktop {
  protected:
    // Text typed key by key as a keyboard with those letters types it.
    void type_letters(const std::string& utf8) { ASSERT_TRUE(t().type_letters(utf8)) << utf8; }
    std::string stored_notes() {
        std::ifstream in(t().windows() / "tolvar99.uat", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

}  // namespace

// On Mercury the reader types letters into the search window's Go To Page Named box that
// Windows-1252 has no place for, then into the note, and goes on to the next page. Greek
// letters in the note are stored as "?", and one message says so; the next store of the note
// says nothing more. "café?" (all of it Windows-1252) is stored as typed, without a message:
// before, the letters lost in the search box made its "?" count as one of them.
TEST_F(NoteLetters, TypedOutside1252) {
    const struct Case {
        const char* typed;   // UTF-8
        const char* stored;  // Windows-1252
        bool told;
    } cases[] = {
        {"caf\xC3\xA9?", "caf\xE9?", false},
        {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", "??????", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        tour::Launch launch;
        launch.arguments = {"/p=\"Mercury\"", "noini"};
        ASSERT_TRUE(start(launch));
        t().click(kSearch, kBarY);
        t().click(kTitleX, kTitleY);
        type_letters("\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1");  // Ωμέγα
        t().click(kNote, kBarY);
        type_letters(c.typed);
        t().shot("typed");
        ASSERT_FALSE(message_shows());
        t().click(kNext, kBarY);
        // The message, when there is one, has come once no timer is due.
        EXPECT_TRUE(t().settle_until_nothing_due());
        EXPECT_EQ(message_shows(), c.told) << "the message";
        t().shot("page-left");
        if (c.told) {
            t().click(kOkX, kOkY);
            EXPECT_FALSE(message_shows()) << "a second message";
        }
        EXPECT_NE(stored_notes().find(std::string("\"Mercury\"=") + c.stored + "\r\n"), std::string::npos)
            << stored_notes();
        if (!c.told) continue;
        // Back on Mercury its note shows again; an x added at its end, then the next page:
        // nothing more is said.
        t().click(kBack, kBarY);
        t().click(kNoteTextX, kNoteTextY);
        chord("ctrl+End");
        t().type("x");
        t().shot("changed-again");
        t().click(kNext, kBarY);
        EXPECT_TRUE(t().settle_until_nothing_due());
        EXPECT_FALSE(message_shows()) << "told again";
        t().shot("left-again");
        EXPECT_NE(stored_notes().find(std::string("\"Mercury\"=") + c.stored + "x\r\n"), std::string::npos)
            << stored_notes();
    }
}

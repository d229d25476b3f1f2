// Enter and Escape in the dialogs, pressed as keys on the keyboard: Escape presses the button
// marked as the dialog's Cancel button and Enter the one marked as its Default button, with
// that button's effect. The dialogs whose design gives the keys no meaning (Create Bookmark,
// the bookmark picker, the word search's options) stay open and change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "authoring/develop2.h"
#include "chrome/chapter_form.h"
#include "media/media_state.h"
#include "platform/forms/printer.h"
#include "platform/runtime/profile.h"
#include "platform/user/user.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/command_channel.h"
#include "shell/named_words.h"
#include "shell/shell_state.h"
#include "usertools/options.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"
#include "windows/goto_image.h"

using namespace viewer_test;

namespace {

constexpr int kEnter = 0x0D, kEscape = 0x1B;

struct DialogKey {
    const char* form;                      // the dialog's form
    int key;                               // kEnter or kEscape
    bool closes;                           // whether the key closes the dialog
    std::function<void()> open;            // the reader's command that shows it
    std::function<bool()> effect;          // its button's effect, checked once the command returned
    std::function<void()> in_dialog = {};  // what the reader does in it before the key
};

class DialogKeys : public ViewerTest {
  protected:
    // The book started with printing allowed, to a file in the test's folder.
    void start_printable_book() {
        prepare();
        home_in_test_folder();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show());
        forms::Printer().set_announce(false);
        forms::PrinterSetup setup;
        setup.to_file = true;
        setup.document_name = "keys";
        forms::Printer().set_setup(setup);
    }
    // The dialog opened by its command on Jupiter; the key pressed once its controls show.
    // A dialog the key left open is closed as its window's close would.
    void press(const DialogKey& c) {
        bool shown = false, closed = false;
        const size_t boxes = p().unanswered().size();
        p().on_modal(c.form, [&](forms::Form& f) {
            shown = true;
            p().advance(50);
            if (c.in_dialog) c.in_dialog();
            p().key(c.key);
            p().advance(50);
            closed = !f.loaded();
            // Left open, the dialog is closed with its Cancel button, as the reader would.
            for (forms::Control* b : f.controls())
                if (auto* button = dynamic_cast<forms::CommandButton*>(b);
                    f.loaded() && button && button->Caption.get() == "Cancel")
                    button->Value = true;
            if (f.loaded()) f.unload();
        });
        c.open();
        p().advance(50);
        const std::string what = std::string(c.form) + (c.key == kEnter ? " Enter" : " Escape");
        ASSERT_TRUE(shown) << what << ": the dialog did not show";
        EXPECT_EQ(closed, c.closes) << what;
        EXPECT_TRUE(c.effect()) << what << " (the page is " << PageTitle << ")";
        EXPECT_EQ(p().unanswered().size(), boxes) << what << ": a message box showed";
    }
    static void go_to_page() {
        chapter_form& m = chapter();
        BusyFlag = 0;
        m.sound_MouseDown(1, 0, 480 * 15.0f, 10 * 15.0f);
        m.sound_MouseUp(1, 0, 480 * 15.0f, 10 * 15.0f);
    }
    std::string bookmark_of(const std::string& description) const {
        return rt::profile_string("BOOKMARK", "\"" + description + "\"", "", windows_file("tolvar99.bok"));
    }
};

TEST_F(DialogKeys, EscapeAndEnterPressTheButtonsTheDialogMarks) {
    start_printable_book();
    open_page("Jupiter");
    const std::string page = PageTitle;
    auto menu = [](const char* caption) { return [caption] { chapter().ItemClicked(caption); }; };
    auto type = [this](const char* control, const char* text) {
        return [this, control, text] { p().type(control, text); };
    };
    const std::vector<DialogKey> cases = {
        // Escape is Cancel: nothing printed, nothing stored.
        {"print_form", kEscape, true, [] { chapter().print_topic_mousedown(1, 0, 0, 0); },
         [] { return PrintDialogDone == 1; }},
        // Print has no Default button: Enter does not print (a printout would end with a message).
        {"print_form", kEnter, false, [] { chapter().print_topic_mousedown(1, 0, 0, 0); },
         [] { return true; }},
        {"pgoto", kEscape, true, go_to_page, [&] { return DialogChoice.empty() && PageTitle == page; }},
        // Go To Selection is its Default button: Enter after a typed page number goes there.
        {"pgoto", kEnter, true, go_to_page, [] { return PageTitle == "Mercury"; }, type("pgoto.Text1", "2")},
        {"imagego", kEscape, true,
         [] {
             DialogChoice = "unchanged";
             imagego().Show(forms::vbModal);
             forms::release<imagego_form>();
         },
         [] { return DialogChoice.empty(); }},
        {"hgoto", kEscape, true, menu("History..."), [&] { return PageTitle == page; }},
        {"slowmo", kEscape, true, menu("Set Movie Speed..."), [] { return VideoSpeed == 1000; }},
        {"vidsize", kEscape, true, menu("Set Movie Size..."),
         [before = int(MovieSize)] { return MovieSize == before; }},
        {"copytext", kEscape, true, menu("Copy Text to Clipboard..."), [] { return true; }},
        {"copyright", kEscape, true, menu("Copy Picture to Clipboard..."), [] { return DialogResult == -1; }},
        {"Options", kEscape, true, [] { chapter().SHOW_OPTIONS(1, 0, 0, 0); }, [] { return true; }},
        // Settings: OK is its Default button and holds the focus once the dialog shows, so Enter
        // stores the choices as OK does (never the font dialog of the font button).
        {"Options", kEnter, true,
         [] {
             MovieOn = 1;
             chapter().SHOW_OPTIONS(1, 0, 0, 0);
         },
         [] { return MovieOn == 0; }, [] { Options().Check3D5.Value = false; }},
        {"internet_linker", kEscape, true, menu("Related Internet sites..."), [] { return true; }},
        // The documentary dialog: Escape is Cancel (no documentary), Enter is OK.
        {"slideshows", kEscape, true, menu("Run in Documentary Mode..."),
         [] {
             return shell::is(chapter().tcontents.Tag.get(), DocumentaryAnswer::cancelled) &&
                    TourRunning == 0;
         }},
        {"slideshows", kEnter, true, menu("Run in Documentary Mode..."), [] { return TourRunning == 1; }},
        // Create Bookmark and the bookmark picker give the keys no meaning: nothing is stored.
        {"Bookmark", kEnter, false, menu("Create Bookmark..."),
         [&] { return bookmark_of("by enter").empty(); }, type("Bookmark.Text1", "by enter")},
        {"Bookmark", kEscape, false, menu("Create Bookmark..."), [] { return true; }},
        {"gotobook", kEscape, false, menu("Go To Bookmark..."), [&] { return PageTitle == page; }},
        // The authoring kit's name dialog: Enter is OK, Escape is Cancel.
        {"Develop2", kEnter, true,
         [] {
             Develop2().Text1.Text = "";
             Develop2().Show(forms::vbModal);
             forms::release<Develop2_form>();
         },
         [] { return PageTitle == "Renamed"; }, type("Develop2.Text1", "Renamed")},
    };
    for (const DialogKey& c : cases) {
        // Each case starts on Jupiter with no command running.
        if (PageTitle != page) open_page(page);
        if (TourRunning == 1) shell::send_command(shell::Command::escape), p().advance(200);
        BusyFlag = 0;
        PrintDialogDone = 0;
        press(c);
    }
}

}  // namespace

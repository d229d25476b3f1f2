// Every designed label, button and caption of the built forms, laid out as the form shows
// it once revealed, at normal and large fonts: the text fits its control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/label_fit.h"
#include "app/tests/viewer_fixture.h"
#include "shell/color_warning.h"
#include "shell/locate_cd.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"

using namespace viewer_test;

namespace {

// What does not fit among the form's shown controls.
std::vector<std::string> misfits(const forms::Form& form) {
    std::vector<std::string> out;
    auto note = [&](const std::string& m) {
        if (!m.empty()) out.push_back(form.name() + "." + m);
    };
    for (const forms::Control* c : form.controls()) {
        if (!c->Visible) continue;
        if (auto* l = dynamic_cast<const forms::Label*>(c)) {
            if (!l->Caption.get().empty()) note(label_misfit(*l));
        } else if (auto* b = dynamic_cast<const forms::CommandButton*>(c)) {
            note(caption_misfit(*b, b->Caption, 2));
        } else if (auto* k = dynamic_cast<const forms::CheckBox*>(c)) {
            note(caption_misfit(*k, k->Caption, 0));
        } else if (auto* o = dynamic_cast<const forms::OptionButton*>(c)) {
            note(caption_misfit(*o, o->Caption, 0));
        }
    }
    return out;
}

class LabelFit : public ViewerTest {
  protected:
    // Checks the form once its reveal has run.
    std::vector<std::string> revealed(forms::Form& f) {
        p().advance(5);
        return misfits(f);
    }
};

TEST_F(LabelFit, EveryBuiltFormsTextsFitTheirControls) {
    for (int twips : {15, 12}) {
        SCOPED_TRACE("twips per pixel " + std::to_string(twips));
        std::vector<std::string> found;
        int checked = 0;
        auto check = [&](forms::Form& f) {
            ++checked;
            for (const std::string& m : revealed(f)) found.push_back(m);
        };

        // The Locate CD dialog, and at 256 colours the colour warning before it.
        prepare_screen(8, twips, Layout::CdOnOtherDrive);
        p().on_modal("slow_warning", [&](forms::Form& f) {
            check(f);
            static_cast<shell::slow_warning_form&>(f).command3_click();
        });
        p().on_modal("start_error", [&](forms::Form& f) {
            check(f);
            f.unload();
        });
        EXPECT_FALSE(start());

        // The main window, and the message box with each of the program's messages.
        prepare_screen(32, twips, Layout::CdOnProgramDrive);
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show());
        check(chapter());
        for (const std::string& text :
             {"This will close down " + ProgramTitle + ".", ProgramTitle + " is already running!",
              std::string("The Help file could not be located."),
              std::string("Printing has been disabled for this session."),
              "Your settings could not be saved to " + windows_file("tolvar99.ini") +
                  ". Check that its folder can be written to."}) {
            p().on_modal("amsgbox", [&](forms::Form& f) {
                check(f);
                static_cast<shell::amsgbox_form&>(f).command3_click();
            });
            ASK_USER(text, 65, "");
        }
        EXPECT_EQ(checked, 8);
        for (const std::string& m : found) ADD_FAILURE() << m;
    }
}

// At 800 x 600, a message naming a 95-character file (the one word longer than the box's
// line) and the viewer's own message box naming a 140-character folder: each word is
// broken where the line ends, every line shows whole and the box stays on the screen.
TEST_F(LabelFit, LongNamesBreakAndTheBoxGrowsWithinTheScreen) {
    prepare_screen(32, 15, Layout::CdOnProgramDrive);
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    std::string file = "D:\\pictures\\";
    while (file.size() < 91) file += char('A' + file.size() % 26);
    file += ".bmp";
    ASSERT_EQ(file.size(), 95u);
    std::string folder = "C:\\WINDOWS";
    for (int i = 0; folder.size() < 140; ++i) folder += "\\Encyclopedia Pictures " + std::to_string(i);
    folder.resize(140);
    int boxes = 0;
    auto check = [&](forms::Form& f) {
        ++boxes;
        for (const std::string& m : revealed(f)) ADD_FAILURE() << m;
        EXPECT_GE(f.Left, 0.0f);
        EXPECT_GE(f.Top, 0.0f);
        EXPECT_LE(f.Left + f.Width, forms::Screen.Width);
        EXPECT_LE(f.Top + f.Height, forms::Screen.Height);
    };
    p().on_modal("MsgBox", [&](forms::Form& f) {
        check(f);
        static_cast<forms::MsgBoxForm&>(f).answer(forms::vbOK);
    });
    forms::MsgBox("The file " + file + " could not be inserted.", forms::vbExclamation);
    p().on_modal("amsgbox", [&](forms::Form& f) {
        check(f);
        static_cast<shell::amsgbox_form&>(f).command3_click();
    });
    MESSAGE_OK("The picture has been saved as the wallpaper in the folder " + folder +
                   ", from where the desktop shows it.",
               0, "");
    EXPECT_EQ(boxes, 2);
}

}  // namespace

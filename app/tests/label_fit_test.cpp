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

}  // namespace

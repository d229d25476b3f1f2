// The dialogs of start-up and the message box as a user sees them, at normal and large
// fonts (15 and 12 twips per pixel) and at 32 and 8 bits per pixel, compared with the
// screens kept in app/tests/golden with a tolerance. TOLVAR_UPDATE_GOLDEN=1 saves them anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/tests/viewer_fixture.h"
#include "shell/color_warning.h"
#include "shell/locate_cd.h"
#include "shell/message_box.h"

using namespace viewer_test;

namespace {

struct Screen {
    int bits, twips;
};
const Screen kScreens[] = {{32, 15}, {32, 12}, {8, 15}, {8, 12}};

std::string screen_name(const std::string& what, Screen s) {
    return what + "_" + std::to_string(s.bits) + "bit_" + std::to_string(s.twips) + "twips";
}

class Screens : public ViewerTest {
  protected:
    // A fresh run on a screen of that depth and size of fonts. With `warn` false the
    // settings say not to show the colour warning.
    void prepare_on(Screen s, Layout layout, bool warn) {
        ViewerTest::prepare_screen(s.bits, s.twips, layout);
        if (!warn) write_file(windows_file("tolvar99.ini"), "[Tolvar Encyclopedia 99]\r\nNOWARN=-1\r\n");
    }

    // The screen once the dialog's controls are revealed, against its kept image.
    void compare(const std::string& name) {
        p().advance(5);
        const std::string golden = std::string(TOLVAR_SOURCE_DIR) + "/app/tests/golden/" + name + ".png";
        if (std::getenv("TOLVAR_UPDATE_GOLDEN") || !fs::exists(golden)) {
            fs::create_directories(fs::path(golden).parent_path());
            ASSERT_TRUE(p().save_screen(golden));
            return;
        }
        const std::string got = shot(name);
        EXPECT_LT(p().screen_difference(golden, 24), 0.005) << "compare " << got << " with " << golden;
    }
};

TEST_F(Screens, LocateCdDialog) {
    for (Screen s : kScreens) {
        prepare_on(s, Layout::CdOnOtherDrive, false);
        bool shown = false;
        p().on_modal("start_error", [&](forms::Form& f) {
            shown = true;
            compare(screen_name("locate_cd", s));
            f.unload();
        });
        EXPECT_FALSE(start());
        EXPECT_TRUE(shown) << screen_name("locate_cd", s);
    }
}

TEST_F(Screens, MessageBox) {
    for (Screen s : kScreens) {
        prepare_on(s, Layout::CdOnProgramDrive, false);
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show());
        bool shown = false;
        p().on_modal("amsgbox", [&](forms::Form& f) {
            shown = true;
            compare(screen_name("message_box", s));
            static_cast<shell::amsgbox_form&>(f).command3_click();
        });
        MESSAGE_OK("The Help file could not be located.", 0, "");
        EXPECT_TRUE(shown) << screen_name("message_box", s);
    }
}

TEST_F(Screens, ColourWarning) {
    for (Screen s : kScreens) {
        // At 256 colours start-up shows it; above, it is shown as start-up would.
        prepare_on(s, Layout::CdOnProgramDrive, true);
        bool shown = false;
        p().on_modal("slow_warning", [&](forms::Form& f) {
            shown = true;
            compare(screen_name("colour_warning", s));
            static_cast<shell::slow_warning_form&>(f).command3_click();
        });
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        if (s.bits == 8) {
            ASSERT_TRUE(start());
        } else {
            ASSERT_TRUE(start_and_show());
            shell::slow_warning().Show(forms::vbModal);
        }
        EXPECT_TRUE(shown) << screen_name("colour_warning", s);
    }
}

}  // namespace

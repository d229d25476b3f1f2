// The settings dialog from the main window's settings button, and the article window's
// colour and font commands: what OK stores and refuses, what Cancel puts back, the font
// sizes kept in range, and the re-rendered text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "platform/forms/window_binding.h"
#include "platform/services/common_dialog.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "usertools/options.h"
#include "windows/textarea.h"

using namespace viewer_test;

namespace {

class SettingsDialog : public ViewerTest {
  protected:
    // The book started, the Saturn page shown.
    void start_on_a_page() {
        start_book();
        open_page("Saturn");
    }
    // Opens the dialog from the settings button; `work` runs on it once it is revealed.
    void with_dialog(std::function<void(Options_form&)> work) {
        p().on_modal("Options", [&](forms::Form& f) {
            p().advance(5);
            work(static_cast<Options_form&>(f));
            if (f.loaded()) static_cast<Options_form&>(f).cancel_Click();
        });
        BusyFlag = 0;
        chapter().SHOW_OPTIONS(1, 0, 0, 0);
    }
    // The next message box's text, closed with its button.
    void catch_message(std::string& text) {
        p().on_modal("amsgbox", [&](forms::Form& f) {
            text = static_cast<shell::amsgbox_form&>(f).Label1.Caption;
            f.unload();
        });
    }
    void answer_font(const std::string& face, const std::string& size) {
        p().on_modal("FontDialog", [face, size](forms::Form& f) {
            auto& d = static_cast<services::FontDialogForm&>(f);
            d.FaceBox.Text = face;
            d.SizeBox.Text = size;
            d.OK.Value = true;
        });
    }
    void answer_colour(COLORREF c) {
        p().on_modal("ColorDialog", [c](forms::Form& f) {
            auto& d = static_cast<services::ColorDialogForm&>(f);
            d.choose(c);
            d.OK.Value = true;
        });
    }
};

TEST_F(SettingsDialog, OKStoresTheChoicesOrRefusesAColourLikeTheBackground) {
    start_on_a_page();
    struct Case {
        int text, heading, popup, jump, back;  // list positions
        const char* refusal;                   // empty: stored
    } cases[] = {
        {0, 8, 10, 10, 7, ""},
        {5, 8, 10, 10, 5, "Your text background color has been set to the same as the foreground color."},
        {0, 7, 10, 10, 7, "Your text heading color has been set to the same as the background color."},
        {0, 8, 7, 10, 7, "Your text popup color has been set to the same as the background color."},
        {0, 8, 10, 7, 7, "Your text jump color has been set to the same as the background color."},
    };
    for (const Case& c : cases) {
        std::string message;
        bool still_open = false;
        forms::Control* focused = nullptr;
        forms::Control* expected_focus = nullptr;
        with_dialog([&](Options_form& d) {
            d.text_back_color.ListIndex = 3;  // away from the others first
            d.text_color.ListIndex = c.text;
            d.Combo3.ListIndex = c.heading;
            d.Combo1.ListIndex = c.popup;
            d.Combo2.ListIndex = c.jump;
            d.text_back_color.ListIndex = c.back;
            d.Check3D5.Value = true;
            d.Check3D3.Value = true;
            d.Text1.Text = std::string("D:\\sounds");
            d.Text2.Text = std::string("D:\\pics\\");
            d.Text3.Text = std::string("");
            catch_message(message);
            d.OK_click();
            still_open = d.loaded();
            if (still_open) {
                focused = d.ActiveControl;
                expected_focus = c.text == c.back      ? static_cast<forms::Control*>(&d.text_color)
                                 : c.heading == c.back ? static_cast<forms::Control*>(&d.Combo3)
                                 : c.popup == c.back   ? static_cast<forms::Control*>(&d.Combo1)
                                                       : static_cast<forms::Control*>(&d.Combo2);
            }
        });
        if (std::string(c.refusal).empty()) {
            EXPECT_FALSE(still_open);
            EXPECT_EQ(SoundDir, "D:\\sounds\\");
            EXPECT_EQ(PictureDir, "D:\\pics\\");
            EXPECT_EQ(MovieDir, "\\");
            EXPECT_EQ(MovieOn, 1);
            EXPECT_EQ(BackgroundSound, 0);
            EXPECT_EQ(TextColor, 0);
            EXPECT_EQ(TextBackColor, 0xFFFFFF);
        } else {
            EXPECT_TRUE(still_open) << c.refusal;
            EXPECT_EQ(message.rfind(c.refusal, 0), 0u) << message;
            EXPECT_EQ(focused, expected_focus) << c.refusal;
        }
    }
}

TEST_F(SettingsDialog, AColourOutsideTheListsCountsByItsValue) {
    start_on_a_page();
    TextColor = 0x123456;  // shown as "Black"
    std::string message;
    bool closed = false;
    with_dialog([&](Options_form& d) {
        EXPECT_EQ(d.text_color.ListIndex, 0);
        d.text_back_color.ListIndex = 0;  // black background, the text colour differs
        d.OK_click();
        closed = !d.loaded();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(TextBackColor, 0);
    EXPECT_EQ(TextColor, 0x123456);
}

TEST_F(SettingsDialog, CancelPutsBackTheColoursAndFont) {
    start_on_a_page();
    const rt::Long text = TextColor, back = TextBackColor, heading = HeadingColor;
    const std::string face = TextFontName;
    const double size = TextFontSize;
    with_dialog([&](Options_form& d) {
        d.text_color.ListIndex = 5;
        EXPECT_EQ(TextColor, 0x0000FF);  // applied at once
        d.SSCommand1_Click();
        EXPECT_EQ(TextFontName, "Times New Roman");
        d.cancel_Click();
    });
    EXPECT_EQ(TextColor, text);
    EXPECT_EQ(TextBackColor, back);
    EXPECT_EQ(HeadingColor, heading);
    EXPECT_EQ(TextFontName, face);
    EXPECT_EQ(TextFontSize, size);
    EXPECT_EQ(textarea().Picture1.Font.Name.get(), face);
}

TEST_F(SettingsDialog, FontSizesAreKeptBetween6And30) {
    start_on_a_page();
    struct Case {
        const char* typed;
        double stored;
    } cases[] = {{"4", 6}, {"6", 6}, {"30", 30}, {"36", 30}};
    for (const Case& c : cases) {
        with_dialog([&](Options_form& d) {
            answer_font("Arial", c.typed);
            d.Command2_Click();
            d.OK_click();
        });
        EXPECT_EQ(TextFontSize, c.stored) << c.typed;
        EXPECT_EQ(TextFontName, "Arial");
        EXPECT_FLOAT_EQ(textarea().Picture1.Font.Size, float(c.stored));
    }
}

TEST_F(SettingsDialog, FileLocationsFoldOutAndBack) {
    start_on_a_page();
    with_dialog([&](Options_form& d) {
        if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
            p().save_screen(std::string(keep) + "/settings.png");
        const float first = d.Height;
        EXPECT_FALSE(d.frame_header(4).Visible);
        d.Command1_Click();
        EXPECT_GT(d.Height, first);
        EXPECT_TRUE(d.frame_header(4).Visible);
        p().advance(5);
        if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
            p().save_screen(std::string(keep) + "/settings_files.png");
        d.Command1_Click();
        EXPECT_FLOAT_EQ(d.Height, first);
        EXPECT_FALSE(d.frame_header(4).Visible);
    });
}

TEST_F(SettingsDialog, TheColourCommandsRefuseTheOtherColour) {
    start_on_a_page();
    TextColor = 0;
    TextBackColor = 0xFFFFFF;
    std::string message;
    answer_colour(0xFFFFFF);
    catch_message(message);
    CHANGE_TEXT_COLOR();
    EXPECT_EQ(message,
              "You cannot set the text foreground color to the same value as the text background color.");
    EXPECT_EQ(TextColor, 0);
    message.clear();
    answer_colour(0);
    catch_message(message);
    CHANGE_TEXT_BACK_COLOR();
    EXPECT_EQ(message,
              "You cannot set the text background color to the same value as the text foreground color.");
    EXPECT_EQ(TextBackColor, 0xFFFFFF);

    // Any colour the dialog gives is taken, and the article is painted in it.
    answer_colour(0x203040);
    CHANGE_TEXT_BACK_COLOR();
    p().advance(20);
    EXPECT_EQ(TextBackColor, 0x203040);
    EXPECT_EQ(BusyFlag, 0);
    if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
        p().save_screen(std::string(keep) + "/recoloured.png");
    auto& pic = textarea().Picture1;
    EXPECT_EQ(pic.BackColor.get(), COLORREF(0x203040));
}

TEST_F(SettingsDialog, TheFontCommandTakesNameAndSizeOnly) {
    start_on_a_page();
    // The same text in Arial 30 chosen plain, and then chosen bold and italic: no difference.
    p().on_modal("FontDialog", [](forms::Form& f) {
        auto& d = static_cast<services::FontDialogForm&>(f);
        d.FaceBox.Text = std::string("Arial");
        d.SizeBox.Text = std::string("30");
        d.Styles.ListIndex = 0;
        d.OK.Value = true;
    });
    CHANGE_TEXT_FONT();
    p().advance(20);
    const std::string plain = (root_ / "plain.png").string();
    p().save_screen(plain);
    p().on_modal("FontDialog", [](forms::Form& f) {
        auto& d = static_cast<services::FontDialogForm&>(f);
        d.FaceBox.Text = std::string("Arial");
        d.SizeBox.Text = std::string("40");
        d.Styles.ListIndex = 3;  // bold italic
        d.OK.Value = true;
    });
    CHANGE_TEXT_FONT();
    EXPECT_EQ(TextFontName, "Arial");
    EXPECT_EQ(TextFontSize, 30);
    p().advance(20);
    EXPECT_EQ(p().screen_difference(plain, 8), 0.0);
    // Cancel changes nothing.
    p().on_modal("FontDialog",
                 [](forms::Form& f) { static_cast<services::FontDialogForm&>(f).Cancel.Value = true; });
    CHANGE_TEXT_FONT();
    EXPECT_EQ(TextFontSize, 30);
}

TEST_F(SettingsDialog, TheColourBoxesOpenTheirListsAndChooseWithThePointer) {
    start_on_a_page();
    with_dialog([&](Options_form& d) {
        // A press on the text colour box shows its colours under it.
        RECT box, drop;
        GetWindowRect(d.text_color.window(), &box);
        const int row = forms::detail::font_line_height(d.text_color.font());
        const uint32_t beneath = p().screen_pixel(box.left + 60, box.bottom + 1 + row + 1);
        p().click("Options.text_color");
        forms::DropList& list = d.text_color.drop_list();
        ASSERT_TRUE(list.is_open());
        GetWindowRect(list.window(), &drop);
        EXPECT_EQ(drop.top, box.bottom);
        EXPECT_EQ(drop.left, box.left);
        EXPECT_EQ(p().screen_pixel(drop.left + 60, drop.top + 1 + row / 2), 0x000080u);  // "Black", chosen
        EXPECT_EQ(p().screen_pixel(drop.left + 60, drop.top + 1 + row + 1), 0xFFFFFFu);
        if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
            p().save_screen(std::string(keep) + "/settings_colour_list.png");
        // "Red", the sixth, chosen with the pointer: applied at once.
        p().click("Options.text_color", 20, drop.top - box.top + 1 + 5 * row + row / 2);
        EXPECT_FALSE(list.is_open());
        EXPECT_EQ(d.text_color.Text.get(), "Red");
        EXPECT_EQ(TextColor, 0x0000FF);
        // Closed, the list shows again what lies under it.
        EXPECT_EQ(p().screen_pixel(drop.left + 60, drop.top + 1 + row + 1), beneath);

        // The background's sixteen colours scroll to the last with the wheel.
        p().click("Options.text_back_color");
        forms::DropList& back = d.text_back_color.drop_list();
        ASSERT_TRUE(back.is_open());
        GetWindowRect(d.text_back_color.window(), &box);
        GetWindowRect(back.window(), &drop);
        p().wheel("Options.text_back_color", -3, 20, drop.top - box.top + 10);
        EXPECT_EQ(back.top(), 8);
        p().click("Options.text_back_color", 20, drop.top - box.top + 1 + 7 * row + row / 2);
        EXPECT_EQ(d.text_back_color.Text.get(), "Light Grey");
        EXPECT_EQ(TextBackColor, 0xC0C0C0);
    });
}

}  // namespace

// Every form the viewer shows, opened the way the program opens it and looked at once it
// has revealed its controls: no control on screen shows its own design name ("Text1",
// "Label1", "Command1") in place of the text the program means it to show.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "media/fullscreen.h"
#include "media/picture_bar.h"
#include "platform/forms/controls.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/command_channel.h"
#include "shell/named_words.h"
#include "usertools/usertools_state.h"

using namespace viewer_test;

namespace {

// A design name is a kind of control and a number ("Text1", "Check3D2"); a control named
// for its role ("OK", "cancel") may well show that name as its caption.
bool is_design_name(const std::string& name) {
    return !name.empty() && std::isdigit(static_cast<unsigned char>(name.back()));
}

// The text of the boxes and labels, shown whenever it is not empty.
std::optional<std::string> box_text(forms::Control& c) {
    if (auto* t = dynamic_cast<forms::TextBox*>(&c)) return t->Text.get();
    if (auto* t = dynamic_cast<forms::ComboBox*>(&c)) return t->Text.get();
    if (auto* l = dynamic_cast<forms::Label*>(&c)) return l->Caption.get();
    return std::nullopt;
}

// The caption of a button (3-D ones too), check box, frame or panel, and a way to change it for a moment
// (their faces may leave no room for it: a check box drawn as its box alone).
struct Caption {
    std::string text;
    std::function<void(const std::string&)> set;
};
template <class Kind>
std::optional<Caption> caption_as(forms::Control& c) {
    auto* k = dynamic_cast<Kind*>(&c);
    if (!k) return std::nullopt;
    return Caption{k->Caption.get(), [k](const std::string& v) { k->Caption = v; }};
}
std::optional<Caption> caption_of(forms::Control& c) {
    for (auto kind :
         {&caption_as<forms::CommandButton>, &caption_as<forms::CheckBox>, &caption_as<forms::OptionButton>,
          &caption_as<forms::SSCheck>, &caption_as<forms::Frame>, &caption_as<forms::SSPanel>})
        if (auto caption = kind(c)) return caption;
    return std::nullopt;
}

class OpeningState : public ViewerTest {
  protected:
    // Every modal form is looked at as it opens, then closed.
    void look_at_modal_forms() {
        p().on_unregistered_modal([this](forms::Form& f) {
            look("modal " + f.name());
            if (f.loaded()) f.unload();
            if (f.loaded()) f.Hide();
        });
    }
    // Whether a caption shows on the screen: the control's pixels change without it.
    bool shows_on_screen(forms::Control& c, const Caption& caption) {
        POINT at = p().screen_point(c, 0, 0);
        RECT r = c.pixel_rect();
        RECT on_screen{at.x, at.y, at.x + (r.right - r.left), at.y + (r.bottom - r.top)};
        auto with = p().screen_pixels(on_screen);
        caption.set("");
        p().pump();
        auto without = p().screen_pixels(on_screen);
        caption.set(caption.text);
        p().pump();
        return with != without;
    }
    // Looks at every form on screen once its reveal has run: the controls that show their
    // own design name are noted with the step.
    void look(const std::string& step) {
        p().advance(5);
        for (forms::Form* f : forms::loaded_forms()) {
            if (!f->visible_flag() || !f->window() || !IsWindowVisible(f->window())) continue;
            shown_.insert(f->name());
            if (f->caption_pixels() > 0 && is_design_name(f->name()) &&
                rt::equals_text(f->get_Caption(), f->name()))
                found_.push_back(step + ": " + f->name() + " (its title)");
            for (forms::Control* c : f->controls()) {
                if (!c->shows() || !is_design_name(c->name())) continue;
                bool shows_name = false;
                if (auto text = box_text(*c))
                    shows_name = rt::equals_text(*text, c->name());
                else if (auto caption = caption_of(*c))
                    shows_name = rt::equals_text(caption->text, c->name()) && shows_on_screen(*c, *caption);
                if (shows_name) found_.push_back(step + ": " + f->name() + "." + c->name());
            }
        }
        if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS")) {
            std::string file = step;
            for (char& ch : file)
                if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
            p().save_screen(std::string(keep) + "/opening_" + file + ".png");
        }
    }
    // A button of the main window's chapter bar, by its place (pixels from the left).
    void bar_button(const std::string& label, int x) {
        p().click("chapter.sound", x, 10);
        look(label);
    }
    void menu(const std::string& item) {
        chapter().ItemClicked(item);
        look(item);
    }
    void picture_bar_button(const std::string& label, int index) {
        p().click("chapter.picbar", index * media::picbar_button_width() + 12, 5);
        look(label);
    }

    std::vector<std::string> found_;
    std::set<std::string> shown_;
};

TEST_F(OpeningState, TheReadersWindowsAndDialogsShowNoDesignNames) {
    prepare();
    home_in_test_folder();  // the print button prints into the home's Documents folder
    look_at_modal_forms();
    ASSERT_TRUE(start_and_show());
    look("start");
    open_page("Saturn");
    look("Saturn");
    bar_button("note", 190);
    bar_button("settings", 27);
    bar_button("print", 135);
    bar_button("project", 245);
    bar_button("search", 80);
    bar_button("go to", 483);
    open_page("Saturn");
    for (const char* item :
         {"Create Bookmark...", "Go To Bookmark...", "Go To User Note...", "Copy Text to Clipboard...",
          "Copy Picture to Clipboard...", "History...", "Search Main Dictionary...",
          "Run in Documentary Mode...", "About...", "Related Internet sites..."})
        menu(item);
    picture_bar_button("caption", 3);
    picture_bar_button("go to picture", 5);
    SHOW_PICTURE_FULL_SCREEN();
    look("full screen");
    open_page("Zoom Gallery: Film of Orbits");
    look("film page");
    menu("Set Movie Speed...");
    menu("Set Movie Size...");

    EXPECT_EQ(found_, std::vector<std::string>{});
    // The windows and dialogs the steps above opened.
    for (const char* name :
         {"vidstart",   "chapter",    "textarea",   "added_text", "Options",  "print_form",
          "slide_show", "itemsearch", "pgoto",      "Bookmark",   "gotobook", "copytext",
          "copyright",  "hgoto",      "Dictionary", "slideshows", "startup",  "internet_linker",
          "ccaption",   "imagego",    "fullscreen", "slowmo",     "vidsize"})
        EXPECT_TRUE(shown_.count(name)) << name;
}

TEST_F(OpeningState, TheStartUpDialogsShowNoDesignNames) {
    prepare_screen(8, 15, Layout::CdOnOtherDrive);
    look_at_modal_forms();
    ends_program([this] { start_and_show(); });
    EXPECT_EQ(found_, std::vector<std::string>{});
    for (const char* name : {"slow_warning", "start_error"}) EXPECT_TRUE(shown_.count(name)) << name;
}

TEST_F(OpeningState, TheAuthoringDialogsShowNoDesignNames) {
    prepare();
    write_file(windows_file("tolvar99.ini"), "[Tolvar Encyclopedia 99]\r\nAUTHORING=1\r\n");
    look_at_modal_forms();
    ASSERT_TRUE(start_and_show("noprint"));
    open_page("Glaciers");
    look("authoring");
    for (const char* button : {"Command1", "Command9", "Command2", "Command5"}) {
        p().click(std::string("chapter.") + button);
        look(button);
    }
    picture_bar_button("caption", 3);
    p().click("ccaption.HyperText2");
    look("caption editor");
    EXPECT_EQ(found_, std::vector<std::string>{});
    for (const char* name : {"chapter_man", "Develop2", "InputBox", "popup_editor"})
        EXPECT_TRUE(shown_.count(name)) << name;
}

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
    slide_show().request(ProjectRequest::load);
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
    shell::send_command(shell::Command::escape);
}

}  // namespace

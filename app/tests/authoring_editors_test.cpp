// The caption and popup editor, the hypertext editor and Insert File on a copy of the sample
// book, their dialogs answered by the harness, checked against the files they write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "authoring/authoring_state.h"
#include "authoring/hypertext_editor.h"
#include "authoring/popup_editor.h"
#include "chrome/chapter_form.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/paths.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"

namespace {

using viewer_test::as_given;
using viewer_test::ViewerTest;

constexpr const char* kPage = "Zoom Gallery: Three Pictures";
const std::string kT0 = "telescope.jpg,0,\"The \\Brefracting telescope\\b\"";
const std::string kT1 = "eclipse.jpg,0,\"An eclipse seen through it\"";
const std::string kT2 = "comet.jpg,0,\"A comet found with it\"";
const std::string kTopics = "#Astronomy\r\n#Telescopes\r\n#football\r\n";

class AuthoringEditorsTest : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        start_book();
        open_page(kPage);
        // The page's list gets two related topics and the topic the page display hides.
        element_path_ = rt::map_path(DataDir + "\\data\\" + ElementFileName);
        write_file(element_path_, "3\r\n" + kT0 + "\r\n" + kT1 + "\r\n" + kT2 + "\r\n" + kTopics);
        show(1);
    }

    // Shows element `index` of the test page.
    void show(int index) {
        RequestedMediaIndex = static_cast<int16_t>(index);
        open_page(kPage);
        ASSERT_EQ(PageTitle, kPage);
    }

    void answer_input(const std::string& text) {
        p().on_modal("InputBox", [text](forms::Form& f) {
            auto& box = dynamic_cast<forms::InputBoxForm&>(f);
            box.Text1.Text = text;
            box.OK.Click();
        });
    }
    // Answers the next message box and keeps its text.
    void answer_box(int16_t code, std::string* text = nullptr) {
        p().on_modal("MsgBox", [code, text](forms::Form& f) {
            auto& box = dynamic_cast<forms::MsgBoxForm&>(f);
            if (text) *text = box.prompt.Caption;
            box.answer(code);
        });
    }
    void insert(const std::string& name) {
        answer_input(name);
        chapter().Command16_Click();
        p().advance(20);
    }
    std::string lines(const std::vector<std::string>& elements) const {
        std::string out;
        for (const std::string& e : elements) out += e + "\r\n";
        return out + kTopics;
    }
    std::string element_file() const { return read_file(element_path_); }

    // Opens the caption editor as the caption window does.
    void open_caption_editor(std::function<void(popup_editor_form&)> action) {
        MediaCaption = MediaItems(MediaIndex, 2);  // as the caption window shows it
        popup_editor_form& e = popup_editor();
        e.Label1.Caption = "Caption:";
        e.Text1.Text = REPLACE_ALL(MediaCaption, "\\p", "\r\n");
        NavigationMode = "caption";
        p().on_modal("popup_editor",
                     [action](forms::Form& f) { action(dynamic_cast<popup_editor_form&>(f)); });
        e.Show(forms::vbModal);
        NavigationMode = "";
        p().advance(20);
    }

    std::string element_path_;
};

struct PlaceCase {
    const char* name;
    const char* answer;  // the file name typed
    int16_t where;       // Yes, No or Cancel
    std::vector<std::string> written;
    int shown;  // the element the page shows afterwards
};

TEST_F(AuthoringEditorsTest, InsertFilePlacesMoviesAndPictures) {
    const std::string movie = "0,orbit.avi,\"\"";
    const std::string pic = "eart\\eart0002.jpg,0,\"\"";
    const PlaceCase cases[] = {
        {"movie before", "orbit.avi", forms::vbYes, {"4", kT0, movie, kT1, kT2}, 1},
        {"movie after", "orbit.avi", forms::vbNo, {"4", kT0, kT1, movie, kT2}, 1},
        {"movie replaces, keeps the caption",
         "orbit.avi",
         forms::vbCancel,
         {"3", kT0, "0,orbit.avi,\"An eclipse seen through it\"", kT2},
         1},
        {"picture before (completed)", "eart0002", forms::vbYes, {"4", kT0, pic, kT1, kT2}, 1},
        {"picture after", "eart0002.jpg", forms::vbNo, {"4", kT0, kT1, pic, kT2}, 1},
        {"picture replaces", "eart0002", forms::vbCancel, {"3", kT0, pic, kT2}, 1},
        {"table needs no file", "anything.tbl", forms::vbNo, {"4", kT0, kT1, "anything.tbl,0,\"\"", kT2}, 1},
    };
    const std::string original = element_file();
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(element_path_, original);
        show(1);
        answer_box(c.where);
        insert(c.answer);
        EXPECT_EQ(element_file(), lines(c.written));
        EXPECT_EQ(MediaIndex, c.shown);
        EXPECT_EQ(MediaCount, static_cast<int>(c.written.size()) - 1);
        EXPECT_TRUE(p().unanswered().empty());
    }
}

TEST_F(AuthoringEditorsTest, InsertFileAfterTheLastElementLeavesTheTypeFieldEmpty) {
    show(2);
    answer_box(forms::vbNo);
    insert("eart0002");
    EXPECT_EQ(element_file(), lines({"4", kT0, kT1, kT2, "eart\\eart0002.jpg,,\"\""}));
}

TEST_F(AuthoringEditorsTest, InsertFileSetsSoundsIntoTheShownElement) {
    insert("chant.wav");
    EXPECT_EQ(element_file(), lines({"3", kT0, "eclipse.jpg,chant.wav,\"An eclipse seen through it\"", kT2}));
    // A sound over a sound asks; No keeps everything.
    const std::string with_sound = element_file();
    std::string asked;
    answer_box(forms::vbNo, &asked);
    insert("scale.wav");
    EXPECT_EQ(asked, "Would you like to replace the file chant.wav with the sound file scale.wav.");
    EXPECT_EQ(element_file(), with_sound);
    answer_box(forms::vbYes);
    insert("scale.wav");
    EXPECT_EQ(element_file(), lines({"3", kT0, "eclipse.jpg,scale.wav,\"An eclipse seen through it\"", kT2}));
}

TEST_F(AuthoringEditorsTest, InsertFileRefusesBadNamesAndChangesNothing) {
    struct Refused {
        const char* answer;
        std::string message;
    } cases[] = {
        {"Photo.JPG", "Invalid file Extension. Please try again."},
        {"picture.bmp", "Invalid file Extension. Please try again."},
        {"missing.avi", "The file & '" + MovieDir + "missing.avi' does not exist."},
        {"missing.wav", "The file & '" + SoundDir + "missing.wav' does not exist."},
        {"nothere", "The file & '" + PictureDir + "noth\\nothere.jpg' does not exist."},
        {"a,b.jpg",
         "The file name may not hold a comma, a double quote, a slash, a backslash or \"..\". Enter the "
         "bare file name."},
        {"..\\..\\x.tbl",
         "The file name may not hold a comma, a double quote, a slash, a backslash or \"..\". "
         "Enter the bare file name."},
        {"say\"x\".tbl",
         "The file name may not hold a comma, a double quote, a slash, a backslash or \"..\". "
         "Enter the bare file name."},
    };
    const std::string original = element_file();
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.answer);
        std::string shown;
        answer_box(forms::vbOK, &shown);
        insert(c.answer);
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(element_file(), original);
    }
    // An empty answer and a page text open for editing do nothing at all.
    insert("");
    TextEditing = 1;
    chapter().Command16_Click();
    TextEditing = 0;
    EXPECT_EQ(element_file(), original);
    EXPECT_TRUE(p().unanswered().empty());
}

TEST_F(AuthoringEditorsTest, InsertFileRefusesASoundOverAMovieOrOnAPageWithoutElements) {
    answer_box(forms::vbCancel);
    insert("orbit.avi");
    const std::string with_movie = element_file();
    std::string shown;
    answer_box(forms::vbOK, &shown);
    insert("chant.wav");
    EXPECT_EQ(shown, "You cannot add a sound file over a movie file.");
    EXPECT_EQ(element_file(), with_movie);

    write_file(element_path_, "#Astronomy\r\n");
    show(0);
    ASSERT_EQ(MediaCount, 0);
    answer_box(forms::vbOK, &shown);
    insert("chant.wav");
    EXPECT_EQ(shown, "This page has no picture to add the sound to.");
    EXPECT_EQ(element_file(), "#Astronomy\r\n");
    // A picture on such a page becomes its one element.
    insert("eart0002");
    EXPECT_EQ(element_file(), "1\r\neart\\eart0002.jpg,0,\"\"\r\n#Astronomy\r\n");
}

struct CaptionRoundTrip {
    const char* name;
    int kind;
    const char* holder;
    bool sound;
    const char* sound_holder;
    const char* stored;
};

TEST_F(AuthoringEditorsTest, CaptionEditorRoundTripsEveryKind) {
    const CaptionRoundTrip cases[] = {
        {"photograph", 0, "Corvane Publishing", false, "", "Moon \\H\\BPhotograph:\\b Corvane Publishing"},
        {"video", 1, "Tomas Verhoek", false, "", "Moon \\H\\BVideo:\\b Tomas Verhoek"},
        {"diagram", 2, "Some \"Other\" Holder", false, "", "Moon \\H\\BDiagram:\\b Some 'Other' Holder"},
        {"animation", 3, "Mirela Okafor", true, "Halden Picture Library",
         "Moon \\H\\BAnimation:\\b Mirela Okafor \\h\\H\\BSound:\\b Halden Picture Library"},
        {"drawing", 4, "X", true, "Y", "Moon \\H\\BDrawing:\\b X \\h\\H\\BSound:\\b Y"},
    };
    for (const CaptionRoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        open_caption_editor([&c](popup_editor_form& e) {
            forms::OptionButton* options[] = {&e.Option1, &e.Option2, &e.Option3, &e.Option4, &e.Option5};
            e.Text1.Text = "Moon  ";
            options[c.kind]->Value = true;
            e.Text2.Text = c.holder;
            e.Check1.Value = c.sound ? forms::vbChecked : forms::vbUnchecked;
            e.Text3.Text = c.sound_holder;
            e.Command1.Click();
        });
        EXPECT_EQ(element_file(), lines({"3", kT0, std::string("eclipse.jpg,0,\"") + c.stored + "\"", kT2}));
        EXPECT_EQ(MediaCaption, c.stored);
        EXPECT_EQ(MediaIndex, 1);
        // Opened again, the editor shows the fields it stored.
        open_caption_editor([&c](popup_editor_form& e) {
            forms::OptionButton* options[] = {&e.Option1, &e.Option2, &e.Option3, &e.Option4, &e.Option5};
            EXPECT_EQ(e.Text1.Text.get(), "Moon");
            EXPECT_TRUE(options[c.kind]->Value);
            EXPECT_EQ(e.Check1.Value == forms::vbChecked, c.sound);
            EXPECT_EQ(e.Text3.Text.get(), c.sound_holder);
            e.Command2.Click();
        });
    }
}

TEST_F(AuthoringEditorsTest, CaptionEditorShowsItsFieldsAndCancelWritesNothing) {
    const std::string original = element_file();
    open_caption_editor([this](popup_editor_form& e) {
        EXPECT_EQ(e.Caption.get(), "Popop Editor");
        EXPECT_EQ(e.Text1.Text.get(), "An eclipse seen through it");
        // A caption without a copyright part has no holder; the list stays on the publisher.
        EXPECT_EQ(e.Text2.Text.get(), "");
        EXPECT_EQ(e.Combo1.List(e.Combo1.ListIndex), authoring::kPublisher);
        e.Text1.Text = "Changed";
        if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
            p().save_screen(std::string(keep) + "/popup_editor.png");
        e.Command2.Click();
    });
    EXPECT_EQ(element_file(), original);
}

// A page element file that cannot be written keeps the typed caption in the open dialog, and
// the message names the folder that refused it.
TEST_F(AuthoringEditorsTest, CaptionEditorSaysSoWhenItCannotWrite) {
    const std::string original = element_file();
    ElementFileName = "no such folder\\x.000";
    std::string shown;
    answer_box(forms::vbOK, &shown);
    open_caption_editor([](popup_editor_form& e) {
        e.Text1.Text = "Kept";
        e.Command1.Click();
        EXPECT_TRUE(e.loaded());
        EXPECT_EQ(e.Text1.Text.get(), "Kept");
        e.Command2.Click();
    });
    const std::string refused = "Error saving file - file not saved.\r\n\r\nFolder: " +
                                rt::map_path(DataDir + "\\data\\no such folder");
    EXPECT_EQ(as_given(shown, refused), refused);
    EXPECT_EQ(element_file(), original);
}

TEST_F(AuthoringEditorsTest, CaptionEditorStoresHotSpotTexts) {
    HotSpotName = "Crater";
    popup_editor_form& e = popup_editor();
    EXPECT_EQ(e.Label1.Caption.get(), "Popup Text for 'Crater'.");
    NavigationMode = "hotspot";
    p().on_modal("popup_editor", [](forms::Form& f) {
        auto& ed = dynamic_cast<popup_editor_form&>(f);
        ed.Text1.Text = "A crater of the Moon";
        ed.Command1.Click();
    });
    const std::string original = element_file();
    e.Show(forms::vbModal);
    EXPECT_EQ(read_file(rt::map_path(AppPath + "\\hotspot.inf")),
              "[hotspots]\r\nCrater=A crater of the Moon\r\n");
    EXPECT_EQ(element_file(), original);
}

TEST_F(AuthoringEditorsTest, HypertextEditorSearchesTakesRemovesAndWrites) {
    const std::string index = rt::map_path(AppPath + "\\index.inf");
    const std::string refs = rt::map_path(AppPath + "\\hytext.inf");
    write_file(
        index,
        "Topic list\r\nTopics:\r\n1,\"Saturn\",0,0,0,0,0\r\n2,\"Sun\",0,0,0,0,0\r\n3,\"Stars\",0,0,0,0,0\r\n"
        "4,\"Jupiter\",0,0,0,0,0\r\n5,\"#\",0,0,0,0,0\r\n");
    const std::string other = "\"Other#.\"\r\n\"x\"\r\n#\r\n";
    write_file(refs, "[HYTEXT]\r\n\"" + std::string(kPage) + "#.\"\r\n\"Moon\"\r\n#\r\n" + other);
    hypertext_add_form& h = hypertext_add();
    p().on_modal("hypertext_add", [this](forms::Form& f) {
        auto& d = dynamic_cast<hypertext_add_form&>(f);
        EXPECT_EQ(d.List1.ListCount, 1);
        d.Text1.Text = "#s";
        d.Command1.Click();
        ASSERT_EQ(d.array_list.ListCount, 3);  // Saturn, Stars, Sun; not Jupiter
        d.array_list.ListIndex = 2;            // Sun
        d.array_list.ListIndex = -1;
        d.array_list.ListIndex = 2;  // taken twice, listed once
        d.array_list.ListIndex = 0;  // Saturn
        if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
            p().save_screen(std::string(keep) + "/hypertext_add.png");
        d.List1.ListIndex = 0;  // Moon
        d.Command4.Click();
        d.command3_click();
    });
    h.Show(forms::vbModal);
    EXPECT_EQ(read_file(refs),
              "[HYTEXT]\r\n\"" + std::string(kPage) + "#.\"\r\n\"Saturn\"\r\n\"Sun\"\r\n#\r\n" + other);

    // A file that is not a reference file is left alone with a message.
    write_file(refs, "something else\r\n");
    std::string shown;
    answer_box(forms::vbOK, &shown);
    p().on_modal("hypertext_add", [](forms::Form& f) {
        auto& d = dynamic_cast<hypertext_add_form&>(f);
        d.List1.AddItem("Sun");
        d.command3_click();
        d.Command2.Click();
    });
    hypertext_add().Show(forms::vbModal);
    EXPECT_NE(shown.find("does not begin with [HYTEXT]"), std::string::npos);
    EXPECT_EQ(read_file(refs), "something else\r\n");
}

}  // namespace

namespace {

class SampleBookReferencesTest : public viewer_test::ViewerTest {};

// The sample book's topic list and reference file as the hypertext editor reads them.
TEST_F(SampleBookReferencesTest, HypertextEditorReadsTheBooksFiles) {
    start_book();
    open_page("Saturn");
    p().on_modal("hypertext_add", [](forms::Form& f) {
        auto& d = dynamic_cast<hypertext_add_form&>(f);
        ASSERT_EQ(d.List1.ListCount, 2);
        EXPECT_EQ(std::string(d.List1.List(0)), "Jupiter");
        EXPECT_EQ(std::string(d.List1.List(1)), "The Sun");
        d.Text1.Text = "#satur";
        d.Command1.Click();
        ASSERT_EQ(d.array_list.ListCount, 1);
        EXPECT_EQ(std::string(d.array_list.List(0)), "Saturn");
        d.Command2.Click();
    });
    hypertext_add().Show(forms::vbModal);
}

}  // namespace

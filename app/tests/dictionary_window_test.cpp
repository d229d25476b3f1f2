// The dictionary window in the running program on the sample book: opened as the article
// window's double-click opens it, searched, scrolled, followed by a link, and closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "dictionary/dictionary_form.h"
#include "dictionary/dictionary_state.h"
#include "platform/forms/tooltip.h"
#include "shell/shell_state.h"
#include "textengine/textengine_state.h"
#include "windows/textarea.h"

using namespace viewer_test;

namespace {

class DictionaryWindow : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        prepare();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show());
        font_name = TextFontName;
        font_size = TextFontSize;
    }
    // Opens the window as the double-click on a word does; `inside` runs while it is open,
    // after its reveal, and closes it by its Close button unless it closed it itself.
    void open_with(const std::string& word, const std::function<void(Dictionary_form&)>& inside) {
        HitWord1 = word;
        p().on_modal("Dictionary", [this, inside](forms::Form& f) {
            p().advance(5);
            auto& d = static_cast<Dictionary_form&>(f);
            inside(d);
            if (d.loaded()) p().click("Dictionary.closeit");
        });
        // The double-click always opens the main dictionary, and only on a word; the other
        // dictionary, and the main one without a word, open as the word menu opens them.
        if (DictionaryName == "nat_hist" || word.empty()) {
            DictionaryWord = word;
            show_dictionary();
        } else {
            textarea().Picture1_DblClick();
        }
        EXPECT_EQ(forms::form_instance<Dictionary_form>(), nullptr);  // released after closing
    }
    std::string font_name;
    double font_size = 0;
};

TEST_F(DictionaryWindow, ADoubleClickedWordLosesItsApostrophesAndItsS) {
    bool idle_timer = true;
    open_with("'cats'", [&](Dictionary_form& d) {
        EXPECT_EQ(DictionaryWord, "cat");
        EXPECT_EQ(d.txtEntry.Text.get(), "cat");
        EXPECT_EQ(d.DefinitionText.substr(0, 11), "\\Bcat\\b\\p\\I");
        EXPECT_NE(d.DefinitionText.find("\\Inoun\\i"), std::string::npos);
        EXPECT_EQ(TextFontName, "Arial");
        idle_timer = chapter().Timer1.Enabled;
    });
    EXPECT_FALSE(idle_timer);
    EXPECT_EQ(DictionaryWord, "");
    EXPECT_EQ(TextFontName, font_name);
    EXPECT_EQ(TextFontSize, font_size);
    EXPECT_EQ(chapter().Timer1.Enabled.get(), chapter().tcontents.Visible.get());
}

TEST_F(DictionaryWindow, WithoutAWordTheFirstEntryShows) {
    DictionaryName = "";
    DictionaryWord = "";
    p().on_modal("Dictionary", [this](forms::Form& f) {
        p().advance(5);
        auto& d = static_cast<Dictionary_form&>(f);
        EXPECT_EQ(d.SelectedRow, 0);
        EXPECT_EQ(d.txtEntry.Text.get(), "aardvark");
        p().click("Dictionary.closeit");
    });
    show_dictionary();
    EXPECT_EQ(DictionaryName, "maindict");
}

// "volcano" lies on the list's last page, below its top row: typing scrolls the list to
// that page without opening anything, and Enter opens the typed word's entry in its own row.
TEST_F(DictionaryWindow, TypingAWordAndEnterOpenItsEntryAlsoOnTheLastPage) {
    open_with("", [this](Dictionary_form& d) {
        const std::string first = d.DefinitionText;
        p().type("Dictionary.txtEntry", "volcano");
        EXPECT_EQ(d.DefinitionText, first);
        const int32_t volcano = d.FIND_ENTRY("volcano", true);
        const int32_t top = d.TopEntry;
        ASSERT_GT(volcano, top);  // the list stopped at its last page
        EXPECT_EQ(top, d.EntryCount - d.RowsPerPage);

        p().type("Dictionary.txtEntry", "\r");
        EXPECT_EQ(d.txtEntry.Text.get(), "volcano");
        EXPECT_EQ(d.DefinitionText.substr(0, 11), "\\Bvolcano\\b");
        EXPECT_EQ(d.TopEntry, top);
        EXPECT_EQ(d.SelectedRow, volcano - top);
        // On the screen the typed word's row is the inverted one, the top row is not.
        const forms::Control& list = p().control("Dictionary.picEntries");
        auto row_pixel = [&](int row) {
            // Inside the list's border, left of the row's text (printed from x = 2), one pixel
            // into the row.
            const int border = list.border_pixels();
            const POINT pt = p().screen_point(list, border + 1, border + row * (d.RowHeight + 2) + 1);
            return p().screen_pixel(pt.x, pt.y);
        };
        EXPECT_EQ(row_pixel(d.SelectedRow), 0x000000u);
        EXPECT_EQ(row_pixel(0), 0xFFFFFFu);

        // Enter left the word selected: a backspace empties the box, the list goes back to
        // its start, and Enter opens the first entry.
        p().key(VK_BACK);
        EXPECT_EQ(d.txtEntry.Text.get(), "");
        EXPECT_EQ(d.TopEntry, 1);
        p().type("Dictionary.txtEntry", "\r");
        EXPECT_EQ(d.txtEntry.Text.get(), "aardvark");
        EXPECT_EQ(d.SelectedRow, 0);
    });
}

// A word with blanks or tabs around it, as copied out of a text, scrolls the list to its
// entry as it is typed, and Enter opens that entry.
TEST_F(DictionaryWindow, BlanksAroundATypedWordAreLeftOut) {
    for (const char* typed : {"  harp", "harp ", "\tharp\t", " harp  "}) {
        SCOPED_TRACE(typed);
        bool opened = false;
        DictionaryWord = "";
        p().on_modal("Dictionary", [&](forms::Form& f) {
            p().advance(5);
            auto& d = static_cast<Dictionary_form&>(f);
            opened = true;
            p().type("Dictionary.txtEntry", typed);
            EXPECT_EQ(d.TopEntry, d.FIND_ENTRY("harp", true));
            p().type("Dictionary.txtEntry", "\r");
            EXPECT_EQ(d.txtEntry.Text.get(), "harp");
            EXPECT_EQ(d.DefinitionText.substr(0, 8), "\\Bharp\\b");
            p().click("Dictionary.closeit");
        });
        show_dictionary();
        EXPECT_TRUE(opened);
    }
}

// The definition passes through the accent folding, headword included; the search box keeps
// the entry's key as the index writes it.
TEST_F(DictionaryWindow, TheDefinitionIsShownWithItsAccentsFolded) {
    open_with("r\xe9sum\xe9", [](Dictionary_form& d) {
        EXPECT_EQ(d.txtEntry.Text.get(), "r\xe9sum\xe9");
        EXPECT_EQ(d.DefinitionText.substr(0, 10), "\\Bresume\\b");
        EXPECT_EQ(d.DefinitionText.find('\xe9'), std::string::npos);
    });
    open_with("\xc5ngstr\xf6m",
              [](Dictionary_form& d) { EXPECT_EQ(d.DefinitionText.substr(0, 19), "angstrom (angstrom)"); });
}

TEST_F(DictionaryWindow, ACrossReferenceClickLooksUpTheCleanedWord) {
    DictionaryName = "nat_hist";
    open_with("otter", [this](Dictionary_form& d) {
        ASSERT_EQ(d.txtEntry.Text.get(), "otter");
        const rt::Array<LinkAreaRecord>& areas = d.pane.LinkAreas;
        int32_t beaver = -1;
        for (int32_t i = areas.LBound(); i <= areas.UBound(); ++i)
            if (areas(i).LinkText == "beaver") beaver = i;
        ASSERT_GE(beaver, 0);
        const LinkAreaRecord a = areas(beaver);
        p().click("Dictionary.Picture1", (a.Left + a.Right) / 30, (a.Top + a.Bottom) / 30);
        EXPECT_EQ(d.txtEntry.Text.get(), "beaver");
    });
}

TEST_F(DictionaryWindow, AMissingIndexClosesTheWindowAndRestoresTheFonts) {
    std::filesystem::remove(root_ / "tolvar99" / "diction" / "maindict.hw");
    std::string shown;
    p().on_modal("amsgbox", [&](forms::Form& f) {
        shown = static_cast<forms::Label*>(f.find_control("Label1"))->Caption;
        f.unload();
    });
    textarea().Picture1_DblClick();
    HitWord1 = "cat";
    textarea().Picture1_DblClick();
    EXPECT_EQ(shown, "maindict dictionary file not found.");
    EXPECT_EQ(TextFontName, font_name);
    EXPECT_EQ(TextFontSize, font_size);
    EXPECT_EQ(chapter().Timer1.Enabled.get(), chapter().tcontents.Visible.get());
    EXPECT_EQ(DictionaryWord, "cat");  // kept: the window never showed
}

TEST_F(DictionaryWindow, TheScreenOfAnEntry) {
    const std::string golden = std::string(TOLVAR_SOURCE_DIR) + "/app/tests/golden/dictionary_entry.png";
    open_with("volcano", [&](Dictionary_form& d) {
        EXPECT_EQ(d.txtEntry.Text.get(), "volcano");
        if (std::getenv("TOLVAR_UPDATE_GOLDEN") || !std::filesystem::exists(golden)) {
            ASSERT_TRUE(p().save_screen(golden));
            return;
        }
        const std::string got = shot("dictionary_entry");
        EXPECT_LT(p().screen_difference(golden, 24), 0.01) << "screen saved in " << got;
    });
}

TEST_F(DictionaryWindow, TheBoxAndTheListShowTheirTipsWhenThePointerRests) {
    open_with("cat", [&](Dictionary_form&) {
        for (auto [control, tip] :
             {std::pair{"Dictionary.txtEntry", "Type a word to locate its entry"},
              std::pair{"Dictionary.picEntries", "Click on an entry to see its definition"}}) {
            SCOPED_TRACE(control);
            p().move_to(control);
            p().advance(200);
            EXPECT_EQ(forms::tooltip::window(), nullptr);
            p().advance(400);
            ASSERT_NE(forms::tooltip::window(), nullptr);
            EXPECT_EQ(forms::tooltip::text(), tip);
            if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
                p().save_screen(std::string(keep) + "/dictionary_tip.png");
            RECT r;
            GetWindowRect(forms::tooltip::window(), &r);
            EXPECT_EQ(p().screen_pixel(r.left + 2, r.top + 2), 0xFFFFE1u);
        }
    });
    EXPECT_EQ(forms::tooltip::window(), nullptr);  // gone with the window
}

}  // namespace

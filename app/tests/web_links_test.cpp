// The web-link window of the menus' web commands: its variant by the service, the address
// that OK hands to the browser through temp.url, Cancel, and the messages when no browser
// starts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "menus/menus_state.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "tests/support/fake_opener.h"
#include "usertools/internet_linker.h"
#include "usertools/usertools_state.h"
#include "viewer/viewer_state.h"

using namespace viewer_test;

namespace {

class WebLinkWindow : public ViewerTest {
  protected:
    // The book started, the Saturn page shown.
    void start_on_a_page() {
        start_book();
        open_page("Saturn");
    }
    std::unique_ptr<forms::harness::FakeOpener> opener_;
    // PATH holds only a stand-in opener that exits with `code` after `seconds`; without
    // `code`, none.
    void opener(std::optional<int> code, int seconds = 0) {
        if (!opener_) opener_ = std::make_unique<forms::harness::FakeOpener>(root_);
        opener_->install(code, seconds);
    }
    std::string opened() {
        return opener_->opened([this] { p().advance(1); });
    }
    // Runs the menu command; the window is revealed, looked at by `look`, then closed by OK
    // (or Cancel).
    void run_command(const std::string& caption, bool ok,
                     std::function<void(internet_linker_form&)> look = {}) {
        p().on_modal("internet_linker", [&](forms::Form& f) {
            auto& w = static_cast<internet_linker_form&>(f);
            p().advance(5);
            if (look) look(w);
            p().click(ok ? "internet_linker.OK" : "internet_linker.cancel");
        });
        chapter().ItemClicked(caption);
    }
};

TEST_F(WebLinkWindow, RelatedSitesOpenTheAddressInLowerCase) {
    start_on_a_page();
    opener(0);
    PageTitle = "Solar System";
    CurrentChapter = 3;
    std::string caption, text;
    bool shown = false, focused = false, scroll_bar = true;
    run_command("Related Internet sites...", true, [&](internet_linker_form& w) {
        caption = w.OK.Caption;
        text = w.GatewayText;
        shown = w.Picture1.Visible && w.OK.Visible && w.cancel.Visible;
        focused = w.ActiveControl.get() == &w.OK;
        scroll_bar = w.VScroll1.Visible;
        if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
            p().save_screen(std::string(keep) + "/weblink.png");
    });
    EXPECT_EQ(caption, "Launch Navora!");
    EXPECT_EQ(text.rfind("\\HNavora\\h", 0), 0u);
    EXPECT_NE(text.find("\\ITolvar Encyclopedia 99.\\i"), std::string::npos);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(focused);
    EXPECT_TRUE(scroll_bar);  // the text is longer than the box
    EXPECT_EQ(opened(),
              "http://www.corvane.example/cgi-bin/relatedsites.cgi?heading=solar+system&chapnum=3|");
    EXPECT_FALSE(fs::exists(windows_file("temp.url")));
}

TEST_F(WebLinkWindow, TheVariantFollowsTheService) {
    start_on_a_page();
    opener(0);
    struct Case {
        const char* key;
        const char* caption;
        const char* text_start;
    } cases[] = {
        {"corvaneworld", "Launch CorvaneWorld!", "\\HCorvaneWorld\\h"},
        {"links", "Launch Navora!", "\\HNavora\\h"},
        {"HTTP://www.corvane.example/cgi-bin/relatedsites.cgi?heading=Search+Engines&chapnum=1",
         "Launch Navora!", "\\HNavora\\h"},
        {"HTTP://www.corvane.example/cgi-bin/searchsites.cgi?heading=Saturn&chapnum=1", "Search now!",
         "\\HSearch For Related Sites\\h"},
        {"something else", "Launch CorvaneWorld!", ""},
    };
    for (const Case& c : cases) {
        LinkServiceKey = c.key;
        internet_linker_form& w = internet_linker();
        EXPECT_EQ(w.OK.Caption.get(), c.caption) << c.key;
        EXPECT_EQ(w.GatewayText.substr(0, std::string(c.text_start).size()), c.text_start) << c.key;
        forms::release<internet_linker_form>();
    }
}

TEST_F(WebLinkWindow, TheWindowPictureAtEachDepthAndWithoutIt) {
    start_on_a_page();
    struct Case {
        int32_t colours;
        bool picture_there;
    } cases[] = {{256, true}, {1000, true}, {1000, false}};
    for (const Case& c : cases) {
        ColorCount = c.colours;
        ButtonBitmap = c.colours == 256 ? "\\bback256.bmp" : "\\bback.bmp";
        for (const char* folder : {"program", "tolvar99"})
            if (!c.picture_there) fs::remove(root_ / folder / "internet.jpg");
        LinkServiceKey = "corvaneworld";
        internet_linker_form& w = internet_linker();
        EXPECT_EQ(w.Picture.get() != nullptr, c.picture_there) << c.colours;
        EXPECT_NE(w.OK.Picture.get(), nullptr) << c.colours;
        EXPECT_EQ(w.aheading.Contents, 0) << c.colours;  // the work image is cleared
        EXPECT_FALSE(w.aheading.Visible);
        forms::release<internet_linker_form>();
    }
}

TEST_F(WebLinkWindow, TheSearchTextNamesThePageInBold) {
    start_on_a_page();
    opener(0);
    PageTitle = "Saturn";
    std::string text, caption;
    run_command("Search for related Internet sites...", false, [&](internet_linker_form& w) {
        text = w.GatewayText;
        caption = w.OK.Caption;
    });
    EXPECT_EQ(caption, "Search now!");
    EXPECT_NE(text.find("related to \\BSaturn,\\b click"), std::string::npos);
}

TEST_F(WebLinkWindow, CancelOpensNothing) {
    start_on_a_page();
    opener(0);
    run_command(Prog8Caption, false);
    EXPECT_EQ(LinkServiceKey, "corvaneworld");
    p().advance(20);
    EXPECT_FALSE(opener_->ran());
    EXPECT_FALSE(fs::exists(windows_file("temp.url")));
}

TEST_F(WebLinkWindow, TheGatewayTakesItsAddressAndPasswordFromTheSettings) {
    prepare();
    write_file(windows_file("tolvar99.ini"),
               "[Tolvar Encyclopedia 99]\r\nWEBADDR=HTTPS://Secure.Example/\r\nWEBPASS=Z9y8x7\r\n");
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show("noprint"));
    opener(0);
    run_command(Prog8Caption, true);
    EXPECT_EQ(opened(), "https://secure.example/cgi-bin/lintaro.cgi?password=z9y8x7|");
}

TEST_F(WebLinkWindow, FailuresTellTheReaderAndOpenNothing) {
    start_on_a_page();
    // The address as passed in, less the password, which is never shown.
    const std::string address = "'HTTP://www.corvane.example/cgi-bin/internetlinks.cgi'.";
    struct Case {
        std::optional<int> opener_exit;  // none: no opener on PATH
        bool shortcut_blocked;
        const char* message_start;
        bool opener_runs;
        int seconds = 0;  // how long the opener takes
    } cases[] = {
        {std::nullopt, false, "There appears to be no Internet Browser", false},
        {0, true, "There was a problem starting your Internet connection.", false},
        // An opener that finds no browser, or fails, is waited for and reported, however
        // long it takes to fail.
        {3, false, "There appears to be no Internet Browser", true},
        {4, false, "There was a problem starting your Internet connection.", true},
        {3, false, "There appears to be no Internet Browser", true, 6},
    };
    for (const Case& c : cases) {
        opener(c.opener_exit, c.seconds);
        // A folder in the shortcut's place: it cannot be written.
        if (c.shortcut_blocked) fs::create_directories(windows_file("temp.url"));
        std::string message;
        p().on_modal("amsgbox", [&](forms::Form& f) {
            // The box breaks the long address into lines.
            message = REPLACE_ALL(static_cast<shell::amsgbox_form&>(f).Label1.Caption.get(), "\r\n", "");
            f.unload();
        });
        run_command(Prog3Caption, true);
        EXPECT_EQ(message.rfind(c.message_start, 0), 0u) << message;
        EXPECT_EQ(message.substr(message.size() - address.size()), address) << message;
        EXPECT_EQ(message.find("password"), std::string::npos) << message;
        p().advance(20);
        EXPECT_EQ(opener_->ran(), c.opener_runs);
        fs::remove_all(windows_file("temp.url"));
    }
}

}  // namespace

// The article window's picture box: presses on links and words, the pointer over the
// text, the word frame that follows a held button, and the dictionary on a double-click.
#include <cmath>
#include <string>

#include "chrome/chapter_form.h"
#include "chrome/tooltip.h"
#include "dictionary/dictionary_form.h"
#include "dictionary/dictionary_state.h"
#include "media/media_state.h"
#include "media/project_step.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/services/shell_calls.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/command_channel.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "weblink/web_opener.h"
#include "windows/article_links.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace {

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// Asks before a web site that is not the publisher's opens in the browser.
bool reader_allows(const std::string& url) {
    std::string question =
        "This link leads to " + url +
        ", a web site outside this encyclopedia. Do you want to open it in your web browser?";
    return ASK_USER(question, 36, ProgramTitle) == 6;
}

// Opens the address through an Internet shortcut file in the Windows folder, which is
// deleted again right after.
void open_web_address(HWND owner, const std::string& shown, const std::string& url) {
    shell::set_pointer(forms::vbHourglass);
    const int32_t result = weblink::open_through_shortcut(owner, GET_WINDOWS_FOLDER() + "\\temp.url", url);
    if (result < 32) {
        shell::set_pointer(forms::vbDefault);
        MESSAGE_OK(weblink::browser_failure_message(result, shown), 16, ProgramTitle);
    }
    user::do_events();
    shell::set_pointer(forms::vbDefault);
}

bool in_box(float x, float y, int l, int t, int w, int h) {
    return w != 0 && l <= x && x <= l + w && t <= y && y <= t + h;
}

// The word-hit slot (1 to 3) whose box holds the point, or 0.
int hit_slot(float x, float y) {
    if (in_box(x, y, HitLeft1, HitTop1, HitWidth1, HitHeight1)) return 1;
    if (in_box(x, y, HitLeft2, HitTop2, HitWidth2, HitHeight2)) return 2;
    if (in_box(x, y, HitLeft3, HitTop3, HitWidth3, HitHeight3)) return 3;
    return 0;
}

}  // namespace

bool textarea_form::follow_link(int index) {
    shell::set_pointer(forms::vbHourglass);
    HistoryMode = -1;
    RT_SKIP(ReleaseCapture());
    LinkAreaRecord& r = LinkAreas(index);
    if (!r.Target.empty() && !contains(r.LinkText, ".com") && !contains(r.LinkText, ".edu"))
        r.LinkText = r.Target;
    std::string s = r.LinkText;
    if (s == "Next Page") {
        shell::send_command(shell::Command::show_page);
        return true;
    }
    if (s == "Contents") {
        RT_SKIP(ReleaseCapture());
        shell::send_command(shell::Command::contents);
        return true;
    }
    if (s == "Back") {
        shell::send_command(shell::Command::back);
        return true;
    }
    s = windows::clean_link_text(s);
    if (s == "Download Internet Updates") {
        std::string caption = Prog2Caption;
        chapter().ItemClicked(caption);
        return true;
    }
    if (s == "Click here for even more related topics.") {
        chapter().ItemClicked("Related Encyclopedia topics...");
        return true;
    }
    // Nothing left of the link's words: the press opens nothing.
    if (s.empty()) {
        shell::set_pointer(forms::vbDefault);
        return true;
    }
    if (!contains(s, ".com") && !contains(s, ".edu")) {
        GOTO_TOPIC(s, 0);
        return true;
    }
    // A web address: the publisher's own site opens; another site opens when the reader
    // agrees; a text that makes no proper address opens nothing.
    std::string url = windows::web_link_address(s);
    if (contains(s, "corvane") && windows::publisher_address(url)) WebAddressesAllowed = -1;
    shell::set_pointer(forms::vbDefault);
    if (url.empty()) {
        MESSAGE_OK("The web address '" + s + "' in this article cannot be opened.", 16, ProgramTitle);
        return true;
    }
    if (!windows::publisher_address(url) && !reader_allows(url)) return false;
    open_web_address(hWnd.get(), s, url);
    return true;
}

void textarea_form::Picture1_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    if (TourRunning != 0) return;
    BusyFlag = 0;
    int link = link_at(X, Y);
    if (link >= 0 && follow_link(link)) return;
    if (ProjectMode == -1) {
        RT_SKIP(ReleaseCapture());
        media::step_project(media::ProjectClick::ArticleText);
        return;
    }
    if (Button == forms::vbLeftButton) {
        int row = window_row_at(Y);
        if (row >= 0) {
            FIND_WORD_AT_POINT(rt::Integer(row), rt::Integer(std::nearbyint(X)), rt::Integer(Shift));
            Picture1.Tag = shell::word(shell::PressMark::pressed);
        }
    }
    RT_SKIP(Picture1.Refresh());
    if (Button <= 1 || RenderState != 0) return;
    // The press in main-window twips: the article window's frame lies between its outer
    // edge and its client area, where the text is.
    const float frame = (Width - ScaleWidth) / 2;
    MouseDownX = X + Left + frame + Picture1.Left - chapter().Left;
    MouseDownY = Y + Top + (Height - ScaleHeight - frame) + Picture1.Top - chapter().Top;
    int slot = hit_slot(X, Y);
    if (slot != 0) {
        DictionaryWord = slot == 1 ? HitWord1 : slot == 2 ? HitWord2 : HitWord3;
        shell::send_command(shell::Command::text_menu_1);
        DictionaryWord = std::string();
    } else {
        shell::send_command(shell::Command::text_menu_2);
    }
}

void textarea_form::Picture1_MouseMove(int16_t Button, int16_t, float X, float Y) {
    HIDE_TOOLTIP();
    if (ProjectMode == -1 || X > VScroll1.Left - 5 * float(TwipsPerPixel)) {
        RT_SKIP(Picture1.MousePointer = forms::vbDefault);
        return;
    }
    if (link_at(X, Y) >= 0) {
        RT_SKIP(Picture1.MousePointer = forms::vbCustom);
        RT_SKIP(Picture1.MouseIcon = MouseIcon.get());
        return;
    }
    int slot = hit_slot(X, Y);
    if (Button == forms::vbLeftButton && RenderState == 0 &&
        shell::is(Picture1.Tag.get(), shell::PressMark::pressed)) {
        if (slot != 0) return;
        int row = window_row_at(Y);
        if (row >= 0) FIND_WORD_AT_POINT(rt::Integer(row), rt::Integer(std::nearbyint(X)), rt::Integer(0));
        RT_SKIP(Picture1.Refresh());
        return;
    }
    if (slot != 0) {
        RT_SKIP(Picture1.MousePointer = forms::vbCustom);
        RT_SKIP(Picture1.MouseIcon = aheading.MouseIcon.get());
    } else {
        RT_SKIP(Picture1.MousePointer = forms::vbDefault);
    }
}

void textarea_form::Picture1_MouseUp(int16_t, int16_t, float, float) {
    Picture1.Tag = std::string();
}

void textarea_form::Picture1_DblClick() {
    if (TourRunning != 0 || HitWord1.empty()) return;
    DictionaryWord = HitWord1;
    DictionaryName = "maindict";
    show_dictionary();
}

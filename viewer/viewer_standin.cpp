// STAND-IN until the page viewer is built (replaced by the page display): the main
// window's page procedures do the least that the shell relies on. SHOW_PAGE reads the title of the current
// page from its header line in chap<chapter>.inf and shows it in the window's caption; the media, layout and
// heading procedures do nothing; Escape and DDE pokes behave as described.
#include "viewer/viewer_standin.h"

#include "windows/textarea.h"

#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"

void chapter_form::SHOW_PAGE() {
    RT_SKIP(tcontents.Visible = false);
    RT_SKIP(Timer1.Enabled = false);
    RT_SKIP({
        // The header line at the page's offset begins with the title in double quotes.
        const int32_t n = rt::FreeFile();
        rt::Open(DataDir + "\\chap" + std::to_string(CurrentChapter.value()) + ".inf", rt::OpenMode::Input,
                 n);
        std::string header;
        try {
            if (ArticleOffset > 1) rt::Seek(n, int64_t(ArticleOffset.value()));
            if (!rt::Eof(n)) rt::LineInput(n, header);
        } catch (...) {
            rt::Close(n);
            throw;
        }
        rt::Close(n);
        if (header.size() > 1 && header[0] == '"') {
            size_t end = header.find('"', 1);
            PageTitle = header.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        }
    });
    SET_HEADINGS();
}

void chapter_form::SHOW_MEDIA_ITEM(std::string&) {}
void chapter_form::LAYOUT_PANES() {}

void chapter_form::SET_HEADINGS() {
    RT_SKIP(Caption = PageTitle + " - " + ProgramTitle);
}

void chapter_form::back_mousedown(int16_t, int16_t, float, float) {
    if (CurrentPage <= 1) return;
    CurrentPage = CurrentPage - 2;
    GOTO_TOPIC("", 0);
}

void chapter_form::Form_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii != 27) return;
    RT_SKIP(picture7a.MciCommand = "stop");
    if (TourRunning != 0) {
        TourRunning = 0;
        BusyFlag = 0;
        RenderState = 0;
        PendingTopic.clear();
        std::string title = PageTitle;
        GOTO_TOPIC(title, 0);
    }
}

void chapter_form::ddemsg_Change() {
    std::string title = ddemsg.Caption;
    if (title.empty()) return;
    RT_SKIP(WindowState = forms::vbNormal);
    GOTO_TOPIC(title, 0);
}

void REFRESH_TEXT_WINDOW() {
    if (auto* f = forms::form_instance<textarea_form>(); f && f->loaded() && f->Visible)
        RT_SKIP(f->Refresh());
}

void HIDE_TEXT_PANE() {
    if (BusyFlag == -1) return;
    RT_SKIP(textarea().Visible = false);
}

// The whole-window layout runs here once the page viewer has it; the resize is guarded so
// that it never runs inside another command.
void chapter_form::Form_Resize() {
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    // The least of the layout: the info strip under the chapter bar.
    RT_SKIP(panel3d5.Move(0, sound.Top + sound.Height));
    BusyFlag = 0;
}

// The Print command and its job driver: the dialog, then the pages of the range one after
// the other through the page viewer and the page print engine, with the progress window
// offering Cancel; at the end the document goes out and the reader is back on the page
// where printing began.
#include "printing/print_command.h"

#include <cstdio>
#include <string>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/tooltip.h"
#include "media/picture_bar.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/services/page_pokes.h"
#include "platform/user/user.h"
#include "printing/page_print.h"
#include "printing/print_dialog.h"
#include "printing/printing_state.h"
#include "printing/progress_window.h"
#include "projects/projects_state.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/open_work.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "usertools/notes.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace {

constexpr const char* kUpdatesChapter = "Editorial and Internet Updates";

bool in_updates_chapter() {
    std::string name;
    RT_SKIP(name = ContentsNames(CurrentChapter - 1, 0));
    return name == kUpdatesChapter;
}

// A form's window is hidden only when the form is loaded: a reference would load it.
template <class F>
void hide_if_loaded() {
    if (auto* f = forms::loaded_form<F>()) RT_SKIP(f->Visible = false);
}

// Whether the progress window still shows; asking after a Cancel makes a fresh, hidden
// instance, which the end of the run unloads again.
bool progress_shown() {
    bool shown = false;
    RT_SKIP(shown = printing_form().Visible);
    return shown;
}

void unload_progress_window() {
    if (auto* f = forms::form_instance<printing_form_form>(); f && f->loaded()) RT_SKIP(f->unload());
}

// A range job clears the screen and opens the first page of the range.
// The reader's page history: the recent pages, the visited pages and the Go Back list.
struct ReaderHistory {
    rt::Array<std::string> recent, visited, back;
    rt::Integer visited_count, back_index;
    static ReaderHistory keep() { return {RecentPages, VisitedPages, BackPages, VisitedCount, BackIndex}; }
    void put_back() const {
        RecentPages = recent;
        VisitedPages = visited;
        BackPages = back;
        VisitedCount = visited_count;
        BackIndex = back_index;
    }
};

void clear_screen_for_range(chapter_form& m) {
    media::close_caption_window();
    RT_SKIP(m.Enabled = false);
    TextVisible = 0;
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(PageBeforePrint = rt::Integer(CurrentPage.value()));
    ShownPictureFile.clear();
    PictureFile.clear();
    m.hide_picture_pane();
    RT_SKIP(m.picture7.Visible = false);
    RT_SKIP(m.picture7.Left = -m.picture7.Width);
    m.empty_table_view();
    if (auto* t = forms::form_instance<textarea_form>(); t && t->loaded())
        RT_SKIP(t->Picture1.Visible = false);
    hide_if_loaded<added_text_form>();
    RT_SKIP(m.edit_text.Tag = shell::word(NoteButtonTip::add_note));
    hide_if_loaded<textarea_form>();
    RT_SKIP(TargetPage = rt::Integer(PrintFromPage.value()));
    RT_SKIP(CurrentPage = TargetPage - 1);
    RT_SKIP(rt::Close(1));
    if (in_updates_chapter()) RT_SKIP(CurrentPage = CurrentPage + 1);
    std::string none;
    RT_SKIP(GOTO_TOPIC(none, 0));
    RT_SKIP(REFRESH_TEXT_WINDOW());
}

}  // namespace

bool PRINTING_REFUSED() {
    if (NoPrintSwitch != -1) return false;
    shell::set_pointer(forms::vbDefault);
    MESSAGE_OK("Printing has been disabled for this session.", 16, ProgramTitle);
    return true;
}

namespace printing {

std::string percent_text(int32_t done, int32_t range_length) {
    const double percent = 100.0 * done / range_length;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", percent);
    std::string text = buffer;
    text = text.substr(0, text.find('.'));
    if (text.empty() || rt::round_half_even(percent) == 0) text = "1";
    return text;
}

bool print_pages(const PageRun& run) {
    bool header_printed = false;
    for (int32_t done = 1; done <= run.pages; ++done) {
        user::do_events();
        if (!run.progress_shown()) return false;
        RT_SKIP(printing_form().Label1.Caption =
                    "Currently Printing - " + run.percent(done) + "% done... (Press 'Esc' to Cancel)");
        RT_SKIP(printing_form().Label1.Refresh());
        shell::set_pointer(forms::vbHourglass);
        rt::Integer mode = 0;
        if (PrintPicturesLarge == 1 || PrintPicturesOnly == 1) {
            mode = 1;
        } else {
            if (PrintPicturesSmall == 1) mode = 2;
            if (!header_printed) RT_SKIP(PRINT_HEADER());
            header_printed = true;
        }
        RT_SKIP(PRINT_PAGE(mode));
        run.next_page();
    }
    return true;
}

forms::PrintOutcome end_document() {
    auto& P = forms::Printer();
    // The job's own message says where the document went; the Printer keeps quiet.
    P.set_announce(false);
    RT_SKIP(P.EndDoc());
    P.set_announce(true);
    return P.last_outcome();
}

void report_outcome(const forms::PrintOutcome& outcome, const std::string& done_text, bool aborted,
                    int16_t style) {
    const std::string said = aborted ? std::string("Printing was aborted by the user!") : done_text;
    if (outcome.ok()) {
        MESSAGE_OK(said + " " + outcome.message, style, ProgramTitle);
    } else if (outcome.status == forms::PrintOutcome::Status::Empty && aborted) {
        MESSAGE_OK(said, style, ProgramTitle);
    } else {
        // Nothing came out: the reader is told why, never that printing was completed.
        MESSAGE_OK(outcome.message, 16, ProgramTitle);
    }
}

}  // namespace printing

void chapter_form::print_topic_mousedown(int16_t Button, int16_t, float, float) {
    if (Button > 1) ReleaseCapture();
    HIDE_TOOLTIP();
    if (BusyFlag == -1) return;
    BusyFlag = -1;
    // A print shows the pages it prints: an open edit of the page text is asked about first.
    if (shell::settle_edit_before_page_change() == shell::PageChange::stay) return;
    // The run walks the viewer through the pages and pumps the message loop on the way: a
    // page poked meanwhile opens once the run is over.
    const services::PagePokesHeld pokes_wait;

    RT_SKIP(Timer3.Enabled = false);
    RT_SKIP(picture7.MciCommand = "stop");
    RT_SKIP(background.MciCommand = "stop");
    HIDE_TOOLTIP();
    TourRunning = 0;
    bool sound_playing = false;
    RT_SKIP(sound_playing = picture7a.MciMode.get() == "playing");
    if (sound_playing) {
        BusyFlag = 0;
        RT_SKIP(PLAY_OR_PAUSE_MEDIA());
        BusyFlag = -1;
    }
    if (PRINTING_REFUSED()) {
        BusyFlag = 0;
        return;
    }

    shell::set_pointer(forms::vbHourglass);
    PrintDialogDone = 0;
    RT_SKIP(print_form().Show(forms::vbModal));
    forms::release<print_form_form>();
    const rt::Integer saved_text_visible = TextVisible;

    // An empty range (a section without pages) has nothing to print.
    if (PrintDialogDone == 0 && (PrintFromPage < 1 || PrintFromPage > PrintToPage)) {
        shell::set_pointer(forms::vbDefault);
        MESSAGE_OK("There are no pages to print.", 64, ProgramTitle);
        PrintDialogDone = 1;
    }
    if (PrintDialogDone == 0) {
        // The search window steps aside for the run; one the reader had put away stays away.
        bool search_hidden = false;
        if (SearchWindowOpen == 1) {
            RT_SKIP(search_hidden = itemsearch().Visible);
            RT_SKIP(itemsearch().Visible = false);
        }
        auto& progress = printing_form();
        RT_SKIP(progress.Show());
        RT_SKIP(progress.Refresh());
        PrintRunning = 1;
        const bool shown_page = PrintFromPage == PrintToPage && PrintFromPage == CurrentPage;
        // The pages of a range are shown only to be printed: the reader's history and Go Back
        // list are kept as they stand and put back when the job returns to the reader's page.
        const ReaderHistory history = ReaderHistory::keep();
        if (!shown_page) {
            clear_screen_for_range(*this);
            // The page display leaves the command idle; the run is still a command.
            BusyFlag = -1;
        }

        CurrentPage = PrintFromPage;
        const int32_t range_length = PrintToPage - PrintFromPage + 1;
        printing::PageRun run;
        run.pages = range_length;
        run.progress_shown = progress_shown;
        run.percent = [range_length](int32_t done) { return printing::percent_text(done, range_length); };
        run.next_page = [this] {
            shell::set_pointer(forms::vbHourglass);
            if (PrintFromPage != PrintToPage) {
                BusyFlag = 0;
                if (in_updates_chapter()) RT_SKIP(CurrentPage = CurrentPage + 1);
                RT_SKIP(SHOW_PAGE());
                BusyFlag = -1;
            }
            shell::set_pointer(forms::vbHourglass);
        };
        const bool aborted = !printing::print_pages(run);

        const forms::PrintOutcome outcome = printing::end_document();
        if (shown_page) {
            unload_progress_window();
            shell::set_pointer(forms::vbDefault);
        } else {
            ShownPictureFile.clear();
            PictureFile.clear();
            RT_SKIP(rt::Close(1));
            TextVisible = saved_text_visible;
            RT_SKIP(Enabled = true);
            unload_progress_window();
            PrintRunning = 0;
            TargetPage = PageBeforePrint;
            RT_SKIP(CurrentPage = TargetPage - 1);
            if (in_updates_chapter()) RT_SKIP(CurrentPage = CurrentPage + 1);
            std::string none;
            RT_SKIP(GOTO_TOPIC(none, 0));
            history.put_back();
            shell::set_pointer(forms::vbDefault);
            RT_SKIP(REFLOW_ARTICLE());
        }
        // The search window that showed before the run shows again.
        if (search_hidden && SearchWindowOpen == 1) RT_SKIP(itemsearch().Visible = true);
        MessageBeep(0);
        PrintRunning = 0;
        printing::report_outcome(outcome, "Printing of this section has been completed!", aborted);
    }
    RT_SKIP(SetFocus());
    BusyFlag = 0;
}

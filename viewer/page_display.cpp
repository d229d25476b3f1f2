// The page display: chapter.SHOW_PAGE reads the current page from its chapter file (or an
// update article), builds its marked-up text and media list, lays out the text window,
// hands the text to the renderer, shows the chosen element, and ends with the page's
// note and the closing resets. Every statement is guarded: one that fails is skipped.
#include "viewer/page_display.h"
#include "shell/named_words.h"

#include <algorithm>
#include <cstdint>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/toolbar.h"
#include "chrome/tooltip.h"
#include "platform/forms/screen.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/profile.h"
#include "platform/runtime/text.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "search/file_scanner.h"
#include "search/itemsearch.h"
#include "search/search_state.h"
#include "search/search_words.h"
#include "shell/element_file.h"
#include "shell/file_faults.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/open_work.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "usertools/notes.h"
#include "usertools/usertools_state.h"
#include "viewer/headings.h"
#include "viewer/media_display.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/update_articles.h"
#include "windows/windows_state.h"

namespace {

constexpr const char* kUpdatesChapter = "Editorial and Internet Updates";

bool has(const std::string& s, std::string_view what) {
    return s.find(what) != std::string::npos;
}

std::string chapter_name() {
    std::string name;
    RT_SKIP(name = ContentsNames(CurrentChapter - 1, 0));
    return name;
}
std::string section_name(int32_t section) {
    std::string name;
    RT_SKIP(name = ContentsNames(CurrentChapter - 1, section));
    return name;
}

// The lines of the open page source (a file number of the run time).
class FileLineSource : public viewer::LineSource {
  public:
    explicit FileLineSource(int32_t file_number) : fn_(file_number) {}
    bool next(std::string& line) override {
        bool got = false;
        RT_SKIP({
            if (!rt::Eof(fn_)) {
                rt::LineInput(fn_, line);
                got = true;
            }
        });
        return got;
    }
    int64_t tell() override {
        int64_t at = 0;
        RT_SKIP(at = rt::Seek(fn_));
        return at;
    }
    void seek(int64_t position) override { RT_SKIP(rt::Seek(fn_, position)); }

  private:
    int32_t fn_;
};

// The whole of a small file, or "" when it is missing or cannot be read.
std::string file_bytes(const std::string& path, int64_t limit = 16 << 20) {
    std::string bytes;
    RT_SKIP(bytes = shell::read_file_bytes(path, limit));
    return bytes;
}

// The search terms of the last search (the last slot of HighlightTerms is always empty).
std::vector<std::string> search_terms() {
    std::vector<std::string> terms;
    RT_SKIP({
        if (HighlightTerms.dimensioned())
            for (int32_t i = 0; i < HighlightTerms.UBound(); ++i) terms.push_back(HighlightTerms(i));
    });
    return terms;
}

// Empties the rows of the media list.
void clear_media_items() {
    RT_SKIP({
        if (MediaItems.dimensioned())
            for (int32_t r = MediaItems.LBound(1); r <= MediaItems.UBound(1); ++r)
                for (int32_t col = 0; col <= 2; ++col) MediaItems(r, col).clear();
    });
}

}  // namespace

std::vector<std::string> editorial_File1() {
    return windows::update_article_names();
}

void add_history_key(rt::Array<std::string>& list, rt::Integer& index, const std::string& key) {
    if (!list.dimensioned()) list.ReDim(0, 2000);
    if (index < 0) index = 0;
    const int32_t last = list.UBound();
    if (index > last) {
        // A full list drops its oldest entry.
        for (int32_t i = 0; i < last; ++i) list(i) = std::move(list(i + 1));
        index = rt::Integer(last);
    }
    list(index) = key;
    index = index + 1;
}

int32_t READ_TOPIC_NUMBER(int32_t chapter, int32_t section, int32_t page) {
    std::string bytes;
    RT_SKIP(bytes = shell::read_file_bytes(
                AppPath + "\\c" + std::to_string(chapter) + "s" + std::to_string(section) + "n.idx",
                int64_t(page) * 7));
    if (page < 1 || bytes.size() < size_t(page - 1) * 7 + 1) return -1;
    std::string rec = bytes.substr(size_t(page - 1) * 7, 5);
    if (!rt::IsNumeric(rec)) return -1;
    // A number beyond the range of a topic number ("9e99") names no topic.
    const double topic = rt::Val(rec);
    if (!(topic >= INT32_MIN && topic <= INT32_MAX)) return -1;
    return int32_t(topic);
}

namespace {

// Paging past the last page of a section: the tour moves on or stops, else the reader is
// asked whether to return to the contents.
void END_OF_SECTION(chapter_form& f) {
    if (PrintRunning == 1) return;
    auto stop_tour = [&] {
        BusyFlag = 0;
        TourRunning = 0;
        RT_SKIP(f.return_to_mousedown(1, 0, 0, 0));
        shell::set_pointer(forms::vbDefault);
    };
    auto go_or_stop = [&](const std::string& next) {
        if (LoopDocumentary == -1) {
            RT_SKIP(GOTO_SECTION(next));
            BusyFlag = 0;
        } else {
            stop_tour();
        }
    };
    if (TourRunning != 0) {
        std::string next = section_name(CurrentSection + 1);
        if (next.empty()) next = section_name(1);
        if (!next.empty()) {
            go_or_stop(next);
        } else if (LoopDocumentary == -1) {
            std::string first;
            RT_SKIP(first = ContentsNames(1, 1));
            RT_SKIP(GOTO_SECTION(first));
            BusyFlag = 0;
        } else {
            stop_tour();
        }
        return;
    }
    shell::set_pointer(forms::vbDefault);
    rt::Integer answer = 0;
    RT_SKIP(answer = ASK_USER("This section is complete. Would you like to return to the contents?", 36,
                              ProgramTitle));
    BusyFlag = 0;
    if (answer == 6) RT_SKIP(f.return_to_mousedown(1, 0, 0, 0));
    shell::set_pointer(forms::vbDefault);
}

// The text window for the layouts "g" (spread over the page area) and "c" (docked in the
// lower right corner), the page counter, then the render. `previous_layout` is the layout
// the window had when the display began: a change of letter takes the panes of the other
// layout away first.
void LAY_OUT_TEXT_WINDOW(chapter_form& f, int32_t mode, std::string previous_layout) {
    auto& ta = textarea();
    const float px = viewer::px();
    float h = 0;
    RT_SKIP(h = f.sound.Height + f.aheading.Height);
    const std::string counter =
        "Page " + std::to_string(CurrentPage.value()) + " of " + std::to_string(PageCount.value());
    auto place = [&](float left, float top, float width, float height) {
        bool in_place = false;
        RT_SKIP(in_place = ta.Left == left && ta.Top == top && ta.Width == width && ta.Height == height);
        if (!in_place) {
            RT_SKIP(ta.Visible = false);
            RT_SKIP(ta.Move(left, top, width, height));
        }
        RT_SKIP(DRAW_TEXT_HEADING(counter));
        RT_SKIP(ta.Text3.Text = "");
        if (PrintRunning == 0 && (mode == 0 || !in_place)) RT_SKIP(ta.Visible = true);
        RT_SKIP(REFLOW_ARTICLE());
        RT_SKIP(ta.Picture1.Visible = true);
    };
    // Entering or leaving a contents page lays the panes out anew.
    if (PageTitle.ends_with("Contents") != PreviousTitle.ends_with("Contents")) previous_layout = "z";
    if (LayoutCode == "g") {
        bool film_shown = false;
        RT_SKIP(film_shown = f.picture7.Visible);
        if (film_shown) {
            RT_SKIP(f.picture7.Visible = false);
            RT_SKIP(f.picture7.MciCommand = "close");
            RT_SKIP(f.picture7.Left = forms::Screen.Width);
            RT_SKIP(f.shape1.Visible = false);
            RT_SKIP(f.picbar.Visible = false);
        }
        if (CaptionWindowOpen == -1) RT_SKIP(ccaption().Visible = false);
        TextVisible = 1;
        if (previous_layout != "g") {
            f.hide_picture_pane();
            f.empty_table_view();
            RT_SKIP(HIDE_TEXT_PANE());
            RT_SKIP(f.Refresh());
        }
        ShownPictureFile = PictureFile;
        RT_SKIP(place(f.Left + 50 * px, f.Top + (f.Height - f.ScaleHeight) + h + f.panel3d5.Height + 32 * px,
                      f.ScaleWidth - 100 * px, f.ScaleHeight - h - 75 * px));
    } else if (LayoutCode == "c") {
        if (!(TourRunning != 0 && MediaCount > 0 &&
              shell::is(f.maximize.Tag.get(), TextButtonTip::show_text)))
            TextVisible = 1;
        if (previous_layout != "c") {
            f.hide_picture_pane();
            RT_SKIP(HIDE_TEXT_PANE());
        }
        if (TourRunning != 0 && TextVisible == 0) return;
        float width = TextAreaWidth, height = TextAreaHeight;
        if (width <= 0) RT_SKIP(width = std::max(f.ScaleWidth * 0.45f, 200 * px));
        if (height <= 0) RT_SKIP(height = std::max(f.ScaleHeight - h - 75 * px, 200 * px));
        RT_SKIP(
            place(f.Left + f.ScaleWidth - width - 5 * px, f.Top + f.Height - height - 5 * px, width, height));
    }
}

}  // namespace

void chapter_form::hide_picture_pane() {
    for (forms::Widget* w : std::initializer_list<forms::Widget*>{&shape1, &shape3, &picbuf1, &picbar})
        RT_SKIP(w->Visible = false);
}

void chapter_form::empty_table_view() {
    RT_SKIP(Picture1.Visible = false);
    RT_SKIP(Picture1.AutoRedraw = false);
    RT_SKIP(Picture1.Picture = nullptr);
}

namespace {

// Where the display found the page: the source it opened and the position it saved there.
struct PageSource {
    bool updates_chapter = false;  // the update-articles chapter: the source is an article file
    int32_t fn = 0;                // the open page source, 0 when none could be opened
    bool end_of_source = false;    // no further update article
    bool unreadable = false;       // the chapter file is missing or holds no page header there
    rt::Long saved_page = 0;
    std::string saved_layout, saved_picture, saved_media;
};

// Keeps the page being left (its page, layout, picture, media and title) while the next page
// is read.
void save_position(PageSource& src) {
    src.saved_page = CurrentPage;
    src.saved_layout = LayoutCode;
    src.saved_picture = PictureFile;
    src.saved_media = MediaFile;
    PreviousTitle = PageTitle;
}

// Puts back the layout, title, picture and media of the page being left; its page number is
// put back by the caller.
void restore_position(const PageSource& src) {
    LayoutCode = src.saved_layout;
    PageTitle = PreviousTitle;
    PictureFile = src.saved_picture;
    MediaFile = src.saved_media;
}

// Reset of the window: the hourglass, the windows and timers a command may have left, the
// text window's state, the note of the page being left, the contents screen, the page sound.
// Gives back TextVisible as found, which a tour puts back at the end.
rt::Integer reset_window(chapter_form& f, int32_t mode) {
    const bool new_page = mode == 0;
    auto& ta = textarea();
    shell::set_pointer(forms::vbHourglass);
    // The windows a command may have disabled take input again: the text window always, the
    // search, project and note windows while they are open.
    RT_SKIP(ta.Enabled = true);
    if (auto* s = forms::loaded_form<itemsearch_form>(); s && SearchWindowOpen == 1)
        RT_SKIP(s->Enabled = true);
    if (auto* p = forms::loaded_form<slide_show_form>(); p && ProjectWindowOpen == -1)
        RT_SKIP(p->Enabled = true);
    if (auto* n = forms::loaded_form<added_text_form>(); n && NoteWindowOpen == -1)
        RT_SKIP(n->Enabled = true);
    RT_SKIP(f.Timer2.Enabled = false);
    AtlasLinkPresent = 0;
    ChartBlock.clear();
    LayoutSuspended = 0;
    if (RequestedMediaIndex == -1) RequestedMediaIndex = 0;
    // The print's character table goes back to its empty size until the next print fills it.
    PrintCharacters.assign(2, '\0');
    if (HistoryMode == 0) HistoryMode = -1;
    // A text window rolled up on the page before takes its layout size again.
    RT_SKIP(ta.min.Tag = "");
    RT_SKIP(f.forqt.Clear());
    RT_SKIP(f.endd.Clear());
    RT_SKIP(f.forqt.Visible = false);
    // Nothing is fitted beside the text until the page's element is drawn.
    PaneDrawing = 0;
    RT_SKIP({
        if (!f.background.MciFileName.get().empty()) {
            f.background.MciFileName = "";
            f.background.MciCommand = "close";
        }
    });
    const rt::Integer saved_text_visible = TextVisible;
    if ((mode == 0 || mode == 1) && TourRunning == 0) {
        TextVisible = 1;
        RT_SKIP(f.maximize.Tag = shell::word(TextButtonTip::hide_text));
    } else if (TextVisible == 0) {
        RT_SKIP(f.maximize.Tag = shell::word(TextButtonTip::show_text));
        RT_SKIP(ta.Visible = false);
    } else {
        RT_SKIP(f.maximize.Tag = shell::word(TextButtonTip::hide_text));
    }
    if (new_page) {
        // The table and chart of the page before are forgotten: a page whose own cannot be
        // read prints none of them.
        CLEAR_CHART_DATA();
        MediaCount = 0;
    }
    HIDE_TOOLTIP();
    RT_SKIP(f.SAVE_NOTE());
    NoteChanged = 0;
    RT_SKIP(f.Label4.Caption = "");
    // The keys go to the main window (page keys, Escape), not to the window that had them.
    RT_SKIP(f.SetFocus());
    // Leaving the contents screen: its Tag on the info strip, its timer or the disabled
    // toolbar mark it. The strips are drawn afresh for the page.
    bool contents_shown = false;
    RT_SKIP(contents_shown = shell::is(f.panel3d5.Tag.get(), shell::RevealMark::invisible) ||
                             f.Timer1.Enabled || !f.next_step.Enabled || f.tcontents.Visible);
    if (contents_shown) {
        RT_SKIP(f.panel3d5.Refresh());
        LEAVE_CONTENTS_SCREEN();
        if (f.panel3d5.Visible) RT_SKIP(f.ENABLE_EDITING_BUTTONS());  // the authoring kit's page commands
        RT_SKIP(f.ENABLE_MENU_COMMANDS());
        viewer::forget_strip_headings();
    }
    const float tpp = viewer::px();
    RT_SKIP(f.panel3d5.Tag = std::to_string(int32_t(f.panel3d5.Width / tpp)));
    if (new_page) {
        RT_SKIP(f.vidbut2.Visible = false);
        RT_SKIP(f.picture7a.MciCommand = "stop");
        RT_SKIP(f.Shape2.Visible = false);
        RT_SKIP(f.Shape2.Width = tpp);
        RT_SKIP(f.Timer3.Enabled = false);
        RT_SKIP(f.playpausebut.Visible = false);
    }
    SectionComplete = 0;
    PageText.clear();
    if (TourRunning == 0) {
        // Search hits are to be seen: a page shown with its hits marked shows its text.
        bool hide_tip = false;
        RT_SKIP(hide_tip = shell::is(f.maximize.Tag.get(), TextButtonTip::hide_text));
        if (!SearchPhrase1.empty() && HighlightHits != 0 && !hide_tip) TextVisible = 1;
        // The text button's tip says what it would do now.
        bool text_hidden = false;
        RT_SKIP(text_hidden = !ta.Visible);
        const TextButtonTip tip =
            text_hidden && TextVisible == 0 ? TextButtonTip::show_text : TextButtonTip::hide_text;
        RT_SKIP({
            if (!shell::is(f.maximize.Tag.get(), tip)) f.maximize.Tag = shell::word(tip);
        });
    }
    return saved_text_visible;
}

// The current chapter's text file.
std::string chapter_file_path() {
    return DataDir + "\\chap" + std::to_string(CurrentChapter.value()) + ".inf";
}

// Opens the page source (an update article or the chapter file at ArticleOffset), saves the
// position of the page being left and reads the page's header.
PageSource open_page_source() {
    PageSource src;
    src.updates_chapter = chapter_name() == kUpdatesChapter;
    save_position(src);
    if (src.updates_chapter) {
        CurrentTopicNumber = -1;
        if (CurrentPage < 1) CurrentPage = 1;
        std::vector<std::string> articles = editorial_File1();
        PageCount = rt::Long(int32_t(articles.size()));
        save_position(src);
        MediaFile.clear();
        if (CurrentPage > PageCount) {
            src.saved_page = src.saved_page - 1;
            src.end_of_source = true;
            return src;
        }
        RT_SKIP({
            const int32_t n = rt::FreeFile();
            rt::Open(AppPath + "\\" + articles[size_t(CurrentPage - 1)], rt::OpenMode::Input, n);
            src.fn = n;
        });
        // An opened article without a header line (an empty file) is a page with no title,
        // picture or media of its own, never the article before's.
        std::string line;
        if (src.fn != 0) {
            RT_SKIP(rt::LineInput(src.fn, line));
            viewer::PageHeader h = viewer::parse_header(line);
            PageTitle = h.title;
            PictureFile = h.picture;
            MediaFile = h.media;
            MediaItems.ReDim(0, 1, 0, 3);
            // The article's one element is the one shown, whichever the page before showed.
            MediaIndex = 0;
            if (PictureFile.empty() && MediaFile.empty()) {
                MediaCount = 0;
                LayoutCode = "g";
            } else {
                MediaCount = 1;
                MediaItems(0, 0) = PictureFile;
                MediaItems(0, 1) = MediaFile;
                MediaItems(0, 2) = h.layout;  // the fourth field is the caption here
                LayoutCode = "c";
            }
        }
        return src;
    }
    const std::string chapter_file = chapter_file_path();
    RT_SKIP({
        const int32_t n = rt::FreeFile();
        rt::Open(chapter_file, rt::OpenMode::Input, n);
        src.fn = n;
        if (ArticleOffset > 1) rt::Seek(src.fn, int64_t(ArticleOffset.value()));
    });
    if (!src.fn) {
        shell::report_unusable_file("chapter file", chapter_file);
        src.unreadable = true;
    }
    save_position(src);
    std::string line;
    const bool header_read = src.fn && RT_SKIP(rt::LineInput(src.fn, line));
    if (src.fn && !(header_read && viewer::opens_as_page_header(line))) {
        // No page header where the index says the page starts (an emptied file, or another
        // file in its place): the file is named as empty or damaged and nothing of it is shown.
        shell::report_unusable_file("chapter file", chapter_file);
        RT_SKIP(rt::Close(src.fn));
        src.fn = 0;
        src.unreadable = true;
    }
    if (src.fn) {
        viewer::PageHeader h = viewer::parse_header(line);
        PageTitle = h.title;
        PictureFile = h.picture;
        // The layout field is read with the rest: a page titled "!" keeps it, any other
        // page starts as "c" below, whatever the page before left.
        LayoutCode = h.layout;
        if (int32_t n = viewer::header_page_number(h.page); rt::IsNumeric(h.page)) CurrentPage = n;
    }
    MediaFile.clear();
    if (PageTitle != "!") LayoutCode = "c";
    return src;
}

// The end of the page source: the page being left is put back and the end-of-section step
// runs in place of the rest of the display.
void end_of_page_source(chapter_form& f, const PageSource& src) {
    CurrentPage = src.saved_page;
    restore_position(src);
    SectionComplete = 1;
    if (src.fn) RT_SKIP(rt::Close(src.fn));
    END_OF_SECTION(f);
}

// A page whose chapter file cannot be read shows nothing of it: the page being left comes
// back, or the contents screen when it cannot be read either. Before the first page there
// is none to come back to: the start shows its first screen.
void put_back_page_left(chapter_form& f, const PageSource& src) {
    static bool putting_back = false;
    restore_position(src);
    CurrentChapter = SavedChapter;
    CurrentSection = SavedSection;
    PageCount = SavedPageCount;
    PageShowMode = 0;
    HistoryMode = 0;
    if (!shell::page_opened() || PageTitle.empty()) return;
    if (putting_back) {
        RT_SKIP(f.return_to_mousedown(1, 0, 0, 0));
        return;
    }
    putting_back = true;
    if (chapter_name() == kUpdatesChapter) {
        RT_SKIP(CurrentPage = SavedPage);
        RT_SKIP(f.SHOW_PAGE());
    } else {
        // The page's start is read again from its record: the opener opens the page after
        // CurrentPage.
        RT_SKIP(CurrentPage = SavedPage - 1);
        RT_SKIP(GOTO_TOPIC("", 0));
    }
    putting_back = false;
}

// The project note of the page and the header's title (a mode-1 display keeps the title and
// page number of the page before). Gives back the project note.
std::string project_note_and_header_title(int32_t mode, const PageSource& src) {
    std::string page_note;
    if (PageTitle == "!") return page_note;
    if (ProjectMode == -1) {
        RT_SKIP(page_note = rt::profile_string("Notes", "\"" + PageTitle + "\"", "", ProjectFile));
        page_note = viewer::replace_every(page_note, "##", "\\p  ");
        page_note = viewer::replace_every(page_note, "    ", "  ");
        page_note = viewer::replace_every(page_note, "   ", "  ");
        if (ProjectNotesShown == 0) page_note.clear();
        if (KeepTextShown == 0 && page_note.empty()) LayoutCode = "e";
    }
    RT_SKIP(textarea().min.Picture = chapter().min.Picture.get());
    if (mode == 1) LayoutCode = "n";
    HeaderTitle = PageTitle;
    if (mode == 1) {
        PageTitle = PreviousTitle;
        CurrentPage = src.saved_page;
    }
    return page_note;
}

// Page state before the text: the headings, the layout check, the panes of a text-only
// page, the history of pages left. Gives back whether the page's picture is the one shown.
bool page_state_before_text(chapter_form& f, int32_t mode, const PageSource& src) {
    const bool new_page = mode == 0;
    if (CurrentPage == 0) CurrentPage = src.saved_page;
    // A project page is headed by its entry's own heading, in the strips as well.
    if (ProjectMode == -1) RT_SKIP(PageHeading = slide_show().Text4.Text.get());
    if (new_page) RT_SKIP(f.SET_HEADINGS());
    if (!rt::LCase(MediaFile).ends_with("avi")) {
        static const std::string letters[] = {"a", "b", "g", "c", "d", "e", "n"};
        std::string low = rt::LCase(LayoutCode);
        if (std::find(std::begin(letters), std::end(letters), low) == std::end(letters)) LayoutCode = "c";
        bool pane_shown = false;
        RT_SKIP(pane_shown = f.picbuf1.Visible);
        if (LayoutCode == "n" && !(pane_shown && mode != 0)) LayoutCode = "g";
    }
    if (LayoutCode == "g" && new_page) {
        PictureFile = "0";
        RT_SKIP(f.Shape2.Visible = false);
        f.hide_picture_pane();
        RT_SKIP(f.picbuf1.Clear());
        RT_SKIP(f.picture7a.MciCommand = "close");
        RT_SKIP(f.picture7.Visible = false);
        RT_SKIP(f.picture7.Left = -f.picture7.Width);
    }
    if (LayoutCode == "e" || PrintRunning == 1) RT_SKIP(textarea().Visible = false);
    // A page with a film of its own (an update article's): the film window of the page
    // before is closed and put away before the text is laid out.
    if (rt::LCase(MediaFile).ends_with("avi") && PrintRunning == 0) {
        RT_SKIP(f.shape1.Visible = false);
        RT_SKIP(f.picture7.Visible = false);
        RT_SKIP(f.picture7.Left = -f.picture7.Width);
        RT_SKIP(f.picture7a.MciCommand = "close");
        RT_SKIP(f.picture7.ZOrder(1));
        RT_SKIP(f.shape3.Visible = false);
    }
    const bool picture_unchanged = PictureFile == ShownPictureFile;

    // History of pages left.
    if (ProjectMode == -1 || mode == 1) HistoryMode = 0;
    if (HistoryMode != 0 && HistoryMode != 3) {
        std::vector<std::string> recent(100);
        for (int32_t i = 0; i < 100; ++i) recent[size_t(i)] = RecentPages(i);
        viewer::add_recent_page(recent, PreviousTitle);
        for (int32_t i = 0; i < 100; ++i) RecentPages(i) = recent[size_t(i)];
    }
    HistoryMode = 0;
    SourceLine.clear();
    if (mode != 1) {
        RT_SKIP(f.related_list.Clear());
        RelatedCount = 0;
    }
    return picture_unchanged;
}

// The page text: the page's lines with their field codes, and the fixed page texts.
viewer::PageLines read_page_text(int32_t mode, const PageSource& src) {
    viewer::TextReadContext ctx;
    ctx.chapter = CurrentChapter;
    ctx.new_page = mode == 0;
    ctx.title_empty = PageTitle.empty();
    ctx.title = PageTitle;
    ctx.birth_text = BirthText;
    ctx.coordinate1 = CoordinateText1;
    ctx.coordinate2 = CoordinateText2;
    ctx.picture = PictureFile;
    ctx.source_drawn = PrintRunning == 0 && ProjectMode == 0;
    if (!src.updates_chapter) ctx.indexed_page_starts = shell::indexed_page_starts(CurrentChapter);
    viewer::PageLines lines;
    if (src.fn) {
        FileLineSource file(src.fn);
        lines = viewer::read_page_lines(file, ctx, ProgramTitle, int32_t(CurrentPage.value()));
        // The page's "#" line is damaged: what is shown is the page's own, and the file is
        // named as damaged.
        if (lines.end_line_damaged && !src.updates_chapter)
            shell::report_file_fault("chapter file", chapter_file_path(), shell::FileFault::Damaged);
    }
    PageText = lines.text;
    PictureFile = lines.picture;
    BirthText = lines.birth_text;
    CoordinateText1 = lines.coordinate1;
    CoordinateText2 = lines.coordinate2;
    PageHasCoordinates = lines.coordinates_read ? -1 : 0;
    SourceLine = lines.source_line;
    viewer::apply_fixed_texts(PageText, CurrentChapter, int32_t(CurrentPage.value()), PageTitle,
                              ProgramTitle);
    if (SourceLine.empty() && CurrentChapter == 2 && PrintRunning == 0 && ProjectMode == 0)
        SourceLine = ProgramTitle + " - The Thornwick Encyclopedia";
    // An entry's source work stands in the title strip in place of the chapter's name.
    if (!SourceLine.empty()) viewer::draw_title_strip(SourceLine, 4);
    return lines;
}

// The search terms that mark the page's words, when the last search asked for marks.
struct SearchMarks {
    std::vector<std::string> terms;
    bool on = false;
};

// Text preparation: the corrections and the hint line, the heading, the history lists, the
// heading line in front of the text and the marks of the last search's words.
SearchMarks prepare_text(int32_t mode, const PageSource& src, const viewer::PageLines& lines) {
    const bool new_page = mode == 0;
    PageText = viewer::correct_text(PageText, CurrentChapter, PageTitle);
    PageFooter =
        viewer::choose_footer(CurrentChapter, CurrentSection, CurrentPage, PageCount, ProjectMode == -1);
    PageHeading = new_page ? PageTitle : HeaderTitle;
    if (!src.updates_chapter && new_page) {
        const std::string key = FOLD_ACCENTS(PageTitle);
        add_history_key(VisitedPages, VisitedCount, key);
        add_history_key(BackPages, BackIndex, key);
    }
    PageHeading += lines.heading_suffix;
    if (PageText.size() == 2) LayoutCode = "e";
    PageText = "\\H" + PageHeading + "\\h\\b\\p" + PageText;
    SearchMarks marks;
    marks.terms = search_terms();
    marks.on = !SearchPhrase1.empty() && HighlightHits != 0;
    if (marks.on && (LayoutCode != "e" || PictureFile.ends_with("tbl")))
        PageText = viewer::highlight_text(PageText, PageTitle.size(), marks.terms, SearchUpdatesOnly == -1);
    return marks;
}

// The element count and layout letter from the page element file, the topic number, the
// search window, the update text, the project text, the layout letters from the text and the
// atlas bar. Gives back the page element file as read.
viewer::ElementFile count_update_and_extras(chapter_form& f, int32_t mode, const PageSource& src,
                                            std::string& page_note) {
    auto& ta = textarea();
    viewer::ElementFile element;
    if (!src.updates_chapter) {
        RT_SKIP(ElementFileName = MAKE_ELEMENT_FILE_NAME(PageTitle));
        const std::string element_path = DataDir + "\\data\\" + ElementFileName;
        const std::string element_bytes = file_bytes(element_path);
        element = viewer::parse_element_file(element_bytes, mode != 1);
        // Other bytes than text in its place (a picture) give the page no elements or topics,
        // as a count line that is no number does; such a file is named as damaged.
        if (shell::holds_other_than_text(element_bytes))
            shell::report_file_fault("page element file", element_path, shell::FileFault::Damaged);
        if (!element.present || element.topics_only || element.count_line.empty()) {
            MediaCount = 0;
            LayoutCode = "g";
        } else {
            if (element.count_is_number) MediaCount = rt::Integer(element.count);
            if (LayoutCode != "e") LayoutCode = "c";
        }
        CurrentTopicNumber = READ_TOPIC_NUMBER(CurrentChapter, CurrentSection, int32_t(CurrentPage.value()));
    }
    // A search window shown expanded makes room for a page with media; a page without media
    // gets a cleared media area instead.
    bool search_expanded = false;
    if (SearchWindowOpen != 0)
        RT_SKIP(search_expanded = itemsearch().Visible && itemsearch().search(0).Visible);
    if (search_expanded) {
        if (MediaCount > 0) {
            RT_SKIP(itemsearch().request(SearchRequest::collapse));
        } else {
            if (CaptionWindowOpen == -1) RT_SKIP(ccaption().Visible = false);
            RT_SKIP(f.picture7.Visible = false);
            RT_SKIP(f.picture7.MciCommand = "close");
            RT_SKIP(f.picture7a.MciCommand = "close");
            RT_SKIP(f.shape1.Visible = false);
            RT_SKIP(f.Shape2.Visible = false);
            RT_SKIP(f.shape3.Visible = false);
            RT_SKIP(f.picbar.Visible = false);
            RT_SKIP(f.picbuf1.Visible = false);
            RT_SKIP(f.picbuf1.Clear());
            LayoutCode = "c";
        }
    }
    {
        std::string update = file_bytes(AppPath + "\\" + std::to_string(CurrentTopicNumber.value()) + ".i98");
        if (update.empty()) {
            UpdateTextPresent = 0;
        } else {
            UpdateTextPresent = -1;
            update = viewer::replace_every(viewer::replace_every(update, "\r", ""), "\n", "");
            PageText = viewer::merge_update_text(PageText, update);
        }
    }
    if (ProjectMode == -1) {
        std::string entry;
        RT_SKIP(entry = ProjectPages(slide_show().found_list.ListIndex));
        if (LayoutCode == "g" || KeepTextShown == -1)
            page_note += "\\p" +
                         (PageText.size() > PageHeading.size() + 6 ? PageText.substr(PageHeading.size() + 6)
                                                                   : std::string()) +
                         "\\p";
        else
            page_note += "\\p";
        if (!has(PageText, "[CHART]") && !has(PageText, "[TABLE]") && !has(PageText, "[MAP]"))
            PageText = "\\H" + entry + "\\h" + page_note + "\\p";
        PageText = viewer::replace_every(viewer::replace_every(PageText, "\\J", "\\B"), "\\j", "\\b");
        PageFooter.clear();
        PageHeading = entry;
    }
    if (LayoutCode == "e") {
        if (!has(PageText, "[CHART]") && !has(PageText, "[TABLE]") && !has(PageText, "[MAP]"))
            PageText.clear();
        RT_SKIP(ta.Text3.Text = "");
    }
    {
        size_t c = PageText.find("[CHART]"), t = PageText.find("[TABLE]");
        if ((c != std::string::npos && c >= 1) || (t != std::string::npos && t >= 1)) LayoutCode = "c";
    }
    if (mode != 1) {
        const bool atlas_page = section_name(CurrentSection) == "Atlas" && CurrentPage != 1;
        std::string tag;
        RT_SKIP(tag = ta.atlasbar.Tag);
        if (shell::is(tag, AtlasBarTag::atlas_mode) != atlas_page) {
            RT_SKIP(ta.Visible = false);
            RT_SKIP(ta.atlasbar.Tag = atlas_page ? shell::word(AtlasBarTag::atlas_mode) : "");
            RT_SKIP(ta.Move(forms::Screen.Width, forms::Screen.Height, forms::Screen.Width,
                            forms::Screen.Height));
        }
    }
    if (section_name(CurrentSection) == "Atlas") PageButtonMask = viewer::atlas_mask(PageTitle);
    return element;
}

// The media list and the related topics from the page element file (an update article has
// its one element from its header). Gives back false for a table or chart page without an
// element file, whose text is not laid out here.
bool read_media_list(chapter_form& f, int32_t mode, const PageSource& src,
                     const viewer::ElementFile& element) {
    if (src.updates_chapter) return true;
    if (element.count_line.empty()) return !(PictureFile.ends_with("tbl") || PictureFile.ends_with("cht"));
    if (!element.topics_only) {
        int32_t n = element.count_is_number ? std::max(element.count, 0) : 0;
        RT_SKIP(MediaItems.ReDim(0, n, 0, 3));
        for (size_t i = 0; i < element.elements.size() && int32_t(i) <= n; ++i)
            for (int32_t col = 0; col < 3; ++col)
                RT_SKIP(MediaItems(int32_t(i), col) = element.elements[i][size_t(col)]);
    }
    if (mode != 1) {
        for (const std::string& topic : element.topics) RT_SKIP(f.related_list.AddItem(topic));
        RelatedCount = rt::Integer(RelatedCount + int32_t(element.topics.size()));
        if (element.atlas) AtlasLinkPresent = -1;
    }
    return true;
}

// Marks the search terms in the captions of the media list; gives back the first row with a
// mark (-1 when none), which becomes the element to show.
int32_t mark_caption_hits(const SearchMarks& marks) {
    int32_t first_caption_hit = -1;
    if (!marks.on) return first_caption_hit;
    for (int32_t r = 0; r < MediaCount; ++r) {
        std::string caption;
        if (!RT_SKIP(caption = MediaItems(r, 2))) break;
        if (viewer::highlight_caption(caption, marks.terms)) {
            RT_SKIP(MediaItems(r, 2) = caption);
            if (first_caption_hit == -1) {
                first_caption_hit = r;
                RequestedMediaIndex = rt::Integer(r);
            }
        }
    }
    return first_caption_hit;
}

// The hint line closes the text of every page that has one; the table and chart readers take
// the block from between the heading line and it.
void append_hint_line() {
    if (!PageFooter.empty()) PageText += PageFooter + "\\p";
}

// The "See Also" block and the hint line at the end of the text, the info strip's buttons,
// then the text window by layout letter and the hand-off to the renderer.
void see_also_and_layout(chapter_form& f, int32_t mode, const std::string& layout_at_entry,
                         const viewer::PageLines& lines) {
    std::vector<std::string> topics;
    RT_SKIP({
        for (int32_t i = 0; i < RelatedCount && i < f.related_list.ListCount; ++i)
            topics.push_back(f.related_list.List(i));
    });
    if (RelatedCount > 0 && ProjectMode == 0 && (CurrentChapter != 2 || lines.plain_line_seen))
        PageText += viewer::see_also_block(topics);
    append_hint_line();
    if (TourRunning == 0 && TwipsPerPixel > 0) RT_SKIP(DRAW_INFO_STRIP_BUTTONS());
    LAY_OUT_TEXT_WINDOW(f, mode, layout_at_entry);
}

// The element to show: the page's chart or table, else the chosen row of the media list; a
// page without media empties the list and takes the picture pane away.
void show_element(chapter_form& f, int32_t mode, const PageSource& src, const viewer::ElementFile& element,
                  int32_t first_caption_hit) {
    // A page without media of its own shows nothing of the page before's (its sound bar).
    if (mode == 0 && !src.updates_chapter && MediaCount == 0) clear_media_items();
    if (has(PageText, "[CHART]") || has(PageText, "[TABLE]")) {
        PictureFile = has(PageText, "[CHART]") ? "achart.cht" : "atable.tbl";
        std::string file = PictureFile;
        RT_SKIP(f.SHOW_MEDIA_ITEM(file));
    } else if (src.updates_chapter) {
        // An update article's picture is shown once the text window is docked: docking it
        // beside a picture takes down the panes of the layout before.
        std::string file = PictureFile;
        if (MediaCount > 0) RT_SKIP(f.SHOW_MEDIA_ITEM(file));
    } else if (mode != 1 && (element.count_line.empty() || element.count_is_number || element.topics_only)) {
        MediaCount = rt::Integer(element.count_is_number ? element.count : 0);
        MediaIndex = 0;
        if (first_caption_hit != -1) {
            // A search hit in a caption opens that element with its caption window, unless
            // the window already shows.
            if (RequestedMediaIndex != 0) MediaIndex = RequestedMediaIndex;
            bool shown = false;
            RT_SKIP(shown = CaptionWindowOpen == -1 && ccaption().Visible);
            if (!shown) viewer::reopen_caption_window();
        }
        if (MediaCount > 0) {
            if (RequestedMediaIndex != 0) MediaIndex = RequestedMediaIndex;
            // A requested row past the list shows the first element.
            if (MediaIndex < 0 || MediaIndex >= MediaCount) MediaIndex = 0;
            std::string file;
            RT_SKIP(MediaFile = MediaItems(MediaIndex, 1));
            RT_SKIP(PictureFile = MediaItems(MediaIndex, 0));
            RT_SKIP(file = MediaItems(MediaIndex, 0));
            RT_SKIP(f.SHOW_MEDIA_ITEM(file));
        }
    }
    if (mode == 1) RT_SKIP(MediaFile = MediaItems(MediaIndex, 1));
    if (MediaCount == 0) {
        clear_media_items();
        f.hide_picture_pane();
        RT_SKIP(f.picbuf1.Clear());
        RT_SKIP(f.Shape2.Visible = false);
    }
}

// Position: a new page leaves ArticleOffset at the next page's header; any other display
// puts back the position the topic opener saved. A page chosen from the atlas bar (mode 1)
// was opened by the topic opener as a page of its own section, so its page number goes back
// with its section: the country page's place in its page list is where Next and Back go on
// from. The page source is closed.
void take_position(int32_t mode, const PageSource& src) {
    if (mode == 0 && src.fn) {
        RT_SKIP(ArticleOffset = rt::Long(rt::Seek(src.fn)));
    } else if (mode != 0) {
        ArticleOffset = SavedArticleOffset;
        PageCount = SavedPageCount;
        CurrentChapter = SavedChapter;
        CurrentSection = SavedSection;
        if (mode == 1) CurrentPage = SavedPage;
    }
    if (src.fn) RT_SKIP(rt::Close(src.fn));
}

// The reader's note of the page in the note window, and the tags of the note and text
// buttons.
void show_note(chapter_form& f, int32_t mode, bool picture_unchanged) {
    RT_SKIP({
        if (shell::is(f.maximize.Tag.get(), TextButtonTip::show_text) && TextVisible == 1)
            f.maximize.Tag = shell::word(TextButtonTip::hide_text);
    });
    if (ProjectMode != 0) {
        RT_SKIP(added_text().Visible = false);
    } else if (mode != 5) {
        usertools::show_stored_note(f, PageTitle, mode == 0);
        if (!picture_unchanged && NoteShown == 1) RT_SKIP(added_text().Refresh());
    }
    RT_SKIP(f.maximize.Tag = shell::word(TextButtonTip::hide_text));
}

// The closing resets: the requests of this display are consumed and the window is idle.
void closing_steps(chapter_form& f, rt::Integer saved_text_visible) {
    PageShowMode = 0;
    if (TourRunning != 0) {
        // The same 32-bit tick the media timer compares it with, past 2^31 ms of uptime too.
        StepStartTick = rt::Long(static_cast<int32_t>(::GetTickCount()));
        RT_SKIP(f.Timer3.Enabled = true);
    }
    RequestedMediaIndex = 0;
    BusyFlag = 0;
    if (CurrentChapter == 8) PageTitle = PageHeading;
    // The authoring kit's hypertext editor works on the page shown, whatever led to it.
    RT_SKIP(f.Command25.Enabled = true);
    shell::set_pointer(forms::vbDefault);
    if (TourRunning != 0) TextVisible = saved_text_visible;
    LayoutSuspended = 0;
    HighlightHits = 0;
}

// The windows that stand in front of the text window when a display starts (the project
// window, the search strip) are put back in front of it when the display ends: showing the
// text window activates it, which would bring it over the windows the reader has open.
class WindowsInFrontOfText {
  public:
    WindowsInFrontOfText() {
        const textarea_form* text = forms::form_instance<textarea_form>();
        if (!text || !text->loaded() || !text->window()) return;
        const std::vector<HWND> order = user::top_level_windows();  // bottom to top
        auto at = std::find(order.begin(), order.end(), text->window());
        if (at == order.end()) return;
        for (++at; at != order.end(); ++at)
            if (IsWindowVisible(*at)) in_front_.push_back(*at);
    }
    ~WindowsInFrontOfText() {
        for (HWND h : in_front_)
            if (IsWindow(h) && IsWindowVisible(h))
                SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    WindowsInFrontOfText(const WindowsInFrontOfText&) = delete;
    WindowsInFrontOfText& operator=(const WindowsInFrontOfText&) = delete;

  private:
    std::vector<HWND> in_front_;
};

}  // namespace

void chapter_form::SHOW_PAGE() {
    // A page whose text is open for editing is not left (nor shown again over its edit)
    // before the edit is asked about.
    if (shell::settle_edit_before_page_change() != shell::PageChange::go_on) return;
    const WindowsInFrontOfText keep_in_front;
    const int32_t mode = PageShowMode;
    const std::string layout_at_entry = LayoutCode;

    const rt::Integer saved_text_visible = reset_window(*this, mode);
    const PageSource src = open_page_source();
    if (src.unreadable) {
        put_back_page_left(*this, src);
        return;
    }
    if (src.end_of_source || (PageTitle == "!" && PictureFile == "!")) {
        end_of_page_source(*this, src);
        return;
    }
    std::string page_note = project_note_and_header_title(mode, src);
    const bool picture_unchanged = page_state_before_text(*this, mode, src);
    const viewer::PageLines lines = read_page_text(mode, src);
    const SearchMarks marks = prepare_text(mode, src, lines);
    const viewer::ElementFile element = count_update_and_extras(*this, mode, src, page_note);
    if (read_media_list(*this, mode, src, element)) {
        const int32_t first_caption_hit = mark_caption_hits(marks);
        see_also_and_layout(*this, mode, layout_at_entry, lines);
        show_element(*this, mode, src, element, first_caption_hit);
    } else {
        append_hint_line();
        show_element(*this, mode, src, element, -1);
    }
    take_position(mode, src);
    show_note(*this, mode, picture_unchanged);
    closing_steps(*this, saved_text_visible);
}

// The page display: chapter.SHOW_PAGE reads the current page from its chapter file (or an
// update article), builds its marked-up text and media list, lays out the text window,
// hands the text to the renderer, shows the chosen element, and ends with the page's
// note and the closing resets. Every statement is guarded: one that fails is skipped.
#include "viewer/page_display.h"

#include <algorithm>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/toolbar.h"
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
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "usertools/notes.h"
#include "usertools/usertools_state.h"
#include "viewer/headings.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/update_articles.h"
#include "windows/windows_state.h"

namespace {

constexpr const char* kUpdatesChapter = "Editorial and Internet Updates";

bool ends_with(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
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
    return int32_t(rt::Val(rec));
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
        RT_SKIP(forms::Screen.MousePointer = forms::vbDefault);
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
    RT_SKIP(forms::Screen.MousePointer = forms::vbDefault);
    rt::Integer answer = 0;
    RT_SKIP(answer = ASK_USER("This section is complete. Would you like to return to the contents?", 36,
                              ProgramTitle));
    BusyFlag = 0;
    if (answer == 6) RT_SKIP(f.return_to_mousedown(1, 0, 0, 0));
    RT_SKIP(forms::Screen.MousePointer = forms::vbDefault);
}

// The text window for the layouts "g" (spread over the page area) and "c" (docked in the
// lower right corner), the page counter, then the render. `previous_layout` is the layout
// the window had when the display began: a change of letter takes the panes of the other
// layout away first.
void LAY_OUT_TEXT_WINDOW(chapter_form& f, int32_t mode, std::string previous_layout) {
    auto& ta = textarea();
    const float px = float(TwipsPerPixel.value() ? TwipsPerPixel.value() : 15);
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
    if (ends_with(PageTitle, "Contents") != ends_with(PreviousTitle, "Contents")) previous_layout = "z";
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
        if (!(TourRunning != 0 && MediaCount > 0 && f.maximize.Tag.get() == "Show Text")) TextVisible = 1;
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

void chapter_form::SHOW_PAGE() {
    const int32_t mode_at_entry = PageShowMode;
    const std::string layout_at_entry = LayoutCode;
    const bool new_page = mode_at_entry == 0;
    auto& ta = textarea();

    // Reset of the window.
    RT_SKIP(forms::Screen.MousePointer = forms::vbHourglass);
    RT_SKIP(ta.Enabled = true);
    RT_SKIP(Timer2.Enabled = false);
    AtlasLinkPresent = 0;
    ChartBlock.clear();
    LayoutSuspended = 0;
    if (RequestedMediaIndex == -1) RequestedMediaIndex = 0;
    if (HistoryMode == 0) HistoryMode = -1;
    RT_SKIP(forqt.Clear());
    RT_SKIP(endd.Clear());
    RT_SKIP(forqt.Visible = false);
    RT_SKIP({
        if (!background.MciFileName.get().empty()) {
            background.MciFileName = "";
            background.MciCommand = "close";
        }
    });
    rt::Integer saved_text_visible = TextVisible;
    if ((mode_at_entry == 0 || mode_at_entry == 1) && TourRunning == 0) {
        TextVisible = 1;
        RT_SKIP(maximize.Tag = "Hide Text");
    } else if (TextVisible == 0) {
        RT_SKIP(maximize.Tag = "Show Text");
        RT_SKIP(ta.Visible = false);
    } else {
        RT_SKIP(maximize.Tag = "Hide Text");
    }
    if (new_page) MediaCount = 0;
    RT_SKIP(SAVE_NOTE());
    NoteChanged = 0;
    RT_SKIP(Label4.Caption = "");
    // Leaving the contents screen: its Tag on the info strip, its timer or the disabled
    // toolbar mark it. The strips are drawn afresh for the page.
    bool contents_shown = false;
    RT_SKIP(contents_shown = panel3d5.Tag.get() == "invisible" || Timer1.Enabled || !next_step.Enabled ||
                             tcontents.Visible);
    if (contents_shown) {
        RT_SKIP(panel3d5.Refresh());
        LEAVE_CONTENTS_SCREEN();
        if (panel3d5.Visible) RT_SKIP(ENABLE_EDITING_BUTTONS());  // the authoring kit's page commands
        RT_SKIP(ENABLE_MENU_COMMANDS());
        viewer::forget_strip_headings();
    }
    const float tpp = TwipsPerPixel > 0 ? float(TwipsPerPixel.value()) : 15.0f;
    RT_SKIP(panel3d5.Tag = std::to_string(int32_t(panel3d5.Width / tpp)));
    if (new_page) {
        RT_SKIP(vidbut2.Visible = false);
        RT_SKIP(picture7a.MciCommand = "stop");
        RT_SKIP(Shape2.Visible = false);
        RT_SKIP(Shape2.Width = tpp);
        RT_SKIP(Timer3.Enabled = false);
        RT_SKIP(playpausebut.Visible = false);
    }
    SectionComplete = 0;
    PageText.clear();

    // Opening the page source and reading the header.
    const bool updates_chapter = chapter_name() == kUpdatesChapter;
    int32_t fn = 0;
    rt::Long saved_page = CurrentPage;
    std::string saved_layout = LayoutCode, saved_picture = PictureFile, saved_media = MediaFile;
    PreviousTitle = PageTitle;
    bool end_of_source = false;
    auto save_position = [&] {
        saved_page = CurrentPage;
        saved_layout = LayoutCode;
        saved_picture = PictureFile;
        saved_media = MediaFile;
        PreviousTitle = PageTitle;
    };
    if (updates_chapter) {
        CurrentTopicNumber = -1;
        if (CurrentPage < 1) CurrentPage = 1;
        std::vector<std::string> articles = editorial_File1();
        PageCount = rt::Long(int32_t(articles.size()));
        save_position();
        MediaFile.clear();
        if (CurrentPage > PageCount) {
            saved_page = saved_page - 1;
            end_of_source = true;
        } else {
            RT_SKIP({
                const int32_t n = rt::FreeFile();
                rt::Open(AppPath + "\\" + articles[size_t(CurrentPage - 1)], rt::OpenMode::Input, n);
                fn = n;
            });
            std::string line;
            if (RT_SKIP(rt::LineInput(fn, line))) {
                viewer::PageHeader h = viewer::parse_header(line);
                PageTitle = h.title;
                PictureFile = h.picture;
                MediaFile = h.media;
                MediaItems.ReDim(0, 1, 0, 3);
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
        }
    } else {
        RT_SKIP({
            const int32_t n = rt::FreeFile();
            rt::Open(DataDir + "\\chap" + std::to_string(CurrentChapter.value()) + ".inf",
                     rt::OpenMode::Input, n);
            fn = n;
            if (ArticleOffset > 1) rt::Seek(fn, int64_t(ArticleOffset.value()));
        });
        save_position();
        std::string line;
        if (RT_SKIP(rt::LineInput(fn, line))) {
            viewer::PageHeader h = viewer::parse_header(line);
            PageTitle = h.title;
            PictureFile = h.picture;
            if (int32_t n = viewer::header_page_number(h.page); rt::IsNumeric(h.page)) CurrentPage = n;
        }
        MediaFile.clear();
        if (PageTitle != "!") LayoutCode = "c";
    }
    if (end_of_source || (PageTitle == "!" && PictureFile == "!")) {
        CurrentPage = saved_page;
        LayoutCode = saved_layout;
        PageTitle = PreviousTitle;
        PictureFile = saved_picture;
        MediaFile = saved_media;
        SectionComplete = 1;
        if (fn) RT_SKIP(rt::Close(fn));
        END_OF_SECTION(*this);
        return;
    }
    std::string page_note;
    if (PageTitle != "!") {
        if (ProjectMode == -1) {
            RT_SKIP(page_note = rt::profile_string("Notes", "\"" + PageTitle + "\"", "", ProjectFile));
            page_note = viewer::replace_every(page_note, "##", "\\p  ");
            page_note = viewer::replace_every(page_note, "    ", "  ");
            page_note = viewer::replace_every(page_note, "   ", "  ");
            if (ProjectNotesShown == 0) page_note.clear();
            if (KeepTextShown == 0 && page_note.empty()) LayoutCode = "e";
        }
        if (mode_at_entry == 1) LayoutCode = "n";
        HeaderTitle = PageTitle;
        if (mode_at_entry == 1) {
            PageTitle = PreviousTitle;
            CurrentPage = saved_page;
        }
    }

    // Page state before the text.
    if (CurrentPage == 0) CurrentPage = saved_page;
    if (new_page) RT_SKIP(SET_HEADINGS());
    if (!ends_with(rt::LCase(MediaFile), "avi")) {
        static const std::string letters[] = {"a", "b", "g", "c", "d", "e", "n"};
        std::string low = rt::LCase(LayoutCode);
        if (std::find(std::begin(letters), std::end(letters), low) == std::end(letters)) LayoutCode = "c";
        bool pane_shown = false;
        RT_SKIP(pane_shown = picbuf1.Visible);
        if (LayoutCode == "n" && !(pane_shown && mode_at_entry != 0)) LayoutCode = "g";
    }
    if (LayoutCode == "g" && new_page) {
        PictureFile = "0";
        RT_SKIP(Shape2.Visible = false);
        hide_picture_pane();
        RT_SKIP(picbuf1.Clear());
        RT_SKIP(picture7a.MciCommand = "close");
        RT_SKIP(picture7.Visible = false);
        RT_SKIP(picture7.Left = -picture7.Width);
    }
    if (LayoutCode == "e" || PrintRunning == 1) RT_SKIP(ta.Visible = false);
    const bool picture_unchanged = PictureFile == ShownPictureFile;

    // History of pages left.
    if (ProjectMode == -1 || mode_at_entry == 1) HistoryMode = 0;
    if (HistoryMode != 0 && HistoryMode != 3) {
        std::vector<std::string> recent(100);
        for (int32_t i = 0; i < 100; ++i) recent[size_t(i)] = RecentPages(i);
        viewer::add_recent_page(recent, PreviousTitle);
        for (int32_t i = 0; i < 100; ++i) RecentPages(i) = recent[size_t(i)];
    }
    HistoryMode = 0;
    SourceLine.clear();
    if (mode_at_entry != 1) {
        RT_SKIP(related_list.Clear());
        RelatedCount = 0;
    }

    // The page text.
    viewer::TextReadContext ctx;
    ctx.chapter = CurrentChapter;
    ctx.new_page = new_page;
    ctx.title_empty = PageTitle.empty();
    ctx.title = PageTitle;
    ctx.birth_text = BirthText;
    ctx.coordinate1 = CoordinateText1;
    ctx.coordinate2 = CoordinateText2;
    ctx.picture = PictureFile;
    ctx.source_drawn = PrintRunning == 0 && ProjectMode == 0;
    viewer::PageLines lines;
    if (fn) {
        FileLineSource src(fn);
        lines = viewer::read_page_lines(src, ctx, ProgramTitle, int32_t(CurrentPage.value()));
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

    // Text preparation.
    PageText = viewer::correct_text(PageText, CurrentChapter, PageTitle);
    PageFooter =
        viewer::choose_footer(CurrentChapter, CurrentSection, CurrentPage, PageCount, ProjectMode == -1);
    PageHeading = new_page ? PageTitle : HeaderTitle;
    if (!updates_chapter && new_page) {
        const std::string key = FOLD_ACCENTS(PageTitle);
        add_history_key(VisitedPages, VisitedCount, key);
        add_history_key(BackPages, BackIndex, key);
    }
    PageHeading += lines.heading_suffix;
    if (PageText.size() == 2) LayoutCode = "e";
    PageText = "\\H" + PageHeading + "\\h\\b\\p" + PageText;
    const std::vector<std::string> terms = search_terms();
    const bool highlighting = !SearchPhrase1.empty() && HighlightHits != 0;
    if (highlighting && (LayoutCode != "e" || ends_with(PictureFile, "tbl")))
        PageText = viewer::highlight_text(PageText, PageTitle.size(), terms, SearchUpdatesOnly == -1);

    // Media list, update text and extras.
    viewer::ElementFile element;
    if (!updates_chapter) {
        RT_SKIP(ElementFileName = MAKE_ELEMENT_FILE_NAME(PageTitle));
        element = viewer::parse_element_file(file_bytes(DataDir + "\\data\\" + ElementFileName),
                                             mode_at_entry != 1);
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
            RT_SKIP(itemsearch().Label2.Caption = "min");
        } else {
            if (CaptionWindowOpen == -1) RT_SKIP(ccaption().Visible = false);
            RT_SKIP(picture7.Visible = false);
            RT_SKIP(picture7.MciCommand = "close");
            RT_SKIP(picture7a.MciCommand = "close");
            RT_SKIP(shape1.Visible = false);
            RT_SKIP(Shape2.Visible = false);
            RT_SKIP(shape3.Visible = false);
            RT_SKIP(picbar.Visible = false);
            RT_SKIP(picbuf1.Visible = false);
            RT_SKIP(picbuf1.Clear());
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
    if (mode_at_entry != 1) {
        const bool atlas_page = section_name(CurrentSection) == "Atlas" && CurrentPage != 1;
        std::string tag;
        RT_SKIP(tag = ta.atlasbar.Tag);
        if ((tag == "show") != atlas_page) {
            RT_SKIP(ta.Visible = false);
            RT_SKIP(ta.atlasbar.Tag = atlas_page ? "show" : "");
            RT_SKIP(ta.Move(forms::Screen.Width, forms::Screen.Height, forms::Screen.Width,
                            forms::Screen.Height));
        }
    }
    if (section_name(CurrentSection) == "Atlas") PageButtonMask = viewer::atlas_mask(PageTitle);

    // The media list and related topics.
    int32_t first_caption_hit = -1;
    bool skip_to_blocks = false;
    if (updates_chapter) {
        std::string file = PictureFile;
        RT_SKIP(SHOW_MEDIA_ITEM(file));
    } else if (element.count_line.empty()) {
        if (ends_with(PictureFile, "tbl") || ends_with(PictureFile, "cht")) skip_to_blocks = true;
    } else {
        if (!element.topics_only) {
            int32_t n = element.count_is_number ? std::max(element.count, 0) : 0;
            RT_SKIP(MediaItems.ReDim(0, n, 0, 3));
            for (size_t i = 0; i < element.elements.size() && int32_t(i) <= n; ++i)
                for (int32_t col = 0; col < 3; ++col)
                    RT_SKIP(MediaItems(int32_t(i), col) = element.elements[i][size_t(col)]);
        }
        if (mode_at_entry != 1) {
            for (const std::string& topic : element.topics) RT_SKIP(related_list.AddItem(topic));
            RelatedCount = rt::Integer(RelatedCount + int32_t(element.topics.size()));
            if (element.atlas) AtlasLinkPresent = -1;
        }
    }
    if (!skip_to_blocks) {
        if (highlighting) {
            for (int32_t r = 0; r < MediaCount; ++r) {
                std::string caption;
                if (!RT_SKIP(caption = MediaItems(r, 2))) break;
                if (viewer::highlight_caption(caption, terms)) {
                    RT_SKIP(MediaItems(r, 2) = caption);
                    if (first_caption_hit == -1) {
                        first_caption_hit = r;
                        RequestedMediaIndex = rt::Integer(r);
                    }
                }
            }
        }
        std::vector<std::string> topics;
        RT_SKIP({
            for (int32_t i = 0; i < RelatedCount && i < related_list.ListCount; ++i)
                topics.push_back(related_list.List(i));
        });
        if (RelatedCount > 0 && ProjectMode == 0 && (CurrentChapter != 2 || lines.plain_line_seen))
            PageText += viewer::see_also_block(topics);
        if (!PageFooter.empty()) PageText += PageFooter + "\\p";
        if (TourRunning == 0 && TwipsPerPixel > 0) RT_SKIP(DRAW_INFO_STRIP_BUTTONS());

        // Layout by letter and the hand-off to the renderer.
        LAY_OUT_TEXT_WINDOW(*this, mode_at_entry, layout_at_entry);
    }
    // A page without media of its own shows nothing of the page before's (its sound bar).
    if (new_page && !updates_chapter && MediaCount == 0) clear_media_items();
    if (has(PageText, "[CHART]") || has(PageText, "[TABLE]")) {
        PictureFile = has(PageText, "[CHART]") ? "achart.cht" : "atable.tbl";
        std::string file = PictureFile;
        RT_SKIP(SHOW_MEDIA_ITEM(file));
    } else if (mode_at_entry != 1 && !updates_chapter &&
               (element.count_line.empty() || element.count_is_number || element.topics_only)) {
        // An update article's one element was shown with its header's picture.
        MediaCount = rt::Integer(element.count_is_number ? element.count : 0);
        MediaIndex = 0;
        if (first_caption_hit != -1 && RequestedMediaIndex != 0) MediaIndex = RequestedMediaIndex;
        if (MediaCount > 0) {
            if (RequestedMediaIndex != 0) MediaIndex = RequestedMediaIndex;
            // A requested row past the list shows the first element.
            if (MediaIndex < 0 || MediaIndex >= MediaCount) MediaIndex = 0;
            std::string file;
            RT_SKIP(MediaFile = MediaItems(MediaIndex, 1));
            RT_SKIP(PictureFile = MediaItems(MediaIndex, 0));
            RT_SKIP(file = MediaItems(MediaIndex, 0));
            RT_SKIP(SHOW_MEDIA_ITEM(file));
        }
    }
    if (mode_at_entry == 1) RT_SKIP(MediaFile = MediaItems(MediaIndex, 1));
    if (MediaCount == 0) {
        clear_media_items();
        hide_picture_pane();
        RT_SKIP(picbuf1.Clear());
        RT_SKIP(Shape2.Visible = false);
    }

    // Position.
    if (new_page && !updates_chapter && fn) {
        RT_SKIP(ArticleOffset = rt::Long(rt::Seek(fn)));
    } else if (!new_page) {
        ArticleOffset = SavedArticleOffset;
        PageCount = SavedPageCount;
        CurrentChapter = SavedChapter;
        CurrentSection = SavedSection;
    }
    if (fn) RT_SKIP(rt::Close(fn));

    // The page's note.
    RT_SKIP({
        if (maximize.Tag.get() == "Show Text" && TextVisible == 1) maximize.Tag = "Hide Text";
    });
    if (ProjectMode != 0) {
        RT_SKIP(added_text().Visible = false);
    } else if (mode_at_entry != 5) {
        const std::string note = usertools::read_note(PageTitle);
        const bool shown = new_page && usertools::note_is_shown(note);
        if (shown) {
            RT_SKIP(added_text().Move(Left + 5 * float(TwipsPerPixel),
                                      Top + ScaleHeight - added_text().Height - 5 * float(TwipsPerPixel)));
            if (PrintRunning != 1) {
                RT_SKIP(added_text().Visible = true);
                RT_SKIP(edit_text.Tag = "Hide Note");
            }
            RT_SKIP(added_text().Text5.Text = note);
            NoteShown = 1;
        } else {
            RT_SKIP(added_text().Visible = false);
            RT_SKIP(added_text().Text5.Text = "");
            NoteShown = 0;
            RT_SKIP(edit_text.Tag = "Add Note");
        }
        NoteChanged = 0;
        if (!picture_unchanged && NoteShown == 1) RT_SKIP(added_text().Refresh());
    }
    RT_SKIP(maximize.Tag = "Hide Text");

    // Closing steps.
    PageShowMode = 0;
    if (TourRunning != 0) {
        StepStartTick = rt::Long(int32_t(::GetTickCount() & 0x7fffffff));
        RT_SKIP(Timer3.Enabled = true);
    }
    RequestedMediaIndex = 0;
    BusyFlag = 0;
    if (CurrentChapter == 8) PageTitle = PageHeading;
    RT_SKIP(forms::Screen.MousePointer = forms::vbDefault);
    if (TourRunning != 0) TextVisible = saved_text_visible;
    LayoutSuspended = 0;
    HighlightHits = 0;
}

#include "search/itemsearch.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "chrome/chapter_form.h"
#include "chrome/tooltip.h"
#include "media/media_state.h"
#include "menus/menuicons_form.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "search/file_scanner.h"
#include "search/result_records.h"
#include "search/search_state.h"
#include "search/string_search.h"
#include "search/word_search.h"
#include "shell/chapter_table.h"
#include "shell/command_channel.h"
#include "shell/file_faults.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "shell/topic_opener.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"

using forms::Screen;

namespace search {
// The menus' icon of a book (0: the whole work, c + 1: chapter row c), or none outside the table.
HICON book_icon(int book) {
    auto& icons = menuicons().menuicon;
    return book >= 0 && book < static_cast<int>(icons.size()) ? icons[static_cast<size_t>(book)] : nullptr;
}
}  // namespace search

namespace {

constexpr int16_t kFilterCode[7] = {-1, 0, 1, 3, 2, 4, 5};
// How much of a title the type-ahead compares.
constexpr int32_t kTitleKeyChars = 100;
// The buttons' faces: short words in place of the design's pictures.
const char* const kFace[7] = {"Word...", "Article", "Picture", "Movie", "Sound", "Media", "Tables"};
const char* const kTooltip[7] = {"Word...", "Article",   "Picture",        "Movies and Animations",
                                 "Sound",   "All Media", "Tables & Charts"};

std::string category_text(int16_t code) {
    switch (code) {
        case 0:
            return " Articles";
        case 1:
            return " Photographs and Illustrations";
        case 2:
            return " Sounds";
        case 3:
            return " Movies and Animations";
        case 4:
            return " Pictures, Movies, Tables, Graphs, and Sounds";
        case 5:
            return " Charts and Tables";
        default:
            return "";
    }
}

// One pixel in twips, as a double: this form works its sums in double precision.
double pixel_twips() {
    return static_cast<double>(TwipsPerPixel.value());
}

// Rounds halves to even, as the run time's conversions do.
int32_t round_even(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

void pump_events() {
    RT_SKIP(user::do_events());
}

// The items of the title index: its length in records.
int32_t index_items() {
    int32_t topics = 0;
    RT_SKIP({
        int64_t length = 0;
        shell::read_file_bytes(AppPath + "\\encyc.inf", 0, &length);
        topics = static_cast<int32_t>(length / 133);
    });
    return topics;
}

// The item table gives every item of the title index (`topics` items long) the book of its
// title record, and a media type only to a media item, whose title holds ":(" and its element
// number; a table that does not (missing, short, bytes changed, or another file in its place)
// is named, so that no result is taken for an answer.
bool item_table_agrees(int32_t items, shell::TitleIndex& index) {
    bool agrees = true;
    index.scan(0, items, [&agrees](int32_t n, std::string_view bytes) {
        if (!agrees) return;
        const int32_t entry = search::item_entry(n);
        const int16_t book = search::chapter_number_of(entry), type = search::media_type_of(entry);
        agrees = shell::is_chapter_number(book) && shell::title_record_chapter(bytes) == book &&
                 (type == 0 || type == 32 || bytes.substr(0, 100).find(":(") != std::string_view::npos);
    });
    // Items past the index's records have none to disagree with: only their books are checked.
    for (int32_t n = std::max(index.count(), 0); agrees && n < items; ++n)
        agrees = shell::is_chapter_number(search::chapter_number_of(search::item_entry(n)));
    return agrees;
}

// The check reads every item's title record: it is made once for each item table and reading
// of the title index, and its answer kept while both stay the same.
void report_damaged_item_table(int32_t topics) {
    struct Verdict {
        uint64_t reading = 0;
        int32_t items = -1;
        int32_t lower = 0;
        std::vector<int32_t> table;  // the item table it was made on
        bool agrees = true;
    };
    static Verdict verdict;
    const int32_t items = std::min<int32_t>(topics, 30000);
    shell::TitleIndex& index = shell::TitleIndex::program_index();
    const uint64_t reading = index.reading();
    const int32_t lower = TopicInfo.dimensioned() ? TopicInfo.LBound() : 0;
    const std::span<const int32_t> table(TopicInfo.data(), TopicInfo.size());
    if (verdict.reading != reading || verdict.items != items || verdict.lower != lower ||
        !std::ranges::equal(table, verdict.table)) {
        verdict.reading = reading;
        verdict.items = items;
        verdict.lower = lower;
        verdict.table.assign(table.begin(), table.end());
        verdict.agrees = item_table_agrees(items, index);
    }
    if (!verdict.agrees) shell::report_unusable_file("item table", AppPath + "\\holdp1.inf");
}

bool item_matches(int32_t entry, int16_t code, int16_t book) {
    const int16_t type = search::media_type_of(entry), chapter = search::chapter_number_of(entry);
    const bool media = type == code || (code == 4 && type != 0) || (type == 32 && code == 0);
    return media && (book == -1 || chapter == book);
}

}  // namespace

// ---- Design -------------------------------------------------------------------------------

void itemsearch_form::design() {
    BorderStyle = forms::vbFixedSingle;
    Caption = "";
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;
    KeyPreview = true;
    BackColor = 0xC0C0C0;
    set_font({"MS Sans Serif", 8.25f, true});
    Move(0, 0, 5265, 6555);

    const float button_left[7] = {270, 945, 1620, 2295, 2970, 4320, 3645};
    for (int16_t i = 0; i < 7; ++i) {
        search(i).Move(button_left[i], 705, 675, 600);
        search(i).ToolTipText = kTooltip[i];
        search(i).Caption = kFace[i];
        search(i).set_font({"Arial", 7.5f, true});
        search(i).Visible = false;
        search(i).Click = [this, i] { search_click(i); };
    }
    iconholder.Move(5715, 3660, 585, 540);
    iconholder.AutoRedraw = true;
    iconholder.Visible = false;
    search8.Move(3435, 5490, 840, 420);
    search8.Caption = "Help";
    search7.Move(2385, 5490, 1005, 420);
    search7.Caption = "Hide";
    search6.Move(795, 5490, 1545, 420);
    search6.Caption = "Go To &Selection";
    for (forms::SSCommand* b : {&search6, &search7, &search8}) {
        b->Visible = false;
        b->set_font({"Arial", 8.25f, true});
    }
    Text1.Move(1755, 4515, 3225, 300);
    Text1.set_font({"MS Sans Serif", 8.25f, false});
    Text1.Visible = false;
    Picture1.Move(270, 2190, 4710, 2205);
    Picture1.BackColor = 0xFFFFFF;
    Picture1.AutoRedraw = true;
    Picture1.ScaleMode = forms::vbTwips;
    Picture1.set_font({"Arial", 8.25f, false});
    Picture1.Visible = false;
    VScroll1.set_container(&Picture1);
    VScroll1.Move(4410, -15, 240, 2160);
    VScroll1.SmallChange = 1;
    Picture4.Move(795, 1380, 4185, 570);
    Picture4.BackColor = 0xFFFFFF;
    Picture4.AutoRedraw = true;
    Picture4.ScaleMode = forms::vbTwips;
    Picture4.set_font({"Arial", 8.25f, false});
    Picture4.Visible = false;
    Text2.Move(3120, 7800, 855, 285);
    Text2.Visible = false;
    List2.Move(570, 6405, 1410, 1590);
    List2.Visible = false;
    List1.Move(5205, 6120, 1410, 1590);
    List1.Visible = false;
    Timer1.Interval = 1;
    Timer1.Enabled = true;
    aheading.Move(1590, 0, 2325, 330);
    max.set_container(&aheading);
    max.Move(315, 30, 240, 210);
    max.Caption = "";
    max.Picture = windows::caption_button_picture(windows::kClose);
    min.set_container(&aheading);
    min.Move(0, 30, 240, 210);
    min.Caption = "";
    min.Picture = windows::caption_button_picture(windows::kRollUp);
    infolabel.Move(1020, 4905, 3945, 435);
    infolabel.Caption = "From Encyclopedia";
    infoheader.Move(285, 4905, 825, 420);
    infoheader.Caption = "Selected Article:";
    // Both wrap their words within their design widths and grow downwards to their text.
    for (forms::Label* l : {&infolabel, &infoheader}) {
        l->BackStyle = 0;
        l->WordWrap = true;
        l->AutoSize = true;
        l->Visible = false;
    }
    infolabel.set_font({"Arial", 8.25f, true});
    infoheader.set_font({"Arial", 8.25f, false});
    frame2(0).Move(120, 585, 5010, 5445);
    frame1(0).Move(135, 600, 5010, 5445);
    frame2(0).BorderColor = 0xFFFFFF;
    frame1(0).BorderColor = 0xFFFFFF;
    frame1(0).Visible = false;
    frame2(0).Visible = false;
    frame_header(0).Move(135, 360);
    frame_header(0).Caption = "Search Options:";
    frame_header(0).set_font({"Arial", 8.25f, true});
    const float label_place[3][2] = {{300, 1575}, {285, 4560}, {285, 1980}};
    const char* const label_text[3] = {"Book:", "Go To Page Named:", "Articles:"};
    const int16_t label_index[3] = {0, 1, 5};
    for (int k = 0; k < 3; ++k) {
        forms::Label& l = Label1(label_index[k]);
        l.Move(label_place[k][0], label_place[k][1]);
        l.Caption = label_text[k];
        l.set_font({"Arial", 8.25f, false});
        l.Visible = false;
    }
    for (forms::Label* l : {&frame_header(0), &Label1(0), &Label1(1), &Label1(5)}) {
        l->BackStyle = 0;
        l->AutoSize = true;
        l->Visible = false;
    }
    Label2.Move(3735, 6780, 690, 495);
    Label2.Caption = "Label2";
    Label2.Visible = false;

    Timer1.Tick = [this] { Timer1_Timer(); };
    min.Click = [this] { min_click(); };
    max.Click = [this] { max_Click(); };
    search7.Click = [this] { search7_Click(); };
    search8.Click = [this] { search8_Click(); };
    search6.Click = [this] { search6_click(); };
    Label2.Change = [this] { Label2_Change(); };
    VScroll1.Change = [this] { VScroll1_Change(); };
    VScroll1.Scroll = [this] { VScroll1_Scroll(); };
    Picture1.MouseDown = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseDown(b, s, x, y); };
    Picture1.MouseMove = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseMove(b, s, x, y); };
    aheading.MouseMove = [this](int16_t b, int16_t s, float x, float y) { aheading_MouseMove(b, s, x, y); };
    search.on(&forms::Control::MouseMove, [this](int16_t Index, int16_t b, int16_t s, float x, float y) {
        search_MouseMove(Index, b, s, x, y);
    });
    Label1.on(&forms::Control::MouseMove, [this](int16_t Index, int16_t b, int16_t s, float x, float y) {
        Label1_MouseMove(Index, b, s, x, y);
    });
    Picture1.DblClick = [this] { Picture1_DblClick(); };
    Picture4.MouseDown = [this](int16_t b, int16_t s, float x, float y) { Picture4_MouseDown(b, s, x, y); };
    Text1.Change = [this] { Text1_Change(); };
    Text1.KeyPress = [this](int16_t& k) { Text1_KeyPress(k); };
}

// ---- Load, reveal, collapse, hide ---------------------------------------------------------

void itemsearch_form::Form_Load() {
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(Picture = shell::load_picture(AppPath + DialogBitmap));
    RT_SKIP(search6.Picture = shell::load_picture(AppPath + ButtonBitmap));
    RT_SKIP(search7.Picture = search6.Picture.get());
    RT_SKIP(search8.Picture = search6.Picture.get());
    for (int16_t i = 1; i < 7; ++i) RT_SKIP(search(i).MousePointer = search(0).MousePointer.get());

    chapter_form& main = chapter();
    const double p = pixel_twips();
    double H = 0;
    RT_SKIP(H = main.Height - main.aheading.Height - main.sound.Height - main.panel3d5.Height - 8 * p);
    for (forms::SSCommand* b : {&search6, &search7, &search8}) RT_SKIP(b->Top = float(H - b->Height - 7 * p));
    const double B = std::round(H - search6.Height - 14 * p);
    RT_SKIP(frame1(0).Height = float(H - frame1(0).Top - search6.Height - 11 * p));
    RT_SKIP(frame2(0).Height = frame1(0).Height.get());
    // The info line's room is as tall as the taller of the info and its wrapped header, so
    // that both stand between the title box and the frame's bottom line.
    float info = 0;
    RT_SKIP(info = std::max(infolabel.Height.get(), infoheader.Height.get()));
    RT_SKIP(Text1.Top = float(B - Text1.Height - 5 * p - info));
    RT_SKIP(Label1(1).Top = Text1.Top + (Text1.Height - Label1(1).Height) / 2);
    // The title box starts after its label's colon.
    RT_SKIP(shell::keep_clear_of_label(Label1(1), Text1));
    RT_SKIP(infolabel.Top = float(Text1.Top + Text1.Height + 3 * p) + (info - infolabel.Height) / 2);
    RT_SKIP(infoheader.Top = float(Text1.Top + Text1.Height + 3 * p) + (info - infoheader.Height) / 2);
    RT_SKIP(Picture1.Height = float(Text1.Top - Picture1.Top - 5 * p));
    RT_SKIP(VScroll1.Height = float(Picture1.ScaleHeight + p));
    RT_SKIP(VScroll1.Top = float(-p));
    RT_SKIP({
        int32_t rows = round_even((Picture1.TextHeight("P") + 4 * p) / p);
        RowHeightPixels = static_cast<int16_t>(std::max(rows, 36));
    });
    RT_SKIP(VScroll1.LargeChange =
                static_cast<int16_t>(round_even(Picture1.ScaleHeight / (RowHeightPixels * p)) - 1));
    RT_SKIP(ResultRowText.ReDim(0, VScroll1.LargeChange + 1));
    RT_SKIP(Move(float(main.Left + 4 * p),
                 float(main.Top + main.aheading.Height + main.sound.Height + main.panel3d5.Height + 3 * p)));
    RT_SKIP(Height = float(H));
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Search", nullptr, *this, -1));
    if (TwipsPerPixel == 12) {
        RT_SKIP(max.Move(float(aheading.Width - 40 * p), float(p)));
        RT_SKIP(min.Move(float(aheading.Width - 18 * p), float(p)));
    } else {
        RT_SKIP(max.Left = float(aheading.Width - 37 * p));
        RT_SKIP(min.Left = float(aheading.Width - 19 * p));
    }
    SearchWindowOpen = 1;
    RT_SKIP(SetWindowLongA(hWnd, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(main.hWnd.get())));
    SearchResults.ReDim(0, TopicInfo.dimensioned() ? TopicInfo.UBound() : 30000);
    SearchResultsHigh.ReDim(0, TopicInfoHigh.dimensioned() ? TopicInfoHigh.UBound() : 0);
    FilterBook = 0;
    FilterMediaType = 0;
    SelectedPosition = -1;
    LastScrollValue = -1;
    infolabel.Caption = "";
    RT_SKIP(Show());
    Timer1_Timer();
    if (NavigationMode != "sneaky")
        DISPLAY_CHAPTER(0);
    else
        draw_book_selector(0, true);
    RT_SKIP(Text1.SetFocus());
    shell::set_pointer(forms::vbDefault);
}

void itemsearch_form::Timer1_Timer() {
    RT_SKIP(aheading.Refresh());
    RT_SKIP(aheading.ZOrder(0));
    RT_SKIP(Refresh());
    RT_SKIP(min.Refresh());
    RT_SKIP(max.Refresh());
    RT_SKIP(frame_header(0).Visible = true);
    REVEAL_FRAME(frame1(0));
    RT_SKIP(frame2(0).BorderColor = 0xC0C0C0);
    RT_SKIP(frame2(0).Visible = true);
    for (int16_t i : {0, 1, 2, 3, 4, 6, 5}) {
        RT_SKIP(search(i).Visible = true);
        RT_SKIP(aheading.SetFocus());
        RT_SKIP(search(i).Refresh());
    }
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1(0), &Picture4, &Label1(5),
                                                                    &Picture1, &Label1(1), &Text1})
        RT_SKIP(c->Visible = true);
    REVEAL_CONTROL(infoheader);
    REVEAL_CONTROL(infolabel);
    for (forms::SSCommand* b : {&search6, &search7, &search8}) RT_SKIP(b->Visible = true);
    RT_SKIP(Timer1.Enabled = false);
    RT_SKIP(Text1.SetFocus());
}

void itemsearch_form::collapse_or_expand(bool collapse) {
    std::initializer_list<forms::Control*> parts = {
        &frame_header(0), &frame1(0), &frame2(0),  &search(0), &search(1), &search(2), &search(3),
        &search(4),       &search(5), &search(6),  &Label1(0), &Picture4,  &Label1(5), &Picture1,
        &Label1(1),       &Text1,     &infoheader, &infolabel, &search6,   &search7,   &search8};
    if (collapse) {
        RT_SKIP(min.Tag = rt::CStr(double(Height.get())));
        RT_SKIP(Height = float(aheading.Height + pixel_twips()));
        chapter_form& m = chapter();
        RT_SKIP(min.Picture = m.rolldown.Picture.get());
        // The room the window gives up is drawn at once.
        RT_SKIP(if (m.picbuf1.Visible) m.picbuf1.Refresh());
        RT_SKIP(if (m.picture7.Visible) m.picture7.Refresh());
        RT_SKIP(m.picbar.Refresh());
        for (forms::Control* c : parts) RT_SKIP(c->Visible = false);
        pump_events();
        if (ColorCount == 256) pump_events();
    } else {
        RT_SKIP(Height = float(rt::CDbl(min.Tag.get())));
        RT_SKIP(min.Picture = chapter().rollup.Picture.get());
        Timer1_Timer();
        RT_SKIP(Text1.SelStart = 0);
        RT_SKIP(Text1.SelLength = rt::Len(Text1.Text.get()));
        RT_SKIP(Text1.SetFocus());
        pump_events();
    }
}

void itemsearch_form::min_click() {
    collapse_or_expand(search(0).Visible);
}

void itemsearch_form::max_Click() {
    if (BusyFlag == -1) return;
    RT_SKIP(chapter().SetFocus());
    if (search(0).Visible) min_click();
    RT_SKIP(Hide());
}

void itemsearch_form::search7_Click() {
    max_Click();
}

void itemsearch_form::search8_Click() {
    SHOW_HELP(530);
}

void itemsearch_form::Form_Unload(int16_t&) {
    SearchWindowOpen = 0;
    SearchPhrase1.clear();
    HighlightHits = 0;
}

void itemsearch_form::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
    if (frame_header(0).Visible) return;
    // A collapsed window hands the key to the main window's own key handling, with its
    // code and shift state, so Page Down arrives as Page Down and not as a typed character.
    chapter_form& main = chapter();
    RT_SKIP(main.SetFocus());
    RT_SKIP(main.key_down(KeyCode, Shift));
}

void itemsearch_form::Form_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii == 13) search6_click();
}

void itemsearch_form::request(SearchRequest r) {
    Label2.Caption = shell::word(r);
}

void itemsearch_form::Label2_Change() {
    const std::optional<SearchRequest> r = shell::named<SearchRequest>(Label2.Caption.get());
    if (!r) return;
    if (*r == SearchRequest::collapse) {
        collapse_or_expand(true);
    } else if (*r == SearchRequest::word_search || *r == SearchRequest::quick_search) {
        RT_SKIP(if (!Visible) Show());
        if (!search(0).Visible) collapse_or_expand(false);
        RT_SKIP(ZOrder(0));
        pump_events();
        search_click(0);
    } else if (*r == SearchRequest::go_to_page) {
        RT_SKIP(Picture1.Line(0, 0, Picture1.Width, Picture1.Height, 0xFFFFFF, forms::Canvas::Box::BF));
        RT_SKIP(Label1(5).Caption = "");
        RT_SKIP(Label1(5).Refresh());
        if (!search(0).Visible) collapse_or_expand(false);
        RT_SKIP(if (!Visible) Show());
        RT_SKIP(Refresh());
        for (int16_t i = 0; i < 7; ++i) press_button(i, false);
        search_click(1);
    }
    Label2.Caption = "";
}

// ---- Category buttons ----------------------------------------------------------------------

// A category button is pressed by the 3-D button's latched state and its outline (True
// and 0), released by False and 1; the state reads back from the button.
bool itemsearch_form::button_pressed(int16_t index) {
    bool down = false;
    RT_SKIP(down = search(index).Down);
    return down;
}

void itemsearch_form::press_button(int16_t index, bool pressed) {
    RT_SKIP(search(index).Down = pressed);
    RT_SKIP(search(index).Outline = static_cast<int16_t>(pressed ? 0 : 1));
    RT_SKIP(search(index).BackColor = pressed ? 0x808080 : 0xC0C0C0);
    RT_SKIP(search(index).ForeColor = pressed ? 0xFFFFFF : 0);
    RT_SKIP(search(index).Refresh());
}

int32_t itemsearch_form::result_count() {
    std::string tag = VScroll1.Tag;
    return tag.empty() ? 0 : static_cast<int32_t>(rt::Val(tag));
}

void itemsearch_form::search_click(int16_t Index) {
    if (Index < 0 || Index > 6) return;
    shell::set_pointer(forms::vbHourglass);
    press_button(Index, true);
    RT_SKIP(Text1.Enabled = true);
    RT_SKIP(Label1(1).Enabled = true);
    for (int16_t i = 0; i < 7; ++i)
        if (i != Index && button_pressed(i)) {
            press_button(i, false);
            break;
        }
    RT_SKIP(aheading.SetFocus());
    RT_SKIP(Text1.Text = "");
    RT_SKIP(infolabel.Caption = "");
    FilterMediaType = kFilterCode[Index];
    RT_SKIP(Label1(1).Visible = true);
    RT_SKIP(Text1.Visible = true);
    if (Index != 0) {
        SearchUpdatesOnly = 0;
        RT_SKIP(List1.Clear());
        FILTER_ITEMS();
        RT_SKIP(Text1.SetFocus());
        shell::set_pointer(forms::vbDefault);
        return;
    }

    // The word search.
    if (!shell::is(Label2.Caption.get(), SearchRequest::quick_search)) {
        forms::release<string_search_form>();
        RT_SKIP(string_search().Show(forms::vbModal));
        forms::release<string_search_form>();
    }
    if (SearchPhrase1.empty()) {
        BusyFlag = 0;
        shell::set_pointer(forms::vbDefault);
        return;
    }
    shell::set_pointer(forms::vbHourglass);
    if (SearchUpdatesOnly == -1) {
        SEARCH_UPDATE_ARTICLES();
        BusyFlag = 0;
        RT_SKIP(Text1.Text = "");
        RT_SKIP(Label1(1).Enabled = false);
        RT_SKIP(Text1.Enabled = false);
        return;
    }
    pump_events();
    SelectedPosition = 0;
    QueryTopics = search::empty_topic_list();
    for (auto& l : WordTopics) l = search::empty_topic_list();
    for (auto& l : PhraseTopics) l = search::empty_topic_list();
    HighlightTerms.ReDim(0, 0);
    DamagedIndexFile.clear();

    bool refused = false;
    SearchPhrase1 = rt::LCase(rt::Trim(SearchPhrase1));
    if (rt::Len(SearchPhrase1) < 3) {
        refused = true;
    } else {
        refused = search::phrase_topics(SearchPhrase1, PhraseTopics[1], true) < 0;
    }
    if (!refused) {
        if (SearchPhrase2.empty()) {
            QueryTopics = PhraseTopics[1];
        } else {
            SearchPhrase2 = rt::LCase(rt::Trim(SearchPhrase2));
            search::phrase_topics(SearchPhrase2, PhraseTopics[2], false);
            const bool third = !SearchPhrase3.empty();
            if (third) {
                SearchPhrase3 = rt::LCase(rt::Trim(SearchPhrase3));
                search::phrase_topics(SearchPhrase3, PhraseTopics[3], false);
            }
            search::combine_phrases(third);
        }
    } else {
        shell::set_pointer(forms::vbDefault);
        MESSAGE_OK(
            "Common words, such as 'the', 'he' and 'here' cannot be searched for. Please enter a more "
            "specific word "
            "for searching.",
            64, ProgramTitle);
        QueryTopics = search::empty_topic_list();
    }

    const int32_t n = search::store_query_results(FilterBook);
    ListMode = "array";
    const std::string join = SearchJoin == 1 ? " or " : SearchJoin == 2 ? " and " : "";
    RT_SKIP(Label1(5).Caption =
                std::to_string(n) + " Articles containing " + search::quoted_phrases(join, "") + ".");
    RT_SKIP(Label1(5).Refresh());
    fill_protocol(n, 0, false);
    shell::set_pointer(forms::vbDefault);
    // An index that could not be read is named, so that no result is taken for an answer.
    if (!DamagedIndexFile.empty()) shell::report_unusable_file("search index", DamagedIndexFile);
    report_damaged_item_table(index_items());
    RT_SKIP(Text1.SetFocus());
}

// Stores the count and the scroll range, and paints the first page. The scroll bar shows
// once the list is longer than a page (the update-article search shows it one row sooner).
void itemsearch_form::fill_protocol(int32_t count, int32_t selected, bool bar_from_one_over) {
    ListMode = "array";
    RT_SKIP(VScroll1.Tag = std::to_string(count));
    const int32_t large = VScroll1.LargeChange;
    const bool scrolls = bar_from_one_over ? count > large : count > large + 1;
    BusyFlag = -1;
    RT_SKIP(VScroll1.Min = -32500);
    if (scrolls) {
        RT_SKIP(VScroll1.Max = static_cast<int16_t>(std::min(32767, count - large - 32501)));
        RT_SKIP(VScroll1.Visible = true);
    } else {
        RT_SKIP(VScroll1.Max = -32500);
        RT_SKIP(VScroll1.Visible = false);
    }
    RT_SKIP(VScroll1.Value = -32500);
    SelectedPosition = selected;
    BusyFlag = 0;
    LastScrollValue = -1;
    VScroll1_Change();
}

void itemsearch_form::FILTER_ITEMS() {
    BusyFlag = -1;
    RT_SKIP(Picture1.Line(0, 0, Picture1.Width, Picture1.Height, 0xFFFFFF, forms::Canvas::Box::BF));
    RT_SKIP(Label1(5).Caption = "Searching...");
    RT_SKIP(Label1(5).Refresh());
    for (int32_t r = 0; r <= ResultRowText.UBound(); ++r) ResultRowText(r).clear();
    LastScrollValue = -1;
    SelectedPosition = -1;
    int32_t k = 0;
    const int16_t book = FilterBook == 0 ? int16_t(-1) : FilterBook.value();
    RT_SKIP(infolabel.Caption = "");
    const int16_t code = FilterMediaType;
    int32_t topics = 0;
    if (FilterBook == 32) {
        SearchUpdatesOnly = -1;
        SelectedPosition = 0;
        if (code == 0 || code == 4) read_update_titles(true, k);
    } else {
        // Only the items the title index holds: a short item table lists no phantoms.
        topics = index_items();
        const int32_t low_end = std::min<int32_t>(std::min<int32_t>(30000, SearchResults.UBound()), topics);
        for (int32_t n = 0; n < low_end; ++n)
            if (TopicInfo.contains(n) && item_matches(TopicInfo(n), code, book)) SearchResults(k++) = n;
        if (SearchResultsHigh.dimensioned() && TopicInfoHigh.dimensioned()) {
            const int32_t high_end = std::min<int32_t>(TopicInfoHigh.UBound(), topics - 30000);
            for (int32_t j = 0; j < high_end; ++j)
                if (item_matches(TopicInfoHigh(j), code, book) && search::store_result(k, j + 30000)) ++k;
        }
    }
    RT_SKIP(Label1(5).Caption = std::to_string(k) + category_text(code));
    RT_SKIP(Label1(5).Refresh());
    const int32_t selected = SelectedPosition;
    fill_protocol(k, selected, false);
    if (k == 0) {
        // An empty result empties the whole area, row 0 included.
        RT_SKIP(Picture1.Line(0, 0, Picture1.Width, Picture1.Height, 0xFFFFFF, forms::Canvas::Box::BF));
        for (int32_t r = 0; r <= ResultRowText.UBound(); ++r) ResultRowText(r).clear();
    }
    shell::set_pointer(forms::vbDefault);
    if (FilterBook != 32) report_damaged_item_table(topics);
}

void itemsearch_form::read_update_titles(bool fill_results, int32_t& count) {
    RT_SKIP(List1.Clear());
    std::vector<std::string> names = search::update_article_names();
    for (size_t i = 0; i < names.size(); ++i) {
        std::string title;
        RT_SKIP(title = search::update_article_title(names[i]));
        RT_SKIP(List1.AddItem(title));
        if (fill_results && search::store_result(count, static_cast<int32_t>(i))) ++count;
    }
}

void itemsearch_form::SEARCH_UPDATE_ARTICLES() {
    shell::set_pointer(forms::vbHourglass);
    const std::string q = rt::LCase(SearchPhrase1);
    RT_SKIP(List1.Clear());
    RT_SKIP(Label1(5).Caption = "* Searching Internet Updated Articles...");
    RT_SKIP(Picture1.Line(0, 0, Picture1.Width, Picture1.Height, 0xFFFFFF, forms::Canvas::Box::BF));
    for (int32_t r = 0; r <= ResultRowText.UBound(); ++r) ResultRowText(r).clear();
    int32_t m = 1;
    if (!SearchPhrase2.empty()) m = 2;
    if (!SearchPhrase3.empty()) m = 3;
    HighlightTerms.ReDim(0, m);
    HighlightTerms(0) = SearchPhrase1;
    HighlightTerms(1) = SearchPhrase2;
    if (m >= 2) HighlightTerms(2) = SearchPhrase3;
    int32_t unused = 0;
    read_update_titles(false, unused);
    int32_t n = 0;
    std::vector<std::string> names = search::update_article_names();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string path = AppPath + "\\" + names[i];
        int32_t start = 1, r = 0;
        if (SearchJoin == 1)
            r = FIND_TERMS_IN_FILE(path, q, start);
        else
            r = FIND_IN_FILE(path, q, start);
        bool match = false;
        if (r > 0 && SearchJoin == 2) {
            int32_t r2 = 1000, r3 = 1000;
            if (!SearchPhrase2.empty()) r2 = FIND_IN_FILE(path, rt::LCase(SearchPhrase2), start = 1);
            if (!SearchPhrase3.empty()) r3 = FIND_IN_FILE(path, rt::LCase(SearchPhrase3), start = 1);
            match = r2 > 0 && r3 > 0;
        } else {
            match = r > 0;
        }
        if (match && search::store_result(n, static_cast<int32_t>(i))) ++n;
    }
    const std::string join = SearchJoin == 1 ? " or " : SearchJoin == 2 ? " and " : "";
    RT_SKIP(Label1(5).Caption =
                std::to_string(n) + " Articles containing " + search::quoted_phrases(join, " ") + ".");
    RT_SKIP(Label1(5).Refresh());
    fill_protocol(n, 0, true);
    shell::set_pointer(forms::vbDefault);
    RT_SKIP(Text1.SetFocus());
}

// ---- Book selector -------------------------------------------------------------------------

void itemsearch_form::draw_book_selector(int16_t selectedchapter, bool at_load) {
    const double p = pixel_twips();
    RT_SKIP(Picture4.Line(0, 0, Picture4.Width, Picture4.Height, 0xFFFFFF, forms::Canvas::Box::BF));
    HICON icon = nullptr;
    RT_SKIP(icon = search::book_icon(selectedchapter <= 0 ? 0 : selectedchapter + 1));
    const double inner_px = Picture4.ScaleHeight / p;
    const double outer_px = Picture4.Height / p;
    const int y = at_load ? round_even((outer_px - 32) / 2 - 1) : round_even((inner_px - 32) / 2);
    RT_SKIP(if (icon) DrawIcon(Picture4.hDC, 1, y, icon));
    RT_SKIP(Picture4.ForeColor = 0);
    RT_SKIP(Picture4.CurrentX = float(40 * p));
    RT_SKIP(Picture4.CurrentY =
                float(((at_load ? Picture4.Height : Picture4.ScaleHeight) - Picture4.TextHeight("P")) / 2));
    std::string name = "Entire CD-ROM";
    if (selectedchapter != 0) RT_SKIP(name = ContentsNames(selectedchapter, 0));
    RT_SKIP(Picture4.Print(name));
    RT_SKIP(Picture4.Refresh());
}

void itemsearch_form::DISPLAY_CHAPTER(int16_t selectedchapter) {
    draw_book_selector(selectedchapter, false);
    FilterBook = selectedchapter == 0 ? int16_t(0) : int16_t(selectedchapter + 1);
    for (int16_t i = 1; i < 7; ++i)
        if (button_pressed(i)) {
            search_click(i);
            return;
        }
    search_click(1);
}

void itemsearch_form::Picture4_MouseDown(int16_t, int16_t, float, float) {
    ChapterMenuForSearch = -1;
    chapter_form& main = chapter();
    RT_SKIP(MouseDownX = Left + Picture4.Left - main.Left);
    RT_SKIP(MouseDownY = float(Top + Picture4.Top + Picture4.Height + pixel_twips() - main.Top));
    shell::send_command(shell::Command::search_menu);
}

// ---- Result list ---------------------------------------------------------------------------

double itemsearch_form::row_height() {
    return Picture1.ScaleHeight / (VScroll1.LargeChange + 1.0);
}

void itemsearch_form::draw_row(int16_t row, int32_t position, const std::string& line, bool selected) {
    const double p = pixel_twips();
    const double rowH = row_height();
    const double textH = Picture1.TextHeight("P");
    if (selected)
        RT_SKIP(Picture1.Line(0, float(rowH * row), Picture1.Width, float(rowH * row + rowH - p),
                              RGB(0, 0, 255), forms::Canvas::Box::BF));
    const double y = rowH * row + (rowH - textH) / 2;
    RT_SKIP(Picture1.CurrentX = float(40 * p));
    RT_SKIP(Picture1.CurrentY = float(y));
    RT_SKIP(Picture1.ForeColor = selected ? 0xFFFFFF : 0);
    int16_t book = 32, type = 6;
    bool bold = false;
    const std::string text = search::row_text(line);
    if (SearchUpdatesOnly != -1) {
        const int32_t t = search::result_at(position);
        const int32_t entry = search::item_entry(t);
        type = search::media_type_of(entry);
        book = search::chapter_number_of(entry);
        RT_SKIP(bold = search::media_summary(line, false).has_media);
    }
    RT_SKIP(Picture1.FontBold = bold);
    HICON icon = nullptr;
    RT_SKIP(icon = search::book_icon(book));
    RT_SKIP(if (icon) DrawIcon(Picture1.hDC, int(2), round_even(y / p - 9), icon));
    RT_SKIP(Picture1.CurrentX = float(40 * p));
    RT_SKIP(Picture1.CurrentY = float(y));
    const int32_t cut = rt::InStr(text, ":(");
    std::string label;
    switch (type) {
        case 0:
        case 32:
        case 6:
            label = text;
            break;
        case 1:
        case 3:
        case 4:
        case 5:
            label = cut > 0 ? rt::Left(text, cut - 1) : std::string();
            break;
        case 2:
            label = cut > 0 ? rt::Left(text, cut - 1) : text;
            break;
        default:
            break;
    }
    RT_SKIP(Picture1.PrintOn(label));
    RT_SKIP(Picture1.FontBold = false);
}

void itemsearch_form::VScroll1_Change() {
    if (BusyFlag == -1) return;
    if (VScroll1.Value == LastScrollValue) return;
    RT_SKIP(iconholder.Tag = "");
    LastScrollValue = VScroll1.Value.get();
    if (SearchUpdatesOnly == -1) {
        if (Text1.Enabled) {
            RT_SKIP(Text1.Enabled = false);
            RT_SKIP(Text1.Text = "");
        }
    } else if (!Text1.Enabled) {
        RT_SKIP(Text1.Enabled = true);
    }
    if (ListMode == "array") {
        search::TitleIndexReader titles;
        const int32_t count = result_count();
        const int32_t large = VScroll1.LargeChange;
        int32_t last_row = large;
        if (count <= large + 1) {
            last_row = count - 1;
            for (int32_t r = std::max(count, 0); r <= large && r <= ResultRowText.UBound(); ++r)
                ResultRowText(r).clear();
        }
        RT_SKIP(Picture1.Line(0, 0, Picture1.Width, Picture1.Height, 0xFFFFFF, forms::Canvas::Box::BF));
        const int32_t top = VScroll1.Value + 32500;
        for (int32_t r = 0; r <= last_row; ++r) {
            const int32_t position = r + top;
            std::string line;
            if (position < count) {
                if (SearchUpdatesOnly == -1) {
                    const int32_t i = search::result_at(position);
                    RT_SKIP(if (i >= 0 && i < List1.ListCount) line = List1.List(i));
                } else {
                    CurrentTopicNumber = search::result_at(position);
                    line = titles.line(CurrentTopicNumber);
                }
            }
            draw_row(static_cast<int16_t>(r), position, line, false);
            if (ResultRowText.contains(r)) ResultRowText(r) = search::row_text(line);
        }
        const int32_t row = SelectedPosition - top;
        if (count > 0 && SelectedPosition != -1 && row >= 0 && row <= large && SelectedPosition < count &&
            ResultRowText.contains(row))
            draw_row(static_cast<int16_t>(row), SelectedPosition, ResultRowText(row), true);
        RT_SKIP(Picture1.Refresh());
    }
    RT_SKIP(Text1.SetFocus());
}

void itemsearch_form::VScroll1_Scroll() {
    VScroll1_Change();
    RT_SKIP(Picture1.Refresh());
}

int16_t itemsearch_form::row_under(float Y) {
    const double rowH = row_height();
    for (int16_t i = 0; i <= VScroll1.LargeChange; ++i)
        if (rowH * i <= Y && Y < rowH * (i + 1)) return i;
    return -1;
}

void itemsearch_form::Picture1_MouseDown(int16_t Button, int16_t, float, float Y) {
    if (Button == 0) return;
    const double rowH = row_height();
    const int32_t top = VScroll1.Value + 32500;
    RT_SKIP(Picture1.ToolTipText = "");
    const int16_t i = row_under(Y);
    if (i >= 0 && ResultRowText.contains(i) && !ResultRowText(i).empty()) {
        bool all_filled = true;
        for (int16_t k = 0; k < i; ++k) all_filled = all_filled && !ResultRowText(k).empty();
        if (all_filled) {
            const int32_t r = SelectedPosition - top;
            if (SelectedPosition >= 0 && r >= 0 && r <= VScroll1.LargeChange && ResultRowText.contains(r)) {
                RT_SKIP(Picture1.Line(0, float(rowH * r), Picture1.Width, float(rowH * (r + 1)), 0xFFFFFF,
                                      forms::Canvas::Box::BF));
                draw_row(static_cast<int16_t>(r), SelectedPosition, ResultRowText(r), false);
            }
            if (BusyFlag == 0) RT_SKIP(VScroll1.SetFocus());
            SelectedPosition = top + i;
            draw_row(i, SelectedPosition, ResultRowText(i), true);
            const std::string label = search::row_label(ResultRowText(i));
            RT_SKIP(Picture1.ToolTipText = " " + label + " ");
            // The authoring kit's HyperText command offers the chosen row as its answer.
            RT_SKIP(chapter().Command2.Tag = rt::RTrim(label));
        }
    }
    RT_SKIP(Picture1.Refresh());

    if (i >= 0 && ResultRowText.contains(i) && !ResultRowText(i).empty()) {
        std::string info;
        if (SearchUpdatesOnly == -1) {
            info = "Internet Updated Article";
            RT_SKIP(infolabel.Caption = "");
        } else {
            const int32_t t = search::result_at(top + i);
            CurrentTopicNumber = t;
            const int32_t entry = search::item_entry(t);
            const int16_t type = search::media_type_of(entry), book = search::chapter_number_of(entry);
            std::string B;
            RT_SKIP(B = ContentsNames(book - 1, 0));
            B += " ";
            search::TitleIndexReader titles;
            const std::string R = titles.line(t);
            search::MediaSummary S;
            RT_SKIP(S = search::media_summary(R, true));
            std::string D;
            if (S.has_media) {
                const int32_t k = rt::InStr(R, ":(");
                std::string T = rt::RTrim(rt::Left(R, 100));
                if ((type == 2 && rt::Right(T, 3) == "...") || type == 10) T = rt::RTrim(rt::Left(T, 97));
                T = rt::Mid(T, k + 1);
                if (rt::Left(T, 1) == "(" && rt::Right(T, 1) != ")") T += "/" + std::to_string(S.lines) + ")";
                switch (type) {
                    case 0:
                        D = "Article with " + S.text;
                        break;
                    case 1:
                        D = "Picture " + T;
                        break;
                    case 2:
                    case 10:
                        D = "Sound " + T;
                        break;
                    case 3:
                        D = "Movie " + T;
                        break;
                    case 4:
                    case 5:
                        D = "Chart or Table " + T;
                        break;
                    default:
                        D = S.text;
                        break;
                }
            }
            info = D.empty() ? B : B + "\r\n" + D;
        }
        if (infolabel.Caption.get() != info) {
            RT_SKIP(infolabel.Visible = false);
            RT_SKIP(infolabel.Caption = info);
            RT_SKIP(infolabel.Top = infoheader.Top - (infolabel.Height - infoheader.Height) / 2);
            RT_SKIP(infolabel.Visible = true);
            RT_SKIP(infolabel.Refresh());
        }
    }
    RT_SKIP(Text1.SetFocus());
}

// The main window's tip strip goes when the pointer comes over the window; the category
// buttons' own tips are the run time's.
void itemsearch_form::Form_MouseMove(int16_t, int16_t, float, float) {
    RT_SKIP(HIDE_TOOLTIP());
}
void itemsearch_form::aheading_MouseMove(int16_t, int16_t, float, float) {
    RT_SKIP(HIDE_TOOLTIP());
}
void itemsearch_form::search_MouseMove(int16_t, int16_t, int16_t, float, float) {
    RT_SKIP(HIDE_TOOLTIP());
}

void itemsearch_form::Label1_MouseMove(int16_t Index, int16_t, int16_t, float, float) {
    // The result caption's tip is its current caption.
    if (Index == 5) RT_SKIP(Label1(5).ToolTipText = Label1(5).Caption.get());
}

void itemsearch_form::Picture1_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    RT_SKIP(HIDE_TOOLTIP());
    if (Button == 1) {
        Picture1_MouseDown(Button, Shift, X, Y);
        return;
    }
    if (Button != 0) return;
    const int16_t i = row_under(Y);
    if (i < 0 || !ResultRowText.contains(i)) return;
    if (ResultRowText(i).empty()) {
        RT_SKIP(Picture1.ToolTipText = "");
        return;
    }
    const int32_t t = search::result_at(VScroll1.Value + 32500 + i);
    if (X < 36 * pixel_twips()) {
        CurrentTopicNumber = t;
        if (iconholder.Tag.get() == std::to_string(i)) return;
        RT_SKIP(Picture1.ToolTipText = "");
        std::string book;
        RT_SKIP(book = ContentsNames(search::chapter_number_of(search::item_entry(t)) - 1, 0));
        RT_SKIP(Picture1.ToolTipText = " " + book + " ");
        RT_SKIP(iconholder.Tag = std::to_string(i));
        return;
    }
    std::string suffix;
    if (SearchUpdatesOnly != -1) {
        search::TitleIndexReader titles;
        search::MediaSummary S;
        RT_SKIP(S = search::media_summary(titles.line(t), true));
        if (!S.text.empty()) suffix = "(" + S.text + ")";
    }
    const std::string tip = " " + search::row_label(ResultRowText(i)) + " " + suffix;
    if (Picture1.ToolTipText.get() != tip) RT_SKIP(Picture1.ToolTipText = tip);
    RT_SKIP(iconholder.Tag = "");
}

void itemsearch_form::Picture1_DblClick() {
    search6_click();
}

// ---- Type-ahead and Go To --------------------------------------------------------------------

void itemsearch_form::Text1_Change() {
    if (BusyFlag == -1) return;
    if (VScroll1.Max == 0 || VScroll1.Max == 32767) return;
    const int32_t count = result_count();
    int32_t target = 0;
    if (count == 1) {
        target = -32500;
    } else if (count < 2) {
        return;
    } else {
        BusyFlag = -1;
        int32_t lo = 0, hi = count - 1;
        // The titles compare by their first 100 characters, so the typed text's first 101
        // decide every comparison (after a leading "'" or "(", below): a pasted text of
        // megabytes is not lowered whole.
        std::string key = rt::LCase(rt::Left(Text1.Text.get(), kTitleKeyChars + 2));
        // The list sorts titles without a leading "'" or "(": a title typed with it, as the
        // list shows it, is placed in that order without it too, or it would select the
        // list's first entry.
        const bool lead = shell::title_lead_length(key) == 1;
        key = lead ? key.substr(1) : rt::Left(key, kTitleKeyChars + 1);
        search::TitleIndexReader titles;
        auto title_key = [&](int32_t position, bool drop_first) {
            std::string t =
                rt::LCase(rt::RTrim(rt::Left(titles.line(search::result_at(position)), kTitleKeyChars)));
            if (drop_first) t.erase(0, shell::title_lead_length(t));
            return t;
        };
        bool found = false;
        for (int guard = 0; guard < 64; ++guard) {
            const int32_t mid = lo + round_even((hi - lo) / 2.0);
            const std::string title = title_key(mid, true);
            if (key == title) {
                target = mid - 32500;
                found = true;
                break;
            }
            if (title > key)
                hi = mid;
            else
                lo = mid;
            if (hi == lo + 1 || (count == 2 && hi == lo)) break;
        }
        if (!found) target = (key <= title_key(lo, lead) ? lo : hi) - 32500;
    }
    int32_t row = 0;
    if (target < VScroll1.Max) {
        RT_SKIP(VScroll1.Value = static_cast<int16_t>(target));
        LastScrollValue = 0;
    } else {
        RT_SKIP(VScroll1.Value = VScroll1.Max.get());
        row = target - VScroll1.Max;
    }
    BusyFlag = 0;
    VScroll1_Change();
    // The press lands in the middle of the row: its top edge, in single precision, can fall
    // a hair into the row above.
    Picture1_MouseDown(1, 0, 0, float((row + 0.5) * row_height()));
    RT_SKIP(Text1.SetFocus());
    BusyFlag = 0;
}

void itemsearch_form::Text1_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii == 13) KeyAscii = 0;
}

void itemsearch_form::search6_click() {
    // Nothing is opened without a chosen row: no list, an empty one, or no selection.
    const int32_t count = result_count();
    if (VScroll1.Tag.get().empty() || count == 0 || SelectedPosition < 0 || SelectedPosition >= count) return;
    HistoryMode = -1;
    HighlightHits = FilterMediaType == -1 ? -1 : 0;
    const int32_t entry = search::result_at(SelectedPosition);
    if (SearchUpdatesOnly == -1) {
        CurrentChapter = 32;
        CurrentSection = 1;
        CurrentPage = entry + 1;
        TargetPage = static_cast<int16_t>(entry + 1);
        RT_SKIP(GOTO_TOPIC("", 0));
        return;
    }
    if (search::media_type_of(search::item_entry(entry)) != 0) {
        // The element's number follows ":(": every digit of it, so elements from 10 open too.
        const int32_t row = SelectedPosition - (LastScrollValue + 32500);
        std::string t;
        if (ResultRowText.contains(row)) t = ResultRowText(row);
        if (t.empty()) {
            search::TitleIndexReader titles;
            t = search::row_text(titles.line(entry));
        }
        const int32_t p = rt::InStr(t, ":(");
        int32_t number = 0;
        if (p > 0)
            for (size_t k = static_cast<size_t>(p) + 1;
                 k < t.size() && t[k] >= '0' && t[k] <= '9' && number < 10000; ++k)
                number = number * 10 + (t[k] - '0');
        RequestedMediaIndex = static_cast<int16_t>(std::max(number, 1) - 1);
    }
    std::string topic = std::to_string(entry);
    RT_SKIP(GOTO_TOPIC(topic, 0));
    RT_SKIP(Text1.SelStart = 0);
    RT_SKIP(Text1.SelLength = rt::Len(Text1.Text.get()));
    RT_SKIP(Text1.SetFocus());
}

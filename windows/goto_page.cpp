#include "windows/goto_page.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/text.h"
#include "search/result_records.h"
#include "shell/dialog_design.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "windows/update_articles.h"

using forms::Screen;

namespace {

constexpr int32_t kScrollBase = 30000;  // the scroll bar runs from -30000: value = entry - 30000
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kBlue = RGB(0, 0, 255);

std::string section_list_path() {
    return AppPath + "\\" + shell::page_list_name(CurrentChapter, CurrentSection);
}

}  // namespace

pgoto_form& pgoto() {
    return forms::form<pgoto_form>();
}

void pgoto_form::design() {
    shell::design_list_dialog(*this, 7200, 5970, "Select a Page:", 6870, 3540);
    shell::design_panel_text(Label1, "Required Page #:", 8.25f, false);
    Label1.AutoSize = true;
    Label1.Move(360, 855);
    Text1.Move(1845, 795, 1335, 315);
    Text1.Text = "";
    Text1.set_font({"Arial", 8.25f, false});
    shell::design_list_box(Picture1, VScroll1, 330, 1290, 6525, 2760, 7.5f);
    shell::design_tip(Label3, Label4,
                      "Did you know that you can also move around a book using the 'Next Page' and "
                      "'Previous Page' buttons in the toolbar, as well the Shift-PgUp,  and Shift-PdDn "
                      "combinations on your keyboard?",
                      4305, 4650, 6540, 660);
    shell::design_buttons(ok, command2, 1980, 5430);
    ok.Default = true;  // Enter after a typed page number goes to it
    shell::hide_until_revealed(*this, Timer1, &VScroll1);

    Timer1.Tick = [this] { Timer1_Timer(); };
    VScroll1.Change = [this] { VScroll1_Change(); };
    VScroll1.Scroll = [this] { VScroll1_Scroll(); };
    Picture1.MouseDown = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseDown(b, s, x, y); };
    Picture1.MouseMove = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseMove(b, s, x, y); };
    Picture1.DblClick = [this] { Picture1_DblClick(); };
    Text1.Change = [this] { Text1_Change(); };
    ok.Click = [this] { OK_click(); };
    command2.Click = [this] { Command2_Click(); };
}

int32_t pgoto_form::rows_per_view() const {
    return std::max<int32_t>(VScroll1.LargeChange, 1);
}

double pgoto_form::row_height() const {
    return (Picture1.Height - px(2)) / double(rows_per_view());
}

int32_t pgoto_form::max_top() const {
    return std::max(entries_ - rows_per_view(), 0);
}

void pgoto_form::Form_Load() {
    shell::set_pointer(forms::vbHourglass);
    BusyFlag = -1;
    DialogChoice.clear();
    RT_SKIP(Picture1.AutoRedraw = true);
    RT_SKIP(Move((Screen.Width - Width) / 2, (Screen.Height - Height) / 3));
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Go To Page", nullptr, *this, -1));
    shell::load_dialog_pictures(*this, ok, {&command2});
    RT_SKIP(Picture1.MouseIcon = chapter().panel3d5.MouseIcon.get());
    RT_SKIP(Picture1.MousePointer = forms::vbCustom);
    RT_SKIP(Picture1.FontSize = 8.25f);
    shell::load_tip_frames(*this, 4575, 6870, 750);

    // Rows in view: the list's height over a row of text and 4 pixels, halves to even.
    const double text_height = Picture1.TextHeight("P");
    int32_t rows = static_cast<int32_t>(std::nearbyint(Picture1.Height / (text_height + px(4))));
    rows = std::clamp<int32_t>(rows, 1, 32767);
    RT_SKIP(VScroll1.LargeChange = static_cast<int16_t>(rows));
    RowTitles.assign(static_cast<size_t>(rows) + 2, std::string());

    // The update articles' titles, read in either mode.
    UpdateTitles.clear();
    for (const std::string& name : windows::update_article_names())
        UpdateTitles.push_back(windows::update_article_title(name));

    std::string chapter_name;
    RT_SKIP(chapter_name = ContentsNames(CurrentChapter - 1, 0));
    updates_ = chapter_name == "Editorial and Internet Updates";
    // Whole page-list records only: a short tail is no page.
    if (updates_)
        entries_ = static_cast<int32_t>(UpdateTitles.size());
    else
        RT_SKIP(entries_ = static_cast<int32_t>(
                    std::min<int64_t>(rt::FileLen(section_list_path()) / shell::PageListRecordSize, 32767)));
    const int32_t top_max = std::min(max_top(), 32767 + kScrollBase);
    RT_SKIP(VScroll1.Max = static_cast<int16_t>(top_max - kScrollBase));
    RT_SKIP(VScroll1.Tag = std::to_string(entries_));
    RT_SKIP(VScroll1.Min = static_cast<int16_t>(-kScrollBase));
    if (VScroll1.Min == VScroll1.Max) RT_SKIP(VScroll1.Visible = false);

    if (CurrentPage > top_max)
        RT_SKIP(VScroll1.Value = VScroll1.Max.get());
    else
        RT_SKIP(VScroll1.Value = static_cast<int16_t>(CurrentPage - 1 - kScrollBase));

    BusyFlag = 0;
    VScroll1_Change();
    BusyFlag = -1;

    // The current page is selected as a click on its row selects it.
    TopEntry = VScroll1.Value + kScrollBase;
    const double offset = double(CurrentPage) - 1 - double(TopEntry);
    Picture1_MouseDown(1, 0, 0, static_cast<float>((offset + 0.5) * row_height()));
    BusyFlag = 0;
    shell::set_pointer(forms::vbDefault);
}

pgoto_form::Entry pgoto_form::read_entry(int32_t e) const {
    Entry out;
    if (e < 0 || e >= entries_) return out;
    if (updates_) {
        if (e < static_cast<int32_t>(UpdateTitles.size()))
            out.title = rt::RTrim(rt::Left(UpdateTitles[static_cast<size_t>(e)], 99));
        return out;
    }
    const std::string record = shell::page_list_entry(section_list_path(), e);
    const std::string number = rt::Trim(record);
    if (number.empty() ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return out;
    search::TitleIndexReader index;
    const std::string line = index.line(static_cast<int32_t>(std::stol(number)));
    out.title = search::row_text(line);
    out.bold = search::media_summary(line, false).has_media;
    return out;
}

void pgoto_form::paint_row(int32_t r, const Entry& entry, bool highlighted) {
    const double rh = row_height();
    const double y0 = r * rh;
    RT_SKIP(Picture1.Line(0, static_cast<float>(y0), Picture1.ScaleWidth, static_cast<float>(y0 + rh) - 1,
                          highlighted ? kBlue : kWhite, forms::Canvas::Box::BF));
    RT_SKIP(Picture1.ForeColor = highlighted ? kWhite : kBlack);
    const std::string label = "Page " + std::to_string(int64_t(TopEntry) + r + 1) + ": ";
    RT_SKIP(Picture1.FontBold = false);
    const double th = Picture1.TextHeight("P");
    const float y = static_cast<float>(y0 + (rh - th) / 2);
    RT_SKIP(Picture1.FontItalic = true);
    RT_SKIP(Picture1.CurrentX = px(3));
    RT_SKIP(Picture1.CurrentY = y);
    RT_SKIP(Picture1.PrintOn(label));
    RT_SKIP(Picture1.FontItalic = false);
    const float label_width = Picture1.TextWidth(label);
    RT_SKIP(Picture1.FontBold = entry.bold);
    RT_SKIP(Picture1.CurrentX = px(6) + label_width);
    RT_SKIP(Picture1.CurrentY = y);
    RT_SKIP(Picture1.PrintOn(entry.title));
    RT_SKIP(Picture1.FontBold = false);
}

void pgoto_form::VScroll1_Change() {
    if (BusyFlag == -1) return;
    TopEntry = VScroll1.Value + kScrollBase;
    const int32_t rows = rows_per_view();
    rows_shown_ = std::clamp<int32_t>(entries_ - TopEntry, 0, rows);
    for (int32_t r = rows_shown_; r < rows; ++r) RowTitles[static_cast<size_t>(r)].clear();
    RT_SKIP(Picture1.Line(0, 0, Picture1.ScaleWidth, Picture1.ScaleHeight, kWhite, forms::Canvas::Box::BF));
    RT_SKIP(Picture1.ForeColor = kBlack);
    for (int32_t r = 0; r < rows_shown_; ++r) {
        const Entry entry = read_entry(TopEntry + r);
        paint_row(r, entry, false);
        RowTitles[static_cast<size_t>(r)] = entry.title;
    }
    const int32_t s = SelectedEntry - TopEntry;
    if (SelectedEntry >= 0 && s >= 0 && s < rows_shown_) paint_row(s, read_entry(SelectedEntry), true);
    RT_SKIP(Text1.SetFocus());
}

void pgoto_form::VScroll1_Scroll() {
    VScroll1_Change();
    RT_SKIP(Picture1.Refresh());
}

void pgoto_form::Picture1_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    if (Button == 0) return;
    const double rh = row_height();
    // Rows without an entry end the clickable rows; x plays no part.
    int32_t hit = -1;
    for (int32_t i = 0; i < rows_per_view() && i < rows_shown_; ++i)
        if (Y >= i * rh && Y < (i + 1) * rh) {
            hit = i;
            break;
        }
    if (hit < 0 || TopEntry + hit == SelectedEntry) return;
    const int32_t old = SelectedEntry - TopEntry;
    if (SelectedEntry >= 0 && old >= 0 && old < rows_shown_) paint_row(old, read_entry(SelectedEntry), false);
    SelectedEntry = TopEntry + hit;
    paint_row(hit, read_entry(SelectedEntry), true);
}

void pgoto_form::Picture1_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    if (Button == 0) return;
    Picture1_MouseDown(Button, Shift, X, Y);
    RT_SKIP(Picture1.Refresh());
}

void pgoto_form::Picture1_DblClick() {
    OK_click();
}

int32_t pgoto_form::typed_page() const {
    const std::string text = rt::Trim(Text1.Text.get());
    if (!rt::IsNumeric(text)) return 0;
    int16_t v = 0;
    if (!RT_SKIP(v = rt::CInt(std::string_view(text)))) return 0;
    if (v < 1 || v > entries_) return 0;
    return v;
}

void pgoto_form::Text1_Change() {
    const std::string text = rt::Trim(Text1.Text.get());
    if (!rt::IsNumeric(text)) return;
    BusyFlag = -1;
    // The whole part of the number; one too large for a number of the list counts as past
    // its end.
    double n = std::numeric_limits<double>::max();
    RT_SKIP(n = rt::Int(rt::CDbl(text)));
    // A number in the last view, or past the last entry, shows the list's last rows; one
    // below 1 leaves the view where it is.
    const int32_t top_max = max_top();
    if (n > top_max)
        RT_SKIP(VScroll1.Value = VScroll1.Max.get());
    else if (n >= 1)
        RT_SKIP(VScroll1.Value = static_cast<int16_t>(n - 1 - kScrollBase));
    BusyFlag = 0;
    VScroll1_Change();
    BusyFlag = -1;
    // Entry n - 1 is selected as a click on its row selects it: past the last entry no row
    // is, and the old selection stays; below 1 the top row of the view is.
    const double row = n > top_max ? n - top_max - 1 : 0;
    if (row < rows_shown_) Picture1_MouseDown(1, 0, 0, static_cast<float>((row + 0.5) * row_height()));
    BusyFlag = 0;
}

void pgoto_form::OK_click() {
    bool box_decides = false;
    RT_SKIP(box_decides = chapter().Command1.Visible && !Text1.Text.get().empty());
    int32_t chosen = -1;  // the chosen entry's index
    if (box_decides) {
        // A box that names no entry chooses nothing; a typed fraction goes to the nearest page.
        const int32_t n = typed_page();
        if (n > 0) chosen = n - 1;
    } else if (SelectedEntry >= 0 && SelectedEntry < entries_) {
        chosen = SelectedEntry;
    }
    if (chosen >= 0) {
        DialogChoice = "number";
        CurrentPage = updates_ ? chosen + 1 : chosen;
    }
    unload();
}

void pgoto_form::Command2_Click() {
    unload();
}

void pgoto_form::OPEN_HELP() {
    SHOW_HELP(1012);
}

void pgoto_form::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
    if (KeyCode == 112) OPEN_HELP();
}

void pgoto_form::Form_Unload(int16_t& Cancel) {
    UpdateTitles.clear();
    RowTitles.clear();
}

void pgoto_form::Timer1_Timer() {
    RT_SKIP(Timer1.Enabled = false);
    RT_SKIP(Refresh());
    REVEAL_CONTROL(frame_header(0));
    shell::reveal_frames(frame1(0), frame2(0));
    REVEAL_CONTROL(Label1);
    REVEAL_CONTROL(Text1);
    REVEAL_CONTROL(Picture1);
    shell::reveal_tip(*this, Label3, Label4);
    REVEAL_CONTROL(ok);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(command2);
    RT_SKIP(Text1.SetFocus());
}

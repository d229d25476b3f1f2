#include "authoring/chapter_manager.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/chapter_file.h"
#include "authoring/file_store.h"
#include "authoring/input_fields.h"
#include "charts/charts.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "shell/helpers.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"

chapter_man_form& chapter_man() {
    return forms::form<chapter_man_form>();
}

namespace {

constexpr int kLast = 50;         // rows and columns 0..50 of the chapter table
constexpr int kMaxSections = 49;  // a chapter keeps an empty column after its last section
const char* const kEndChapters = "No More Chapters...";
const char* const kEndSections = "No more Sections...";
const char* const kTitle = "Chapter Management";

std::string count_text(int n) {
    return n < 0 ? std::to_string(n) + " " : " " + std::to_string(n) + " ";
}

std::string quoted_pair(const std::string& a, const std::string& b, const char* separator) {
    return "\"" + a + "\"" + separator + "\"" + b + "\"";
}

// One chapter of menu.dat's table as the rewrite writes it.
struct MenuChapter {
    std::string line;
    std::string count;
    authoring::Lines sections;
};

int section_count(int row) {
    int k = 0;
    while (k < kLast && !ContentsNames(row, k + 1).empty()) ++k;
    return k;
}

MenuChapter chapter_of_row(int row, const char* separator = ",") {
    MenuChapter m;
    m.line = quoted_pair(ContentsNames(row, 0), ContentsAttributes(row, 0), separator);
    int k = section_count(row);
    m.count = count_text(k);
    for (int s = 1; s <= k; ++s)
        m.sections.push_back(quoted_pair(ContentsNames(row, s), ContentsAttributes(row, s), ","));
    return m;
}

// menu.dat written whole: title, program file, an empty line, "#", the table, "#".
bool write_menu(const std::vector<MenuChapter>& chapters) {
    authoring::Lines out = {ProgramTitle, ProgramFileName, "", "#",
                            count_text(static_cast<int>(chapters.size()))};
    for (const MenuChapter& m : chapters) {
        out.push_back(m.line);
        out.push_back(m.count);
        out.insert(out.end(), m.sections.begin(), m.sections.end());
    }
    out.push_back("#");
    return rt::replace_file_contents(AppPath + "\\menu.dat", authoring::join_lines(out));
}

std::string chapter_path(int n) {
    return DataDir + "\\chap" + std::to_string(n) + ".inf";
}

void stop_message(const std::string& text, const std::string& title) {
    RT_SKIP(forms::MsgBox(text, forms::vbOKOnly | forms::vbCritical, title));
}

void file_error() {
    shell::set_pointer(forms::vbDefault);
    stop_message("Error saving file - file not saved.", ProgramTitle);
}

// A name or subtitle that the table cannot hold: empty names end a chapter's list, and the
// file format has no way to write a double quote.
bool acceptable(const std::string& text, bool may_be_empty) {
    if ((text.empty() && !may_be_empty) || text.find('"') != std::string::npos) {
        stop_message(
            "Names cannot be empty, and names and subtitles cannot hold a double quote (\"). Nothing was "
            "changed.",
            kTitle);
        return false;
    }
    return true;
}

bool parse_count(const std::string& field, int& n) {
    if (field.empty() || field.size() > 6) return false;
    size_t i = field[0] == '-' ? 1 : 0;
    if (i == field.size()) return false;
    for (size_t k = i; k < field.size(); ++k)
        if (field[k] < '0' || field[k] > '9') return false;
    n = std::stoi(field);
    return true;
}

// Renames done so far, undone in reverse when a later step fails.
struct Moves {
    std::vector<std::pair<std::string, std::string>> done;
    bool move(const std::string& from, const std::string& to) {
        if (!authoring::rename_file(from, to)) return false;
        done.emplace_back(from, to);
        return true;
    }
    void undo() {
        for (auto it = done.rbegin(); it != done.rend(); ++it) authoring::rename_file(it->second, it->first);
        done.clear();
    }
};

// The one-entry refusal, then the question of the two remove commands; true on OK.
bool removal_confirmed(int entries, const std::string& refusal, const std::string& title,
                       const std::string& question) {
    if (entries == 2) {
        stop_message(refusal, title);
        return false;
    }
    int answer = forms::vbCancel;
    RT_SKIP(answer = forms::MsgBox(question, forms::vbOKCancel | forms::vbCritical, "Warning"));
    return answer == forms::vbOK;
}

// A section command's two writes: the chapter file of chapter row c changed by `file_change`,
// then menu.dat with that chapter's entry changed by `row_change`; when menu.dat cannot be
// written the chapter file is put back. False (with its message) when nothing was changed.
bool change_sections(int c, int chapters,
                     const std::function<authoring::Lines(const authoring::Lines&)>& file_change,
                     const std::function<void(MenuChapter&)>& row_change) {
    const std::string path = chapter_path(c + 1);
    auto old_text = rt::read_file_contents(path);
    if (!old_text || old_text->empty()) {
        stop_message(
            "The chapter file chap" + std::to_string(c + 1) + ".inf could not be read. Nothing was changed.",
            ProgramTitle);
        return false;
    }
    shell::set_pointer(forms::vbHourglass);
    authoring::Lines lines = file_change(authoring::chapter_lines(c + 1, *old_text));
    if (lines.empty() || !rt::replace_file_contents(path, authoring::join_lines(lines))) {
        file_error();
        return false;
    }
    std::vector<MenuChapter> table;
    for (int r = 0; r < chapters; ++r) {
        table.push_back(chapter_of_row(r));
        if (r == c) row_change(table.back());
    }
    if (!write_menu(table)) {
        rt::replace_file_contents(path, *old_text);
        file_error();
        return false;
    }
    return true;
}

}  // namespace

void chapter_man_form::design() {
    Caption = kTitle;
    BorderStyle = forms::vbFixedDialog;
    MinButton = false;
    MaxButton = false;
    BackColor = 0x00C0C0C0;
    // 5010 twips of inside height hold the Done button; the caption bar and borders come on top.
    Move(0, 0, 9195, 5010 + 390);
    FontName = "MS Sans Serif";
    FontSize = 8.25f;
    FontBold = true;

    Frame3D2.Move(90, 75, 4470, 4305);
    Frame3D1.Move(4635, 90, 4470, 4305);
    struct Place {
        forms::Control* c;
        forms::Control* frame;
        float l, t, w, h;
    };
    const Place places[] = {
        {&Label2, &Frame3D2, 225, 330, 1320, 285},    {&Text1, &Frame3D2, 1530, 300, 2715, 300},
        {&Label1, &Frame3D2, 225, 630, 2655, 285},    {&List1, &Frame3D2, 225, 885, 4005, 1785},
        {&Command3, &Frame3D2, 225, 2790, 1590, 420}, {&Command1, &Frame3D2, 225, 3270, 1590, 420},
        {&Command2, &Frame3D2, 225, 3750, 1590, 420}, {&Label4, &Frame3D1, 270, 330, 1320, 285},
        {&Text2, &Frame3D1, 1575, 300, 2700, 300},    {&Label3, &Frame3D1, 270, 630, 2070, 285},
        {&List2, &Frame3D1, 270, 900, 4005, 1785},    {&Command6, &Frame3D1, 270, 2790, 1575, 420},
        {&Command5, &Frame3D1, 270, 3270, 1575, 420}, {&Command4, &Frame3D1, 285, 3750, 1575, 420},
        {&Label5, &Frame3D1, 2325, 3390, 1500, 285},  {&Text3, &Frame3D1, 2100, 3615, 1965, 300},
        {&Command8, nullptr, 3075, 4470, 2805, 465},  {&Command7, nullptr, 7785, 4470, 1320, 465},
    };
    for (const Place& p : places) {
        if (p.frame) p.c->set_container(p.frame);
        p.c->Move(p.l, p.t, p.w, p.h);
        p.c->FontName = "MS Sans Serif";
        p.c->FontSize = 8.25f;
        p.c->FontBold = true;
    }
    for (forms::Control* f :
         {static_cast<forms::Control*>(&Frame3D1), static_cast<forms::Control*>(&Frame3D2)})
        f->BackColor = 0x00C0C0C0;
    Frame3D1.Caption = "";
    Frame3D2.Caption = "";
    Label2.Caption = "Chapter Name:";
    Label1.Caption = "Chapters in Book:";
    Label4.Caption = "Section Name:";
    Label3.Caption = "Sections in Chapter:";
    Label5.Caption = "Section SubTitle:";
    for (forms::Label* l : {&Label1, &Label2, &Label3, &Label4, &Label5}) l->BackStyle = 0;
    Label5.AutoSize = true;
    Command3.Caption = "&Save New Name";
    Command1.Caption = "&Add Chapter";
    Command2.Caption = "&Remove Chapter";
    Command6.Caption = "Save New Na&me";
    Command5.Caption = "Add Se&ction";
    Command4.Caption = "R&emove Section";
    Command8.Caption = "Edit Book Title and Details...";
    Command7.Caption = "Done";
    for (forms::CommandButton* b :
         {&Command1, &Command2, &Command3, &Command4, &Command5, &Command6, &Command7, &Command8})
        b->BackColor = 0x00C0C0C0;

    List1.Click = [this] { List1_Click(); };
    List2.Click = [this] { List2_Click(); };
    Command3.Click = [this] { command3_click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command7.Click = [this] { Command7_Click(); };
    Command8.Click = [this] { Command8_Click(); };
}

void chapter_man_form::Form_Load() {
    RT_SKIP(Left = (forms::Screen.Width - Width) / 2);
    RT_SKIP(Top = (forms::Screen.Height - Height) / 3);
    RELOAD_CHAPTER_LISTS();
    RT_SKIP(List1.ListIndex = 0);
}

void chapter_man_form::RELOAD_CHAPTER_LISTS() {
    List1.Clear();
    List2.Clear();
    Text1.Text = "";
    Text2.Text = "";
    // The whole table is emptied, so no name of a removed chapter or section stays behind.
    if (!ContentsNames.dimensioned() || ContentsNames.UBound(1) < kLast || ContentsNames.UBound(2) < kLast) {
        ContentsNames.ReDim(0, kLast, 0, kLast);
        ContentsAttributes.ReDim(0, kLast, 0, kLast);
    }
    for (int r = 0; r <= kLast; ++r)
        for (int k = 0; k <= kLast; ++k) {
            ContentsNames(r, k).clear();
            ContentsAttributes(r, k).clear();
        }
    ChapterCount = 0;
    table_complete_ = false;

    auto text = rt::read_file_contents(AppPath + "\\menu.dat");
    const authoring::Lines lines = text ? authoring::split_lines(*text) : authoring::Lines{};
    // "[mirn]" on line 1, or no line "#" after it: there is no chapter table to read.
    size_t hash = 1;
    while (hash < lines.size() && lines[hash] != "#") ++hash;
    if (!lines.empty() && lines[0] != "[mirn]" && hash < lines.size()) {
        authoring::FieldReader in(lines, hash + 1);
        std::string field;
        int chapters = 0;
        bool ok = in.next(field) && parse_count(field, chapters) && chapters >= 0 && chapters <= kLast + 1;
        int r = 0;
        for (; ok && r < chapters; ++r) {
            std::string name, attribute;
            int sections = 0;
            ok = in.next(name) && in.next(attribute) && in.next(field) && parse_count(field, sections) &&
                 sections >= 0 && sections <= kLast;
            if (!ok) break;
            ContentsNames(r, 0) = name;
            ContentsAttributes(r, 0) = attribute;
            RT_SKIP(List1.AddItem(name));
            for (int k = 1; ok && k <= sections; ++k)
                ok = in.next(ContentsNames(r, k)) && in.next(ContentsAttributes(r, k));
            if (ok) continue;
            ++r;  // the chapter read in part is listed
            break;
        }
        ChapterCount = static_cast<int16_t>(r);
        table_complete_ = ok;
    }
    RT_SKIP(List1.AddItem(kEndChapters));
}

bool chapter_man_form::may_change() {
    if (table_complete_) return true;
    stop_message(
        "The chapter table of menu.dat could not be read completely, so it is not rewritten. Nothing was "
        "changed.",
        kTitle);
    return false;
}

void chapter_man_form::List1_Click() {
    RT_SKIP(Text1.Text = List1.Text.get());
    RT_SKIP(Text1.SelStart = 0);
    RT_SKIP(Text1.SelLength = static_cast<int32_t>(Text1.Text.get().size()));
    List2.Clear();
    const int c = List1.ListIndex;
    if (c < 0 || c >= List1.ListCount - 1) {
        Text2.Text = "";
        return;
    }
    for (int k = 1; k <= kLast && !ContentsNames(c, k).empty(); ++k)
        RT_SKIP(List2.AddItem(ContentsNames(c, k)));
    RT_SKIP(List2.AddItem(kEndSections));
    RT_SKIP(List2.ListIndex = 0);
}

void chapter_man_form::List2_Click() {
    const int s = List2.ListIndex;
    const int c = List1.ListIndex;
    if (s < 0 || s >= List2.ListCount - 1 || c < 0) {
        Text2.Text = "";
        return;
    }
    RT_SKIP(Text2.Text = List2.Text.get());
    RT_SKIP(Text2.SelStart = 0);
    RT_SKIP(Text2.SelLength = static_cast<int32_t>(Text2.Text.get().size()));
    RT_SKIP(Text3.Text = ContentsAttributes(c, s + 1));
}

void chapter_man_form::common_end(bool sections) {
    const int c = List1.ListIndex;
    const int s = List2.ListIndex;
    RELOAD_CHAPTER_LISTS();
    RT_SKIP(List1.ListIndex = std::min(std::max(c, 0), List1.ListCount - 1));
    if (sections && s >= 0 && List2.ListCount > 0)
        RT_SKIP(List2.ListIndex = std::min(s, List2.ListCount - 1));
    EMPTY_HOOK();
    shell::set_pointer(forms::vbDefault);
}

// Add Chapter: the chapter files from the chosen one up move one number up, a new chapter
// file takes its place, then menu.dat is written; a failed step undoes the ones before it.
void chapter_man_form::Command1_Click() {
    if (!may_change()) return;
    const int n_chapters = List1.ListCount - 1;
    if (n_chapters > kLast) {
        stop_message("This book cannot hold more chapters.", kTitle);
        return;
    }
    int c = List1.ListIndex;
    if (c < 0 || c > n_chapters) c = n_chapters;
    shell::set_pointer(forms::vbHourglass);
    Moves moves;
    bool ok = true;
    for (int n = n_chapters; ok && n >= c + 1; --n) {
        if (n == n_chapters && authoring::file_present(chapter_path(n + 1)))
            authoring::remove_file(chapter_path(n + 1));
        ok = moves.move(chapter_path(n), chapter_path(n + 1));
    }
    const std::string fresh = chapter_path(c + 1);
    if (ok) {
        authoring::Lines lines = authoring::new_section_lines(1, ",1,0,nosound,0");
        ok = rt::replace_file_contents(fresh, authoring::join_lines(lines));
    }
    if (ok) {
        std::vector<MenuChapter> table;
        for (int r = 0; r < c; ++r) table.push_back(chapter_of_row(r));
        table.push_back({quoted_pair("New Chapter", "0", ","), "1", {quoted_pair("New Section", "0", ",")}});
        for (int r = c; r < n_chapters; ++r) table.push_back(chapter_of_row(r));
        ok = write_menu(table);
        if (!ok) authoring::remove_file(fresh);
    }
    if (!ok) {
        moves.undo();
        file_error();
        return;
    }
    RT_SKIP(List1.AddItem("New Chapter", c));
    RT_SKIP(List1.ListIndex = c);
    common_end(false);
}

// Remove Chapter: the chapter file is put aside, the later ones move down, menu.dat is
// written, and only then is the file deleted.
void chapter_man_form::Command2_Click() {
    if (!removal_confirmed(
            List1.ListCount, "You cannot remove any more chapters from this book.", "Remove a Chapter",
            "Are you sure you want to remove a chapter from this book? This cannot be undone, and "
            "will delete a text file on disk."))
        return;
    const int n_chapters = List1.ListCount - 1;
    const int c = List1.ListIndex;
    if (c < 0 || c >= n_chapters) return;  // the end entry names no chapter
    if (!may_change()) return;
    shell::set_pointer(forms::vbHourglass);
    Moves moves;
    const std::string aside = DataDir + "\\chap" + std::to_string(c + 1) + ".del";
    authoring::remove_file(aside);
    bool ok = !authoring::file_present(chapter_path(c + 1)) || moves.move(chapter_path(c + 1), aside);
    for (int n = c + 2; ok && n <= n_chapters; ++n) ok = moves.move(chapter_path(n), chapter_path(n - 1));
    if (ok) {
        std::vector<MenuChapter> table;
        for (int r = 0; r < n_chapters; ++r)
            if (r != c) table.push_back(chapter_of_row(r));
        ok = write_menu(table);
    }
    if (!ok) {
        moves.undo();
        file_error();
        return;
    }
    authoring::remove_file(aside);
    RT_SKIP(List1.RemoveItem(c));
    RT_SKIP(List1.ListIndex = std::min(c, List1.ListCount - 1));
    common_end(false);
}

void chapter_man_form::command3_click() {
    const int c = List1.ListIndex;
    if (c < 0) return;
    if (Text1.Text.get() == List1.Text.get()) return;
    const bool end_entry = c >= List1.ListCount - 1;
    if (!end_entry && !acceptable(Text1.Text, false)) return;
    if (!may_change()) return;
    shell::set_pointer(forms::vbHourglass);
    if (!end_entry) ContentsNames(c, 0) = Text1.Text.get();
    std::vector<MenuChapter> table;
    for (int r = 0; r < List1.ListCount - 1; ++r) table.push_back(chapter_of_row(r, ", "));
    if (!write_menu(table)) file_error();
    common_end(false);
}

// Add Section: the chapter file gets the new section (later markers raised by one), then
// menu.dat; when menu.dat cannot be written the chapter file is put back.
void chapter_man_form::Command5_Click() {
    const int c = List1.ListIndex;
    if (c < 0 || c >= List1.ListCount - 1) return;
    if (!may_change()) return;
    const int n_sections = std::max(List2.ListCount - 1, 0);
    if (n_sections >= kMaxSections) {
        stop_message("This chapter cannot hold more sections.", kTitle);
        return;
    }
    int s = List2.ListIndex;
    if (s < 0 || s > n_sections) s = n_sections;
    const int n = s + 1;
    auto file_change = [n](const authoring::Lines& l) { return authoring::insert_section(l, n); };
    auto row_change = [&](MenuChapter& m) {
        m.count = count_text(n_sections + 1);
        if (n <= n_sections)
            m.sections.insert(m.sections.begin() + (n - 1), quoted_pair("New Section", "0", ","));
        else
            m.sections.push_back("New Section,0");
    };
    if (!change_sections(c, List1.ListCount - 1, file_change, row_change)) return;
    RT_SKIP(List2.AddItem("New Section", s));
    RT_SKIP(List2.ListIndex = s);
    common_end(true);
}

void chapter_man_form::Command4_Click() {
    if (!removal_confirmed(
            List2.ListCount, "You cannot remove any more sections from this chapter.", "Remove a Section",
            "Are you sure you want to remove a section from this chapter? This cannot be undone, "
            "and will delete part of a text file on disk."))
        return;
    const int c = List1.ListIndex;
    const int s = List2.ListIndex;
    const int n_sections = List2.ListCount - 1;
    if (List2.ListCount == 0 || s < 0 || s >= n_sections || c < 0) return;
    if (!may_change()) return;
    auto file_change = [s](const authoring::Lines& l) { return authoring::remove_section(l, s + 1); };
    auto row_change = [&](MenuChapter& m) {
        m.count = count_text(n_sections - 1);
        m.sections.erase(m.sections.begin() + s);
    };
    if (!change_sections(c, List1.ListCount - 1, file_change, row_change)) return;
    RT_SKIP(List2.RemoveItem(s));
    RT_SKIP(List2.ListIndex = std::min(s, List2.ListCount - 1));
    common_end(true);
}

void chapter_man_form::Command6_Click() {
    const int c = List1.ListIndex;
    const int s = List2.ListIndex;
    if (c < 0 || s < 0) return;
    if (Text2.Text.get() == List2.Text.get() && Text3.Text.get() == ContentsAttributes(c, s + 1)) return;
    const bool end_entry = s >= List2.ListCount - 1;
    if (!acceptable(Text3.Text, true)) return;
    if (!end_entry && !acceptable(Text2.Text, false)) return;
    if (!may_change()) return;
    ContentsAttributes(c, s + 1) = Text3.Text.get();
    shell::set_pointer(forms::vbHourglass);
    if (!end_entry) ContentsNames(c, s + 1) = Text2.Text.get();
    std::vector<MenuChapter> table;
    for (int r = 0; r < List1.ListCount - 1; ++r) table.push_back(chapter_of_row(r));
    if (!write_menu(table)) file_error();
    common_end(true);
}

void chapter_man_form::Command7_Click() {
    unload();
}

// The book's title and program file name are lines 1 and 2 of menu.dat; there is no editor
// for them, so the button says where they are.
void chapter_man_form::Command8_Click() {
    RT_SKIP(
        forms::MsgBox("The book's title and program file name are the first two lines of menu.dat in the "
                      "program folder; edit them there while the program is not running.",
                      forms::vbOKOnly | forms::vbInformation, kTitle));
}

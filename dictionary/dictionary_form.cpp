#include "dictionary/dictionary_form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "chrome/chapter_form.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/entry_format.h"
#include "dictionary/share_lib.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "shell/dialog_frame.h"
#include "shell/file_faults.h"
#include "shell/message_box.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"

namespace {

constexpr int32_t kRecordLength = 66;

// One HeadwordRecord as it lies in the index.
struct Headword {
    std::string Key;  // 60 characters, blank-padded
    int32_t Offset = 0;
    int16_t TagEnd = 0;
};

// The record at `raw`; its key is left empty unless `with_key`.
Headword decode(const char* raw, bool with_key = true) {
    Headword h;
    if (with_key) h.Key.assign(raw, 60);
    uint8_t b[6];
    std::memcpy(b, raw + 60, 6);
    h.Offset = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    h.TagEnd = int16_t(uint16_t(b[4] | b[5] << 8));
    return h;
}

// Reads record `n` of the open index; false past its end.
bool read_record(int32_t file, int32_t n, Headword& out) {
    std::array<char, kRecordLength> raw{};
    rt::Get(file, n, raw);
    if (rt::Eof(file)) return false;
    out = decode(raw.data());
    return true;
}

// The bytes of record `n` of the kept index; "" when the index holds no whole record `n`.
std::string_view record_bytes(const dictionary::KeptFile& index, int32_t n) {
    if (n < 1 || int64_t(n) * kRecordLength > index.length()) return {};
    return index.read(int64_t(n - 1) * kRecordLength, kRecordLength);
}

// Reads record `n` of the kept index, its key only `with_key`; false when the index holds no
// whole record `n`.
bool read_record(const dictionary::KeptFile& index, int32_t n, Headword& out, bool with_key = true) {
    const std::string_view raw = record_bytes(index, n);
    if (raw.size() != size_t(kRecordLength)) return false;
    out = decode(raw.data(), with_key);
    return true;
}

// The key of a whole record of the kept index without its surrounding spaces. Keys are
// mostly padding, so the spaces at the end are skipped eight at a time.
std::string_view trimmed_key(std::string_view record) {
    constexpr uint64_t kEightSpaces = 0x2020202020202020;
    const char* key = record.data();
    size_t end = 60;
    for (uint64_t eight; end >= 8; end -= 8) {
        std::memcpy(&eight, key + end - 8, 8);
        if (eight != kEightSpaces) break;
    }
    while (end > 0 && key[end - 1] == ' ') --end;
    size_t begin = 0;
    while (begin < end && key[begin] == ' ') ++begin;
    return {key + begin, end - begin};
}

// The entry line at a record's 1-based offset of the kept text, or its first `limit`
// characters; "" when the offset lies outside the text.
std::string_view read_line_at(const dictionary::KeptFile& text, int32_t offset,
                              size_t limit = std::string_view::npos) {
    if (offset < 1 || offset > text.length()) return {};
    return text.line_at(int64_t(offset) - 1, limit);
}

// Runs a statement; a failure is logged under the routine's name and skipped.
template <class F>
void logged(Dictionary_form& form, const char* routine, F&& statement) {
    try {
        statement();
    } catch (const rt::Error& e) {
        form.slWriteErrLog(routine, e.number());
    } catch (const std::bad_alloc&) {
        form.slWriteErrLog(routine, rt::errnum::OutOfMemory);
    }
}

// A handler that traps nothing still never ends the program: its failure stops the handler.
template <class F>
void contained(F&& body) {
    rt::skip(std::forward<F>(body));
}

// Makes sure a kept file is open and current; false when it cannot be opened, the failure
// logged under the routine's name.
bool open_file(Dictionary_form& form, const char* routine, dictionary::KeptFile& file,
               const std::string& path) {
    bool opened = false;
    logged(form, routine, [&] {
        file.open(path);
        opened = true;
    });
    return opened;
}

// The damaged file of a dictionary, "" when both look whole: an index that is not whole
// records, or whose first, middle or last entry lies before the entry text, names the index;
// such an entry past the end of the text, or in the middle of a line of it (a text whose line
// ends are gone), names the text.
std::string damaged_dictionary_file(const std::string& index, const std::string& text) {
    int64_t index_length = 0, text_length = 0;
    RT_SKIP(index_length = rt::FileLen(index));
    RT_SKIP(text_length = rt::FileLen(text));
    if (index_length < kRecordLength || index_length % kRecordLength != 0) return index;
    const int32_t last = static_cast<int32_t>(index_length / kRecordLength);
    const int32_t probes[] = {1, (last + 1) / 2, last};
    std::vector<Headword> entries(std::size(probes));
    int32_t f = 0;
    bool read = false;
    RT_SKIP({
        f = rt::FreeFile();
        rt::Open(index, rt::OpenMode::Random, f, kRecordLength, rt::OpenAccess::Read);
        read = true;
        for (size_t i = 0; i < std::size(probes); ++i) read = read && read_record(f, probes[i], entries[i]);
    });
    if (f) RT_SKIP(rt::Close(f));
    if (!read) return index;
    for (const Headword& h : entries)
        if (h.Offset < 1) return index;
    for (const Headword& h : entries)
        if (h.Offset > text_length) return text;
    // Each entry's line starts at its offset: the byte before it ends a line.
    bool line_starts = true;
    f = 0;
    RT_SKIP({
        f = rt::FreeFile();
        rt::Open(text, rt::OpenMode::Binary, f, 0, rt::OpenAccess::Read);
        for (const Headword& h : entries) {
            if (h.Offset == 1) continue;
            std::string before(1, '\0');
            rt::Get(f, h.Offset - 1, before);
            if (before[0] != '\n') line_starts = false;
        }
    });
    if (f) RT_SKIP(rt::Close(f));
    return line_starts ? std::string() : text;
}

bool is_number(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// The word the search box asks for: its text without the blanks and tabs around it, which a
// word copied out of a text brings along and no key holds.
std::string box_word(std::string_view text) {
    const size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return std::string(text.substr(b, text.find_last_not_of(" \t") - b + 1));
}

chapter_form* main_window() {
    chapter_form* c = forms::form_instance<chapter_form>();
    return c && c->loaded() ? c : nullptr;
}

}  // namespace

Dictionary_form& Dictionary() {
    return forms::form<Dictionary_form>();
}

void show_dictionary() {
    shell::set_pointer(forms::vbHourglass);
    Dictionary_form& d = Dictionary();
    if (d.loaded()) RT_SKIP(d.Show(forms::vbModal));
    forms::release<Dictionary_form>();
    shell::set_pointer(forms::vbDefault);
}

void Dictionary_form::design() {
    Caption = "";
    BorderStyle = forms::vbFixedDialog;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;
    BackColor = 0;
    Move(0, 0, 8805, 4785);

    txtEntry.Move(1305, 750, 3255, 345);
    txtEntry.Visible = false;
    txtEntry.ToolTipText = "Type a word to locate its entry";

    picEntries.Move(1305, 1170, 3255, 3450);
    picEntries.BackColor = 0xFFFFFF;
    picEntries.ForeColor = 0;
    picEntries.AutoRedraw = true;
    picEntries.FillStyle = forms::vbFSSolid;
    picEntries.DrawMode = forms::vbInvert;
    picEntries.set_font({"Arial", 8.25f, false});
    picEntries.ToolTipText = "Click on an entry to see its definition";
    picEntries.Visible = false;
    picEntries.ScaleMode = forms::vbPixels;
    vscEntries.set_container(&picEntries);
    vscEntries.Move(182, 6, 17, 135);
    vscEntries.Min = 1;
    vscEntries.LargeChange = 10;
    vscEntries.Value = 1;

    Picture1.Move(4755, 735, 3855, 3315);
    Picture1.BackColor = 0xFFFFFF;
    Picture1.AutoRedraw = true;
    Picture1.set_font({"Arial", 10.5f, false});
    Picture1.Visible = false;
    VScroll1.set_container(&Picture1);
    VScroll1.Move(3555, 0, 240, 3255);
    VScroll1.Visible = false;

    picText.Move(4995, 390, 3855, 3300);
    picText.AutoRedraw = true;
    picText.Visible = false;
    vscText.set_container(&picText);
    vscText.Move(3210, 75, 255, 2535);
    vscText.Min = 0;
    vscText.Visible = false;

    closeit.Move(6180, 4185, 1005, 420);
    closeit.Caption = "Close";
    closeit.set_font({"Arial", 8.25f, true});
    closeit.Visible = false;

    Timer1.Interval = 1;
    Timer1.Enabled = true;

    Timer1.Tick = [this] { Timer1_Timer(); };
    txtEntry.Change = [this] { txtEntry_Change(); };
    txtEntry.KeyPress = [this](int16_t& k) { txtEntry_KeyPress(k); };
    vscEntries.Change = [this] { vscEntries_Change(); };
    vscEntries.Scroll = [this] { vscEntries_Scroll(); };
    picEntries.MouseDown = [this](int16_t b, int16_t s, float x, float y) {
        picEntries_MouseDown(b, s, x, y);
    };
    Picture1.MouseDown = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseDown(b, s, x, y); };
    Picture1.MouseMove = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseMove(b, s, x, y); };
    VScroll1.Change = [this] { VScroll1_Change(); };
    VScroll1.Scroll = [this] { VScroll1_Scroll(); };
    vscText.Change = [this] { vscText_Change(); };
    picText.MouseDown = [this](int16_t b, int16_t s, float x, float y) { picText_MouseDown(b, s, x, y); };
    picText.MouseMove = [this](int16_t b, int16_t s, float x, float y) { picText_MouseMove(b, s, x, y); };
    closeit.Click = [this] { closeit_Click(); };
}

std::string Dictionary_form::index_path() const {
    return DictionaryFolder + DictionaryName + ".hw";
}

std::string Dictionary_form::text_path() const {
    return DictionaryFolder + DictionaryName + ".dat";
}

// ---- Loading, revealing, closing --------------------------------------------------------------

void Dictionary_form::Form_Load() {
    const float tpp = forms::Screen.TwipsPerPixelX;
    RT_SKIP(pane.load_settings(tpp));
    RT_SKIP(shell::centre_on_screen(*this));
    RT_SKIP({
        if (chapter_form* c = main_window()) Picture1.MouseIcon = c->panel3d5.MouseIcon.get();
    });
    RT_SKIP({
        if (chapter_form* c = main_window())
            if (c->Timer1.Enabled) c->Timer1.Enabled = false;
    });
    if (DictionaryName.empty()) DictionaryName = "maindict";
    RT_SKIP({
        if (HBITMAP b = shell::load_picture(AppPath + "\\" + DictionaryName + ".bmp")) Picture = b;
    });
    RT_SKIP({
        if (HBITMAP b = shell::load_picture(AppPath + ButtonBitmap)) closeit.Picture = b;
    });
    RT_SKIP(slInit());
    SavedFontName = TextFontName;
    SavedFontSize = TextFontSize;
    TextFontName = "Arial";
    TextFontSize = 10.25;
    DictionaryFolder = DataDir + "\\diction\\";
    if (!slExist(text_path()) || !slExist(index_path())) {
        RT_SKIP(MESSAGE_OK(DictionaryName + " dictionary file not found.", 0, ""));
        unload();
        return;
    }
    // A damaged file is named and the window closes, each time as for a missing one: its
    // headwords and entries would be whatever bytes the offsets now find.
    if (const std::string damaged = damaged_dictionary_file(index_path(), text_path()); !damaged.empty()) {
        RT_SKIP(MESSAGE_OK(shell::file_fault_text("dictionary file", {damaged}, shell::FileFault::Damaged),
                           48, ProgramTitle));
        unload();
        return;
    }
    RT_SKIP(EntryCount = rt::FileLen(index_path()) / kRecordLength);
    SelectedRow = -1;
    RT_SKIP(RowHeight = int32_t(std::lround(picEntries.TextHeight("W"))));
    RT_SKIP(RowsPerPage = int16_t(std::lround(picEntries.ScaleHeight.get()) / (RowHeight + 2)));
    RT_SKIP(SetupTextPane());
    RT_SKIP(InitAccentTable());
    int32_t first = 1;
    RT_SKIP(GetMatch(first));
    RT_SKIP(SetupEntryScroll());
}

void Dictionary_form::Timer1_Timer() {
    RT_SKIP(Timer1.Enabled = false);
    REVEAL_CONTROL(txtEntry);
    if (!DictionaryWord.empty()) {
        RT_SKIP({
            picEntries.DrawMode = forms::vbCopyPen;
            picEntries.Line(0, 0, picEntries.ScaleWidth, picEntries.ScaleHeight, 0xFFFFFF,
                            forms::Canvas::Box::BF);
            picEntries.DrawMode = forms::vbInvert;
        });
    }
    REVEAL_CONTROL(picEntries);
    REVEAL_CONTROL(Picture1);
    REVEAL_CONTROL(closeit);
    if (!DictionaryWord.empty()) {
        std::string& w = DictionaryWord;
        if (w.size() >= 2 && w.front() == '\'' && w.back() == '\'') w = w.substr(1, w.size() - 2);
        if (!w.empty() && w.back() == 's') w.pop_back();
        RT_SKIP(LookUpEntry(w, false));
    } else {
        RT_SKIP(picEntries_MouseDown(1, 0, 1, 1));
    }
    RT_SKIP(txtEntry.SetFocus());
    shell::set_pointer(forms::vbDefault);
}

void Dictionary_form::closeit_Click() {
    DictionaryWord.clear();
    RT_SKIP(unload());
    RT_SKIP({
        if (chapter_form* c = main_window()) c->SetFocus();
    });
}

void Dictionary_form::Form_Unload(int16_t&) {
    TextFontName = SavedFontName;
    TextFontSize = SavedFontSize;
    // The contents item that opened the dictionary is no longer under the pointer, which
    // was on the dictionary since: its highlight goes.
    RT_SKIP({
        if (chapter_form* c = main_window())
            if (c->tcontents.Visible) {
                c->Timer1.Enabled = true;
                c->CLEAR_CONTENTS_HIGHLIGHT();
            }
    });
}

void Dictionary_form::Form_MouseDown(int16_t, int16_t, float, float) {
    contained([&] { shell::drag_by_heading(*this); });
}

void Dictionary_form::mCopy_Click() {
    contained([&] { user::clipboard_set_text(PaneCopyText); });
}

// ---- Search box -----------------------------------------------------------------------------

void Dictionary_form::txtEntry_Change() {
    contained([&] {
        if (BusyFlag == -1) return;
        const std::string text = box_word(txtEntry.Text.get());
        int32_t entry = text.empty() ? 1 : FIND_ENTRY(text, false);
        ScrollToEntry(entry);
    });
}

void Dictionary_form::txtEntry_KeyPress(int16_t& KeyAscii) {
    contained([&] {
        if (KeyAscii != 13) return;
        // Enter opens the entry that the box's text finds, also when the list stopped at its
        // last page with that entry below the top row; without one the top row opens.
        const std::string text = box_word(txtEntry.Text.get());
        const int32_t entry = text.empty() ? 1 : FIND_ENTRY(text, false);
        if (entry > 0)
            SelectEntry(entry);
        else
            picEntries_MouseDown(1, 0, 1, 1);
        txtEntry.SelStart = 0;
        txtEntry.SelLength = rt::Len(txtEntry.Text.get());
        KeyAscii = 0;
    });
}

// ---- The headword list ------------------------------------------------------------------------

int32_t Dictionary_form::FIND_ENTRY(const std::string& word, bool ExactMatch) {
    const std::string w = rt::LCase(word);
    int32_t result = 0;
    if (!open_file(*this, "GetMatch", IndexFile, index_path())) return 0;
    logged(*this, "GetMatch", [&] {
        const int32_t n = int32_t(IndexFile.length() / kRecordLength);
        if (n < 1) return;
        int32_t lo = 1, hi = n;
        while (lo <= hi) {
            int32_t mid = lo + (hi - lo) / 2;
            const std::string_view record = record_bytes(IndexFile, mid);
            if (record.size() != size_t(kRecordLength)) break;
            const std::string_view key = trimmed_key(record);
            if (w == key) {
                result = mid;
                return;
            }
            if (w > key)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        if (!ExactMatch) result = std::min(lo, n);
    });
    return result;
}

void Dictionary_form::GetMatch(int32_t& start) {
    SelectedRow = -1;
    const bool fi = open_file(*this, "GetMatch", IndexFile, index_path());
    const bool ft = open_file(*this, "GetMatch", TextFile, text_path());
    // Records below 1 are never read: an index shorter than a page starts at its first.
    const int32_t first = std::max<int32_t>(start, 1);
    // The page's headwords lie all over the entry text: they are asked for together, so that
    // the memory fetches them while the list is cleared.
    if (fi && ft)
        for (int32_t i = first; i <= first + RowsPerPage; ++i) {
            Headword h;
            if (!read_record(IndexFile, i, h, false)) break;
            const std::string_view at = TextFile.read(int64_t(h.Offset) - 1, 1);
            if (!at.empty()) __builtin_prefetch(at.data());
        }
    logged(*this, "GetMatch", [&] { picEntries.Cls(); });
    TopEntry = start;
    if (fi && ft) {
        for (int32_t i = first; i <= first + RowsPerPage; ++i) {
            Headword h;
            bool more = true;
            // The list shows the entry's headword: its key is not read.
            logged(*this, "GetMatch", [&] { more = read_record(IndexFile, i, h, false); });
            if (!more) break;
            std::string_view line;
            // The list shows the characters before TagEnd only.
            logged(*this, "GetMatch",
                   [&] { line = read_line_at(TextFile, h.Offset, size_t(std::max<int32_t>(h.TagEnd, 5))); });
            std::string word;
            logged(*this, "GetMatch", [&] {
                int32_t s = line.starts_with("<hw>") ? 5 : 1;
                word = rt::Mid(line, s, std::max<int32_t>(0, int32_t(h.TagEnd) - s));
            });
            // Bold and italic codes go (a word without a backslash holds none).
            if (word.find('\\') != std::string::npos) {
                word = slFindReplace(word, "\\b", "", false, false);
                word = slFindReplace(word, "\\i", "", false, false);
            }
            logged(*this, "GetMatch", [&] {
                picEntries.CurrentX = 2;
                picEntries.CurrentY = float((i - first) * (RowHeight + 2));
                picEntries.Print(word);
            });
        }
        ++ListPagesPrinted;
    }
    TopEntry = first;
}

void Dictionary_form::SetupEntryScroll() {
    RT_SKIP(vscEntries.Move(picEntries.ScaleWidth - vscEntries.Width, 0, vscEntries.Width,
                            picEntries.ScaleHeight));
    const int32_t n = EntryCount, r = RowsPerPage;
    LargeIndex = n > 32767;
    LastTopEntry = std::max<int32_t>(n - r, 1);
    SpreadScroll = n - r - 32769 > 32767;
    int32_t lo = LargeIndex ? -32768 : 1;
    int32_t hi = LargeIndex ? n - r - 32769 : n - r;
    // An index no longer than a page has one position, showing records 1 to N.
    hi = std::clamp(hi, lo, 32767);
    vscEntries.Min = int16_t(lo);
    vscEntries.Max = int16_t(hi);
    vscEntries.Value = int16_t(lo);
    vscEntries.LargeChange = int16_t(std::max<int32_t>(r, 1));
    vscEntries.SmallChange = 1;
    ListScrollValue = vscEntries.Value;
}

int32_t Dictionary_form::top_entry_for(int32_t value) const {
    if (!SpreadScroll) return LargeIndex ? value + 32769 : value;
    return 1 + int32_t(int64_t(value + 32768) * (LastTopEntry - 1) / 65535);
}

int32_t Dictionary_form::scroll_value_for(int32_t top) const {
    if (!SpreadScroll) return LargeIndex ? top - 32769 : top;
    return -32768 + int32_t((int64_t(top - 1) * 65535 + LastTopEntry - 2) / (LastTopEntry - 1));
}

void Dictionary_form::ScrollToEntry(int32_t entry) {
    const int32_t lo = vscEntries.Min, hi = vscEntries.Max;
    if (SpreadScroll) {
        // The record goes to the top exactly, or the list stops at its last page; the scroll
        // bar moves to the nearest value.
        const int32_t top = std::clamp(entry, 1, LastTopEntry);
        const int32_t value = scroll_value_for(top);
        if (value != vscEntries.Value.get()) {
            PendingTop = top;
            vscEntries.Value = int16_t(value);
            PendingTop = 0;
        } else if (top != TopEntry) {
            int32_t start = top;
            GetMatch(start);
        }
        return;
    }
    int32_t value = LargeIndex ? entry - 32769 : entry;
    // A record outside the list (0 from an index that can no longer be read) shows entry 1.
    value = std::clamp(value, lo, hi);
    if (value != vscEntries.Value.get()) vscEntries.Value = int16_t(value);
}

void Dictionary_form::vscEntries_Change() {
    contained([&] {
        if (ScrollResync) return;
        const int32_t value = vscEntries.Value;
        int32_t top = top_entry_for(value);
        if (SpreadScroll) {
            const int32_t step = std::abs(value - ListScrollValue);
            const int32_t direction = value > ListScrollValue ? 1 : -1;
            const bool at_end = value == vscEntries.Min.get() || value == vscEntries.Max.get();
            bool by_rows = false;
            if (PendingTop != 0) {
                top = PendingTop;
                PendingTop = 0;
            } else if (!at_end &&
                       (step == vscEntries.SmallChange.get() || step == vscEntries.LargeChange.get())) {
                top = TopEntry + direction * (step == vscEntries.SmallChange.get() ? 1 : RowsPerPage);
                by_rows = true;
            }
            top = std::clamp(top, 1, LastTopEntry);
            // After a step by rows the thumb is set where the list now stands, so the next step
            // starts from there.
            const int32_t matched = by_rows ? scroll_value_for(top) : value;
            if (matched != value) {
                ScrollResync = true;
                rt::skip([&] { vscEntries.Value = int16_t(matched); });
                ScrollResync = false;
            }
            ListScrollValue = int16_t(matched);
        }
        GetMatch(top);
    });
}

void Dictionary_form::vscEntries_Scroll() {
    contained([&] {
        vscEntries_Change();
        picEntries.Refresh();
    });
}

void Dictionary_form::InvertEntryRow(int16_t row, bool refresh) {
    const float y = float((RowHeight + 2) * row);
    picEntries.Line(0, y, picEntries.ScaleWidth, y + float(RowHeight) - 1, -1, forms::Canvas::Box::BF);
    if (refresh) picEntries.Refresh();
}

void Dictionary_form::picEntries_MouseDown(int16_t, int16_t, float, float Y) {
    BusyFlag = -1;
    contained([&] {
        // The old row is painted back with the new one: the list is painted once.
        if (SelectedRow != -1) InvertEntryRow(SelectedRow, false);
        int16_t row = int16_t(std::floor(Y / float(RowHeight + 2)));
        InvertEntryRow(row);
        SelectedRow = row;
        int32_t entry = TopEntry + row;
        ShowDefinition(entry);
        txtEntry.SelStart = 0;
        txtEntry.SelLength = rt::Len(txtEntry.Text.get());
        txtEntry.SetFocus();
    });
    BusyFlag = 0;
}

void Dictionary_form::ReadEntry(int32_t entry, std::string& Key, int16_t& TagEnd, std::string_view& line) {
    Headword h;
    bool found = false;
    line = {};
    // Only records of the index are read.
    if (entry >= 1 && entry <= EntryCount) {
        const bool fi = open_file(*this, "ShowDefinition", IndexFile, index_path());
        const bool ft = open_file(*this, "ShowDefinition", TextFile, text_path());
        if (fi && ft) {
            logged(*this, "ShowDefinition", [&] { found = read_record(IndexFile, entry, h); });
            if (found) logged(*this, "ShowDefinition", [&] { line = read_line_at(TextFile, h.Offset); });
        }
    }
    Key = std::move(h.Key);
    TagEnd = h.TagEnd;
}

void Dictionary_form::ReadEntry(int32_t entry, std::string& Key, int16_t& TagEnd, std::string& line) {
    std::string_view kept;
    ReadEntry(entry, Key, TagEnd, kept);
    line = kept;
}

void Dictionary_form::ShowDefinition(int32_t& entry) {
    std::string key;
    ReadDefinition(entry, key);
    logged(*this, "ShowDefinition", [&] { txtEntry.Text = rt::RTrim(key); });
    logged(*this, "ShowDefinition", [&] { vscText.Value = 0; });
    PaneRepaintOnly = false;
    FIX_TEXT();
    PRINT_STBTEXT();
}

void Dictionary_form::ReadDefinition(int32_t entry, std::string& key) {
    std::string_view line;
    int16_t tag_end = 0;
    ReadEntry(entry, key, tag_end, line);
    // The entry goes into RawDefinition in one pass, its accents folded, before anything can
    // open the files again (the line lies in the kept text); a headword tag becomes bold codes
    // around the headword.
    RawDefinition.clear();
    RawDefinition.reserve(line.size());
    if (line.starts_with("<hw>")) {
        const size_t tag = size_t(std::max<int32_t>(tag_end, 5));
        RawDefinition += "\\B";
        append_folded(line.substr(4, tag - 5), RawDefinition);
        RawDefinition += "\\b";
        if (tag + 4 < line.size()) append_folded(line.substr(tag + 4), RawDefinition);
    } else {
        append_folded(line, RawDefinition);
    }
}

void Dictionary_form::LookUpEntry(const std::string& LookUpText, bool ExactMatch) {
    int32_t entry = FIND_ENTRY(LookUpText, ExactMatch);
    if (entry == 0) {
        // The list goes to its first page, unselected: a move there has just printed it so.
        const uint32_t printed = ListPagesPrinted;
        ScrollToEntry(1);
        if (ListPagesPrinted == printed || TopEntry != 1) {
            int32_t first = 1;
            GetMatch(first);
        }
        RT_SKIP(vscText.Visible = false);
        RT_SKIP(picText.Cls());
        RT_SKIP(txtEntry.Text = std::string());
        RT_SKIP(txtEntry.SetFocus());
        return;
    }
    SelectEntry(entry);
}

void Dictionary_form::SelectEntry(int32_t entry) {
    ScrollToEntry(entry);
    picEntries_MouseDown(1, 0, 1, float((entry - TopEntry) * (RowHeight + 2)));
}

void Dictionary_form::InitAccentTable() {
    for (int i = 1; i <= 64; ++i) AccentTable[i] = dictionary::fold_accents(std::string(1, char(191 + i)));
}

std::string Dictionary_form::FoldAccents(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    append_folded(text, out);
    return out;
}

void Dictionary_form::append_folded(std::string_view text, std::string& out) const {
    for (size_t i = 0; i < text.size(); ++i) {
        // Plain characters (below 128) stay: a run of them is copied whole, found 32 and then
        // eight at a time.
        constexpr uint64_t kHighBits = 0x8080808080808080u;
        size_t plain = i;
        for (uint64_t four[4]; plain + 32 <= text.size(); plain += 32) {
            std::memcpy(four, text.data() + plain, 32);
            if (((four[0] | four[1] | four[2] | four[3]) & kHighBits) != 0) break;
        }
        for (uint64_t eight; plain + 8 <= text.size(); plain += 8) {
            std::memcpy(&eight, text.data() + plain, 8);
            if ((eight & kHighBits) != 0) break;
        }
        while (plain < text.size() && static_cast<unsigned char>(text[plain]) < 128) ++plain;
        out.append(text, i, plain - i);
        if (plain == text.size()) break;
        i = plain;
        const char ch = text[i];
        auto code = static_cast<unsigned char>(ch);
        if (code >= 192 && !AccentTable[code - 191].empty())
            out += AccentTable[code - 191];
        else if (code == 150 || code == 151)
            out += '-';
        else
            out += ch;
    }
}

// ---- The definition ---------------------------------------------------------------------------

void Dictionary_form::FIX_TEXT() {
    shell::set_pointer(forms::vbHourglass);
    DefinitionText = dictionary::format_entry(RawDefinition, DictionaryName);
    if (DictionaryName == "maindict") shell::set_pointer(forms::vbDefault);
}

void Dictionary_form::FIX_ABBREVIATION(const std::string& str1, const std::string& str2) {
    dictionary::expand_abbreviation(DefinitionText, str1, str2);
}

void Dictionary_form::PRINT_STBTEXT() {
    RT_SKIP(textengine::print_definition(pane));
    shell::set_pointer(forms::vbDefault);
}

void Dictionary_form::clean_link_text(std::string& t) {
    // A trailing number ("word 12,") goes.
    if (t.size() >= 2) {
        for (size_t i = t.size() - 1; i-- > 0;) {
            if (t[i] != ' ') continue;
            std::string_view between(t.data() + i + 1, t.size() - 1 - (i + 1));
            if (!between.empty() && is_number(between)) t = rt::RTrim(t.substr(0, i));
            break;
        }
    }
    if (!t.empty() && t.front() == '(') t.erase(0, 1);
    for (char c : {',', ';', ':', '.', '\''})
        if (!t.empty() && t.back() == c) t.pop_back();
    if (!t.empty() && t.front() == '\'') t.erase(0, 1);
    if (!t.empty() && t.back() == ')' && t.find('(') == std::string::npos) t.pop_back();
}

void Dictionary_form::Picture1_MouseDown(int16_t, int16_t, float X, float Y) {
    const rt::Array<LinkAreaRecord>& areas = pane.LinkAreas;
    if (!areas.dimensioned()) return;
    for (int32_t i = areas.LBound(); i <= areas.UBound(); ++i) {
        const LinkAreaRecord& a = areas(i);
        if (!(a.Left <= X && X <= a.Right && a.Top <= Y && Y <= a.Bottom)) continue;
        shell::set_pointer(forms::vbHourglass);
        // A copy is cleaned, so a second click on the link looks up the same word.
        std::string word = FoldAccents(a.LinkText);
        clean_link_text(word);
        RT_SKIP(LookUpEntry(word, false));
        shell::set_pointer(forms::vbDefault);
        return;
    }
}

void Dictionary_form::Picture1_MouseMove(int16_t, int16_t, float X, float Y) {
    bool over = false;
    const rt::Array<LinkAreaRecord>& areas = pane.LinkAreas;
    if (areas.dimensioned())
        for (int32_t i = areas.LBound(); i <= areas.UBound() && !over; ++i) {
            const LinkAreaRecord& a = areas(i);
            over = a.Left <= X && X <= a.Right && a.Top <= Y && Y <= a.Bottom;
        }
    RT_SKIP(Picture1.MousePointer = over ? forms::vbCustom : forms::vbDefault);
}

// ---- Shared procedures --------------------------------------------------------------------------

std::string Dictionary_form::slWinDir() {
    return dictionary::sl_win_dir();
}

void Dictionary_form::slInit() {
    TwipsX = int16_t(std::lround(forms::Screen.TwipsPerPixelX.get()));
    TwipsY = int16_t(std::lround(forms::Screen.TwipsPerPixelY.get()));
    WinDir = slWinDir();
    if (WinDir.empty() || WinDir.back() != '\\') WinDir += '\\';
    CrLf = "\r\n";
}

std::string Dictionary_form::slFindReplace(const std::string& TheStr, const std::string& FindStr,
                                           const std::string& ReplStr, bool MatchWhole, bool MatchCase) {
    try {
        return dictionary::sl_find_replace(TheStr, FindStr, ReplStr, MatchWhole, MatchCase);
    } catch (const rt::Error& e) {
        slWriteErrLog("ShareLib:slFindReplace(" + FindStr + "," + ReplStr + ")", e.number());
    }
    return TheStr;
}

void Dictionary_form::slWriteErrLog(const std::string& SubNm, int32_t errnum) {
    rt::skip([&] {
        std::string base = ProgramFileName;
        size_t dot = base.rfind('.');
        if (dot != std::string::npos) base.erase(dot);
        if (base.empty()) base = "tolvar99";
        dictionary::write_error_line(WinDir + base + ".log", dictionary::error_log_stamp(), SubNm, errnum);
    });
    rt::skip([&] {
        std::vector<forms::Form*> loaded = forms::loaded_forms();
        if (loaded.empty() || !slCheckDesign(loaded.front()) || NoErrorPrompt) return;
        int16_t answer = forms::MsgBox("Error: \"" + rt::error_text(errnum) + "\" in " + SubNm + "." + CrLf +
                                           "Select Yes to Step through the code, No to resume, or Cancel to "
                                           "not show this message again.",
                                       forms::vbYesNoCancel | forms::vbExclamation, ProgramTitle);
        NoErrorPrompt = answer == forms::vbCancel;
    });
}

bool Dictionary_form::slCheckDesign(forms::Form*) {
    return dictionary::sl_check_design();
}

bool Dictionary_form::slExist(const std::string& Epath) {
    return dictionary::sl_exist(Epath);
}

// The dictionary window `Dictionary`: a search box over a headword list, the definition of
// the selected headword beside it, and a Close button. The headword index and the entry
// text are kept in memory while the window is open (and read afresh when they change on
// disc); every search, list page and entry reads the few records and lines it needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/dictionary_files.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"
#include "textengine/dictionary_layout.h"
#include "textengine/textengine_state.h"

class Dictionary_form : public forms::Form {
  public:
    Dictionary_form() : Form("Dictionary") {}
    // Nothing an end keeps: a word to look up.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }

    // ---- Controls ---------------------------------------------------------------------------
    forms::TextBox txtEntry{this, "txtEntry"};
    forms::PictureBox picEntries{this, "picEntries"};
    forms::VScrollBar vscEntries{this, "vscEntries"};
    forms::PictureBox Picture1{this, "Picture1"};
    forms::VScrollBar VScroll1{this, "VScroll1"};
    forms::PictureBox picText{this, "picText"};
    forms::VScrollBar vscText{this, "vscText"};
    forms::SSCommand closeit{this, "closeit"};
    forms::Timer Timer1{this, "Timer1"};
    // The form extender placed on the window; none of its events is handled.
    struct FormExtender {
    } CSForm1;
    // The hidden text menu; nothing pops it up.
    struct HiddenMenu {
        std::string Caption = "Text Options";
        bool Visible = false;
        struct Item {
            std::string Caption;
        } mCopy{"&Copy Text to Clipboard"};
    } MenuText;

    // ---- The definition pane's renderer (its EntryText is DefinitionText) -------------------
    textengine::DictionaryPane pane{Picture1, VScroll1};
    std::string& DefinitionText = pane.EntryText;

    // ---- Members -----------------------------------------------------------------------------
    int32_t EntryCount = 0;
    int32_t RowHeight = 0;
    int16_t RowsPerPage = 0;
    int32_t TopEntry = 0;
    int16_t SelectedRow = -1;
    bool LargeIndex = false;
    // A list longer than the scroll bar's 65,536 values: the values are spread over the whole
    // list (value -32768 shows record 1 at the top, 32767 the last record in the bottom row),
    // the arrows and the track still move the list by a row and by a page, and a record that
    // is brought into view stands exactly at the top.
    bool SpreadScroll = false;
    int32_t LastTopEntry = 0;     // the top record of the list's last page
    int32_t PendingTop = 0;       // the record that the coming scroll bar change puts at the top
    int16_t ListScrollValue = 0;  // the scroll bar's value for the list as painted
    bool ScrollResync = false;    // the scroll bar is being moved to match the list
    // How many pages GetMatch has printed from both files.
    uint32_t ListPagesPrinted = 0;
    std::string DictionaryFolder;
    dictionary::KeptFile IndexFile, TextFile;
    std::string RawDefinition;
    std::string AccentTable[65];  // 1 to 64: codes 192 to 255
    std::string SavedFontName;
    double SavedFontSize = 0;
    std::string PaneCopyText;
    // Shared procedures' members.
    int16_t TwipsX = 0, TwipsY = 0;
    std::string WinDir, CrLf;
    bool NoErrorPrompt = false;
    // The second definition pane.
    rt::Array<LinkAreaRecord> PaneLinkAreas{0, 0};
    int16_t PaneLeftMargin = 0, PaneTopMargin = 0, PaneRightLimit = 0;
    bool PanePainting = false;
    bool PaneRepaintOnly = false;
    HCURSOR PaneHandCursor = nullptr;

    // ---- Handlers ----------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void Timer1_Timer();
    void txtEntry_Change();
    void txtEntry_KeyPress(int16_t& KeyAscii);
    void vscEntries_Change();
    void vscEntries_Scroll();
    void picEntries_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void VScroll1_Change();
    void VScroll1_Scroll() {}
    void closeit_Click();
    void mCopy_Click();
    void vscText_Change();
    void picText_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picText_MouseMove(int16_t Button, int16_t Shift, float X, float Y);

    // ---- Index search and list ----------------------------------------------------------------
    void LookUpEntry(const std::string& LookUpText, bool ExactMatch);
    int32_t FIND_ENTRY(const std::string& word, bool ExactMatch);
    void GetMatch(int32_t& start);
    void ScrollToEntry(int32_t entry);
    void SetupEntryScroll();
    // Inverts a row of the list; `refresh`: the list is painted at once.
    void InvertEntryRow(int16_t row, bool refresh = true);
    void ShowDefinition(int32_t& entry);
    // Reads the entry of record `entry` into RawDefinition, its accents folded and its
    // headword tag turned into bold codes; its key in `key`. Nothing is drawn.
    void ReadDefinition(int32_t entry, std::string& key);
    // Reads record `entry` and its entry line (empty when either cannot be read).
    void ReadEntry(int32_t entry, std::string& Key, int16_t& TagEnd, std::string& line);
    // The same with the line where it lies in the kept text, good until the files are next
    // opened.
    void ReadEntry(int32_t entry, std::string& Key, int16_t& TagEnd, std::string_view& line);
    void InitAccentTable();
    std::string FoldAccents(const std::string& text);
    // Appends `text` with its accents folded as FoldAccents folds them.
    void append_folded(std::string_view text, std::string& out) const;
    // The record at the top of the list for a scroll value, and the value for a top record.
    int32_t top_entry_for(int32_t value) const;
    int32_t scroll_value_for(int32_t top) const;
    // Brings a record into the list and selects the row it then stands in.
    void SelectEntry(int32_t entry);

    // ---- Entry formatting ---------------------------------------------------------------------
    void FIX_TEXT();
    void FIX_ABBREVIATION(const std::string& str1, const std::string& str2);
    void PRINT_STBTEXT();

    // ---- The second definition pane -------------------------------------------------------------
    void SetupTextPane();
    void PaintDefinitionPane(const std::string& text);

    // ---- Shared procedures ----------------------------------------------------------------------
    std::string slWinDir();
    void slInit();
    std::string slFindReplace(const std::string& TheStr, const std::string& FindStr,
                              const std::string& ReplStr, bool MatchWhole, bool MatchCase);
    void slWriteErrLog(const std::string& SubNm, int32_t errnum);
    bool slCheckDesign(forms::Form* Wndw);
    bool slExist(const std::string& Epath);

  protected:
    void design() override;

  private:
    std::string index_path() const;
    std::string text_path() const;
    // The clean look-up word of a clicked link text (edited in place).
    static void clean_link_text(std::string& text);
};

Dictionary_form& Dictionary();

// Opens the dictionary as the article window and the menus do: hourglass, modal show,
// and the instance released after it closed, so every opening loads afresh.
void show_dictionary();

// The Go To Page dialog `pgoto`: the pages of the current section (or, in the update
// chapter, the update articles) as rows "Page <n>: <title>" in an owner-painted list with
// a scroll bar running from -30000, a page-number box, and the choice handed back in
// DialogChoice ("number") and CurrentPage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/runtime/numbers.h"
#include "shell/dialog_frame.h"

class pgoto_form : public shell::DialogFrameForm {
  public:
    pgoto_form() : DialogFrameForm("pgoto") {}
    // Nothing an end keeps: a page number to go to.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }

    forms::Label Label1{this, "Label1"};  // "Required Page #:"
    forms::TextBox Text1{this, "Text1"};  // the typed page number
    forms::PictureBox Picture1{this, "Picture1"};
    forms::VScrollBar VScroll1{this, "VScroll1"};  // inside Picture1; holds n in its Tag
    forms::Label Label3{this, "Label3"};           // "Tip:"
    forms::Label Label4{this, "Label4"};           // the tip
    forms::SSCommand ok{this, "ok"};               // "Go To Selection"
    forms::SSCommand command2{this, "command2"};   // "Cancel"
    forms::Timer Timer1{this, "Timer1"};

    // Index of the selected entry, -1 while none is.
    rt::Long SelectedEntry = -1;
    // Index of the entry in the first row: the scroll value + 30000.
    rt::Long TopEntry = 0;
    // The title painted in each row of the view.
    std::vector<std::string> RowTitles;
    // The titles of the update articles, in list order.
    std::vector<std::string> UpdateTitles;

    void Form_Load() override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Form_Unload(int16_t& Cancel) override;
    void Timer1_Timer();
    void VScroll1_Change();
    void VScroll1_Scroll();
    void Picture1_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_DblClick();
    void Text1_Change();
    void OK_click();
    void Command2_Click();
    void OPEN_HELP();

    // Rows in view (the scroll bar's large change) and the fractional row height in twips.
    int32_t rows_per_view() const;
    double row_height() const;
    // Entries in the list, and whether it is the update-article list.
    int32_t entry_count() const { return entries_; }
    bool update_list() const { return updates_; }

  protected:
    void design() override;

  private:
    struct Entry {
        std::string title;
        bool bold = false;
    };
    // Entry e read afresh from the page list, the title index and the media index (or
    // taken from UpdateTitles); an entry outside the list is empty.
    Entry read_entry(int32_t e) const;
    void paint_row(int32_t r, const Entry& entry, bool highlighted);
    int32_t max_top() const;
    // The typed page number, rounded to a whole number (halves to even), when it names an
    // entry (1 .. n); 0 otherwise.
    int32_t typed_page() const;

    int32_t entries_ = 0;
    int32_t rows_shown_ = 0;
    bool updates_ = false;
};

pgoto_form& pgoto();

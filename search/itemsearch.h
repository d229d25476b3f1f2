// The search window itemsearch: the category buttons, the book selector, the result list
// with its painter and pointing, the title type-ahead and Go To, and its command channel
// Label2 (SearchRequest).
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"
#include "shell/dialog_frame.h"
#include "shell/named_words.h"

// The words of the search window's command channel Label2 (itemsearch_form::request).
enum class SearchRequest {
    collapse,      // "min": roll the window up or down
    word_search,   // "wordsearch": a word search that asks for its options first
    quick_search,  // "sneaky": a word search of the phrases already set, without asking
    go_to_page,    // "gotopage": the title list, from the Go To Page dialog
};
SHELL_NAMED_WORDS(SearchRequest, go_to_page, {SearchRequest::collapse, "min"},
                  {SearchRequest::word_search, "wordsearch"}, {SearchRequest::quick_search, "sneaky"},
                  {SearchRequest::go_to_page, "gotopage"})

class itemsearch_form : public shell::DialogFrameForm {
  public:
    itemsearch_form() : DialogFrameForm("itemsearch") {}
    // Nothing an end keeps: words to search for.
    WorkAtEnd work_at_end() const override { return WorkAtEnd::none; }

    // Category buttons: 0 "Word...", 1 "Article", 2 "Picture", 3 "Movies and Animations",
    // 4 "Sound", 5 "All Media", 6 "Tables & Charts".
    forms::ControlArray<forms::SSCommand> search{this, "search", {0, 1, 2, 3, 4, 5, 6}};
    forms::PictureBox iconholder{this, "iconholder"};  // Tag: the row whose book tip shows
    forms::SSCommand search8{this, "search8"};         // Help
    forms::SSCommand search7{this, "search7"};         // Hide
    forms::SSCommand search6{this, "search6"};         // Go To &Selection
    forms::TextBox Text1{this, "Text1"};               // the title type-ahead
    forms::PictureBox Picture1{this, "Picture1"};      // the result list
    forms::VScrollBar VScroll1{this, "VScroll1"};      // inside Picture1; Tag: the result count
    forms::PictureBox Picture4{this, "Picture4"};      // the book selector
    forms::TextBox Text2{this, "Text2"};
    forms::ListBox List2{this, "List2"};
    forms::Timer Timer1{this, "Timer1"};
    forms::ListBox List1{this, "List1"};  // titles of the update articles
    forms::SSCommand max{this, "max"};    // hides the window
    forms::SSCommand min{this, "min"};    // collapses and expands; Tag: the expanded height
    forms::Label infolabel{this, "infolabel"};
    forms::Label infoheader{this, "infoheader"};
    forms::ControlArray<forms::Label> Label1{this, "Label1", {0, 1, 5}};
    forms::Label Label2{this, "Label2"};  // the command channel

    // Form variables.
    rt::Integer FilterBook;       // the chosen book, 0 every book
    rt::Integer FilterMediaType;  // the pressed button's category code, -1 word search
    std::string ListMode;         // "array" once a search filled the list
    rt::Long SelectedPosition;    // the selected list position, -1 none
    rt::Long LastScrollValue;     // the scroll value last painted, -1 forces a paint
    rt::Integer RowHeightPixels;
    rt::Array<std::string> ResultRowText;  // the row texts of the page last painted

    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;
    void Form_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    void Form_KeyPress(int16_t& KeyAscii) override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void Timer1_Timer();
    void min_click();
    void max_Click();
    void search7_Click();
    void search8_Click();
    void Label2_Change();
    // Label2 = the request's word: its change event runs it.
    void request(SearchRequest r);

    // The category buttons and the word search.
    void search_click(int16_t Index);
    void FILTER_ITEMS();
    void SEARCH_UPDATE_ARTICLES();
    void DISPLAY_CHAPTER(int16_t selectedchapter);
    void Picture4_MouseDown(int16_t Button, int16_t Shift, float X, float Y);

    // The result list.
    void VScroll1_Change();
    void VScroll1_Scroll();
    void Picture1_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void Label1_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void aheading_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void search_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void Picture1_DblClick();

    // Type-ahead and Go To.
    void Text1_Change();
    void Text1_KeyPress(int16_t& KeyAscii);
    void search6_click();

    // The pressed state of a category button (the 3-D button's own pressed look).
    bool button_pressed(int16_t index);
    void press_button(int16_t index, bool pressed);
    // The number of entries of the list (VScroll1.Tag), 0 when none.
    int32_t result_count();

  protected:
    void design() override;

  private:
    void collapse_or_expand(bool collapse);
    void fill_protocol(int32_t count, int32_t selected, bool bar_from_one_over);
    void draw_row(int16_t row, int32_t position, const std::string& line, bool selected);
    void draw_book_selector(int16_t selectedchapter, bool at_load);
    double row_height();
    int16_t row_under(float Y);
    void read_update_titles(bool fill_results, int32_t& count);
};

inline itemsearch_form& itemsearch() {
    return forms::form<itemsearch_form>();
}

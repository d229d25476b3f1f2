// The dictionary window's copy of the article layout (Dictionary.PRINT_STBTEXT): the
// definition pane and the form variables it works on. The dictionary form holds a
// DictionaryPane over its Picture1 and VScroll1, and its PRINT_STBTEXT calls
// print_definition; its scroll repaint reads the same variables.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "textengine/textengine_state.h"

namespace textengine {

struct DictionaryPane {
    DictionaryPane(forms::PictureBox& picture, forms::VScrollBar& scroll)
        : Picture1(picture), VScroll1(scroll) {}
    forms::PictureBox& Picture1;
    forms::VScrollBar& VScroll1;

    std::string EntryText;  // the marked-up definition
    float TwipsPerPixel = 15;
    rt::Integer TextLeftMargin, TextTopMargin, LineWidthLimit;
    rt::Integer LineHeight;
    rt::Array<rt::Integer> LineStarts{0, kLineTableTop};
    rt::Integer LineCount, FirstPageShown, LinesPerPage;
    int32_t LastLineStart = 0;  // where the last line begins (its table entry is rewritten)
    rt::Array<LinkAreaRecord> LinkAreas{0, 1};
    COLORREF TextColor = 0, TextBackColor = 0xFFFFFF, JumpColor = 0x008000, HeadingColor = 0;
    std::string TextFontName = "Arial";
    double TextFontSize = 11.25;

    // The settings the form's load handler makes, from the pane's current size.
    void load_settings(float twips_per_pixel);
};

// Lays the definition out: draws the first page, measures the rest into the line table
// and the link records, sets the scroll range. BusyFlag is -1 throughout and 0 after.
void print_definition(DictionaryPane& pane);
// The same with every piece after the first page measured through the picture's font object,
// as on the first page: the reference that print_definition's measuring loop is held to.
void print_definition_by_pieces(DictionaryPane& pane);

// The definition's scroll repaint (Dictionary.VScroll1_Change): returns at once while
// BusyFlag is -1; else draws the lines from the scroll value on and rebuilds LinkAreas.
void repaint_definition(DictionaryPane& pane);

}  // namespace textengine

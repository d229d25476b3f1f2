// Shared state of the marked-up text engine: the article's line and link tables, the view
// counters, the render state, the word-hit slots, the caption line table and the scratch
// text, and the measuring helper every renderer uses. Code uses the design names; each is
// bound to its member of the one State.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/forms/controls.h"
#include "platform/gdi/types.h"
#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

// One line piece of a hyperlink on the article picture (twips).
struct LinkAreaRecord {
    rt::Integer Left, Top, Right, Bottom;
    std::string LinkText;
    std::string Target;
};

struct TextViewStateRecord {
    std::string CaptionEditText;  // used only by the caption editor
    rt::Integer LineWidthLimit;   // usable width of an article line
    rt::Integer LineCount;        // index of the line being laid out; afterwards of the last line
    rt::Integer FirstPageShown;   // -1 once the first page is full and shown
    rt::Integer LinesPerPage;     // index of the last line wholly inside the window
    rt::Integer RepaintLock;      // -1: the scroll repaints return at once
    double BaseFontSize = 0;      // size the caption's "\u" and "\d" return to
};

inline constexpr int kLineTableTop = 1000;  // LineStarts and LineTops hold entries 0 to 1000

namespace textengine {

// Facts the renderers keep beside the design's tables.
struct LayoutFacts {
    // Start of the article's last line (LineStarts(LineCount) is rewritten at the end of a
    // layout with the start of the text's last word).
    int32_t last_line_start = 0;
    // The scroll repaint has rebuilt LinkAreas since the layout began: the layout's
    // measuring phase no longer touches the table.
    bool link_areas_rebuilt = false;
    // The article layout reached the end of its text: its last line is complete.
    bool layout_complete = false;
    // Depth of running article layouts (0 or 1; an inner request returns at once).
    int layouts_running = 0;
    // A check for a topic left parked is waiting in the message loop.
    bool parked_check_posted = false;
};

// The text engine's shared tables and slots.
struct State {
    rt::Array<rt::Integer> LineStarts{0, kLineTableTop};  // characters of PageText before each line
    rt::Array<rt::Integer> LineTops{0, kLineTableTop};    // pen y when each line began
    rt::Integer LineHeight;                               // height of the line being laid out
    rt::Array<LinkAreaRecord> LinkAreas{0, 1};            // one record per line piece of a link
    TextViewStateRecord TextViewState;                    // the article view's counters
    SIZE TextExtent{0, 0};                                // the last measured piece, in pixels
    rt::Array<std::string> TextBuffer{0, 1};              // scratch text, elements 0 and 1

    // 0 idle, -1 a layout runs, 2 a restart was asked for, 3 finished, 4 stopped for a parked topic.
    rt::Integer RenderState;
    rt::Integer LayoutSuspended;  // -1: the picture-pane layout returns at once
    rt::Integer TextLeftMargin;   // twips left of every article and caption line
    rt::Integer TextTopMargin;    // twips above the first line

    // Word-hit slots (oldest in slot 1); HitWidth 0 marks a slot empty.
    rt::Integer HitLeft1, HitLeft2, HitLeft3;
    rt::Integer HitWidth1, HitWidth2, HitWidth3;
    rt::Integer HitTop1, HitTop2, HitTop3;
    rt::Integer HitHeight1, HitHeight2, HitHeight3;
    std::string HitWord1, HitWord2, HitWord3;

    // Caption line table: entry k is the number of characters of the normalised caption
    // before line k. It grows with the caption (no line is left without an entry).
    rt::Array<rt::Integer> CaptionLineStarts{0, 100};
    rt::Integer CaptionLineCount;     // lines of the caption laid out
    rt::Integer CaptionLinesPerPage;  // caption lines wholly inside the window
    rt::Integer CaptionShown;         // the caption window's first line shown

    LayoutFacts facts;  // the renderers' own facts beside the tables
};

// Back to the state the program starts with.
void reset_state();

}  // namespace textengine

extern rt::Array<rt::Integer>& LineStarts;
extern rt::Array<rt::Integer>& LineTops;
extern rt::Integer& LineHeight;
extern rt::Array<LinkAreaRecord>& LinkAreas;
extern TextViewStateRecord& TextViewState;
extern SIZE& TextExtent;
extern rt::Array<std::string>& TextBuffer;
extern rt::Integer& RenderState;
extern rt::Integer& LayoutSuspended;
extern rt::Integer& TextLeftMargin;
extern rt::Integer& TextTopMargin;
extern rt::Integer& HitLeft1;
extern rt::Integer& HitLeft2;
extern rt::Integer& HitLeft3;
extern rt::Integer& HitWidth1;
extern rt::Integer& HitWidth2;
extern rt::Integer& HitWidth3;
extern rt::Integer& HitTop1;
extern rt::Integer& HitTop2;
extern rt::Integer& HitTop3;
extern rt::Integer& HitHeight1;
extern rt::Integer& HitHeight2;
extern rt::Integer& HitHeight3;
extern std::string& HitWord1;
extern std::string& HitWord2;
extern std::string& HitWord3;
extern rt::Array<rt::Integer>& CaptionLineStarts;
extern rt::Integer& CaptionLineCount;
extern rt::Integer& CaptionLinesPerPage;
extern rt::Integer& CaptionShown;

namespace gdi {
struct FontInstance;
}

namespace textengine {

LayoutFacts& facts();

// Width in twips of a piece on a surface in the surface's current font, as the renderers
// measure it: GetTextExtentPoint32A on the surface's device context, pixels times
// twips per pixel, into TextExtent. Raises Overflow when it does not fit 16 bits.
rt::Integer piece_width(forms::PictureBox& surface, std::string_view piece, double twips_per_pixel);
// The same in the font the device context would hold (null: no font, width 0): what
// GetTextExtentPoint32A gives, read straight from the font's advances.
rt::Integer piece_width(const gdi::FontInstance* font, std::string_view piece, double twips_per_pixel);

// "¿", the no-break blank.
inline constexpr char kNoBreakBlank = '\xBF';

// Fills a whole surface with white (Line (0, 0)-(w, h), white, BF).
void fill_white(forms::PictureBox& surface, float width, float height);

// Stores v in a 16-bit slot of a table; a value or index out of range skips the store.
void store16(rt::Array<rt::Integer>& table, int32_t index, double v);
// The same for a whole number, which needs no rounding.
void store16(rt::Array<rt::Integer>& table, int32_t index, int32_t v);

}  // namespace textengine

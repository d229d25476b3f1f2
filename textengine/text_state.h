// Shared state of the marked-up text engine (defined here, inline, so that the shell's
// topic opener can reset the render state and the word-hit slots without linking the engine): the article's
// line and link tables, the view counters, the render state, the word-hit slots, the caption line table and
// the scratch text, and the measuring helper every renderer uses.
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

inline rt::Array<rt::Integer> LineStarts(0, kLineTableTop);  // characters of PageText before each line
inline rt::Array<rt::Integer> LineTops(0, kLineTableTop);    // pen y when each line began
inline rt::Integer LineHeight;
inline rt::Array<LinkAreaRecord> LinkAreas(0, 1);
inline TextViewStateRecord TextViewState;
inline SIZE TextExtent{0, 0};
inline rt::Array<std::string> TextBuffer(0, 1);  // scratch text, elements 0 and 1

// 0 idle, -1 a layout runs, 2 a restart was asked for, 3 finished, 4 stopped for a parked topic.
inline rt::Integer RenderState;
inline rt::Integer LayoutSuspended;  // -1: the picture-pane layout returns at once
inline rt::Integer TextLeftMargin, TextTopMargin;

// Word-hit slots (oldest in slot 1); HitWidth 0 marks a slot empty.
inline rt::Integer HitLeft1, HitLeft2, HitLeft3;
inline rt::Integer HitWidth1, HitWidth2, HitWidth3;
inline rt::Integer HitTop1, HitTop2, HitTop3;
inline rt::Integer HitHeight1, HitHeight2, HitHeight3;
inline std::string HitWord1, HitWord2, HitWord3;

// Caption line table: entry k is the number of characters of the normalised caption
// before line k. It grows with the caption (no line is left without an entry).
inline rt::Array<rt::Integer> CaptionLineStarts(0, 100);
inline rt::Integer CaptionLineCount, CaptionLinesPerPage, CaptionShown;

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
};
LayoutFacts& facts();

// Width in twips of a piece on a surface in the surface's current font, as the renderers
// measure it: GetTextExtentPoint32A on the surface's device context, pixels times
// twips per pixel, into TextExtent. Raises Overflow when it does not fit 16 bits.
rt::Integer piece_width(forms::PictureBox& surface, std::string_view piece, double twips_per_pixel);

// "¿", the no-break blank.
inline constexpr char kNoBreakBlank = '\xBF';

// Fills a whole surface with white (Line (0, 0)-(w, h), white, BF).
void fill_white(forms::PictureBox& surface, float width, float height);

// Stores v in a 16-bit slot of a table; a value or index out of range skips the store.
void store16(rt::Array<rt::Integer>& table, int32_t index, double v);

}  // namespace textengine

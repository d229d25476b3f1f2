// What the article's scroll repaint and word hit test share: the text of a laid-out line
// taken from the line table, and the replay of the codes of the lines above a line.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/controls.h"
#include "platform/gdi/types.h"
#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

namespace textengine {

// A laid-out text and its line table: the article's (from the shared state) or the
// dictionary definition's.
struct LineSource {
    std::string_view text;                           // the laid-out text (at most 32767 characters)
    const rt::Array<rt::Integer>* starts = nullptr;  // characters before each line
    int32_t count = 0;                               // LineCount
    int32_t last_start = 0;                          // start of line count - 1's successor
    bool complete = true;                            // the layout reached the end of the text
};

// The fonts and colours a text is painted with.
struct TextLook {
    std::string font_name;
    double font_size = 0;
    COLORREF text = 0, heading = 0, jump = 0;
};

// The article's line source and look (the shared text settings).
LineSource article_source();
TextLook article_look();

// Line k of a line source, as article_line describes it.
std::string_view source_line(const LineSource& source, int32_t k);

// The text of article line k. Line LineCount - 1 ends where the last line begins and the
// last line runs to the end of the laid-out text; a line past the last one, one whose
// table entries lie past the table, or the line a layout is still measuring, is empty.
std::string_view article_line(int32_t k);

// The font state the replay builds without drawing.
struct ReplayState {
    forms::FontSpec font;
    COLORREF fore = 0;
    bool symbol = false, superscript = false, subscript = false;
    char last_code = 0;
    std::string link_text;  // words of a link opened above (repaint only)
};

// Replays the codes of lines 0 to `upto` - 1 on `state`, as the repaint does for the lines
// above the window; `links_and_colours` false gives the hit test's table, which only
// changes the font (and the heading colour).
void replay_lines(ReplayState& state, int32_t upto, bool links_and_colours);
void replay_lines(ReplayState& state, const LineSource& source, const TextLook& look, int32_t upto,
                  bool links_and_colours);

// Applies a font code (f F n H h B b I i U u D d) to the article picture as the repaint
// and the hit test do on the line they draw or measure; false for any other code.
bool apply_font_code(forms::PictureBox& pic, char code);
bool apply_font_code(forms::PictureBox& pic, char code, const TextLook& look);

// A state reset to the normal text font and colour.
ReplayState normal_replay_state();
ReplayState normal_replay_state(const TextLook& look);

}  // namespace textengine

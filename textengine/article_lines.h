// What the article's scroll repaint and word hit test share: the text of a laid-out line
// taken from the line table, and the replay of the codes of the lines above a line.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/controls.h"
#include "platform/gdi/types.h"

namespace textengine {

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

// Applies a font code (f F n H h B b I i U u D d) to the article picture as the repaint
// and the hit test do on the line they draw or measure; false for any other code.
bool apply_font_code(forms::PictureBox& pic, char code);

// A state reset to the normal text font and colour.
ReplayState normal_replay_state();

}  // namespace textengine

#include "textengine/dictionary_layout.h"

#include <algorithm>
#include <cstdlib>

#include "textengine/host.h"
#include "textengine/markup_layout.h"
#include "textengine/scroll_repaint.h"
#include "textengine/textengine_state.h"

namespace textengine {

void DictionaryPane::load_settings(float tpp) {
    TwipsPerPixel = tpp;
    TextColor = 0;
    TextBackColor = 0xFFFFFF;
    TextFontSize = 11.25;
    TextFontName = "Arial";
    JumpColor = 0x008000;
    RT_SKIP(LineWidthLimit = rt::Integer(Picture1.Width - VScroll1.Width - 8 * tpp));
    RT_SKIP(TextLeftMargin = rt::Integer(2 * tpp));
    RT_SKIP(TextTopMargin = rt::Integer(2 * tpp));
}

namespace {

void lay_out_definition(DictionaryPane& pane, bool in_one_loop) {
    BusyFlag = -1;
    LayoutTarget t;
    t.dictionary = true;
    t.measure_in_one_loop = in_one_loop;
    t.Picture1 = &pane.Picture1;
    t.VScroll1 = &pane.VScroll1;
    // The text is read in place: nothing that the layout runs (a paint, the scroll bar's
    // change) writes the definition while BusyFlag is -1.
    t.text = std::string_view(pane.EntryText).substr(0, 32767);
    t.twips_per_pixel = pane.TwipsPerPixel;
    t.left_margin = pane.TextLeftMargin;
    t.top_margin = pane.TextTopMargin;
    t.line_width_limit = pane.LineWidthLimit;
    t.font_name = pane.TextFontName;
    t.font_size = pane.TextFontSize;
    t.text_color = pane.TextColor;
    t.back_color = pane.TextBackColor;
    t.heading_color = pane.HeadingColor;
    t.jump_color = pane.JumpColor;
    t.line_starts = &pane.LineStarts;
    t.link_areas = &pane.LinkAreas;
    t.line_height = &pane.LineHeight;
    t.line_count = &pane.LineCount;
    t.first_page_shown = &pane.FirstPageShown;
    t.lines_per_page = &pane.LinesPerPage;
    // The layout notes where its last line starts; the article's note is kept.
    const int32_t article_last_start = facts().last_line_start;
    run_markup_layout(t);
    pane.LastLineStart = facts().last_line_start;
    facts().last_line_start = article_last_start;
}

}  // namespace

void print_definition(DictionaryPane& pane) {
    lay_out_definition(pane, true);
}

void print_definition_by_pieces(DictionaryPane& pane) {
    lay_out_definition(pane, false);
}

void repaint_definition(DictionaryPane& pane) {
    if (BusyFlag == -1) return;
    forms::PictureBox& pic = pane.Picture1;
    RT_SKIP(fill_white(pic, pic.ScaleWidth, pic.ScaleHeight));
    std::string_view text(pane.EntryText);
    LineSource lines{text.substr(0, std::min<size_t>(text.size(), 32767)), &pane.LineStarts,
                     int32_t(pane.LineCount), pane.LastLineStart, true};
    TextLook look{pane.TextFontName, pane.TextFontSize, pane.TextColor, pane.HeadingColor, pane.JumpColor};
    ScrollRepaint r{pic,
                    lines,
                    look,
                    pane.TextBackColor,
                    pane.LinkAreas,
                    pane.LineHeight,
                    pane.TwipsPerPixel,
                    float(pane.TextLeftMargin),
                    float(pane.TextTopMargin),
                    1,
                    std::abs(int32_t(pane.VScroll1.Value.get())),
                    pane.LinesPerPage};
    repaint_lines(r);
}

}  // namespace textengine

// Tables and charts: the chart driver and drawing, the table view and its cell layout.
// They read [CHART] and [TABLE] blocks of page text (or of a topic read into ChartBlock)
// into the stores of charts_state.h and draw into the main window's Picbuf2 (charts) and
// Picture1 (tables).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/forms/controls.h"

// Puts the current page's chart into chapter.Picbuf2.
void SHOW_CHART();
// Forgets the previous page's chart and table (ChartBlock, the names, the data, the cells).
void CLEAR_CHART_DATA();
// Does nothing; the authoring kit's chapter manager calls it.
void EMPTY_HOOK();
// Draws the chart variables as a grouped column chart into chapter.Picbuf2.
void DRAW_CHART();
// New display (BusyFlag non-zero): sizes the area, loads the block and draws; otherwise
// draws the stored table again from data row firstRow + 1.
void DRAW_TABLE(int16_t firstRow);
// Draws one cell's text into the box at (x, y) twips, wrapped to width twips.
void PRINT_TABLE_CELL(int16_t width, int16_t x, int16_t y, forms::PictureBox& box, const std::string& text);

namespace charts {

// The block text that both readers start from: ChartBlock without its marker line and its
// closing line "#", else the page's own text between its heading and its footer, without the
// marker line; a chart's without the marks of the last search, which a table keeps.
std::string block_text(bool is_table);
// Reads a chart block (marker line already removed) into the chart variables.
void READ_CHART_BLOCK(std::string text);
// Reads a table block (marker line already removed) into the table store.
void LOAD_TABLE_BLOCK(std::string text);
// The rows, grid and header band of the stored table, into chapter.Picture1.
void DRAW_TABLE_ROWS();

// The fill colour of chart row i (counted from 1): red, then palette entries.
int16_t row_palette_entry(int row);
// A value's text without the blanks and line breaks around it (the last value of a
// block keeps its closing line break).
std::string_view trim_number(std::string_view value);

}  // namespace charts

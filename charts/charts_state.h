// Shared state of the tables and charts: the chart variables read from a [CHART] block,
// the table store read from a [TABLE] block, and the two values that the pane layout and
// the table drawing share with the rest of the program. Code uses the design names; each
// is bound to its member of the one State.
#pragma once

#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

namespace charts {

// The table store's fixed size: rows 0 to 1000 (header included), columns 0 to 25.
inline constexpr int TableLastRow = 1000;
inline constexpr int TableLastColumn = 25;

struct State {
    // ---- Chart variables ----
    std::string ChartTitle;                   // the title from "heading="
    rt::Integer ChartRowCount;                // number of data rows
    rt::Long ChartMinX;                       // lowest value of the value axis
    rt::Long ChartMaxX;                       // highest value of the value axis
    rt::Long ChartIncrements;                 // steps of the value axis
    rt::Integer ChartSeriesCount;             // series named by "yseries="
    rt::Integer ChartDrawSeriesCount;         // groups the drawing draws (5)
    rt::Array<std::string> ChartSeriesNames;  // 0 to ChartSeriesCount
    rt::Array2<std::string> ChartData;        // rows 0 to ChartRowCount + 1, fields 0 to ChartSeriesCount

    // ---- Table store ----
    rt::Array2<std::string> TableCells;  // rows 0 to 1000, columns 0 to 25
    rt::Integer TableColumnCount;        // columns of the table
    rt::Integer TableRowCount;           // rows read in full + 2
    rt::Integer TableFirstRow;           // the scroll position of the last DRAW_TABLE
    rt::Integer TableColumnWidth;        // pixels, each column's text area

    // ---- Shared with the pane layout and the page viewer ----
    rt::Integer PaneDrawing;    // -1 when the last table or chart was fitted beside the article window
    rt::Integer PictureBarTop;  // the picture bar's top; the table drawing's row height (pixels)
};

// Back to the state the program starts with.
void reset_state();

}  // namespace charts

extern std::string& ChartTitle;
extern rt::Integer& ChartRowCount;
extern rt::Long& ChartMinX;
extern rt::Long& ChartMaxX;
extern rt::Long& ChartIncrements;
extern rt::Integer& ChartSeriesCount;
extern rt::Integer& ChartDrawSeriesCount;
extern rt::Array<std::string>& ChartSeriesNames;
extern rt::Array2<std::string>& ChartData;
extern rt::Array2<std::string>& TableCells;
extern rt::Integer& TableColumnCount;
extern rt::Integer& TableRowCount;
extern rt::Integer& TableFirstRow;
extern rt::Integer& TableColumnWidth;
extern rt::Integer& PaneDrawing;
extern rt::Integer& PictureBarTop;

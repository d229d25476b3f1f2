// STAND-IN until tables and charts are built (replaced by the table and chart drawing): the
// cells of the table on show, and a chart drawing that draws nothing.
#pragma once

#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

extern rt::Array2<std::string>& TableCells;  // (row 0 to 1000, column 0 to 25)
extern rt::Integer& TableRowCount;           // rows plus one
extern rt::Integer& TableColumnCount;        // cells in a row

// Takes the shown chart's file name as the loaded picture; leaves chapter.Picbuf2 empty.
void SHOW_CHART();

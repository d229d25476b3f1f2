#include "charts/charts_state.h"

namespace charts {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace charts

std::string& ChartTitle = charts::the_state.ChartTitle;
rt::Integer& ChartRowCount = charts::the_state.ChartRowCount;
rt::Long& ChartMinX = charts::the_state.ChartMinX;
rt::Long& ChartMaxX = charts::the_state.ChartMaxX;
rt::Long& ChartIncrements = charts::the_state.ChartIncrements;
rt::Integer& ChartSeriesCount = charts::the_state.ChartSeriesCount;
rt::Integer& ChartDrawSeriesCount = charts::the_state.ChartDrawSeriesCount;
rt::Array<std::string>& ChartSeriesNames = charts::the_state.ChartSeriesNames;
rt::Array2<std::string>& ChartData = charts::the_state.ChartData;
rt::Array2<std::string>& TableCells = charts::the_state.TableCells;
rt::Integer& TableColumnCount = charts::the_state.TableColumnCount;
rt::Integer& TableRowCount = charts::the_state.TableRowCount;
rt::Integer& TableFirstRow = charts::the_state.TableFirstRow;
rt::Integer& TableColumnWidth = charts::the_state.TableColumnWidth;
rt::Integer& PaneDrawing = charts::the_state.PaneDrawing;
rt::Integer& PictureBarTop = charts::the_state.PictureBarTop;

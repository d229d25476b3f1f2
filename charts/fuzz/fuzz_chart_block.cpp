// Fuzz target of the chart reader: the input is a [CHART] block. Reading ends, and the
// arrays hold no more than the block's counts name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "charts/charts.h"
#include "charts/charts_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    charts::READ_CHART_BLOCK(std::string(reinterpret_cast<const char*>(data), size));
    if (ChartData.dimensioned() && ChartData.UBound(1) != ChartRowCount + 1) std::abort();
    if (ChartSeriesNames.dimensioned() && ChartSeriesNames.UBound() != ChartSeriesCount) std::abort();
    return 0;
}

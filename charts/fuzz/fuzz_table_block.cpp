// Fuzz target of the table reader: the input is a [TABLE] block. Reading ends, and the
// counts follow what the store holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "charts/charts.h"
#include "charts/charts_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string block(reinterpret_cast<const char*>(data), size);
    charts::LOAD_TABLE_BLOCK(block);
    if (TableColumnCount < 1 || TableColumnCount > 26) std::abort();
    if (TableRowCount < 2 || TableRowCount > 1003) std::abort();
    return 0;
}

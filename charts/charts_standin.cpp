// STAND-IN until tables and charts are built: see charts_standin.h.
#include "charts/charts_standin.h"

#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "viewer/viewer_state.h"

namespace {
struct TableState {
    rt::Array2<std::string> cells{1000, 25};
    rt::Integer rows;
    rt::Integer columns;
} table_state;
}  // namespace

rt::Array2<std::string>& TableCells = table_state.cells;
rt::Integer& TableRowCount = table_state.rows;
rt::Integer& TableColumnCount = table_state.columns;

void SHOW_CHART() {
    PictureFile = rt::LCase(PictureFile);
    ShownPictureFile = PictureFile;
    RT_SKIP(chapter().Picbuf2.Clear());
}

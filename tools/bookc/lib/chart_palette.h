// The picture toolbar's colour table: the charts take their colours from it (the wall and
// floor, the gridlines' backdrop and the rows' colours at fixed entries).
#pragma once

#include "image.h"

namespace bookc {

// The picture mapped onto the fixed palette of to_indexed(), with the chart entries (37,
// 40, 69, 83, 244, 250, 251, 253, 254) and the charts' navy (216) set to distinct colours
// that no pixel of the picture uses.
IndexedImage to_chart_bar_indexed(const Image& img);

}  // namespace bookc

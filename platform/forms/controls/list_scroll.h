// The vertical scroll bar of a list that has more entries than rows (list boxes, file
// list boxes and the drop-down lists of combo boxes), along the right edge of the list's
// client area: its arrows move the list by a row, its track by a page, and its thumb
// drags it. The mouse wheel moves the list three rows a notch.
#pragma once

#include <cstdint>

#include "platform/gdi/types.h"

namespace forms {

class ListScroll {
  public:
    // The bar's width in pixels.
    static int width();
    // Whether a list of `count` entries with room for `rows` shows the bar.
    static bool needed(int32_t count, int rows) { return rows > 0 && count > rows; }
    // The last first-shown entry: the list's end fills its last row.
    static int32_t max_top(int32_t count, int rows);
    // The first entry to show after `delta` of the wheel (120 a notch, up positive).
    static int32_t wheel(int32_t top, int delta, int32_t count, int rows);

    // A press at y on the bar of a list `h` pixels high that shows `rows` of `count`
    // entries from `top`: the new top. A press on the thumb starts dragging it.
    int32_t press(int y, int h, int32_t count, int rows, int32_t top);
    // The pointer at y while the thumb is dragged: the new top.
    int32_t drag(int y, int h, int32_t count, int rows) const;
    bool dragging() const { return dragging_; }
    void release() { dragging_ = false; }

    // Draws the bar with its right edge at `right` in a list `h` pixels high.
    static void paint(HDC hdc, int right, int h, int32_t count, int rows, int32_t top, bool enabled);

  private:
    bool dragging_ = false;
    int grab_ = 0;  // where the thumb was taken, from its start
};

}  // namespace forms

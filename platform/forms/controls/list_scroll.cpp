#include "platform/forms/controls/list_scroll.h"

#include <algorithm>
#include <utility>

#include "platform/forms/controls/scroll_bar.h"
#include "platform/user/user.h"

namespace forms {

namespace {
// Rows a notch of the wheel moves.
constexpr int kWheelRows = 3;

int arrow_of(int h) {
    return std::min(ListScroll::width(), h / 2);
}
// The thumb {start, length} on a bar `h` pixels high, from the bar's top.
std::pair<int, int> thumb_of(int h, int32_t count, int rows, int32_t top) {
    int a = arrow_of(h);
    int32_t range = ListScroll::max_top(count, rows);
    auto [start, length] = scroll_thumb(std::max(0, h - 2 * a), range, rows, std::clamp(top, 0, range));
    return {a + start, length};
}
}  // namespace

int ListScroll::width() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

int32_t ListScroll::max_top(int32_t count, int rows) {
    return std::max(0, count - std::max(rows, 1));
}

int32_t ListScroll::wheel(int32_t top, int delta, int32_t count, int rows) {
    int32_t rows_moved = -delta / 120 * kWheelRows;
    return std::clamp<int32_t>(top + rows_moved, 0, std::max(top, max_top(count, rows)));
}

int32_t ListScroll::press(int y, int h, int32_t count, int rows, int32_t top) {
    auto [start, length] = thumb_of(h, count, rows, top);
    const int32_t last = std::max(top, max_top(count, rows)), page = std::max(1, rows - 1);
    switch (scroll_bar_part(y, h, arrow_of(h), start, length)) {
        case ScrollBarPart::StartArrow:
            return std::max(0, top - 1);
        case ScrollBarPart::EndArrow:
            return std::min(last, top + 1);
        case ScrollBarPart::StartTrack:
            return std::max(0, top - page);
        case ScrollBarPart::EndTrack:
            return std::min(last, top + page);
        case ScrollBarPart::Thumb:
            break;
    }
    dragging_ = true;
    grab_ = y - start;
    return top;
}

int32_t ListScroll::drag(int y, int h, int32_t count, int rows) const {
    return scroll_drag_position(y - grab_, h, arrow_of(h), thumb_of(h, count, rows, 0).second,
                                max_top(count, rows));
}

void ListScroll::paint(HDC hdc, int right, int h, int32_t count, int rows, int32_t top, bool enabled) {
    auto [start, length] = thumb_of(h, count, rows, top);
    paint_scroll_bar_face(hdc, RECT{right - width(), 0, right, h}, true, arrow_of(h), start, length, enabled);
}

}  // namespace forms

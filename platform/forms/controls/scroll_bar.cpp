#include "platform/forms/controls/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/fills.h"
#include "platform/gdi/gdi.h"

namespace forms {

using namespace face;

namespace {
// The bar whose arrow or track is held down: one at a time, as the mouse is.
ScrollBar* g_repeating = nullptr;

void repeat_tick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_repeating) g_repeating->repeat();
}
}  // namespace

ScrollBar::ScrollBar(Form* f, std::string n, int16_t i, bool vertical)
    : Control(f, std::move(n), i), vertical_(vertical) {
    ScrollBar::reset();
}
ScrollBar::~ScrollBar() {
    stop_repeat();
}
void ScrollBar::reset() {
    Control::reset();
    stop_repeat();
    min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
    dragging_ = false;
    if (vertical_)
        width_ = 255, height_ = 1215;
    else
        width_ = 1215, height_ = 255;
}
bool ScrollBar::in_range(int32_t v) const {
    return v >= std::min(min_, max_) && v <= std::max(min_, max_);
}
int16_t ScrollBar::clamp(int32_t v) const {
    return static_cast<int16_t>(std::clamp<int32_t>(v, std::min(min_, max_), std::max(min_, max_)));
}
int16_t ScrollBar::get_Min() const {
    return min_;
}
void ScrollBar::set_Min(int16_t v) {
    min_ = v;
    // The value follows the new range.
    if (!in_range(value_)) set_value_internal(clamp(value_), false);
    invalidate();
}
int16_t ScrollBar::get_Max() const {
    return max_;
}
void ScrollBar::set_Max(int16_t v) {
    max_ = v;
    if (!in_range(value_)) set_value_internal(clamp(value_), false);
    invalidate();
}
int16_t ScrollBar::get_Value() const {
    return value_;
}
void ScrollBar::set_Value(int16_t v) {
    if (!in_range(v)) invalid_value();
    set_value_internal(v, false);
}
void ScrollBar::set_value_internal(int16_t v, bool scroll_event) {
    if (v == value_) return;
    const std::pair<int, int> before = thumb();
    value_ = v;
    invalidate_thumb_move(before);
    if (scroll_event)
        Scroll();
    else
        Change();
}
int16_t ScrollBar::get_SmallChange() const {
    return small_;
}
void ScrollBar::set_SmallChange(int16_t v) {
    if (v < 1) invalid_value();
    small_ = v;
}
int16_t ScrollBar::get_LargeChange() const {
    return large_;
}
void ScrollBar::set_LargeChange(int16_t v) {
    if (v < 1) invalid_value();
    large_ = v;
    invalidate();
}
void ScrollBar::step(int direction, bool large) {
    int sign = max_ >= min_ ? 1 : -1;
    set_value_internal(clamp(int32_t(value_) + sign * direction * (large ? large_ : small_)), false);
}
void ScrollBar::drag_to(int16_t v, bool final) {
    v = clamp(v);
    if (!final) {
        set_value_internal(v, true);
    } else if (v != value_) {
        set_value_internal(v, false);
    } else {
        Change();  // the end of a drag reports the value once more
    }
}
void ScrollBar::invalidate_thumb_move(std::pair<int, int> before) {
    const HWND host = detail::host_window(*this);
    if (!host || !enabled_) {
        invalidate();
        return;
    }
    // The value shows only in the thumb: what changes is the track from the old thumb to the
    // new one, both included; a thumb that stays on the same pixels changes nothing.
    const std::pair<int, int> after = thumb();
    if (after == before) return;
    const int from = std::min(before.first, after.first);
    const int to = std::max(before.first + before.second, after.first + after.second);
    const RECT r = pixel_rect();
    const POINT o = detail::offset_in_host(*this);
    RECT area = vertical_ ? RECT{0, from, r.right - r.left, to} : RECT{from, 0, to, r.bottom - r.top};
    area = RECT{area.left + o.x, area.top + o.y, area.right + o.x, area.bottom + o.y};
    InvalidateRect(host, &area, 0);
}
int ScrollBar::arrow_pixels() const {
    RECT r = pixel_rect();
    int len = vertical_ ? r.bottom - r.top : r.right - r.left;
    int thick = vertical_ ? r.right - r.left : r.bottom - r.top;
    return std::min(thick, len / 2);
}
std::pair<int, int> ScrollBar::thumb() const {
    RECT r = pixel_rect();
    int len = vertical_ ? r.bottom - r.top : r.right - r.left;
    int a = arrow_pixels();
    auto [start, length] = scroll_thumb(std::max(0, len - 2 * a), std::abs(int(max_) - int(min_)), large_,
                                        std::abs(int(value_) - int(min_)));
    return {a + start, length};
}
ScrollBarPart ScrollBar::part_at(int at) const {
    RECT r = pixel_rect();
    auto [tstart, tlen] = thumb();
    return scroll_bar_part(at, vertical_ ? r.bottom - r.top : r.right - r.left, arrow_pixels(), tstart, tlen);
}
void ScrollBar::stop_repeat() {
    if (repeat_timer_) KillTimer(nullptr, repeat_timer_);
    repeat_timer_ = 0;
    held_.reset();
    if (g_repeating == this) g_repeating = nullptr;
}
void ScrollBar::repeat() {
    if (!held_ || !shows() || !takes_input()) {
        stop_repeat();
        return;
    }
    // From the first repeat on, the steps come at the rate.
    repeat_timer_ = SetTimer(nullptr, repeat_timer_, kRepeatRateMs, &repeat_tick);
    // Only while the pointer is on the held part: off it the repeat waits.
    if (part_at(held_at_) != *held_) return;
    const bool start = *held_ == ScrollBarPart::StartArrow || *held_ == ScrollBarPart::StartTrack;
    const bool large = *held_ == ScrollBarPart::StartTrack || *held_ == ScrollBarPart::EndTrack;
    step(start ? -1 : 1, large);
}
void ScrollBar::wheel(int delta) {
    const int notches = delta / 120;
    for (int i = 0; i < std::abs(notches) * kWheelSteps; ++i) step(notches > 0 ? -1 : 1, false);
}
bool ScrollBar::mouse_wheel(int delta) {
    wheel(delta);
    return true;
}
ScrollBar* ScrollBar::serving(const Widget& w, POINT at) {
    ScrollBar* best = nullptr;
    long best_distance = 0;
    for (Control* c : w.children()) {
        auto* bar = dynamic_cast<ScrollBar*>(c);
        if (!bar || !bar->shows() || !bar->takes_input() || bar->get_Min() == bar->get_Max()) continue;
        HWND host = detail::host_window(*bar);
        if (!host) continue;
        POINT o = detail::offset_in_host(*bar);
        ClientToScreen(host, &o);
        RECT r = bar->pixel_rect();
        RECT on{o.x, o.y, o.x + (r.right - r.left), o.y + (r.bottom - r.top)};
        const long dx = at.x < on.left ? on.left - at.x : at.x >= on.right ? at.x - on.right + 1 : 0;
        const long dy = at.y < on.top ? on.top - at.y : at.y >= on.bottom ? at.y - on.bottom + 1 : 0;
        // A horizontal bar counts only where no vertical one serves.
        const long distance = dx + dy + (bar->vertical() ? 0 : 1000000);
        if (!best || distance < best_distance) {
            best = bar;
            best_distance = distance;
        }
    }
    return best;
}
void ScrollBar::mouse_down(int16_t button, int16_t shift, int px, int py) {
    Control::mouse_down(button, shift, px, py);
    if (button != vbLeftButton) return;
    int at = vertical_ ? py : px;
    auto [tstart, tlen] = thumb();
    const ScrollBarPart part = part_at(at);
    if (part != ScrollBarPart::Thumb) {
        // Held, the part steps again after the delay.
        stop_repeat();
        if (g_repeating) g_repeating->stop_repeat();
        held_ = part;
        held_at_ = at;
        g_repeating = this;
        repeat_timer_ = SetTimer(nullptr, 0, kRepeatDelayMs, &repeat_tick);
    }
    switch (part) {
        case ScrollBarPart::StartArrow:
            step(-1, false);
            break;
        case ScrollBarPart::EndArrow:
            step(1, false);
            break;
        case ScrollBarPart::StartTrack:
            step(-1, true);
            break;
        case ScrollBarPart::EndTrack:
            step(1, true);
            break;
        case ScrollBarPart::Thumb:
            dragging_ = true;
            drag_offset_ = at - tstart;
            break;
    }
}
void ScrollBar::mouse_move(int16_t button, int16_t shift, int px, int py) {
    Control::mouse_move(button, shift, px, py);
    if (held_) held_at_ = vertical_ ? py : px;
    if (!dragging_) return;
    RECT r = pixel_rect();
    int len = vertical_ ? r.bottom - r.top : r.right - r.left;
    int pos = scroll_drag_position((vertical_ ? py : px) - drag_offset_, len, arrow_pixels(), thumb().second,
                                   int(max_) - int(min_));
    drag_to(static_cast<int16_t>(min_ + pos), false);
}
void ScrollBar::mouse_up(int16_t button, int16_t shift, int px, int py) {
    stop_repeat();
    if (dragging_) {
        dragging_ = false;
        drag_to(value_, true);
    }
    MouseUp(button, shift, mouse_x(px), mouse_y(py));
}
void ScrollBar::key_down(int16_t& key, int16_t shift) {
    Control::key_down(key, shift);
    if (key == 0x26 || key == 0x25)
        step(-1, false);
    else if (key == 0x28 || key == 0x27)
        step(1, false);
    else if (key == 0x21)
        step(-1, true);
    else if (key == 0x22)
        step(1, true);
}
void ScrollBar::paint(HDC hdc) {
    RECT r = pixel_rect();
    auto [ts, tl] = thumb();
    paint_scroll_bar_face(hdc, RECT{0, 0, r.right - r.left, r.bottom - r.top}, vertical_, arrow_pixels(), ts,
                          tl, enabled_);
}

std::pair<int, int> scroll_thumb(int track, int range, int page, int pos) {
    int length = std::min(track, std::max(8, range > 0 ? track * page / (range + page) : track));
    return {range > 0 ? (pos * (track - length)) / range : 0, length};
}

ScrollBarPart scroll_bar_part(int at, int length, int arrow, int thumb_start, int thumb_length) {
    if (at < arrow) return ScrollBarPart::StartArrow;
    if (at >= length - arrow) return ScrollBarPart::EndArrow;
    if (at < thumb_start) return ScrollBarPart::StartTrack;
    if (at >= thumb_start + thumb_length) return ScrollBarPart::EndTrack;
    return ScrollBarPart::Thumb;
}

int scroll_drag_position(int thumb_at, int length, int arrow, int thumb_length, int range) {
    int travel = std::max(1, length - 2 * arrow - thumb_length);
    int pos = std::clamp(thumb_at - arrow, 0, travel);
    return static_cast<int>(std::lround(double(pos) * range / travel));
}

void paint_arrow_button(HDC hdc, RECT b, bool vertical, int dir, bool enabled, bool sunken) {
    Fills fills(hdc);
    fills.add(b.left, b.top, b.right, b.bottom, 0x8000000F);
    bevel(fills, b.left, b.top, b.right, b.bottom, !sunken, 1);
    if (dir == 0) return;
    const COLORREF glyph = enabled ? RGB(0, 0, 0) : RGB(128, 128, 128);
    const int rows = std::clamp((std::min(b.right - b.left, b.bottom - b.top) - 4) / 3, 1, 4);
    const int shift = sunken ? 1 : 0;
    const int cx = (b.left + b.right) / 2 + shift, cy = (b.top + b.bottom) / 2 + shift;
    for (int i = 0; i < rows; ++i) {
        // Row i of the triangle, from its point: 2i + 1 pixels wide.
        const int off = (dir < 0 ? i : rows - 1 - i) - rows / 2;
        if (vertical)
            fills.add(cx - i, cy + off, cx + i + 1, cy + off + 1, glyph);
        else
            fills.add(cx + off, cy - i, cx + off + 1, cy + i + 1, glyph);
    }
}

namespace {

// The track of the bar `r` from `from` to `to` pixels along it: white and the button face in a
// one-pixel checker over the whole bar, as the system draws it, so that the solid raised thumb
// reads as the thumb however much of the track it fills.
void paint_track(HDC hdc, RECT r, bool vertical, int from, int to) {
    if (vertical)
        r = RECT{r.left, r.top + from, r.right, r.top + to};
    else
        r = RECT{r.left + from, r.top, r.left + to, r.bottom};
    gdi::fill_checker(hdc, r, GetSysColor(COLOR_BTNFACE), RGB(255, 255, 255), from);
}

}  // namespace

void paint_scroll_bar_face(HDC hdc, RECT r, bool vertical, int arrow, int thumb_start, int thumb_length,
                           bool enabled) {
    // A raised box along the bar from `at`, `length` pixels long, with an arrow to the
    // bar's start or end (dir -1 or 1) or none (0).
    auto box = [&](int at, int length, int dir) {
        RECT b = vertical ? RECT{r.left, r.top + at, r.right, r.top + at + length}
                          : RECT{r.left + at, r.top, r.left + at + length, r.bottom};
        paint_arrow_button(hdc, b, vertical, dir, enabled, false);
    };
    const int length = vertical ? r.bottom - r.top : r.right - r.left;
    // Only the parts inside the DC's clip are drawn (a paint of the track after the thumb
    // moved leaves the arrows alone): the span of the bar the clip crosses.
    RECT clip;
    int seen_from = 0, seen_to = length;
    if (GetClipBox(hdc, &clip) != 0) {
        seen_from = vertical ? clip.top - r.top : clip.left - r.left;
        seen_to = vertical ? clip.bottom - r.top : clip.right - r.left;
    }
    auto seen = [&](int from, int to) { return from < seen_to && to > seen_from && from < to; };
    // The track shows between the arrows where the thumb leaves it; the boxes cover the rest.
    auto track = [&](int from, int to) {
        if (seen(from, to)) paint_track(hdc, r, vertical, from, to);
    };
    if (enabled && thumb_length > 0) {
        track(arrow, std::min(thumb_start, length - arrow));
        track(std::max(thumb_start + thumb_length, arrow), length - arrow);
    } else {
        track(arrow, length - arrow);
    }
    if (seen(0, arrow)) box(0, arrow, -1);
    if (seen(length - arrow, length)) box(length - arrow, arrow, 1);
    if (enabled && thumb_length > 0 && seen(thumb_start, thumb_start + thumb_length))
        box(thumb_start, thumb_length, 0);
}
void ScrollBar::copy_design_from(const Control& other) {
    Control::copy_design_from(other);
    if (auto* o = dynamic_cast<const ScrollBar*>(&other)) {
        min_ = o->min_, max_ = o->max_, value_ = o->value_, small_ = o->small_, large_ = o->large_;
    }
}

}  // namespace forms

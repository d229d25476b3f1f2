// The horizontal and vertical scroll bars.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/forms/control.h"

namespace forms {

enum class ScrollBarPart { StartArrow, EndArrow, StartTrack, EndTrack, Thumb };

class ScrollBar : public Control {
  public:
    ScrollBar(Form* form, std::string name, int16_t index, bool vertical);
    ~ScrollBar() override;
    FORMS_PROPERTY(ScrollBar, int16_t, Min);
    FORMS_PROPERTY(ScrollBar, int16_t, Max);
    FORMS_PROPERTY(ScrollBar, int16_t, Value);
    FORMS_PROPERTY(ScrollBar, int16_t, SmallChange);
    FORMS_PROPERTY(ScrollBar, int16_t, LargeChange);
    Event<> Change;
    Event<> Scroll;

    bool vertical() const { return vertical_; }
    // The user's actions: arrows (±SmallChange), the track (±LargeChange), dragging the
    // thumb (Scroll while dragging, Change at the end). Values stay inside Min..Max.
    void step(int direction, bool large);
    void drag_to(int16_t value, bool final);
    void mouse_down(int16_t button, int16_t shift, int px, int py) override;
    void mouse_move(int16_t button, int16_t shift, int px, int py) override;
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    void key_down(int16_t& key, int16_t shift) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;
    // Thumb geometry in pixels along the bar: {start, length}.
    std::pair<int, int> thumb() const;
    // An arrow or the track held down steps again after this delay, then at this rate, while
    // the pointer stays on it (the track: until the thumb reaches the pointer).
    static constexpr unsigned kRepeatDelayMs = 200, kRepeatRateMs = 50;
    // One step of the held part (the repeat timer calls it).
    void repeat();
    // The wheel turned `delta` (120 a notch, away from the user positive): three steps of
    // the arrows a notch, each as a click on an arrow.
    static constexpr int kWheelSteps = 3;
    void wheel(int delta);
    bool mouse_wheel(int delta) override;
    // The scroll bar that scrolls what lies in `w` for the wheel: a shown, usable bar with a
    // range among the controls `w` holds, the one nearest the screen point `at` (a
    // vertical one before a horizontal one); null when `w` holds none.
    static ScrollBar* serving(const Widget& w, POINT at);

  private:
    bool in_range(int32_t v) const;
    int16_t clamp(int32_t v) const;
    void set_value_internal(int16_t v, bool scroll_event);
    // Asks for the paint of what a move of the thumb from `before` ({start, length}) changed.
    void invalidate_thumb_move(std::pair<int, int> before);
    int arrow_pixels() const;
    bool vertical_;
    int16_t min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
    void stop_repeat();
    // The part of the bar at `at` pixels from its start.
    ScrollBarPart part_at(int at) const;
    bool dragging_ = false;
    int drag_offset_ = 0;
    // The arrow or track side held down, and where the pointer is on the bar meanwhile.
    std::optional<ScrollBarPart> held_;
    int held_at_ = 0;
    uintptr_t repeat_timer_ = 0;
};

// The face of a scroll bar in `r` (pixels of hdc): the track, a raised button with an arrow
// at each end, `arrow` pixels long, and the raised thumb, `thumb_length` pixels long and
// `thumb_start` pixels from the bar's start (no thumb on a disabled bar).
void paint_scroll_bar_face(HDC hdc, RECT r, bool vertical, int arrow, int thumb_start, int thumb_length,
                           bool enabled);

// The thumb of a bar whose track between its arrows is `track` pixels long, for a range
// of `range` steps of which `page` show at once, at step `pos`: {its start in the track,
// its length}. It is never shorter than 8 pixels.
std::pair<int, int> scroll_thumb(int track, int range, int page, int pos);

// The part of a bar `length` pixels long, with arrows `arrow` pixels long, that lies
// `at` pixels from its start.
ScrollBarPart scroll_bar_part(int at, int length, int arrow, int thumb_start, int thumb_length);

// The step (from the range's start) for a thumb dragged to `thumb_at` pixels from the
// bar's start: 0 with the thumb against the first arrow, `range` against the last.
int scroll_drag_position(int thumb_at, int length, int arrow, int thumb_length, int range);

// A raised (or pressed, sunken) button of a scroll bar or combo box in `b`, with an arrow
// pointing to the bar's start (dir -1) or end (dir 1), or none (0); grey when disabled.
void paint_arrow_button(HDC hdc, RECT b, bool vertical, int dir, bool enabled, bool sunken);

class HScrollBar : public ScrollBar {
  public:
    HScrollBar(Form* form, std::string name, int16_t index = -1)
        : ScrollBar(form, std::move(name), index, false) {}
};
class VScrollBar : public ScrollBar {
  public:
    VScrollBar(Form* form, std::string name, int16_t index = -1)
        : ScrollBar(form, std::move(name), index, true) {}
};

}  // namespace forms

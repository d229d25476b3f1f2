// The drop-down list of a combo box: a window of its own under the box (over it when
// there is no room below), as wide as the box, showing up to eight entries and a scroll
// bar when there are more. While it is open it takes the mouse: the pointer marks the
// entry under it, a click chooses it (so does letting go over it after pressing on the
// box), a press anywhere else closes it, and the wheel scrolls it. The box's keys move
// the mark while it is open.
#pragma once

#include <cstdint>

#include "platform/forms/controls/list_scroll.h"
#include "platform/gdi/types.h"
#include "platform/user/user.h"

namespace forms {

class ComboBox;

class DropList {
  public:
    static constexpr int kMaxRows = 8;

    explicit DropList(ComboBox& box) : box_(box) {}
    ~DropList();
    DropList(const DropList&) = delete;
    DropList& operator=(const DropList&) = delete;

    // Opens the list with the box's choice marked; `pressed`: the press that opens it is
    // still down, and letting go over an entry chooses it.
    void open(bool pressed);
    // Closes the list; with `choose`, the marked entry becomes the box's choice.
    void close(bool choose);
    bool is_open() const { return hwnd_ != nullptr; }

    // The marked entry (-1: none); marking keeps it in view.
    int32_t marked() const { return mark_; }
    void mark(int32_t i);
    int32_t top() const { return top_; }
    int rows() const;
    // The list's window (null while closed), for the screen and the tests.
    HWND window() const { return hwnd_; }
    // The box's entries changed while the list is open.
    void entries_changed();

  private:
    static LRESULT CALLBACK_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    void paint(HDC hdc);
    // Mouse input in the list's client pixels; false when it closed the list.
    void button_down(int x, int y);
    void button_up(int x, int y);
    void pointer_at(int x, int y);
    void scroll_to(int32_t top);
    int row_height() const;
    SIZE inner() const;  // the rows' area and the bar, inside the list's border
    bool on_rows(int x, int y) const;

    ComboBox& box_;
    HWND hwnd_ = nullptr;
    int32_t mark_ = -1, top_ = 0;
    ListScroll scroll_;
    bool opening_press_ = false;  // the press that opened the list is still down
    bool pressed_on_rows_ = false;
    bool closing_ = false;
};

}  // namespace forms

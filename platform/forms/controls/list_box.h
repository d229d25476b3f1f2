// The list box: its entries in rows, with a vertical scroll bar when there are more
// entries than rows; the mouse wheel scrolls it.
#pragma once

#include "platform/forms/control.h"
#include "platform/forms/controls/list_items.h"
#include "platform/forms/controls/list_scroll.h"

namespace forms {

class ListBox : public Control, public ListItems {
  public:
    ListBox(Form* form, std::string name, int16_t index = -1);
    void AddItem(const std::string& item, int32_t index = -1) { add_item(item, index); }
    void RemoveItem(int32_t index) { remove_item(index); }
    void Clear() { clear_items(); }
    ListEntryRef<ListItems> List(int32_t i) { return {this, i}; }
    ItemDataRef<ListItems> ItemData(int32_t i) { return {this, i}; }
    FORMS_READONLY(ListBox, int32_t, ListCount);
    FORMS_PROPERTY(ListBox, int32_t, ListIndex);
    FORMS_PROPERTY(ListBox, int32_t, TopIndex);
    FORMS_READONLY(ListBox, int32_t, NewIndex);
    FORMS_READONLY(ListBox, std::string, Text);
    FORMS_PROPERTY(ListBox, bool, Sorted);
    FORMS_PROPERTY(ListBox, int16_t, Style);

    void mouse_down(int16_t button, int16_t shift, int px, int py) override;
    void mouse_move(int16_t button, int16_t shift, int px, int py) override;
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    void double_click(int16_t button, int16_t shift, int px, int py) override;
    bool mouse_wheel(int delta) override;
    void key_down(int16_t& key, int16_t shift) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;
    int item_height_pixels() const;
    int visible_rows() const;
    // Whether the scroll bar shows.
    bool scroll_bar_shown() const { return ListScroll::needed(count(), visible_rows()); }

  protected:
    void selection_changed() override;
    void items_changed() override { invalidate(); }
    int16_t style_ = 0;

  private:
    // Whether (px, py) of the control lies on its scroll bar.
    bool on_scroll_bar(int px, int py) const;
    // Shows the entries from `top`.
    void show_from(int32_t top);
    ListScroll scroll_;
    bool pressed_on_bar_ = false;
};

}  // namespace forms

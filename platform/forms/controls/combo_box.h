// The combo box: a box showing the choice, and a list that drops down under it when the
// box (a drop-down list) or its arrow (a drop-down combo) is pressed, or with F4 or
// Alt+Down. Up and Down choose the next entry; while the list is open they move its mark
// instead, Enter chooses the marked entry and Escape closes the list.
#pragma once

#include "platform/forms/control.h"
#include "platform/forms/controls/drop_list.h"
#include "platform/forms/controls/list_items.h"

namespace forms {

class ComboBox : public Control, public ListItems {
  public:
    ComboBox(Form* form, std::string name, int16_t index = -1);
    ~ComboBox() override;
    void AddItem(const std::string& item, int32_t index = -1) { add_item(item, index); }
    void RemoveItem(int32_t index) { remove_item(index); }
    void Clear();
    ListEntryRef<ListItems> List(int32_t i) { return {this, i}; }
    ItemDataRef<ListItems> ItemData(int32_t i) { return {this, i}; }
    FORMS_READONLY(ComboBox, int32_t, ListCount);
    FORMS_PROPERTY(ComboBox, int32_t, ListIndex);
    FORMS_PROPERTY(ComboBox, int32_t, TopIndex);
    FORMS_READONLY(ComboBox, int32_t, NewIndex);
    FORMS_PROPERTY(ComboBox, std::string, Text);
    FORMS_PROPERTY(ComboBox, bool, Sorted);
    FORMS_PROPERTY(ComboBox, int16_t, Style);  // 0 drop-down combo, 1 simple, 2 drop-down list
    Event<> Change;
    Event<> DropDown;

    void mouse_down(int16_t button, int16_t shift, int px, int py) override;
    void mouse_up(int16_t button, int16_t shift, int px, int py) override;
    void key_down(int16_t& key, int16_t shift) override;
    void key_press(int16_t& ascii) override;
    bool takes_dialog_key(int16_t ascii) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

    // The drop-down list (open or closed).
    DropList& drop_list() { return drop_; }
    const DropList& drop_list() const { return drop_; }
    // Opens the list, raising DropDown first.
    void drop_down(bool pressed);
    // The width of the arrow button at the box's right end, in pixels.
    int arrow_pixels() const;

  protected:
    void selection_changed() override;
    void items_changed() override;
    void on_visible_changed() override;
    void on_enabled_changed() override;
    void on_focus_lost() override;
    std::string text_;
    int16_t style_ = 0;

  private:
    DropList drop_{*this};
    int16_t taken_key_ = 0;  // the Enter or Escape that closed the list, not the dialog's
};

}  // namespace forms

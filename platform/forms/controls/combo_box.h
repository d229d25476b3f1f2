// The combo box.
#pragma once

#include "platform/forms/control.h"
#include "platform/forms/controls/list_items.h"

namespace forms {

class ComboBox : public Control, public ListItems {
  public:
    ComboBox(Form* form, std::string name, int16_t index = -1);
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

    void key_down(int16_t& key, int16_t shift) override;
    void key_press(int16_t& ascii) override;
    void paint(HDC hdc) override;
    void reset() override;
    void copy_design_from(const Control& other) override;

  protected:
    void selection_changed() override;
    std::string text_;
    int16_t style_ = 0;
};

}  // namespace forms

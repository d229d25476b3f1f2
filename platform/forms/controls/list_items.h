// The entries of list and combo boxes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/types.h"

namespace forms {

class Control;

// The item logic the two share: sorted insertion, ListIndex with Click when it changes,
// ItemData, TopIndex.
class ListItems {
  public:
    virtual ~ListItems() = default;
    void add_item(const std::string& item, int32_t index);  // index < 0: at the end / sorted
    void remove_item(int32_t index);
    void clear_items();
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    const std::string& item(int32_t i) const;  // "" out of range
    void set_item(int32_t i, const std::string& text);
    int32_t item_data(int32_t i) const;
    void set_item_data(int32_t i, int32_t data);
    int32_t list_index() const { return list_index_; }
    // Selects an entry (-1 = none); a value out of range raises 380. Raises the owner's
    // Click (through selection_changed) only when the selection changes.
    void select(int32_t index);
    int32_t top_index() const { return top_index_; }
    void set_top_index(int32_t i);
    int32_t new_index() const { return new_index_; }
    bool sorted_ = false;

  protected:
    virtual void selection_changed() = 0;
    virtual void items_changed() {}
    void reset_items();

    struct Entry {
        std::string text;
        int32_t data = 0;
        bool checked = false;
    };
    std::vector<Entry> items_;
    int32_t list_index_ = -1;
    int32_t top_index_ = 0;
    int32_t new_index_ = -1;
};

// List(i) read and written like an array element.
template <class Owner>
class ListEntryRef {
  public:
    ListEntryRef(Owner* o, int32_t i) : o_(o), i_(i) {}
    operator std::string() const { return o_->item(i_); }  // NOLINT
    ListEntryRef& operator=(const std::string& s) {
        o_->set_item(i_, s);
        return *this;
    }
    friend bool operator==(const ListEntryRef& r, std::string_view s) { return r.o_->item(r.i_) == s; }

  private:
    Owner* o_;
    int32_t i_;
};
template <class Owner>
class ItemDataRef {
  public:
    ItemDataRef(Owner* o, int32_t i) : o_(o), i_(i) {}
    operator int32_t() const { return o_->item_data(i_); }  // NOLINT
    ItemDataRef& operator=(int32_t v) {
        o_->set_item_data(i_, v);
        return *this;
    }

  private:
    Owner* o_;
    int32_t i_;
};

// The entry a list key moves to from `at` in a list of `count` entries showing `rows`
// at once: Up and Down a row, Page Up and Page Down a page, Home and End to the ends;
// -1 for another key or an empty list.
int32_t list_key_target(int key, int32_t at, int32_t count, int rows);

// Draws a list's entries from `top` in rows of the control's font and colours, `w` pixels
// wide and down to `h`; the entry `marked` in the selection colours.
void paint_list_rows(HDC hdc, const Control& c, const ListItems& items, int32_t top, int32_t marked, int w,
                     int h);

}  // namespace forms

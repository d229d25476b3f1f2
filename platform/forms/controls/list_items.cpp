#include "platform/forms/controls/list_items.h"

#include <algorithm>

#include "platform/forms/controls/face.h"
#include "platform/forms/form.h"
#include "platform/forms/window_binding.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"

namespace forms {

using namespace face;

void ListItems::reset_items() {
    items_.clear();
    list_index_ = -1;
    top_index_ = 0;
    new_index_ = -1;
}
void ListItems::add_item(const std::string& item, int32_t index) {
    int32_t n = count();
    if (index > n || index < -1) rt::raise(rt::errnum::InvalidCall);
    if (index < 0) {
        index = n;
        if (sorted_) {
            // After the entries that sort before or equal to it, without regard to case.
            index = 0;
            while (index < n && rt::StrComp(items_[index].text, item, rt::vbTextCompare) <= 0) ++index;
        }
    }
    items_.insert(items_.begin() + index, Entry{item, 0, false});
    new_index_ = index;
    if (list_index_ >= index) ++list_index_;
    items_changed();
}
void ListItems::remove_item(int32_t index) {
    if (index < 0 || index >= count()) rt::raise(rt::errnum::InvalidCall);
    items_.erase(items_.begin() + index);
    if (list_index_ == index)
        list_index_ = -1;
    else if (list_index_ > index)
        --list_index_;
    if (top_index_ >= count()) top_index_ = std::max(0, count() - 1);
    new_index_ = -1;
    items_changed();
}
void ListItems::clear_items() {
    reset_items();
    items_changed();
}
const std::string& ListItems::item(int32_t i) const {
    static const std::string empty;
    if (i < 0 || i >= count()) return empty;
    return items_[i].text;
}
void ListItems::set_item(int32_t i, const std::string& text) {
    if (i < 0 || i >= count()) rt::raise(381, "Invalid property array index");
    items_[i].text = text;
    items_changed();
}
int32_t ListItems::item_data(int32_t i) const {
    if (i < 0 || i >= count()) rt::raise(381, "Invalid property array index");
    return items_[i].data;
}
void ListItems::set_item_data(int32_t i, int32_t data) {
    if (i < 0 || i >= count()) rt::raise(381, "Invalid property array index");
    items_[i].data = data;
}
void ListItems::select(int32_t index) {
    if (index < -1 || index >= count()) rt::raise(rt::errnum::InvalidPropertyValue);
    if (index == list_index_) return;
    list_index_ = index;
    selection_changed();
}
void ListItems::set_top_index(int32_t i) {
    if (i < 0 || (i >= count() && count() > 0)) rt::raise(rt::errnum::InvalidPropertyValue);
    top_index_ = i;
    items_changed();
}

int32_t list_key_target(int key, int32_t at, int32_t count, int rows) {
    if (count <= 0) return -1;
    const int32_t page = std::max(1, rows - 1);
    int32_t to;
    switch (key) {
        case VK_DOWN:
            to = at + 1;
            break;
        case VK_UP:
            to = at - 1;
            break;
        case VK_NEXT:
            to = at + page;
            break;
        case VK_PRIOR:
            to = at - page;
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = count - 1;
            break;
        default:
            return -1;
    }
    return std::clamp<int32_t>(to, 0, count - 1);
}

void paint_list_rows(HDC hdc, const Control& c, const ListItems& items, int32_t top, int32_t marked, int w,
                     int h) {
    const int ih = std::max(1, detail::font_line_height(c.font()));
    for (int32_t i = std::max(0, top), y = 0; i < items.count() && y < h; ++i, y += ih) {
        bool sel = i == marked;
        if (sel) fill_rect(hdc, 0, y, w, y + ih, 0x8000000D);
        draw_text(hdc, c, items.item(i), RECT{2, y, w, y + ih}, DT_SINGLELINE,
                  sel ? 0x8000000E : c.get_ForeColor());
    }
}

}  // namespace forms

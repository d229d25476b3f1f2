// Owner-drawn popup menus: the builder WPmnuClass keeps one MenuItemRecord per item; the
// owner window's hook answers the items' measure and draw requests and turns a chosen
// item into chapter.ItemClicked with its caption. A menu is opened by the caption of one
// of its items (its key).
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

class chapter_form;

namespace menus {

struct MenuItemRecord {
    HMENU MenuHandle = nullptr;  // the popup that holds the item
    int16_t Position = 0;        // zero-based place in that popup
    int32_t CommandId = 0;
    std::string Caption;
    COLORREF SelColor = 0;
    COLORREF FontColor = 0;
    COLORREF BackColor = 0;
    std::string FontName;
    float FontSize = 0;
    int16_t FontBold = 0;
    int16_t FontItalic = 0;
    HICON Picture = nullptr;
};

// The current item settings of the builder, kept until set again.
struct MenuSettings {
    std::string Caption;
    HICON Picture = nullptr;
    COLORREF SelColor = 0, FontColor = 0, BackColor = 0, SelFontColor = 0;
    std::string FontName;
    float FontSize = 0;
    int16_t FontBold = 0, FontItalic = 0;
};

// The menu builder.
class WPmnuClass {
  public:
    void AddMenuItem(int16_t MenuItem);
    void CreateNewMenu(int16_t MenuWidth, int16_t ItemHeight, bool IsSubMenu);
    void EndMenu();
    void SelColor(COLORREF c);
    void FontItalic(int16_t v);
    void FontColor(COLORREF c);
    void SelFontColor(COLORREF c);
    void Picture(HICON p);
    void BackColor(COLORREF c);
    void FontName(const std::string& name);
    void FontSize(float size);
    void FontBold(int16_t v);
    void Caption(const std::string& caption);
    // Opens the popup of the first item captioned `Entry0Text` at (x, y), twips of the
    // owner form's client area; returns when the menu closes. An unknown key does nothing.
    void ShowMenu(const std::string& Entry0Text, float x, float y);
    void SetFormActive(chapter_form* ActiveForm);

  private:
    int16_t LastOuterItem = 0;
    bool SubMenuPending = false;
};

// The hook's work for the messages 273, 43 and 44; 1 when the message was the menus' own
// (the hook then keeps it from the window's procedure), 0 otherwise.
LRESULT DISPATCH_MENU_MESSAGE(int32_t Msg, WPARAM wp, LPARAM lp, LRESULT& retval, bool& nodef);
void MEASURE_MENU_ITEM(LPARAM lp, LRESULT& retval);
void DRAW_MENU_ITEM(LPARAM lp, LRESULT& retval);

}  // namespace menus

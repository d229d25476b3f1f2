#include "menus/popup_menus.h"

#include <cmath>
#include <cstring>

#include "chrome/chapter_form.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"

namespace menus {

namespace {

constexpr COLORREF kPaletteRelative = 0x02000000;

MenuSettings& cur() {
    return CurrentMenuSettings;
}

// The record of an owner-drawn item of a menu, by command identifier.
const MenuItemRecord* record_by_command(WPARAM id) {
    for (const MenuItemRecord& r : MenuItems)
        if (static_cast<WPARAM>(static_cast<uint32_t>(r.CommandId)) == id) return &r;
    return nullptr;
}

}  // namespace

void WPmnuClass::AddMenuItem(int16_t MenuItem) {
    const MenuSettings& s = cur();
    MenuItemRecord r;
    r.MenuHandle = MenuStack.back();
    r.Position = MenuItem;
    r.CommandId = static_cast<int16_t>(MenuCommandCount + 100);
    r.Caption = s.Caption;
    r.SelColor = s.SelColor;
    r.FontColor = s.FontColor;
    r.BackColor = s.BackColor;
    r.FontName = s.FontName;
    r.FontSize = s.FontSize;
    r.FontBold = s.FontBold;
    r.FontItalic = s.FontItalic;
    r.Picture = s.Picture;
    MenuItems.push_back(r);
    const MenuItemRecord& added = MenuItems.back();
    if (added.MenuHandle)
        AppendMenuA(added.MenuHandle, MF_BYPOSITION | MF_OWNERDRAW, static_cast<UINT_PTR>(added.CommandId),
                    nullptr);
    if (SubMenuPending) {
        const MenuItemRecord& parent = MenuItems[static_cast<size_t>(LastOuterItem)];
        if (parent.MenuHandle)
            ModifyMenuA(parent.MenuHandle, static_cast<UINT>(parent.Position),
                        MF_BYPOSITION | MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(added.MenuHandle),
                        nullptr);
        SubMenuPending = false;
    } else {
        LastOuterItem = static_cast<int16_t>(MenuItems.size() - 1);
    }
    MenuCommandCount = static_cast<int16_t>(MenuCommandCount + 1);
}

void WPmnuClass::CreateNewMenu(int16_t MenuWidth, int16_t ItemHeight, bool IsSubMenu) {
    MenuStack.push_back(CreatePopupMenu());
    MenuItemWidth = MenuWidth;
    MenuItemHeight = ItemHeight;
    if (IsSubMenu) SubMenuPending = true;
}

void WPmnuClass::EndMenu() {
    if (MenuStack.size() > 1) MenuStack.pop_back();
}

void WPmnuClass::SelColor(COLORREF c) {
    cur().SelColor = c;
}
void WPmnuClass::FontItalic(int16_t v) {
    cur().FontItalic = v;
}
void WPmnuClass::FontColor(COLORREF c) {
    cur().FontColor = c;
}
void WPmnuClass::SelFontColor(COLORREF c) {
    cur().SelFontColor = c;
}
void WPmnuClass::Picture(HICON p) {
    cur().Picture = p;
}
void WPmnuClass::BackColor(COLORREF c) {
    cur().BackColor = c;
}
void WPmnuClass::FontName(const std::string& name) {
    cur().FontName = name;
}
void WPmnuClass::FontSize(float size) {
    cur().FontSize = size;
}
void WPmnuClass::FontBold(int16_t v) {
    cur().FontBold = v;
}
void WPmnuClass::Caption(const std::string& caption) {
    cur().Caption = caption;
}

void WPmnuClass::SetFormActive(chapter_form* ActiveForm) {
    MenuOwnerForm = ActiveForm;
    MenuItems.clear();
    MenuStack.assign(1, nullptr);
}

void WPmnuClass::ShowMenu(const std::string& Entry0Text, float x, float y) {
    if (!MenuOwnerForm) return;
    auto tx = static_cast<long>(std::lround(forms::Screen.TwipsPerPixelX));
    auto ty = static_cast<long>(std::lround(forms::Screen.TwipsPerPixelY));
    if (tx <= 0 || ty <= 0) return;
    POINT p{static_cast<int>(std::lround(x) / tx), static_cast<int>(std::lround(y) / ty)};
    HWND owner = MenuOwnerForm->hWnd;
    ClientToScreen(owner, &p);
    for (const MenuItemRecord& r : MenuItems) {
        if (r.Caption != Entry0Text) continue;
        TrackPopupMenu(r.MenuHandle, TPM_RIGHTBUTTON, p.x, p.y, 0, owner, nullptr);
        return;
    }
}

// Only the menus' own messages are taken: a command whose identifier is a menu item's
// (menus send no control handle in lp), and measure and draw requests for menu items.
// Commands and owner-draw requests of the window's child controls go on to the window.
LRESULT DISPATCH_MENU_MESSAGE(int32_t Msg, WPARAM wp, LPARAM lp, LRESULT& retval, bool&) {
    switch (Msg) {
        case static_cast<int32_t>(WM_DRAWITEM): {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            if (!dis || dis->CtlType != ODT_MENU) return 0;
            DRAW_MENU_ITEM(lp, retval);
            return 1;
        }
        case static_cast<int32_t>(WM_MEASUREITEM): {
            const auto* mis = reinterpret_cast<const MEASUREITEMSTRUCT*>(lp);
            if (!mis || mis->CtlType != ODT_MENU) return 0;
            MEASURE_MENU_ITEM(lp, retval);
            return 1;
        }
        case static_cast<int32_t>(WM_COMMAND): {
            if (lp != 0) return 0;
            const MenuItemRecord* r = record_by_command(wp);
            if (!r) return 0;
            std::string caption = r->Caption;
            if (MenuOwnerForm) MenuOwnerForm->ItemClicked(caption);
            return 1;
        }
        default:
            return 0;
    }
}

void MEASURE_MENU_ITEM(LPARAM lp, LRESULT& retval) {
    MEASUREITEMSTRUCT mis;
    std::memcpy(&mis, reinterpret_cast<const void*>(lp), sizeof mis);
    if (mis.CtlType != ODT_MENU) return;
    mis.itemWidth = static_cast<UINT>(MenuItemWidth);
    mis.itemHeight = static_cast<UINT>(MenuItemHeight);
    std::memcpy(reinterpret_cast<void*>(lp), &mis, sizeof mis);
    retval = 1;
}

void DRAW_MENU_ITEM(LPARAM lp, LRESULT&) {
    DRAWITEMSTRUCT dis;
    std::memcpy(&dis, reinterpret_cast<const void*>(lp), sizeof dis);
    if (MenuItemHeight <= 0) return;
    const MenuItemRecord* rec = nullptr;
    const auto pos = static_cast<int16_t>(dis.rcItem.top / MenuItemHeight);
    for (const MenuItemRecord& r : MenuItems) {
        if (reinterpret_cast<HWND>(r.MenuHandle) == dis.hwndItem && r.Position == pos) {
            rec = &r;
            break;
        }
    }
    if (!rec) return;
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    HDC dc = dis.hDC;
    const int L = dis.rcItem.left, T = dis.rcItem.top;

    HBRUSH brush = CreateSolidBrush((selected ? rec->SelColor : rec->BackColor) + kPaletteRelative);
    FillRect(dc, &dis.rcItem, brush);

    HPEN pen1 = selected ? static_cast<HPEN>(GetStockObject(WHITE_PEN))
                         : CreatePen(PS_SOLID, 1, GetSysColor(COLOR_MENU));
    HGDIOBJ old = SelectObject(dc, pen1);
    if (selected) {
        MoveToEx(dc, L + 1, T + 1, nullptr);
        LineTo(dc, L + 1, T + 34);
        MoveToEx(dc, L + 1, T + 1, nullptr);
        LineTo(dc, L + 34, T + 1);
    }
    SelectObject(dc, old);
    if (!selected) DeleteObject(pen1);

    HPEN pen2 = CreatePen(PS_SOLID, 1, selected ? RGB(128, 128, 128) : GetSysColor(COLOR_MENU));
    old = SelectObject(dc, pen2);
    if (selected) {
        MoveToEx(dc, L + 34, T + 34, nullptr);
        LineTo(dc, L + 34, T + 2);
        MoveToEx(dc, L + 34, T + 34, nullptr);
        LineTo(dc, L + 2, T + 34);
    }
    SelectObject(dc, old);
    DeleteObject(pen2);

    if (rec->Picture) DrawIcon(dc, L + 2, T + 2, rec->Picture);
    DeleteObject(brush);

    const MenuSettings& s = cur();
    SetTextColor(dc, (selected ? s.SelFontColor : s.FontColor) + kPaletteRelative);
    SetBkMode(dc, TRANSPARENT);

    HGDIOBJ replaced = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    LOGFONTA lf{};
    GetObjectA(replaced, sizeof lf, &lf);
    lf.lfHeight = -static_cast<LONG>(std::lround(rec->FontSize));
    lf.lfWeight = rec->FontBold ? 600 : 400;
    lf.lfItalic = rec->FontItalic ? 1 : 0;
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::strncpy(lf.lfFaceName, rec->FontName.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectA(&lf);
    SelectObject(dc, font);
    RECT tr{L + 39, T + 3, dis.rcItem.right, dis.rcItem.bottom};
    // The caption stands as it is written: an "&" in a chapter's name ("Rivers & Lakes") is
    // shown, not taken as the underline mark of the letter after it.
    DrawTextA(dc, rec->Caption.c_str(), static_cast<int>(rec->Caption.size()), &tr,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, replaced);
    DeleteObject(font);
}

}  // namespace menus

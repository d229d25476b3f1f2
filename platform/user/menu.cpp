// Popup menus: the menu objects and TrackPopupMenu's modal loop. An open menu is a
// top-level popup window; owner-drawn items are measured and drawn by the owner window
// (WM_MEASUREITEM, WM_DRAWITEM); the chosen item's WM_COMMAND is posted to the owner
// once the menu has closed. A menu taller than the screen shows as much of itself as the
// screen holds, between two arrow bands that scroll it (resting the pointer on a band, or
// pressing it, or the wheel); the keys (Up, Down, Home, End) scroll it to keep the selected
// item in view. Owner-drawn items are drawn at their places in the whole menu, the DC's
// origin moved by the scroll.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/runtime/text.h"
#include "platform/user/internal.h"
#include "platform/user/shown_screen.h"

using namespace user::detail;

namespace {

bool g_tracking = false;
unsigned g_opened = 0;

Menu* menu_of(HMENU h) {
    auto& live = state().live_menus;
    return h && live.count(h) ? h : nullptr;
}

// The item `item` of `m` by position, or by command identifier (searching sub-menus).
MenuItem* find_item(Menu* m, UINT item, UINT flags, Menu** owner = nullptr) {
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return nullptr;
        if (owner) *owner = m;
        return &m->items[item];
    }
    for (MenuItem& it : m->items) {
        if (!(it.flags & MF_POPUP) && it.id == item) {
            if (owner) *owner = m;
            return &it;
        }
        if ((it.flags & MF_POPUP) && menu_of(it.submenu))
            if (MenuItem* found = find_item(it.submenu, item, flags, owner)) return found;
    }
    return nullptr;
}

MenuItem make_item(UINT flags, UINT_PTR new_item, const char* text) {
    MenuItem it;
    it.flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP) {
        it.submenu = reinterpret_cast<Menu*>(new_item);
        it.id = static_cast<UINT>(new_item);
    } else {
        it.id = static_cast<UINT>(new_item);
    }
    if (flags & MF_OWNERDRAW)
        it.data = reinterpret_cast<ULONG_PTR>(text);
    else if (!(flags & MF_SEPARATOR) && text)
        it.text = text;
    return it;
}

bool selectable(const MenuItem& it) {
    return !(it.flags & MF_SEPARATOR);
}
bool enabled(const MenuItem& it) {
    return !(it.flags & (MF_GRAYED | MF_DISABLED));
}

// ---- The open menu -----------------------------------------------------------------

struct Level {
    Menu* menu = nullptr;
    HWND window = nullptr;
    int selected = -1;
    int open_child = -1;  // item whose sub-menu is the next level
    // A menu taller than the screen: the height of each arrow band (0 when it all shows),
    // the height of its items together, the height shown between the bands, and how far
    // its items are scrolled up.
    int arrow = 0;
    int content = 0;
    int view = 0;
    int scroll = 0;
};

// The bands above and below a scrolling menu's items, as item_at reports them.
constexpr int kUpBand = -2, kDownBand = -3;
constexpr int kArrowBand = 16;
constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kScrollMs = 60;

struct Tracker {
    HWND owner = nullptr;
    UINT flags = 0;
    std::vector<Level> levels;
    bool done = false;
    UINT chosen = 0;
    // Where the pointer was when the menu opened, and whether it has since moved onto an
    // item (or pressed one): only then does a release choose, so the release of the press
    // that opened the menu chooses nothing.
    POINT opened_at{};
    bool armed = false;
    // The character of the key that closed the menu (Escape, Enter): it belongs to the
    // menu too, and never reaches the window below it.
    int closing_char = 0;
};
Tracker* g_tracker = nullptr;

int level_of_window(HWND h) {
    if (!g_tracker) return -1;
    for (size_t i = 0; i < g_tracker->levels.size(); ++i)
        if (g_tracker->levels[i].window == h) return static_cast<int>(i);
    return -1;
}

UINT item_state(const MenuItem& it, bool selected) {
    UINT s = 0;
    if (selected) s |= ODS_SELECTED;
    if (it.flags & MF_GRAYED) s |= ODS_GRAYED;
    if (it.flags & MF_DISABLED) s |= ODS_DISABLED;
    if (it.flags & MF_CHECKED) s |= ODS_CHECKED;
    return s;
}

void set_source(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// The arrow at the right end of an item that opens a sub-menu, drawn by the menu itself
// over plain and owner-drawn items alike.
void draw_submenu_arrow(HWND hwnd, const RECT& item, COLORREF colour, const PAINTSTRUCT& ps) {
    gdi::Surface* s = user::window_surface(hwnd);
    if (!s) return;
    POINT o = user::client_origin_on_surface(hwnd);
    cairo_t* cr = cairo_create(s->cairo());
    RECT r = user::rect_offset(item, o.x, o.y);
    RECT clip = user::rect_offset(ps.rcPaint, o.x, o.y);
    cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cr);
    set_source(cr, colour);
    double cy = (r.top + r.bottom) / 2.0;
    cairo_move_to(cr, r.right - 10, cy - 4);
    cairo_line_to(cr, r.right - 6, cy);
    cairo_line_to(cr, r.right - 10, cy + 4);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
}

// A plain (not owner-drawn) item, drawn straight onto the menu window's surface.
void draw_plain_item(HWND hwnd, const MenuItem& it, const RECT& shown, bool selected, const PAINTSTRUCT& ps) {
    gdi::Surface* s = user::window_surface(hwnd);
    if (!s) return;
    POINT o = user::client_origin_on_surface(hwnd);
    cairo_t* cr = cairo_create(s->cairo());
    RECT r = user::rect_offset(shown, o.x, o.y);
    RECT clip = user::rect_offset(ps.rcPaint, o.x, o.y);
    cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cr);
    if (it.flags & MF_SEPARATOR) {
        set_source(cr, GetSysColor(COLOR_MENU));
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_fill(cr);
        int mid = (r.top + r.bottom) / 2;
        set_source(cr, GetSysColor(COLOR_BTNSHADOW));
        cairo_rectangle(cr, r.left + 1, mid - 1, r.right - r.left - 2, 1);
        cairo_fill(cr);
        set_source(cr, RGB(255, 255, 255));
        cairo_rectangle(cr, r.left + 1, mid, r.right - r.left - 2, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
        return;
    }
    set_source(cr, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
    COLORREF fg = !enabled(it) ? GetSysColor(COLOR_GRAYTEXT)
                               : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    std::string label;
    for (char c : it.text)
        if (c != '&') label += c;
    std::string tab;
    if (auto t = label.find('\t'); t != std::string::npos) {
        tab = label.substr(t + 1);
        label.resize(t);
    }
    double base = r.top + (r.bottom - r.top) / 2.0 + 4;
    cairo_surface_flush(s->cairo());
    RECT text_clip = user::rect_intersect(clip, r);
    int ty = r.top + (r.bottom - r.top - 13) / 2;
    surface_text(s, text_clip, r.left + 18, ty, label, fg, false);
    if (!tab.empty()) surface_text(s, text_clip, r.right - 16 - text_width(tab, false), ty, tab, fg, false);
    cairo_surface_mark_dirty(s->cairo());
    set_source(cr, fg);
    if (it.flags & MF_CHECKED) {
        cairo_move_to(cr, r.left + 5, base - 4);
        cairo_line_to(cr, r.left + 8, base - 1);
        cairo_line_to(cr, r.left + 13, base - 8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    if (it.flags & MF_POPUP) draw_submenu_arrow(hwnd, shown, fg, ps);
}

// Where an item shows in its menu window: below the upper arrow band, scrolled.
RECT shown_rect(const Level& lv, const RECT& r) {
    return user::rect_offset(r, 0, lv.arrow - lv.scroll);
}

// The arrow bands of a scrolling menu, each with its triangle; grey when that end shows.
void draw_arrow_bands(HWND hwnd, const Level& lv, const PAINTSTRUCT& ps) {
    gdi::Surface* s = user::window_surface(hwnd);
    if (!s || lv.arrow == 0) return;
    POINT o = user::client_origin_on_surface(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    cairo_t* cr = cairo_create(s->cairo());
    RECT clip = user::rect_offset(ps.rcPaint, o.x, o.y);
    cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(cr);
    for (int band = 0; band < 2; ++band) {
        const bool up = band == 0;
        const int top = o.y + (up ? 0 : lv.arrow + lv.view);
        set_source(cr, GetSysColor(COLOR_MENU));
        cairo_rectangle(cr, o.x, top, client.right, lv.arrow);
        cairo_fill(cr);
        const bool more = up ? lv.scroll > 0 : lv.scroll < lv.content - lv.view;
        set_source(cr, GetSysColor(more ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
        const double cx = o.x + client.right / 2.0, cy = top + lv.arrow / 2.0;
        cairo_move_to(cr, cx - 5, up ? cy + 3 : cy - 3);
        cairo_line_to(cr, cx + 5, up ? cy + 3 : cy - 3);
        cairo_line_to(cr, cx, up ? cy - 3 : cy + 3);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
}

LRESULT CALLBACK_menu_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT && g_tracker) {
        int li = level_of_window(hwnd);
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        if (li >= 0) {
            Level& lv = g_tracker->levels[li];
            const RECT band{0, lv.arrow, 1 << 20, lv.arrow + lv.view};
            // An owner-drawn item gets its rectangle where it lies in the whole menu, as if
            // nothing were scrolled: its owner may find the item by that rectangle. The DC's
            // origin moves it to where it shows, clipped to the part between the arrow bands.
            const int saved = SaveDC(ps.hdc);
            if (lv.arrow) {
                POINT origin{};
                GetViewportOrgEx(ps.hdc, &origin);
                SetViewportOrgEx(ps.hdc, origin.x, origin.y + lv.arrow - lv.scroll, nullptr);
                IntersectClipRect(ps.hdc, 0, lv.scroll, 1 << 20, lv.scroll + lv.view);
            }
            for (size_t i = 0; i < lv.menu->items.size(); ++i) {
                MenuItem it = lv.menu->items[i];
                const RECT shown = shown_rect(lv, it.rect);
                if (user::rect_empty(user::rect_intersect(shown, ps.rcPaint))) continue;
                if (lv.arrow && user::rect_empty(user::rect_intersect(shown, band))) continue;
                bool sel = static_cast<int>(i) == lv.selected;
                if (it.flags & MF_OWNERDRAW) {
                    DRAWITEMSTRUCT dis;
                    dis.CtlType = ODT_MENU;
                    dis.itemID = it.id;
                    dis.itemAction = ODA_DRAWENTIRE;
                    dis.itemState = item_state(it, sel);
                    dis.hwndItem = reinterpret_cast<HWND>(lv.menu);
                    dis.hDC = ps.hdc;
                    dis.rcItem = it.rect;
                    dis.itemData = it.data;
                    SendMessageA(g_tracker->owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
                    if (!g_tracker || !IsWindow(hwnd)) return 0;
                    if (it.flags & MF_POPUP)
                        draw_submenu_arrow(hwnd, shown,
                                           GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT), ps);
                } else {
                    draw_plain_item(hwnd, it, shown, sel, ps);
                }
            }
            RestoreDC(ps.hdc, saved);
            // Drawn last, over any item that reaches into them.
            draw_arrow_bands(hwnd, g_tracker->levels[li], ps);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_NCHITTEST) {
        LRESULT ht = DefWindowProcA(hwnd, msg, wp, lp);
        return ht == HTCLIENT ? HTCLIENT : HTBORDER;
    }
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcA(hwnd, msg, wp, lp);
}

void notify_select(Level& lv) {
    if (!g_tracker || (g_tracker->flags & TPM_NONOTIFY)) return;
    if (lv.selected < 0) return;
    const MenuItem& it = lv.menu->items[lv.selected];
    UINT f = (it.flags & (MF_POPUP | MF_OWNERDRAW | MF_GRAYED | MF_DISABLED | MF_CHECKED)) | MF_HILITE;
    UINT id = (it.flags & MF_POPUP) ? static_cast<UINT>(lv.selected) : it.id;
    SendMessageA(g_tracker->owner, WM_MENUSELECT, MAKEWPARAM(static_cast<int>(id), static_cast<int>(f)),
                 reinterpret_cast<LPARAM>(lv.menu));
}

void close_levels_from(size_t index) {
    while (g_tracker && g_tracker->levels.size() > index) {
        HWND w = g_tracker->levels.back().window;
        g_tracker->levels.pop_back();
        if (IsWindow(w)) DestroyWindow(w);
    }
    if (g_tracker && !g_tracker->levels.empty() && index > 0) g_tracker->levels[index - 1].open_child = -1;
}

void invalidate_item(Level& lv, int i) {
    if (i < 0 || i >= static_cast<int>(lv.menu->items.size())) return;
    RECT r = shown_rect(lv, lv.menu->items[i].rect);
    InvalidateRect(lv.window, &r, 0);
}

// Scrolls a scrolling menu to `to` (clamped), closing a sub-menu it had open.
void scroll_to(size_t li, int to) {
    Level& lv = g_tracker->levels[li];
    to = std::clamp(to, 0, std::max(0, lv.content - lv.view));
    if (lv.arrow == 0 || to == lv.scroll) return;
    close_levels_from(li + 1);
    Level& cur = g_tracker->levels[li];
    cur.scroll = to;
    InvalidateRect(cur.window, nullptr, 0);
}

// Scrolls by whole items: the next item's top to the top of the view (steps > 0), or the
// one before it (steps < 0).
void scroll_items(size_t li, int steps) {
    const Level& lv = g_tracker->levels[li];
    int to = lv.scroll;
    const auto& items = lv.menu->items;
    for (; steps > 0; --steps) {
        auto next =
            std::find_if(items.begin(), items.end(), [&](const MenuItem& it) { return it.rect.top > to; });
        if (next == items.end()) break;
        to = next->rect.top;
    }
    for (; steps < 0; ++steps) {
        auto before =
            std::find_if(items.rbegin(), items.rend(), [&](const MenuItem& it) { return it.rect.top < to; });
        if (before == items.rend()) break;
        to = before->rect.top;
    }
    scroll_to(li, to);
}

// Scrolls so that item i shows whole.
void reveal_item(size_t li, int i) {
    const Level& lv = g_tracker->levels[li];
    if (lv.arrow == 0 || i < 0 || i >= static_cast<int>(lv.menu->items.size())) return;
    const RECT& r = lv.menu->items[i].rect;
    if (r.top < lv.scroll)
        scroll_to(li, r.top);
    else if (r.bottom > lv.scroll + lv.view)
        scroll_to(li, r.bottom - lv.view);
}

bool open_level(Menu* m, int x, int y, UINT flags, int parent_index, const RECT* avoid);

void select(size_t li, int index) {
    Level& lv = g_tracker->levels[li];
    if (lv.selected == index) return;
    close_levels_from(li + 1);
    Level& cur = g_tracker->levels[li];
    int old = cur.selected;
    cur.selected = index;
    invalidate_item(cur, old);
    invalidate_item(cur, index);
    notify_select(cur);
}

// Opens the sub-menu of the selected item of level li.
void open_child(size_t li) {
    Level& lv = g_tracker->levels[li];
    if (lv.selected < 0 || lv.open_child == lv.selected) return;
    const MenuItem& it = lv.menu->items[lv.selected];
    if (!(it.flags & MF_POPUP) || !enabled(it) || !menu_of(it.submenu)) return;
    RECT wr;
    GetWindowRect(lv.window, &wr);
    POINT o{0, 0};
    ClientToScreen(lv.window, &o);
    int index = lv.selected;
    lv.open_child = index;
    RECT avoid = wr;
    if (open_level(it.submenu, wr.right - 3, o.y + shown_rect(lv, it.rect).top - 3, 0, index, &avoid)) {
        // nothing selected in the new level until the mouse or a key moves there
    } else {
        g_tracker->levels[li].open_child = -1;
    }
}

bool open_level(Menu* m, int x, int y, UINT flags, int parent_index, const RECT* avoid) {
    Tracker& t = *g_tracker;
    if (!(t.flags & TPM_NONOTIFY))
        SendMessageA(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m),
                     MAKELPARAM(parent_index < 0 ? 0 : parent_index, 0));
    if (!g_tracker || !menu_of(m) || !IsWindow(t.owner)) return false;
    int width = 0, top = 0;
    for (MenuItem& it : m->items) {
        int w = 0, h = 0;
        if (it.flags & MF_OWNERDRAW) {
            MEASUREITEMSTRUCT mis;
            mis.CtlType = ODT_MENU;
            mis.itemID = it.id;
            mis.itemData = it.data;
            SendMessageA(t.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            w = static_cast<int>(mis.itemWidth);
            h = static_cast<int>(mis.itemHeight);
        } else if (it.flags & MF_SEPARATOR) {
            h = 8;
        } else {
            std::string label;
            for (char c : it.text)
                if (c != '&') label += c == '\t' ? ' ' : c;
            w = text_width(label, false) + 18 + 24;
            h = 18;
        }
        width = std::max(width, w);
        it.rect = RECT{0, top, 0, top + h};
        top += h;
    }
    if (!g_tracker || !menu_of(m)) return false;
    width = std::max(width, 16);
    for (MenuItem& it : m->items) it.rect.right = width;
    const int frame = 3;
    // The part of the screen the desktop shows: a menu opens inside it.
    const RECT scr = user::shown_screen();
    const int scr_height = scr.bottom - scr.top;
    int ww = width + 2 * frame, wh = std::max(top, 4) + 2 * frame;
    // Taller than the screen: the screen's height, the items scrolling between arrow bands.
    Level lv;
    if (wh > scr_height && scr_height > 2 * frame + 2 * kArrowBand) {
        wh = scr_height;
        lv.arrow = kArrowBand;
        lv.content = top;
        lv.view = wh - 2 * frame - 2 * kArrowBand;
    }
    if (flags & TPM_RIGHTALIGN)
        x -= ww;
    else if (flags & TPM_CENTERALIGN)
        x -= ww / 2;
    if (flags & TPM_BOTTOMALIGN)
        y -= wh;
    else if (flags & TPM_VCENTERALIGN)
        y -= wh / 2;
    // A menu that does not fit right of and below its point opens to its left and above
    // it, so that a corner, never an item, is at the point; one that fits neither way is
    // moved up or left as far as it must to lie on the screen.
    if (x + ww > scr.right) x = avoid ? avoid->left - ww + 3 : (x - ww >= scr.left ? x - ww : scr.right - ww);
    if (y + wh > scr.bottom) y = !avoid && y - wh >= scr.top ? y - wh : scr.bottom - wh;
    x = std::max<int>(x, scr.left);
    y = std::max<int>(y, scr.top);
    user::WindowSpec spec;
    spec.style = WS_POPUP | WS_DLGFRAME;
    spec.ex_style = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    spec.x = x;
    spec.y = y;
    spec.width = ww;
    spec.height = wh;
    spec.proc = &CALLBACK_menu_proc;
    spec.background = GetSysColor(COLOR_MENU);
    HWND hwnd = user::create_window(spec);
    if (!hwnd) return false;
    lv.menu = m;
    lv.window = hwnd;
    t.levels.push_back(lv);
    ShowWindow(hwnd, SW_SHOWNA);
    return true;
}

// The level and item under a screen point; level -1 when outside every menu.
std::pair<int, int> item_at(POINT sp) {
    for (int li = static_cast<int>(g_tracker->levels.size()) - 1; li >= 0; --li) {
        Level& lv = g_tracker->levels[li];
        RECT wr;
        if (!GetWindowRect(lv.window, &wr) || !user::rect_contains(wr, sp.x, sp.y)) continue;
        POINT cp = sp;
        ScreenToClient(lv.window, &cp);
        if (lv.arrow && cp.y < lv.arrow) return {li, kUpBand};
        if (lv.arrow && cp.y >= lv.arrow + lv.view) return {li, kDownBand};
        for (size_t i = 0; i < lv.menu->items.size(); ++i)
            if (user::rect_contains(shown_rect(lv, lv.menu->items[i].rect), cp.x, cp.y))
                return {li, static_cast<int>(i)};
        return {li, -1};
    }
    return {-1, -1};
}

void choose(const MenuItem& it) {
    if (!enabled(it) || (it.flags & MF_SEPARATOR)) return;
    if (it.flags & MF_POPUP) return;
    g_tracker->chosen = it.id;
    g_tracker->done = true;
}

// Selects the next selectable item after `from` in the direction of `step` (round the end),
// scrolled into view; from -1, the first (step > 0) or the last (step < 0).
void move_selection(Level& lv, size_t li, int step, int from) {
    int n = static_cast<int>(lv.menu->items.size());
    if (n == 0) return;
    int i = from;
    for (int k = 0; k < n; ++k) {
        i = (i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n);
        if (selectable(lv.menu->items[i])) {
            select(li, i);
            reveal_item(li, i);
            return;
        }
    }
}

void move_selection(Level& lv, size_t li, int step) {
    move_selection(lv, li, step, lv.selected);
}

// The pointer on an arrow band scrolls its menu by an item, and on by an item every
// kScrollMs while it rests there.
void CALLBACK_scroll_timer(HWND hwnd, UINT, UINT_PTR, DWORD) {
    auto [li, band] = g_tracker ? item_at(cursor_pos()) : std::pair<int, int>{-1, -1};
    if (li < 0 || g_tracker->levels[li].window != hwnd || (band != kUpBand && band != kDownBand)) {
        KillTimer(hwnd, kScrollTimer);
        return;
    }
    scroll_items(li, band == kUpBand ? -1 : 1);
}

// Scrolls level li when `band` is one of its arrow bands; true then.
bool scroll_from_band(int li, int band) {
    if (li < 0 || (band != kUpBand && band != kDownBand)) return false;
    HWND w = g_tracker->levels[li].window;
    scroll_items(li, band == kUpBand ? -1 : 1);
    SetTimer(w, kScrollTimer, kScrollMs, &CALLBACK_scroll_timer);
    return true;
}

bool menu_filter(const Event& e) {
    Tracker& t = *g_tracker;
    if (t.done || t.levels.empty()) {
        if (e.kind != Event::Char || !t.closing_char || e.vk != t.closing_char) return false;
        t.closing_char = 0;
        return true;
    }
    switch (e.kind) {
        case Event::Move: {
            auto [li, ii] = item_at(POINT{e.x, e.y});
            if (li < 0) return true;
            if (scroll_from_band(li, ii)) return true;
            if (ii >= 0 && selectable(g_tracker->levels[li].menu->items[ii])) {
                if (e.x != t.opened_at.x || e.y != t.opened_at.y) t.armed = true;
                select(li, ii);
                open_child(li);
            }
            return true;
        }
        case Event::Button: {
            auto [li, ii] = item_at(POINT{e.x, e.y});
            bool counts = e.button == user::MouseButton::Left ||
                          (e.button == user::MouseButton::Right && (t.flags & TPM_RIGHTBUTTON));
            if (e.down) {
                if (li < 0) {
                    t.done = true;  // a press outside closes the menu
                    return true;
                }
                if (scroll_from_band(li, ii)) return true;
                if (ii >= 0 && selectable(g_tracker->levels[li].menu->items[ii])) {
                    t.armed = true;
                    select(li, ii);
                    open_child(li);
                }
                return true;
            }
            if (counts && t.armed && li >= 0 && ii >= 0) choose(g_tracker->levels[li].menu->items[ii]);
            return true;
        }
        case Event::Key: {
            if (!e.down) return true;
            size_t li = t.levels.size() - 1;
            Level& lv = t.levels[li];
            // A sub-menu the pointer opened has nothing selected yet: Right and Enter move
            // into it, as they do when the keys opened it.
            if (li > 0 && lv.selected < 0 && (e.vk == VK_RIGHT || e.vk == VK_RETURN)) {
                move_selection(lv, li, +1);
                return true;
            }
            switch (e.vk) {
                case VK_UP:
                    move_selection(lv, li, -1);
                    break;
                case VK_DOWN:
                    move_selection(lv, li, +1);
                    break;
                case VK_HOME:
                    move_selection(lv, li, +1, -1);
                    break;
                case VK_END:
                    move_selection(lv, li, -1, -1);
                    break;
                case VK_RIGHT:
                    if (lv.selected >= 0 && (lv.menu->items[lv.selected].flags & MF_POPUP)) {
                        open_child(li);
                        if (t.levels.size() > li + 1) move_selection(t.levels[li + 1], li + 1, +1);
                    }
                    break;
                case VK_LEFT:
                    if (li > 0) close_levels_from(li);
                    break;
                case VK_ESCAPE:
                    if (li > 0)
                        close_levels_from(li);
                    else
                        t.done = true;
                    break;
                case VK_MENU:
                    t.done = true;
                    break;
                case VK_RETURN:
                    if (lv.selected >= 0) {
                        const MenuItem& it = lv.menu->items[lv.selected];
                        if (it.flags & MF_POPUP) {
                            open_child(li);
                            if (t.levels.size() > li + 1) move_selection(t.levels[li + 1], li + 1, +1);
                        } else {
                            choose(it);
                        }
                    }
                    break;
                default:
                    break;
            }
            if (t.done && (e.vk == VK_ESCAPE || e.vk == VK_RETURN)) t.closing_char = e.vk;
            return true;
        }
        case Event::Char: {
            size_t li = t.levels.size() - 1;
            Level& lv = t.levels[li];
            char want = rt::lower_char(static_cast<char>(e.vk));
            for (size_t i = 0; i < lv.menu->items.size(); ++i) {
                const MenuItem& it = lv.menu->items[i];
                auto amp = it.text.find('&');
                if (amp == std::string::npos || amp + 1 >= it.text.size()) continue;
                if (rt::lower_char(it.text[amp + 1]) != want) continue;
                select(li, static_cast<int>(i));
                reveal_item(li, static_cast<int>(i));
                if (it.flags & MF_POPUP)
                    open_child(li);
                else
                    choose(it);
                break;
            }
            return true;
        }
        case Event::Wheel: {
            // The wheel scrolls the scrolling menu under the pointer, three items a notch.
            auto [li, ii] = item_at(POINT{e.x, e.y});
            if (li >= 0 && e.delta != 0) scroll_items(li, e.delta > 0 ? -3 : 3);
            return true;
        }
        case Event::ActivateApp:
            if (!e.down) t.done = true;
            return false;
        default:
            return false;
    }
}

}  // namespace

namespace user::detail {
void reset_menus() {
    State& s = state();
    s.live_menus.clear();
    s.menus.clear();
    g_tracking = false;
    g_tracker = nullptr;
}
}  // namespace user::detail

HMENU CreatePopupMenu() {
    State& s = state();
    s.menus.push_back(std::make_unique<Menu>());
    Menu* m = s.menus.back().get();
    s.live_menus.insert(m);
    return m;
}

BOOL IsMenu(HMENU menu) {
    return menu_of(menu) != nullptr;
}

BOOL DestroyMenu(HMENU menu) {
    Menu* m = menu_of(menu);
    if (!m) return 0;
    if (g_tracker)
        for (const Level& lv : g_tracker->levels)
            if (lv.menu == m) return 0;  // not while it shows
    m->alive = false;
    state().live_menus.erase(m);
    for (MenuItem& it : m->items)
        if ((it.flags & MF_POPUP) && menu_of(it.submenu)) DestroyMenu(it.submenu);
    m->items.clear();
    return 1;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR new_item, const char* text) {
    Menu* m = menu_of(menu);
    if (!m) return 0;
    if ((flags & MF_POPUP) && !menu_of(reinterpret_cast<HMENU>(new_item))) return 0;
    m->items.push_back(make_item(flags, new_item, text));
    return 1;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR new_item, const char* text) {
    Menu* m = menu_of(menu);
    MenuItem* it = find_item(m, position, flags);
    if (!it) return 0;
    if ((flags & MF_POPUP) && !menu_of(reinterpret_cast<HMENU>(new_item))) return 0;
    RECT keep = it->rect;
    *it = make_item(flags, new_item, text);
    it->rect = keep;
    return 1;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = find_item(menu_of(menu), item, flags);
    if (!it) return 0xFFFFFFFF;
    UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = find_item(menu_of(menu), item, flags);
    if (!it) return 0xFFFFFFFF;
    DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = menu_of(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = menu_of(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0xFFFFFFFF;
    const MenuItem& it = m->items[position];
    return (it.flags & MF_POPUP) ? 0xFFFFFFFF : it.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = find_item(menu_of(menu), item, flags);
    if (!it) return 0xFFFFFFFF;
    UINT s = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_OWNERDRAW | MF_SEPARATOR);
    if ((it->flags & MF_POPUP) && menu_of(it->submenu))
        s |= static_cast<UINT>(it->submenu->items.size()) << 8;
    return s;
}

int GetMenuStringA(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
    MenuItem* it = find_item(menu_of(menu), item, flags);
    if (!it) return 0;
    int n = static_cast<int>(it->text.size());
    if (!buffer || size <= 0) return n;
    n = std::min(n, size - 1);
    std::memcpy(buffer, it->text.data(), n);
    buffer[n] = 0;
    return n;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = menu_of(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
    const MenuItem& it = m->items[position];
    return (it.flags & MF_POPUP) ? menu_of(it.submenu) : nullptr;
}

BOOL EndMenu() {
    if (!g_tracker) return 0;
    g_tracker->done = true;
    return 1;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    Menu* m = menu_of(menu);
    if (!m || !IsWindow(owner) || g_tracking) return 0;
    ++g_opened;
    Tracker t;
    t.owner = owner;
    t.flags = flags;
    t.opened_at = cursor_pos();
    g_tracker = &t;
    g_tracking = true;
    InputFilter filter = [](const Event& e) { return menu_filter(e); };
    UINT chosen = 0;
    // A menu that a termination request closes chooses nothing, and nothing runs on after it.
    modal_wait([&] {
        push_filter(&filter);
        struct Cleanup {
            Tracker& t;
            ~Cleanup() {
                close_levels_from(0);
                pop_filter();
                g_tracker = nullptr;
                g_tracking = false;
            }
        } cleanup{t};
        ReleaseCapture();
        SendMessageA(owner, WM_ENTERMENULOOP, 1, 0);
        if (open_level(m, x, y, flags, -1, nullptr)) {
            while (!t.done && IsWindow(owner) && !loop_ending()) {
                user::do_events();
                if (t.done || t.levels.empty()) break;
                if (!user::input_pending() && !(flags & TPM_NONOTIFY))
                    SendMessageA(owner, WM_ENTERIDLE, MSGF_MENU,
                                 reinterpret_cast<LPARAM>(t.levels.back().window));
                if (t.done) break;
                if (!wait_for_events()) break;  // nothing can arrive: the menu closes unchosen
            }
        }
        chosen = t.chosen;
        close_levels_from(0);
        if (IsWindow(owner)) {
            if (!(flags & TPM_NONOTIFY)) SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
            SendMessageA(owner, WM_EXITMENULOOP, 1, 0);
        }
    });
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && IsWindow(owner) && !(flags & TPM_NONOTIFY)) PostMessageA(owner, WM_COMMAND, chosen, 0);
    return chosen ? 1 : 0;
}

unsigned user::popup_menus_opened() {
    return g_opened;
}

// The window tree: creation, geometry, z-order, visibility, window longs, destruction.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/user/internal.h"
#include "platform/user/shown_screen.h"

namespace user::detail {

State& state() {
    static State s;
    return s;
}

Window* win(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto& live = state().live;
    return live.count(hwnd) ? hwnd : nullptr;
}

bool is_top_level(const Window* w) {
    return w->parent == nullptr;
}

Window* top_of(Window* w) {
    while (w && w->parent) w = w->parent;
    return w;
}

SIZE backing_size(const Window* t) {
    return SIZE{std::max<int>(t->rect.right - t->rect.left, 1),
                std::max<int>(t->rect.bottom - t->rect.top, 1)};
}

gdi::Surface* backing(Window* t) {
    if (!t->surface) {
        const SIZE size = backing_size(t);
        t->surface = std::make_unique<gdi::Surface>(size.cx, size.cy);
        t->surface->set_palette_device(true);
    }
    return t->surface.get();
}

RECT nonclient_insets(const Window* w) {
    int frame = 0;
    int caption = 0;
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        frame = (w->style & WS_THICKFRAME) ? 4 : 3;
        caption = GetSystemMetrics(SM_CYCAPTION);
    } else if (w->style & WS_THICKFRAME) {
        frame = 4;
    } else if (w->style & WS_DLGFRAME) {
        frame = 3;
    } else if (w->style & WS_BORDER) {
        frame = 1;
    }
    if (w->ex_style & WS_EX_CLIENTEDGE) frame += 2;
    return RECT{frame, frame + caption, frame, frame};
}

RECT window_rect_on_surface(Window* w) {
    if (is_top_level(w)) return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    RECT pc = client_rect_on_surface(w->parent);
    return rect_offset(w->rect, pc.left, pc.top);
}

RECT client_rect_on_surface(Window* w) {
    return client_rect_in(window_rect_on_surface(w), nonclient_insets(w));
}

RECT client_rect_in(const RECT& r, const RECT& in) {
    RECT c{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}

POINT client_to_screen_origin(Window* w) {
    Window* t = top_of(w);
    RECT c = client_rect_on_surface(w);
    return POINT{t->rect.left + c.left, t->rect.top + c.top};
}

bool minimized_with_owner(const Window* t) {
    for (; t; t = t->owner)
        if (t->minimized) return true;
    return false;
}

bool shows(Window* w) {
    for (Window* c = w; c; c = c->parent) {
        if (!(c->style & WS_VISIBLE)) return false;
        if (!c->parent && minimized_with_owner(c)) return false;
    }
    return true;
}

void mark_icons_dirty() {
    const auto& scr = user::screen();
    RECT first = minimized_icon_rect(0);
    mark_screen_dirty(RECT{0, first.top - 2, scr.width, scr.height});
}

namespace {
bool clips_others(const Window* w) {
    return (w->style & WS_VISIBLE) && !(w->ex_style & WS_EX_TRANSPARENT);
}

// The part of `area` (surface coordinates, inside w) left after w's parents and the
// siblings above w and above each of its parents have clipped it.
Region clip_by_tree(Window* w, const RECT& area) {
    Region r(area);
    Window* t = top_of(w);
    const SIZE size = t->surface ? SIZE{t->surface->width(), t->surface->height()} : backing_size(t);
    r.intersect(RECT{0, 0, size.cx, size.cy});
    for (Window* c = w; c->parent && !r.empty(); c = c->parent) {
        Window* p = c->parent;
        r.intersect(client_rect_on_surface(p));
        auto it = std::find(p->children.begin(), p->children.end(), c);
        for (++it; it != p->children.end(); ++it)
            if (clips_others(*it)) r.subtract(window_rect_on_surface(*it));
    }
    return r;
}
}  // namespace

const Region& visible_client(Window* w) {
    // Nothing made, moved, sized, shown, hidden, restacked, restyled or destroyed since the
    // last time: the same area.
    const uint64_t serial = state().tree_serial;
    if (w->visible_client_serial == serial) return w->visible_client;
    Region r;
    if (shows(w)) {
        r = clip_by_tree(w, client_rect_on_surface(w));
        for (Window* c : w->children)
            if (clips_others(c)) r.subtract(window_rect_on_surface(c));
    }
    w->visible_client = std::move(r);
    w->visible_client_serial = serial;
    return w->visible_client;
}

bool children_cover(Window* w, const Region& area, const RECT& client) {
    for (const RECT& r : area.rects()) {
        const RECT part = rect_intersect(r, client);
        if (rect_empty(part)) continue;
        // A child's rectangle lies in w's client coordinates.
        const auto holds = [&part, &client](Window* c) {
            return clips_others(c) && user::rect_within(part, rect_offset(c->rect, client.left, client.top));
        };
        if (std::none_of(w->children.begin(), w->children.end(), holds)) return false;
    }
    return true;
}

// The frame of w that shows (window rect less client rect).
Region visible_frame(Window* w) {
    if (!shows(w)) return Region();
    Region r = clip_by_tree(w, window_rect_on_surface(w));
    r.subtract(client_rect_on_surface(w));
    return r;
}

void mark_screen_dirty(const RECT& screen_rect) {
    RECT s{0, 0, screen().width, screen().height};
    RECT r = rect_intersect(screen_rect, s);
    if (!rect_empty(r)) state().screen_dirty.add(r);
}

// A top-level window's area on the screen is composed again; a hidden window covers
// nothing there.
static void mark_window_dirty(const Window* w, const RECT& screen_rect) {
    if (w->style & WS_VISIBLE) mark_screen_dirty(screen_rect);
}

void invalidate_surface_area(Window* top, const RECT& area, bool erase) {
    if (!top || rect_empty(area)) return;
    top->invalid.add(area);
    if (erase) top->erase_pending = true;
}

// The area a window covers is painted again by whatever lies there (after a move,
// a resize, hiding or destroying it).
static void expose(Window* w) {
    if (is_top_level(w) && w->minimized && (w->style & WS_VISIBLE)) mark_icons_dirty();
    if (!shows(w) && !(w->parent && shows(w->parent))) {
        // A hidden top-level window covers nothing on the screen.
        if (is_top_level(w)) mark_window_dirty(w, w->rect);
        return;
    }
    if (is_top_level(w)) {
        mark_screen_dirty(w->rect);
        return;
    }
    invalidate_surface_area(top_of(w), window_rect_on_surface(w), true);
}

static void invalidate_whole(Window* w) {
    Window* t = top_of(w);
    if (!shows(w)) return;
    Region r = clip_by_tree(w, window_rect_on_surface(w));
    for (const RECT& rc : r.rects()) invalidate_surface_area(t, rc, true);
}

static bool owned_by(const Window* w, const Window* owner);

void restack() {
    ++state().tree_serial;
    auto& v = state().top_levels;
    const auto normal_end =
        std::stable_partition(v.begin(), v.end(), [](Window* w) { return !(w->ex_style & WS_EX_TOPMOST); });
    // A window that waits modally for the user, with what it owns, stays above the windows
    // it waits over (the innermost above all): a window raised meanwhile goes under it.
    for (Window* m : state().modal) {
        if (std::find(v.begin(), v.end(), m) == v.end()) continue;
        std::stable_partition(v.begin(), normal_end, [m](Window* w) { return !owned_by(w, m); });
    }
    // Owned windows stay above their owners.
    for (size_t pass = 0; pass < v.size(); ++pass) {
        bool moved = false;
        for (size_t i = 0; i < v.size(); ++i) {
            Window* w = v[i];
            if (!w->owner) continue;
            auto owner_it = std::find(v.begin(), v.end(), w->owner);
            if (owner_it == v.end()) continue;
            size_t oi = owner_it - v.begin();
            if (oi > i && ((w->ex_style & WS_EX_TOPMOST) || !((*owner_it)->ex_style & WS_EX_TOPMOST))) {
                v.erase(v.begin() + i);
                v.insert(v.begin() + oi, w);  // just above the owner (which moved down by one)
                moved = true;
                break;
            }
        }
        if (!moved) break;
    }
}

bool within(const Window* x, const Window* w);

static bool owned_by(const Window* w, const Window* owner) {
    for (const Window* c = w; c; c = c->owner)
        if (c == owner) return true;
    return false;
}

// Activating a window brings its whole owner group to the top: its first owner with the
// windows that owner owns, in their order, and the activated window with what it owns
// above them all. So a dialog never stays behind another window while a box it owns shows.
static void raise_top(Window* w) {
    auto& v = state().top_levels;
    if (std::find(v.begin(), v.end(), w) == v.end()) return;
    Window* root = w;
    while (root->owner) root = root->owner;
    std::vector<Window*> group, rest;
    for (Window* o : v) (owned_by(o, root) ? group : rest).push_back(o);
    std::stable_partition(group.begin(), group.end(), [w](Window* o) { return !owned_by(o, w); });
    v = rest;
    v.insert(v.end(), group.begin(), group.end());
    restack();
    for (Window* t : group) mark_window_dirty(t, t->rect);
}

void set_active(Window* w, WPARAM how) {
    State& s = state();
    if (w && !is_top_level(w)) w = top_of(w);
    if (w) raise_top(w);
    if (s.active == w) return;
    if (w) {
        Window* keys = win(s.focus);
        w->keys_before_activation = keys && top_of(keys) != w && owned_by(top_of(keys), w) ? keys : nullptr;
    }
    Window* old = s.active;
    s.active = w;
    if (old && old->alive) call_proc(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(w));
    if (old && old->alive && (old->style & WS_CAPTION) == WS_CAPTION) invalidate_whole(old);
    if (w && w->alive && s.active == w) {
        call_proc(w, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(old));
        if ((w->style & WS_CAPTION) == WS_CAPTION) invalidate_whole(w);
    }
    // The keys follow the activation: when the activated window's handler left the focus
    // in another window, the activated window takes it itself.
    if (w && w->alive && s.active == w && !(s.focus && within(s.focus, w)) && shows(w) &&
        !(w->style & WS_DISABLED))
        SetFocus(w);
}

// True when x is w or lies inside it.
bool within(const Window* x, const Window* w) {
    for (; x; x = x->parent)
        if (x == w) return true;
    return false;
}

// Focus, capture and activation leave a window that no longer shows.
void window_left(Window* w) {
    State& s = state();
    if (s.capture && within(s.capture, w)) ReleaseCapture();
    if (s.focus && within(s.focus, w)) {
        Window* t = top_of(w);
        SetFocus(t != w && shows(t) ? t : nullptr);
    }
    if (s.active == w) {
        Window* next = nullptr;
        if (w->owner && shows(w->owner) && IsWindowEnabled(w->owner)) next = w->owner;
        for (auto it = s.top_levels.rbegin(); !next && it != s.top_levels.rend(); ++it)
            if (*it != w && shows(*it) && IsWindowEnabled(*it) && !((*it)->ex_style & WS_EX_TOOLWINDOW))
                next = *it;
        set_active(next, WA_ACTIVE);
    }
}

namespace {
RECT& shown_part() {
    static RECT part{};
    return part;
}
}  // namespace

RECT minimized_icon_rect(int index) {
    const int w = 160, h = 24, foot = user::shown_screen_height(), left = user::shown_screen().left;
    return RECT{left + 2 + index * (w + 4), foot - h - 2, left + 2 + index * (w + 4) + w, foot - 2};
}

Window* minimized_at(POINT p) {
    int i = 0;
    for (Window* w : state().top_levels) {
        if (!(w->style & WS_VISIBLE) || !w->minimized) continue;
        if (rect_contains(minimized_icon_rect(i), p.x, p.y)) return w;
        ++i;
    }
    return nullptr;
}

void prune_graveyard() {
    State& s = state();
    if (s.dispatch_depth > 0) return;
    while (s.graveyard.size() > 4096) s.graveyard.pop_front();
}

void destroy_all_windows() {
    State& s = state();
    auto tops = s.top_levels;
    for (Window* w : tops)
        if (w->alive) DestroyWindow(w);
    s.graveyard.clear();
}

}  // namespace user::detail

using namespace user::detail;
using user::rect_contains;
using user::rect_empty;
using user::rect_intersect;
using user::rect_offset;
using user::Region;

namespace user {

RECT shown_screen() {
    const RECT whole{0, 0, screen().width, screen().height};
    const RECT part = rect_intersect(shown_part(), whole);
    return rect_empty(part) ? whole : part;
}

int shown_screen_height() {
    return shown_screen().bottom;
}

void set_shown_screen(const RECT& shown) {
    const RECT& now = shown_part();
    if (shown.left == now.left && shown.top == now.top && shown.right == now.right &&
        shown.bottom == now.bottom)
        return;
    const RECT before = minimized_icon_rect(0);
    shown_part() = shown;
    const LONG top = std::min(before.top, minimized_icon_rect(0).top) - 2;
    mark_screen_dirty(RECT{0, top, screen().width, screen().height});
}

HWND create_window(const WindowSpec& spec) {
    State& s = state();
    ++s.tree_serial;
    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->style = spec.style & ~WS_VISIBLE;
    w->ex_style = spec.ex_style;
    w->title = spec.title;
    w->rect = RECT{spec.x, spec.y, spec.x + std::max(spec.width, 0), spec.y + std::max(spec.height, 0)};
    w->normal_rect = w->rect;
    w->proc = spec.proc;
    w->user_data = spec.user_data;
    w->id = spec.id;
    w->background = spec.background;
    Window* parent = win(spec.parent);
    if (spec.style & WS_CHILD) {
        if (!parent) return nullptr;
        w->parent = parent;
        parent->children.push_back(w);
    } else {
        w->owner = parent ? top_of(parent) : nullptr;
        s.top_levels.push_back(w);
        restack();
    }
    s.live.insert(w);
    s.owned.emplace(w, std::move(owned));
    call_proc(w, WM_CREATE, 0, spec.user_data);
    if (!w->alive) return nullptr;
    if (spec.style & WS_VISIBLE) ShowWindow(w, SW_SHOW);
    return w;
}

gdi::Surface* window_surface(HWND hwnd) {
    Window* w = win(hwnd);
    return w ? backing(top_of(w)) : nullptr;
}

POINT client_origin_on_surface(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) return POINT{};
    RECT c = client_rect_on_surface(w);
    return POINT{c.left, c.top};
}

std::vector<HWND> children(HWND hwnd) {
    Window* w = win(hwnd);
    return w ? w->children : std::vector<HWND>{};
}

std::vector<HWND> top_level_windows() {
    return state().top_levels;
}

bool screen_place(HWND hwnd, RECT* rect) {
    Window* w = win(hwnd);
    if (!w || !is_top_level(w) || !(w->style & WS_VISIBLE) || !rect) return false;
    if (!w->minimized) {
        if (minimized_with_owner(w)) return false;
        *rect = w->rect;
        return true;
    }
    int i = 0;
    for (Window* t : state().top_levels) {
        if (t == w) {
            *rect = minimized_icon_rect(i);
            return true;
        }
        if ((t->style & WS_VISIBLE) && t->minimized) ++i;
    }
    return false;
}

void invalidate_all(HWND hwnd) {
    if (Window* w = win(hwnd)) invalidate_whole(w);
}

}  // namespace user

BOOL IsWindow(HWND hwnd) {
    return win(hwnd) != nullptr;
}

HWND GetParent(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) return nullptr;
    return w->parent ? w->parent : w->owner;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = win(hwnd);
    Window* p = win(parent);
    return w && p && within(w->parent, p) ? 1 : 0;
}

namespace {
void place(Window* w, RECT r, bool repaint) {
    RECT old = w->rect;
    bool moved = old.left != r.left || old.top != r.top;
    bool sized = (old.right - old.left) != (r.right - r.left) || (old.bottom - old.top) != (r.bottom - r.top);
    if (!moved && !sized) return;
    ++state().tree_serial;
    if (repaint) expose(w);
    w->rect = r;
    if (is_top_level(w)) {
        if (sized) {
            if (w->surface) {
                const SIZE size = backing_size(w);
                w->surface->resize(size.cx, size.cy);
            }
            w->invalid.clear();
            ++w->invalid_taken;
        }
        if (!w->maximized && !w->minimized) w->normal_rect = r;
        if (sized) invalidate_whole(w);
        mark_window_dirty(w, r);
    } else if (repaint) {
        invalidate_whole(w);
    }
    if (moved && w->alive) {
        RECT in = nonclient_insets(w);
        call_proc(w, WM_MOVE, 0, MAKELPARAM(r.left + in.left, r.top + in.top));
    }
    if (sized && w->alive) {
        RECT c;
        GetClientRect(w, &c);
        WPARAM kind = w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        call_proc(w, WM_SIZE, kind, MAKELPARAM(c.right, c.bottom));
    }
}
}  // namespace

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = win(hwnd);
    if (!w) return 0;
    place(w, RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)}, true);
    (void)repaint;
    return 1;
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = win(hwnd);
    if (!w) return 0;
    if (!(flags & SWP_NOZORDER)) {
        ++state().tree_serial;
        if (is_top_level(w)) {
            auto& v = state().top_levels;
            if (after == HWND_TOPMOST) w->ex_style |= WS_EX_TOPMOST;
            if (after == HWND_NOTOPMOST) w->ex_style &= ~WS_EX_TOPMOST;
            v.erase(std::find(v.begin(), v.end(), w));
            if (after == HWND_BOTTOM) {
                v.insert(v.begin(), w);
            } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
                v.push_back(w);
            } else {
                auto it = std::find(v.begin(), v.end(), after);
                v.insert(it == v.end() ? v.end() : it, w);  // below `after`
            }
            restack();
            mark_window_dirty(w, w->rect);
        } else {
            auto& v = w->parent->children;
            const auto was_at = std::find(v.begin(), v.end(), w) - v.begin();
            v.erase(v.begin() + was_at);
            if (after == HWND_BOTTOM) {
                v.insert(v.begin(), w);
            } else if (Window* a = win(after); a && a->parent == w->parent) {
                v.insert(std::find(v.begin(), v.end(), a), w);
            } else {
                v.push_back(w);
            }
            // A window put where it already was (raised when on top) covers and shows what it
            // did: nothing is painted again.
            if (std::find(v.begin(), v.end(), w) - v.begin() != was_at) {
                expose(w);
                invalidate_whole(w);
            }
        }
    }
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) r = rect_offset(r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(cx, 0);
        r.bottom = r.top + std::max(cy, 0);
    }
    place(w, r, !(flags & SWP_NOREDRAW));
    if (flags & SWP_SHOWWINDOW) ShowWindow(w, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(w, SW_HIDE);
    return 1;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = win(hwnd);
    if (!w) return 0;
    ++state().tree_serial;
    bool was_visible = (w->style & WS_VISIBLE) != 0;
    bool top = is_top_level(w);
    if (cmd == SW_HIDE) {
        if (!was_visible) return 0;
        call_proc(w, WM_SHOWWINDOW, 0, 0);
        if (!w->alive) return 1;
        expose(w);
        w->style &= ~WS_VISIBLE;
        window_left(w);
        return 1;
    }
    HWND keys_back = nullptr;  // restored from minimised: where its keys were
    bool minimize = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE;
    bool maximize = cmd == SW_MAXIMIZE;
    bool restore = cmd == SW_RESTORE || cmd == SW_SHOWNORMAL;
    if (!was_visible) {
        call_proc(w, WM_SHOWWINDOW, 1, 0);
        if (!w->alive) return 0;
        w->style |= WS_VISIBLE;
    }
    if (top && minimize && !w->minimized) {
        // The window goes to its place among the icons at the foot of the screen, and the
        // windows it owns leave the screen with it.
        w->minimized = true;
        Window* keys = state().focus;
        if (keys && within(keys, w) && win(w->keys_before_activation)) keys = w->keys_before_activation;
        w->focus_at_minimize = keys && (within(keys, w) || owned_by(top_of(keys), w)) ? keys : nullptr;
        mark_screen_dirty(w->rect);
        mark_icons_dirty();
        for (Window* o : std::vector<Window*>(state().top_levels))
            if (o != w && o->alive && owned_by(o, w) && (o->style & WS_VISIBLE)) {
                mark_screen_dirty(o->rect);
                window_left(o);
            }
        window_left(w);
        call_proc(w, WM_SIZE, SIZE_MINIMIZED, 0);
    } else if (top && (restore || maximize) && (w->minimized || w->maximized != maximize)) {
        if (w->minimized) {
            keys_back = w->focus_at_minimize;
            w->focus_at_minimize = nullptr;
            mark_icons_dirty();
            for (Window* o : state().top_levels)
                if (o != w && owned_by(o, w) && (o->style & WS_VISIBLE)) mark_screen_dirty(o->rect);
        }
        w->minimized = false;
        if (maximize) {
            w->maximized = true;
            place(w, RECT{0, 0, user::screen().width, user::screen().height}, true);
        } else if (w->maximized) {
            w->maximized = false;
            place(w, w->normal_rect, true);
        }
        RECT c;
        GetClientRect(w, &c);
        call_proc(w, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
    }
    if (!w->alive) return was_visible;
    if (!was_visible || restore || maximize) invalidate_whole(w);
    if (top) {
        mark_screen_dirty(w->rect);
        bool activate = !minimize && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE &&
                        !(w->ex_style & WS_EX_TOOLWINDOW) && IsWindowEnabled(w);
        if (activate) set_active(w, WA_ACTIVE);
        // Restored, the window whose keys they were (the window itself, or one it owns, such
        // as a note open over it) has them again, as before it was minimised.
        if (Window* back = win(keys_back); activate && back && shows(back) && IsWindowEnabled(top_of(back))) {
            set_active(top_of(back), WA_ACTIVE);
            SetFocus(back);
        }
    }
    return was_visible;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) return 0;
    for (Window* c = w; c; c = c->parent)
        if (!(c->style & WS_VISIBLE)) return 0;
    return 1;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = win(hwnd);
    return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = win(hwnd);
    return w && w->maximized;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = win(hwnd);
    if (!w) return 0;
    bool was_disabled = (w->style & WS_DISABLED) != 0;
    if (was_disabled == !enable) return was_disabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        State& s = state();
        if (s.capture && within(s.capture, w)) ReleaseCapture();
        if (s.focus && within(s.focus, w)) SetFocus(nullptr);
    }
    call_proc(w, WM_ENABLE, enable ? 1 : 0, 0);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = win(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = win(hwnd);
    if (!w || !rect) return 0;
    RECT c = client_rect_on_surface(w);
    *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return 1;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = win(hwnd);
    if (!w || !rect) return 0;
    Window* t = top_of(w);
    *rect = rect_offset(window_rect_on_surface(w), t->rect.left, t->rect.top);
    return 1;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    Window* w = win(hwnd);
    if (!w || !point) return 0;
    POINT o = client_to_screen_origin(w);
    point->x += o.x;
    point->y += o.y;
    return 1;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = win(hwnd);
    if (!w || !point) return 0;
    POINT o = client_to_screen_origin(w);
    point->x -= o.x;
    point->y -= o.y;
    return 1;
}

namespace user::detail {
// The deepest visible, enabled window under a screen point that does not answer
// HTTRANSPARENT.
static Window* child_at(Window* p, POINT sp) {
    for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
        Window* c = *it;
        if (!(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
        RECT r;
        GetWindowRect(c, &r);
        if (!rect_contains(r, sp.x, sp.y)) continue;
        // only inside the parent's client area
        if (Window* deeper = child_at(c, sp)) return deeper;
        if (call_proc(c, WM_NCHITTEST, 0, MAKELPARAM(sp.x, sp.y)) == HTTRANSPARENT) continue;
        return c;
    }
    return nullptr;
}

HWND hit_window(POINT sp) {
    auto& v = state().top_levels;
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        Window* t = *it;
        // A transparent top-level window (a tool tip) lets the pointer through.
        if (!shows(t) || (t->ex_style & WS_EX_TRANSPARENT) || !rect_contains(t->rect, sp.x, sp.y)) continue;
        POINT o = client_to_screen_origin(t);
        RECT c;
        GetClientRect(t, &c);
        if (rect_contains(rect_offset(c, o.x, o.y), sp.x, sp.y))
            if (Window* w = child_at(t, sp)) return w;
        return t;
    }
    return nullptr;
}
}  // namespace user::detail

HWND WindowFromPoint(POINT point) {
    Window* w = hit_window(point);
    while (w && (w->style & WS_DISABLED) && w->parent) w = w->parent;
    return w;
}

BOOL SetWindowTextA(HWND hwnd, const char* text) {
    Window* w = win(hwnd);
    if (!w) return 0;
    w->title = text ? text : "";
    if ((w->style & WS_CAPTION) == WS_CAPTION || w->minimized) invalidate_whole(w);
    if (w->minimized) mark_icons_dirty();
    return 1;
}

int GetWindowTextA(HWND hwnd, char* buffer, int size) {
    Window* w = win(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    int n = std::min<int>(static_cast<int>(w->title.size()), size - 1);
    std::memcpy(buffer, w->title.data(), n);
    buffer[n] = 0;
    return n;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) return 0;
    State& s = state();
    ++s.tree_serial;
    // Owned windows go first.
    for (Window* o : std::vector<Window*>(s.top_levels))
        if (o->owner == w && o->alive) DestroyWindow(o);
    if (!w->alive) return 1;
    if (w->style & WS_VISIBLE) {
        expose(w);
        w->style &= ~WS_VISIBLE;
        window_left(w);
    } else {
        window_left(w);
    }
    // WM_DESTROY to the window, then to its children, parents before children.
    std::vector<Window*> order;
    std::vector<Window*> stack{w};
    while (!stack.empty()) {
        Window* c = stack.back();
        stack.pop_back();
        order.push_back(c);
        for (auto it = c->children.rbegin(); it != c->children.rend(); ++it) stack.push_back(*it);
    }
    for (Window* c : order) {
        if (s.capture == c) s.capture = nullptr;
        if (s.focus == c) s.focus = nullptr;
        if (s.active == c) s.active = nullptr;
        kill_window_timers(c);
    }
    for (Window* c : order)
        if (c->alive) call_proc(c, WM_DESTROY, 0, 0);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->alive) call_proc(*it, WM_NCDESTROY, 0, 0);
    if (!w->alive) return 1;  // destroyed again from a handler
    ++s.tree_serial;
    if (w->parent) {
        auto& sib = w->parent->children;
        sib.erase(std::find(sib.begin(), sib.end(), w));
    } else {
        auto& v = s.top_levels;
        v.erase(std::find(v.begin(), v.end(), w));
    }
    for (Window* c : order) {
        c->alive = false;
        c->children.clear();
        c->surface.reset();
        s.live.erase(c);
        for (Window* t : s.top_levels)
            if (t->owner == c) t->owner = nullptr;
        auto it = s.owned.find(c);
        if (it != s.owned.end()) {
            s.graveyard.push_back(std::move(it->second));
            s.owned.erase(it);
        }
    }
    prune_graveyard();
    return 1;
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}
DWORD GetCurrentThreadId() {
    return 1;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id) {
    if (!win(hwnd)) {
        if (process_id) *process_id = 0;
        return 0;
    }
    if (process_id) *process_id = GetCurrentProcessId();
    return GetCurrentThreadId();
}

LONG_PTR GetWindowLongA(HWND hwnd, int index) {
    Window* w = win(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc ? w->proc : &DefWindowProcA);
        case GWL_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
        case GWL_ID:
            return w->id;
        case GWL_STYLE:
            return static_cast<LONG_PTR>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(w->ex_style);
        case GWL_USERDATA:
            return w->user_data;
        default:
            return 0;
    }
}

LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = win(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongA(hwnd, index);
    ++state().tree_serial;
    switch (index) {
        case GWL_WNDPROC:
            if (value == 0) return 0;
            w->proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GWL_HWNDPARENT:
            // For a top-level window this sets the owner: it then stays above that window.
            if (is_top_level(w)) {
                Window* o = win(reinterpret_cast<HWND>(value));
                for (Window* c = o; c; c = c->owner)
                    if (c == w) return 0;  // no owner cycles
                w->owner = o ? top_of(o) : nullptr;
                restack();
                mark_window_dirty(w, w->rect);
            }
            break;
        case GWL_ID:
            w->id = static_cast<int>(value);
            break;
        case GWL_STYLE: {
            DWORD keep = WS_VISIBLE | WS_CHILD | WS_MINIMIZE | WS_MAXIMIZE;
            w->style = (static_cast<DWORD>(value) & ~keep) | (w->style & keep);
            invalidate_whole(w);
            break;
        }
        case GWL_EXSTYLE:
            w->ex_style = static_cast<DWORD>(value);
            if (is_top_level(w)) restack();
            invalidate_whole(w);
            break;
        case GWL_USERDATA:
            w->user_data = value;
            break;
        default:
            return 0;
    }
    return old;
}

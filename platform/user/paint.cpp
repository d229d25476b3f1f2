// Invalidation, WM_PAINT, device contexts on window surfaces, window frames and the
// composition of the screen.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/screen.h"
#include "platform/user/internal.h"

using namespace user::detail;
using user::rect_empty;
using user::rect_intersect;
using user::rect_offset;
using user::Region;

namespace {

void set_source(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void clip_to(cairo_t* cr, const Region& r) {
    for (const RECT& rc : r.rects())
        cairo_rectangle(cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    cairo_clip(cr);
}

void fill_region(gdi::Surface* s, const Region& r, COLORREF color) {
    if (!s || r.empty()) return;
    cairo_t* cr = cairo_create(s->cairo());
    clip_to(cr, r);
    set_source(cr, color);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
}

void fill_rect(cairo_t* cr, double x, double y, double w, double h, COLORREF c) {
    set_source(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// A raised 3-D edge inside rect r.
void raised(cairo_t* cr, RECT r) {
    double w = r.right - r.left, h = r.bottom - r.top;
    fill_rect(cr, r.left, r.top, w, 1, RGB(255, 255, 255));
    fill_rect(cr, r.left, r.top, 1, h, RGB(255, 255, 255));
    fill_rect(cr, r.left, r.bottom - 1, w, 1, RGB(64, 64, 64));
    fill_rect(cr, r.right - 1, r.top, 1, h, RGB(64, 64, 64));
}

struct DcRecord {
    Window* top = nullptr;
    RECT bbox{};
    std::vector<RECT> clip;              // the clip's rectangles, when it is several
    std::vector<RECT> saved;             // areas outside the clip, kept aside
    std::vector<uint32_t> saved_pixels;  // their pixels, area after area, row after row
};
// The records of the DCs made on windows: few live at once (a paint's and its erase's), so
// a short search finds one, and making and releasing DCs allocates nothing.
std::vector<std::pair<HDC, DcRecord>>& dc_records() {
    static std::vector<std::pair<HDC, DcRecord>> list;
    return list;
}
DcRecord* dc_record(HDC hdc) {
    for (auto& [h, rec] : dc_records())
        if (h == hdc) return &rec;
    return nullptr;
}

// The pixel store of the last released DC, kept for the next one: paints come one after
// another, and a store written before takes its pixels without new memory.
std::vector<uint32_t>& spare_pixels() {
    static std::vector<uint32_t> v;
    return v;
}

// Rectangles of the caption buttons (surface coordinates) of a captioned window.
RECT caption_button(Window* w, int index) {
    RECT wr = window_rect_on_surface(w);
    RECT in = nonclient_insets(w);
    int frame = in.left;
    int cap = GetSystemMetrics(SM_CYCAPTION);
    int bw = cap - 4;
    int right = wr.right - frame - 2 - index * (bw + 2);
    return RECT{right - bw, wr.top + frame + 2, right, wr.top + frame + 2 + cap - 5};
}

}  // namespace

namespace user::detail {

namespace {
HFONT ui_font(bool bold) {
    static HFONT normal = CreateFontA(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    static HFONT heavy = CreateFontA(-11, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    return bold ? heavy : normal;
}
}  // namespace

void surface_text(gdi::Surface* s, const RECT& clip, int x, int y, const std::string& text, COLORREF color,
                  bool bold) {
    if (!s || text.empty()) return;
    HDC dc = gdi::create_surface_dc(s);
    if (!dc) return;
    gdi::set_device_clip(dc, &clip);
    HGDIOBJ old = SelectObject(dc, ui_font(bold));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
    SelectObject(dc, old);
    DeleteDC(dc);
}

int text_width(const std::string& text, bool bold) {
    static gdi::Surface scratch(1, 1);
    HDC dc = gdi::create_surface_dc(&scratch);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, ui_font(bold));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

LRESULT frame_hit_test(Window* w, POINT sp) {
    RECT wr;
    GetWindowRect(w, &wr);
    if (!user::rect_contains(wr, sp.x, sp.y)) return HTNOWHERE;
    POINT o = client_to_screen_origin(w);
    RECT c;
    GetClientRect(w, &c);
    if (user::rect_contains(rect_offset(c, o.x, o.y), sp.x, sp.y)) return HTCLIENT;
    RECT in = nonclient_insets(w);
    if ((w->style & WS_THICKFRAME) && is_top_level(w) && !w->maximized && !w->minimized) {
        // The sizing frame: its edges, and its corners, which reach along the edges as far
        // as a caption button is wide.
        int frame = in.left, corner = std::max(frame, GetSystemMetrics(SM_CYCAPTION));
        bool left = sp.x < wr.left + frame, right = sp.x >= wr.right - frame;
        bool top = sp.y < wr.top + frame, bottom = sp.y >= wr.bottom - frame;
        if (left || right || top || bottom) {
            left = sp.x < wr.left + corner;
            right = sp.x >= wr.right - corner;
            top = sp.y < wr.top + corner;
            bottom = sp.y >= wr.bottom - corner;
            if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
            if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
            return left ? HTLEFT : HTRIGHT;
        }
    }
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        Window* t = top_of(w);
        POINT p{sp.x - t->rect.left, sp.y - t->rect.top};
        int index = 0;
        if (w->style & WS_SYSMENU) {
            if (user::rect_contains(caption_button(w, index), p.x, p.y)) return HTCLOSE;
            ++index;
        }
        if ((w->style & WS_MINIMIZEBOX) && user::rect_contains(caption_button(w, index), p.x, p.y))
            return HTMINBUTTON;
        if (sp.y < wr.top + in.top && sp.y >= wr.top + in.left) return HTCAPTION;
    }
    return HTBORDER;
}

void draw_frame(Window* w) {
    RECT in = nonclient_insets(w);
    if (in.left == 0 && in.top == 0) return;
    Window* t = top_of(w);
    Region area = w->painting;  // set by the paint pass: the frame part to draw
    if (area.empty()) return;
    cairo_t* cr = cairo_create(backing(t)->cairo());
    clip_to(cr, area);
    RECT r = window_rect_on_surface(w);
    double ww = r.right - r.left, hh = r.bottom - r.top;
    if (in.left == 1 && !(w->ex_style & WS_EX_CLIENTEDGE)) {
        set_source(cr, RGB(0, 0, 0));
        cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, ww - 1, hh - 1);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    } else {
        fill_rect(cr, r.left, r.top, ww, hh, GetSysColor(COLOR_BTNFACE));
        raised(cr, r);
        if (w->ex_style & WS_EX_CLIENTEDGE) {
            RECT c = client_rect_on_surface(w);
            fill_rect(cr, c.left - 2, c.top - 2, c.right - c.left + 4, 1, RGB(128, 128, 128));
            fill_rect(cr, c.left - 2, c.top - 2, 1, c.bottom - c.top + 4, RGB(128, 128, 128));
            fill_rect(cr, c.left - 1, c.top - 1, c.right - c.left + 2, 1, RGB(0, 0, 0));
            fill_rect(cr, c.left - 1, c.top - 1, 1, c.bottom - c.top + 2, RGB(0, 0, 0));
        }
    }
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        int frame = in.left;
        int cap = GetSystemMetrics(SM_CYCAPTION);
        bool active = state().active == w;
        COLORREF bar = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        fill_rect(cr, r.left + frame, r.top + frame, ww - 2 * frame, cap - 1, bar);
        cairo_surface_flush(t->surface->cairo());
        RECT title_clip = rect_intersect(
            area.bounds(), RECT{r.left + frame, r.top + frame, r.right - frame, r.top + frame + cap});
        surface_text(t->surface.get(), title_clip, r.left + frame + 4, r.top + frame + 2, w->title,
                     RGB(255, 255, 255), true);
        int index = 0;
        auto button = [&](const char* label) {
            RECT b = caption_button(w, index++);
            fill_rect(cr, b.left, b.top, b.right - b.left, b.bottom - b.top, GetSysColor(COLOR_BTNFACE));
            raised(cr, b);
            set_source(cr, RGB(0, 0, 0));
            cairo_set_line_width(cr, 1.5);
            if (label[0] == 'x') {
                cairo_move_to(cr, b.left + 4, b.top + 3);
                cairo_line_to(cr, b.right - 4, b.bottom - 3);
                cairo_move_to(cr, b.right - 4, b.top + 3);
                cairo_line_to(cr, b.left + 4, b.bottom - 3);
            } else {
                cairo_move_to(cr, b.left + 4, b.bottom - 4);
                cairo_line_to(cr, b.right - 5, b.bottom - 4);
            }
            cairo_stroke(cr);
        };
        if (w->style & WS_SYSMENU) button("x");
        if (w->style & WS_MINIMIZEBOX) button("_");
    }
    cairo_destroy(cr);
    mark_screen_dirty(rect_offset(area.bounds(), t->rect.left, t->rect.top));
}

// Keeps aside the pixels of the DC's bounding box outside its clip (covered by other
// windows), before a drawing that keeps only to the bounding box; put back on release.
void keep_aside(HDC hdc) {
    DcRecord* found = dc_record(hdc);
    if (!found || !found->top->alive || !found->top->surface) return;
    DcRecord& rec = *found;
    Region outside(rec.bbox);
    for (const RECT& r : rec.clip) outside.subtract(r);
    gdi::Surface* s = rec.top->surface.get();
    s->flush();
    size_t total = 0;
    for (const RECT& r : outside.rects()) total += static_cast<size_t>(r.right - r.left) * (r.bottom - r.top);
    rec.saved_pixels = std::exchange(spare_pixels(), {});
    rec.saved_pixels.clear();
    rec.saved_pixels.reserve(total);
    for (const RECT& r : outside.rects()) {
        for (int y = r.top; y < r.bottom; ++y)
            rec.saved_pixels.insert(rec.saved_pixels.end(), s->row(y) + r.left, s->row(y) + r.right);
        rec.saved.push_back(r);
    }
}

HDC make_dc(Window* w, const Region& clip, POINT origin) {
    Window* t = top_of(w);
    HDC hdc = gdi::create_surface_dc(backing(t));
    if (!hdc) return nullptr;
    DcRecord rec;
    rec.top = t;
    rec.bbox = clip.bounds();
    gdi::set_device_clip(hdc, &rec.bbox);
    SetViewportOrgEx(hdc, origin.x, origin.y, nullptr);
    // A clip of several rectangles (the window partly covered): fills and plain copies keep
    // to the rectangles; any other drawing first has the covered pixels kept aside.
    if (clip.rects().size() > 1) {
        rec.clip = clip.rects();
        gdi::set_device_clip_rects(hdc, rec.clip, [hdc] { keep_aside(hdc); });
    }
    if (DcRecord* stale = dc_record(hdc))
        *stale = std::move(rec);
    else
        dc_records().emplace_back(hdc, std::move(rec));
    return hdc;
}

void release_dc(HDC hdc) {
    auto& list = dc_records();
    auto it = std::find_if(list.begin(), list.end(), [hdc](const auto& entry) { return entry.first == hdc; });
    if (it == list.end()) return;
    DcRecord rec = std::move(it->second);
    // The last record takes the place of this one.
    if (it != list.end() - 1) *it = std::move(list.back());
    list.pop_back();
    DeleteDC(hdc);
    if (!rec.top->alive || !rec.top->surface) return;
    gdi::Surface* s = rec.top->surface.get();
    if (!rec.saved.empty()) {
        s->flush();
        const uint32_t* src = rec.saved_pixels.data();
        for (const RECT& r : rec.saved) {
            for (int y = r.top; y < r.bottom; ++y, src += r.right - r.left)
                std::memcpy(s->row(y) + r.left, src, sizeof(uint32_t) * (r.right - r.left));
        }
        s->mark_dirty();
    }
    if (rec.saved_pixels.capacity() > spare_pixels().capacity()) spare_pixels() = std::move(rec.saved_pixels);
    mark_screen_dirty(rect_offset(rec.bbox, rec.top->rect.left, rec.top->rect.top));
}

bool paint_is_pending() {
    for (Window* t : state().top_levels)
        if (!t->invalid.empty()) return true;
    return false;
}

namespace {
// True when some of `area` lies on a window's frame (inside its rectangle `whole`, outside
// its client rectangle).
bool frame_in(const Region& area, const RECT& whole, const RECT& client) {
    return std::any_of(area.rects().begin(), area.rects().end(), [&](const RECT& r) {
        const RECT part = rect_intersect(r, whole);
        return !rect_empty(part) && !user::rect_within(part, client);
    });
}

// Where the paint pass works out a window's paint area; never destroyed, like the other
// working lists of the window layer.
Region& painting_scratch() {
    static auto* const r = new Region;
    return *r;
}
}  // namespace

// One paint pass of a top-level window: each window (parents before children, lower
// siblings before higher ones) gets WM_PAINT for the part of the invalid area it shows.
// With `within`, only the invalid area inside that rectangle (surface coordinates) is
// painted; the rest stays invalid for a later pass.
static void paint_top(Window* t, const RECT* within = nullptr) {
    if (t->invalid.empty() || !t->alive) return;
    Region area;
    bool erase = t->erase_pending;
    ++t->invalid_taken;
    if (within) {
        area = t->invalid;
        area.intersect(*within);
        if (area.empty()) return;
        t->invalid.subtract(*within);
        // The erase asked for may concern the rest: it stays asked while any is left.
        if (t->invalid.empty()) t->erase_pending = false;
    } else {
        std::swap(area, t->invalid);
        t->erase_pending = false;
    }
    if (!shows(t)) return;
    // The windows in paint order, taken before any is painted; room for all at once.
    std::vector<HWND> order;
    std::vector<Window*> stack;
    order.reserve(state().live.size());
    stack.reserve(state().live.size());
    stack.push_back(t);
    while (!stack.empty()) {
        Window* w = stack.back();
        stack.pop_back();
        order.push_back(w);
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
    }
    for (HWND h : order) {
        Window* w = win(h);
        if (!w || !shows(w)) continue;
        // A window wholly outside the area has nothing to paint: what of it shows lies
        // inside its rectangle.
        const RECT whole = window_rect_on_surface(w);
        if (!area.intersects(whole)) continue;
        const RECT in = nonclient_insets(w);
        RECT client = client_rect_in(whole, in);
        if ((in.left || in.top) && frame_in(area, whole, client)) {
            Region vis = area.intersected(visible_frame(w));
            if (!vis.empty()) {
                w->painting = std::move(vis);
                call_proc(w, WM_NCPAINT, 1, 0);
                if (!w->alive) continue;
                w->painting.clear();
                client = client_rect_on_surface(w);  // the frame's painting may have moved it
            }
        }
        // A window under its children there (a form under its controls) shows none of it.
        if (children_cover(w, area, client)) continue;
        // Worked out in a region kept for it, whose memory the window's takes in turn.
        Region& mine = painting_scratch();
        mine.assign_intersection(area, visible_client(w));
        if (mine.empty()) continue;
        w->painting.swap(mine);
        w->painting_erase = erase;
        w->in_paint = true;
        call_proc(w, WM_PAINT, 0, 0);
        if (!w->alive) continue;
        w->in_paint = false;
        w->painting.clear();
    }
    if (t->alive) mark_screen_dirty(rect_offset(area.bounds(), t->rect.left, t->rect.top));
}

void paint_pending() {
    for (Window* t : std::vector<Window*>(state().top_levels))
        if (win(t)) paint_top(t);
}

}  // namespace user::detail

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        for (Window* t : state().top_levels) user::invalidate_all(t);
        return 1;
    }
    Window* w = win(hwnd);
    if (!w) return 0;
    // The same area asked for again with nothing moved since: what it added last time is
    // what it would add now, and when all of that still waits, there is nothing to add.
    Window::Invalidation& last = w->last_invalidation;
    const uint64_t serial = state().tree_serial;
    auto still_waits = [&last] {
        for (std::size_t i = 0; i < last.added.size(); ++i)
            if (!last.top->invalid.holds(last.added[i], last.held_at[i])) return false;
        return true;
    };
    // Asked in the same words, the area is the one worked out last time: nothing has been
    // moved, sized, shown, hidden or restyled while the serial stays.
    const bool asked_again = last.top && last.tree_serial == serial && last.whole == !rect &&
                             (!rect || std::memcmp(&last.asked, rect, sizeof *rect) == 0);
    // Nothing taken from the invalid region since all of the area was found waiting there:
    // it waits still.
    if (!erase && asked_again && last.waits_since == last.top->invalid_taken) return 1;
    if (!erase && asked_again && still_waits()) {
        last.waits_since = last.top->invalid_taken;
        return 1;
    }
    if (!shows(w)) return 1;
    RECT c = client_rect_on_surface(w);
    RECT area = rect ? rect_intersect(rect_offset(*rect, c.left, c.top), c) : c;
    if (rect_empty(area)) return 1;
    Window* t = top_of(w);
    const bool transparent = (w->ex_style & WS_EX_TRANSPARENT) != 0;
    const bool same = !transparent && last.top == t && last.tree_serial == serial &&
                      std::memcmp(&last.area, &area, sizeof area) == 0;
    if (!erase && same && still_waits()) return 1;
    // What is drawn piece by piece (a text word by word) asks again and again for an area
    // still waiting to be painted: it is there already.
    if (t && !erase && t->invalid.holds(area)) return 1;
    if (transparent) {
        // What lies beneath is painted again first.
        Window* p = w->parent;
        while (p && (p->ex_style & WS_EX_TRANSPARENT)) p = p->parent;
        Region under = p ? visible_client(p) : Region(area);
        under.add(visible_client(w));
        for (const RECT& r : under.rects()) invalidate_surface_area(t, rect_intersect(r, area), erase);
        return 1;
    }
    // The visible pieces of the area, each added to the invalid region and noted.
    last.added.clear();
    for (const RECT& r : visible_client(w).rects()) {
        const RECT piece = rect_intersect(r, area);
        if (rect_empty(piece)) continue;
        invalidate_surface_area(t, piece, erase);
        last.added.push_back(piece);
    }
    last.top = t;
    last.area = area;
    last.tree_serial = serial;
    last.held_at.assign(last.added.size(), 0);
    last.whole = !rect;
    if (rect) last.asked = *rect;
    last.waits_since = t->invalid_taken;
    return 1;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) return 0;
    // A child window paints what waits inside its rectangle (itself, its children and
    // whatever overlaps it there); the rest of its top-level window waits for the event
    // loop. A top-level window paints everything that waits.
    if (is_top_level(w)) {
        paint_pending();
    } else if (Window* t = top_of(w)) {
        const RECT r = window_rect_on_surface(w);
        paint_top(t, &r);
    }
    return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = win(hwnd);
    if (!w || !ps) return nullptr;
    // Inside WM_PAINT the area is the one the paint pass set, read in place unless an erase
    // (which runs code of the program's) comes before the DC is made.
    Region own;
    if (!w->in_paint || w->painting_erase) own = w->in_paint ? w->painting : visible_client(w);
    const Region& area = w->in_paint && !w->painting_erase ? w->painting : own;
    RECT c = client_rect_on_surface(w);
    *ps = PAINTSTRUCT{};
    RECT b = area.bounds();
    ps->rcPaint = rect_empty(b) ? RECT{} : rect_offset(b, -c.left, -c.top);
    ps->fErase = w->painting_erase ? 1 : 0;
    if (w->painting_erase && !area.empty()) {
        // WM_ERASEBKGND gets a DC of its own so that the caller's DC starts clean.
        HDC erase_dc = make_dc(w, area, POINT{c.left, c.top});
        LRESULT erased = call_proc(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(erase_dc), 0);
        release_dc(erase_dc);
        if (!w->alive) return nullptr;
        ps->fErase = erased ? 0 : 1;
    }
    w->painting_erase = false;
    ps->hdc = make_dc(w, area, POINT{c.left, c.top});
    return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) release_dc(ps->hdc);
    if (Window* w = win(hwnd)) {
        w->painting.clear();
        w->in_paint = false;
    }
    return 1;
}

HDC GetDC(HWND hwnd) {
    // The screen's DC makes the composed screen only when drawn on: one asked about the
    // device alone leaves the screen shown straight from the windows.
    if (!hwnd) return gdi::create_surface_dc([] { return &user::screen_surface(); });
    Window* w = win(hwnd);
    if (!w) return nullptr;
    RECT c = client_rect_on_surface(w);
    return make_dc(w, visible_client(w), POINT{c.left, c.top});
}

int ReleaseDC(HWND, HDC hdc) {
    if (!hdc) return 0;
    if (dc_record(hdc)) {
        release_dc(hdc);
    } else {
        DeleteDC(hdc);
    }
    return 1;
}

namespace user::detail {
// The default erase: the window's background colour over the area being painted.
LRESULT default_erase(Window* w) {
    if (!w->background) return 0;
    fill_region(backing(top_of(w)), w->in_paint ? w->painting : visible_client(w), *w->background);
    return 1;
}
}  // namespace user::detail

namespace user {

namespace {
std::unique_ptr<gdi::Surface>& screen_ptr() {
    static std::unique_ptr<gdi::Surface> s;
    return s;
}
}  // namespace

int caption_text_width(const std::string& title) {
    return user::detail::text_width(title, true);
}

gdi::Surface& screen_surface() {
    auto& s = screen_ptr();
    if (!s || s->width() != screen().width || s->height() != screen().height) {
        s = std::make_unique<gdi::Surface>(screen().width, screen().height);
        state().screen_dirty.add(RECT{0, 0, screen().width, screen().height});
    }
    return *s;
}

bool screen_composed() {
    return screen_ptr() != nullptr;
}

void invalidate_screen() {
    mark_screen_dirty(RECT{0, 0, screen().width, screen().height});
}

namespace {
// Shows the dirty part of the screen straight from the windows' own pixels while no
// composed screen has been made; false (nothing shown) when the backend cannot, a window is
// shown as an icon, or the display uses a palette: the screen is then composed.
bool present_straight() {
    if (screen_composed() || gdi::palette_display()) return false;
    Region& dirty = state().screen_dirty;
    if (dirty.empty()) return true;
    std::vector<WindowPart> parts;
    Region desktop = dirty;
    // Each pixel is shown once, from the window on top there: a window's part put on the
    // screen before the part of the window over it would show for a moment (a film playing
    // over the main window flickered so). The windows are visited from the top down.
    Region covered;
    for (auto it = state().top_levels.rbegin(); it != state().top_levels.rend(); ++it) {
        Window* t = *it;
        if (!(t->style & WS_VISIBLE)) continue;
        if (t->minimized || minimized_with_owner(t)) return false;
        gdi::Surface* pixels = backing(t);
        desktop.subtract(t->rect);
        Region own = dirty;
        own.intersect(t->rect);
        for (const RECT& above : covered.rects()) own.subtract(above);
        covered.add(t->rect);
        if (own.empty()) continue;
        pixels->flush();
        for (const RECT& r : own.rects())
            parts.push_back({pixels,
                             RECT{r.left - t->rect.left, r.top - t->rect.top, r.right - t->rect.left,
                                  r.bottom - t->rect.top},
                             POINT{r.left, r.top}});
    }
    if (!host().present_windows(parts, desktop.rects())) return false;
    dirty.clear();
    return true;
}
}  // namespace

void present_screen() {
    if (present_straight()) return;
    const RECT dirty = compose_screen();
    if (!rect_empty(dirty)) host().present(screen_surface(), dirty);
}

RECT compose_screen() {
    gdi::Surface& scr = screen_surface();
    Region dirty;
    std::swap(dirty, state().screen_dirty);
    if (dirty.empty()) return RECT{};
    cairo_t* cr = cairo_create(scr.cairo());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The desktop's colour goes only where no window is copied over it below (each window
    // replaces every pixel of its rectangle).
    Region desktop = dirty;
    for (Window* t : state().top_levels)
        if ((t->style & WS_VISIBLE) && !t->minimized && !minimized_with_owner(t) && backing(t))
            desktop.subtract(t->rect);
    if (!desktop.empty()) {
        clip_to(cr, desktop);
        set_source(cr, GetSysColor(COLOR_BACKGROUND));
        cairo_paint(cr);
        cairo_reset_clip(cr);
    }
    clip_to(cr, dirty);
    int icon = 0;
    for (Window* t : state().top_levels) {
        if (!(t->style & WS_VISIBLE)) continue;
        if (t->minimized) {
            RECT r = minimized_icon_rect(icon++);
            if (!dirty.intersects(r)) continue;
            fill_rect(cr, r.left, r.top, r.right - r.left, r.bottom - r.top, GetSysColor(COLOR_BTNFACE));
            raised(cr, r);
            cairo_surface_flush(scr.cairo());
            // A window without a title (a frameless one) is named by the program's name.
            std::string label = t->title.empty() ? user::host().program_title() : t->title;
            if (label.empty()) label = "(window)";
            surface_text(&scr, RECT{r.left + 2, r.top, r.right - 2, r.bottom}, r.left + 6, r.top + 5, label,
                         RGB(0, 0, 0), false);
            cairo_surface_mark_dirty(scr.cairo());
            continue;
        }
        if (minimized_with_owner(t) || !dirty.intersects(t->rect) || !t->surface) continue;
        cairo_save(cr);
        cairo_rectangle(cr, t->rect.left, t->rect.top, t->rect.right - t->rect.left,
                        t->rect.bottom - t->rect.top);
        cairo_clip(cr);
        cairo_set_source_surface(cr, t->surface->cairo(), t->rect.left, t->rect.top);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    scr.flush();
    // A palette display shows each pixel as its nearest system palette entry.
    if (gdi::palette_display()) {
        for (const RECT& r : dirty.rects()) gdi::map_to_system_palette(scr, r);
    }
    return dirty.bounds();
}

}  // namespace user

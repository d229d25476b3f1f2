// Device contexts, their state, and the object table behind the handles.
#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/screen.h"

namespace gdi {

namespace {

ScreenInfo g_screen;

std::unordered_set<const GdiObject*>& objects() {
    static std::unordered_set<const GdiObject*> set;
    return set;
}
std::unordered_set<const DeviceContext*>& dcs() {
    static std::unordered_set<const DeviceContext*> set;
    return set;
}
// The few handles last found among them: drawing calls come in runs on one or two DCs, and
// each asks about the same font, palette and bitmap again and again. A handle leaves when its
// object or DC goes, so a hit is as sure as the look-up.
template <class T>
class Recent {
  public:
    bool has(const T* p) {
        if (seen_[last_] == p) return p != nullptr;
        const auto it = std::find(seen_.begin(), seen_.end(), p);
        if (it == seen_.end() || !p) return false;
        last_ = size_t(it - seen_.begin());
        return true;
    }
    void add(const T* p) {
        seen_[next_] = p;
        last_ = next_;
        next_ = (next_ + 1) % seen_.size();
    }
    void drop(const T* p) { std::replace(seen_.begin(), seen_.end(), p, static_cast<const T*>(nullptr)); }

  private:
    std::array<const T*, 4> seen_{};
    size_t next_ = 0, last_ = 0;  // the slot to fill next, and the one last found
};
Recent<DeviceContext> recent_dcs;
Recent<GdiObject> recent_objects;

template <class T>
T* make_stock(T* obj) {
    obj->stock = true;
    detail::register_object(obj);
    return obj;
}

HGDIOBJ stock(int which) {
    using namespace detail;
    static HGDIOBJ table[18] = {};
    static bool made = false;
    if (!made) {
        made = true;
        auto brush = [](UINT style, COLORREF c) {
            auto* b = new BrushObj;
            b->style = style;
            b->color = c;
            return make_stock(b);
        };
        auto pen = [](int style, COLORREF c) {
            auto* p = new PenObj;
            p->style = style;
            p->color = c;
            return make_stock(p);
        };
        auto font = [](const char* face, LONG height, LONG weight) {
            auto* f = new FontObj;
            f->lf.lfHeight = height;
            f->lf.lfWeight = weight;
            std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
            return make_stock(f);  // its instance is made when first drawn with
        };
        table[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
        table[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
        table[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
        table[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
        table[BLACK_BRUSH] = brush(BS_SOLID, 0);
        table[NULL_BRUSH] = brush(BS_NULL, 0);
        table[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
        table[BLACK_PEN] = pen(PS_SOLID, 0);
        table[NULL_PEN] = pen(PS_NULL, 0);
        table[SYSTEM_FONT] = font("System", 16, FW_BOLD);
        table[DEVICE_DEFAULT_FONT] = table[SYSTEM_FONT];
        table[OEM_FIXED_FONT] = font("Courier New", -13, FW_NORMAL);
        table[ANSI_FIXED_FONT] = table[OEM_FIXED_FONT];
        table[SYSTEM_FIXED_FONT] = table[OEM_FIXED_FONT];
        table[ANSI_VAR_FONT] = font("MS Sans Serif", -11, FW_NORMAL);
        table[DEFAULT_GUI_FONT] = table[ANSI_VAR_FONT];
        auto* pal = new PaletteObj;
        for (int i = 0; i < 20; ++i) pal->entries.push_back(detail::static_palette_entry(i));
        table[DEFAULT_PALETTE] = make_stock(pal);
    }
    if (which < 0 || which >= 18 || which == 9) return nullptr;
    return table[which];
}

void retain(HGDIOBJ obj) {
    if (obj) ++obj->selected;
}

void release(HGDIOBJ obj) {
    if (!obj) return;
    --obj->selected;
    if (obj->selected <= 0 && obj->delete_pending) detail::unregister_and_free(obj);
}

void retain_state(const detail::DcState& s) {
    retain(s.pen);
    retain(s.brush);
    retain(s.font);
    retain(s.palette);
    retain(s.bitmap);
}

void release_state(const detail::DcState& s) {
    release(s.pen);
    release(s.brush);
    release(s.font);
    release(s.palette);
    release(s.bitmap);
}

DeviceContext* new_dc(Surface* surface, bool memory) {
    auto* dc = new DeviceContext;
    dc->surface = surface;
    dc->memory = memory;
    dc->st.pen = stock(BLACK_PEN);
    dc->st.brush = stock(WHITE_BRUSH);
    dc->st.font = stock(SYSTEM_FONT);
    dc->st.palette = stock(DEFAULT_PALETTE);
    if (memory) {
        // A memory DC starts with a 1 x 1 bitmap of its own, as Windows gives it.
        auto* bmp = new detail::BitmapObj;
        bmp->surface = std::make_unique<Surface>(1, 1);
        bmp->stock = true;
        detail::register_object(bmp);
        dc->st.bitmap = bmp;
    }
    retain_state(dc->st);
    dcs().insert(dc);
    return dc;
}

}  // namespace

const ScreenInfo& screen_info() {
    return g_screen;
}

void set_screen_info(const ScreenInfo& info) {
    ScreenInfo s = info;
    s.width = std::clamp(s.width, 1, 16384);
    s.height = std::clamp(s.height, 1, 16384);
    s.bits_per_pixel = std::clamp(s.bits_per_pixel, 1, 32);
    s.planes = std::clamp(s.planes, 1, 4);
    s.twips_per_pixel = std::clamp(s.twips_per_pixel, 1, 1440);
    g_screen = s;
}

bool palette_display() {
    return g_screen.bits_per_pixel * g_screen.planes <= 8;
}

HDC create_surface_dc(Surface* surface) {
    if (!surface) return nullptr;
    return new_dc(surface, false);
}

HDC create_surface_dc(std::function<Surface*()> source) {
    if (!source) return nullptr;
    DeviceContext* dc = new_dc(nullptr, false);
    dc->surface_source = std::move(source);
    return dc;
}

bool is_dc(HDC hdc) {
    if (!hdc) return false;
    if (recent_dcs.has(hdc)) return true;
    if (dcs().count(hdc) == 0) return false;
    recent_dcs.add(hdc);
    return true;
}

void track_drawn_area(HDC hdc) {
    if (DeviceContext* dc = detail::dc_of(hdc)) dc->track_drawn = true;
}

RECT take_drawn_area(HDC hdc) {
    DeviceContext* dc = detail::dc_of(hdc);
    if (!dc) return RECT{0, 0, 0, 0};
    return std::exchange(dc->drawn, RECT{0, 0, 0, 0});
}

void set_picture_taker(HDC hdc, std::function<bool(const PlacedPicture&)> take) {
    if (DeviceContext* dc = detail::dc_of(hdc)) dc->take_picture = std::move(take);
}

Surface* dc_surface(HDC hdc) {
    DeviceContext* dc = detail::dc_of(hdc);
    return dc ? detail::surface_of(dc) : nullptr;
}

void set_device_clip(HDC hdc, const RECT* rect) {
    DeviceContext* dc = detail::dc_of(hdc);
    if (!dc) return;
    dc->has_device_clip = rect != nullptr;
    if (rect) dc->device_clip = *rect;
    dc->device_rects.clear();
    dc->before_box_drawing = nullptr;
}

void set_device_clip_rects(HDC hdc, std::vector<RECT> rects, std::function<void()> before_other_drawing) {
    DeviceContext* dc = detail::dc_of(hdc);
    if (!dc) return;
    RECT box{0, 0, 0, 0};
    for (const RECT& r : rects) {
        if (detail::empty(r)) continue;
        box = detail::empty(box) ? r
                                 : RECT{std::min(box.left, r.left), std::min(box.top, r.top),
                                        std::max(box.right, r.right), std::max(box.bottom, r.bottom)};
    }
    dc->has_device_clip = true;
    dc->device_clip = box;
    dc->device_rects = std::move(rects);
    dc->before_box_drawing = std::move(before_other_drawing);
}

Surface* bitmap_surface(HBITMAP bitmap) {
    auto* bmp = detail::as<detail::BitmapObj>(bitmap, detail::Kind::Bitmap);
    return bmp ? bmp->surface.get() : nullptr;
}

HBITMAP bitmap_from_surface(std::unique_ptr<Surface> surface) {
    if (!surface || !surface->valid()) return nullptr;
    auto* bmp = new detail::BitmapObj;
    bmp->surface = std::move(surface);
    detail::register_object(bmp);
    return bmp;
}

namespace detail {

void register_object(GdiObject* obj) {
    objects().insert(obj);
}
bool is_registered(const GdiObject* obj) {
    if (!obj) return false;
    if (recent_objects.has(obj)) return true;
    if (objects().count(obj) == 0) return false;
    recent_objects.add(obj);
    return true;
}
bool is_live(const GdiObject* obj) {
    return is_registered(obj) && !obj->delete_pending;
}

void unregister_and_free(GdiObject* obj) {
    recent_objects.drop(obj);
    objects().erase(obj);
    delete obj;
}

DeviceContext* dc_of(HDC hdc) {
    return is_dc(hdc) ? hdc : nullptr;
}

Surface* surface_of(DeviceContext* dc) {
    if (!dc->memory) {
        if (!dc->surface && dc->surface_source) dc->surface = std::exchange(dc->surface_source, nullptr)();
        return dc->surface;
    }
    auto* bmp = held<BitmapObj>(dc->st.bitmap, Kind::Bitmap);
    return bmp ? bmp->surface.get() : nullptr;
}

Surface* target(DeviceContext* dc) {
    Surface* s = surface_of(dc);
    if (s) s->flush();
    return s;
}

RECT clip_box(const DeviceContext* dc) {
    if (dc->before_box_drawing) std::exchange(dc->before_box_drawing, nullptr)();
    return clip_bounds(dc);
}

RECT clip_bounds(const DeviceContext* dc) {
    Surface* s = surface_of(const_cast<DeviceContext*>(dc));
    RECT r{0, 0, s ? s->width() : 0, s ? s->height() : 0};
    if (dc->has_device_clip) r = intersect(r, dc->device_clip);
    if (dc->st.has_clip) r = intersect(r, dc->st.clip);
    return r;
}

const PaletteObj* dc_palette(const DeviceContext* dc) {
    return held<PaletteObj>(dc->st.palette, Kind::Palette);
}

bool snaps(const DeviceContext* dc) {
    if (!palette_display()) return false;
    const Surface* s = surface_of(const_cast<DeviceContext*>(dc));
    return s && s->palette_device();
}

uint32_t dc_color(const DeviceContext* dc, COLORREF c) {
    return resolve_color(c, dc_palette(dc), snaps(dc));
}

uint32_t rop2_pixel(int rop, uint32_t dst, uint32_t pen) {
    switch (rop) {
        case R2_COPYPEN:
            return pen | 0xFF000000u;
        case R2_XORPEN:
            return (dst ^ pen) | 0xFF000000u;
        case R2_NOT:
            return ~dst | 0xFF000000u;
        case R2_NOP:
            return dst;
        default:
            break;
    }
    if (rop < 1 || rop > 16) return pen | 0xFF000000u;
    // The four bits of rop - 1 give the result for (pen, dst) = (0,0), (0,1), (1,0), (1,1).
    unsigned f = static_cast<unsigned>(rop - 1);
    uint32_t r = 0;
    if (f & 1) r |= ~pen & ~dst;
    if (f & 2) r |= ~pen & dst;
    if (f & 4) r |= pen & ~dst;
    if (f & 8) r |= pen & dst;
    return r | 0xFF000000u;
}

void rop2_span(int rop, uint32_t* row, int n, uint32_t pen) {
    switch (rop) {
        case R2_COPYPEN:
            std::fill(row, row + n, pen | 0xFF000000u);
            return;
        case R2_XORPEN:
            for (int x = 0; x < n; ++x) row[x] = (row[x] ^ pen) | 0xFF000000u;
            return;
        case R2_NOT:
            for (int x = 0; x < n; ++x) row[x] = ~row[x] | 0xFF000000u;
            return;
        case R2_NOP:
            return;
        default:
            for (int x = 0; x < n; ++x) row[x] = rop2_pixel(rop, row[x], pen);
    }
}

bool rop3_supported(DWORD rop) {
    switch (rop) {
        case SRCCOPY:
        case SRCPAINT:
        case SRCAND:
        case SRCINVERT:
        case NOTSRCCOPY:
        case DSTINVERT:
        case BLACKNESS:
        case WHITENESS:
            return true;
        default:
            return false;
    }
}

uint32_t rop3_pixel(DWORD rop, uint32_t dst, uint32_t src) {
    switch (rop) {
        case SRCPAINT:
            return (dst | src) | 0xFF000000u;
        case SRCAND:
            return (dst & src) | 0xFF000000u;
        case SRCINVERT:
            return (dst ^ src) | 0xFF000000u;
        case NOTSRCCOPY:
            return ~src | 0xFF000000u;
        case DSTINVERT:
            return ~dst | 0xFF000000u;
        case BLACKNESS:
            return 0xFF000000u;
        case WHITENESS:
            return 0xFFFFFFFFu;
        default:
            return src | 0xFF000000u;
    }
}

void add_drawn(DeviceContext* dc, const RECT& r) {
    if (dc->track_drawn && !empty(r)) dc->drawn = unite(dc->drawn, r);
}

void put_pixel(DeviceContext* dc, const RECT& clip, int x, int y, uint32_t color, int rop2) {
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
    add_drawn(dc, RECT{x, y, x + 1, y + 1});
    uint32_t* p = surface_of(dc)->row(y) + x;
    *p = rop2_pixel(rop2, *p, color);
}

void fill_span(DeviceContext* dc, const RECT& clip, int y, int x0, int x1, uint32_t color, int rop2) {
    if (y < clip.top || y >= clip.bottom) return;
    x0 = std::max<int>(x0, clip.left);
    x1 = std::min<int>(x1, clip.right);
    if (x0 >= x1) return;
    add_drawn(dc, RECT{x0, y, x1, y + 1});
    rop2_span(rop2, surface_of(dc)->row(y) + x0, x1 - x0, color);
}

}  // namespace detail

}  // namespace gdi

using namespace gdi;
using namespace gdi::detail;

HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !is_dc(hdc)) return nullptr;
    return new_dc(nullptr, true);
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc) return 0;
    dcs().erase(dc);
    recent_dcs.drop(dc);
    for (const DcState& s : dc->saved) release_state(s);
    HBITMAP own = dc->memory && dc->st.bitmap && dc->st.bitmap->stock ? dc->st.bitmap : nullptr;
    release_state(dc->st);
    // The DC's own 1 x 1 bitmap goes with it (when it is selected, or once released).
    if (own && own->selected <= 0) unregister_and_free(own);
    delete dc;
    return 1;
}

int SaveDC(HDC hdc) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->st);
    retain_state(dc->st);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc) return 0;
    int n = static_cast<int>(dc->saved.size());
    int level = saved < 0 ? n + saved + 1 : saved;
    if (level < 1 || level > n) return 0;
    DcState restored = dc->saved[level - 1];
    retain_state(restored);
    release_state(dc->st);
    for (int i = level - 1; i < n; ++i) release_state(dc->saved[i]);
    dc->saved.resize(level - 1);
    dc->st = restored;
    return 1;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !is_live(obj)) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (obj->kind) {
        case Kind::Pen:
            slot = &dc->st.pen;
            break;
        case Kind::Brush:
            slot = &dc->st.brush;
            break;
        case Kind::Font:
            slot = &dc->st.font;
            break;
        case Kind::Bitmap:
            // Only memory DCs take bitmaps, and a bitmap lives in one DC at a time.
            if (!dc->memory) return nullptr;
            if (obj != dc->st.bitmap && obj->selected > 0) return nullptr;
            slot = &dc->st.bitmap;
            break;
        default:
            return nullptr;  // palettes go through SelectPalette
    }
    HGDIOBJ old = *slot;
    if (old == obj) return old;
    retain(obj);
    *slot = obj;
    // Keep the old object alive for the caller, who will select it back or delete it.
    if (old) --old->selected;
    if (old && old->selected <= 0 && old->delete_pending) {
        unregister_and_free(old);
        return nullptr;
    }
    return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc) return nullptr;
    switch (type) {
        case OBJ_PEN:
            return dc->st.pen;
        case OBJ_BRUSH:
            return dc->st.brush;
        case OBJ_FONT:
            return dc->st.font;
        case OBJ_PAL:
            return dc->st.palette;
        case OBJ_BITMAP:
            return dc->st.bitmap;
        default:
            return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ obj) {
    if (!is_live(obj) || obj->stock) return 0;
    if (obj->selected > 0) {
        // Still selected: it goes when the last DC lets go of it.
        obj->delete_pending = true;
        return 1;
    }
    unregister_and_free(obj);
    return 1;
}

HGDIOBJ GetStockObject(int which) {
    return stock(which);
}

DWORD GetObjectType(HGDIOBJ obj) {
    if (!is_live(obj)) return 0;
    switch (obj->kind) {
        case Kind::Pen:
            return OBJ_PEN;
        case Kind::Brush:
            return OBJ_BRUSH;
        case Kind::Font:
            return OBJ_FONT;
        case Kind::Bitmap:
            return OBJ_BITMAP;
        case Kind::Palette:
            return OBJ_PAL;
        default:
            return 0;
    }
}

int GetObjectA(HGDIOBJ obj, int size, void* out) {
    if (!is_live(obj) || size < 0) return 0;
    auto copy = [&](const auto& value) {
        int n = static_cast<int>(sizeof(value));
        if (!out) return n;
        if (size < n) return 0;
        std::memcpy(out, &value, sizeof(value));
        return n;
    };
    switch (obj->kind) {
        case Kind::Pen: {
            auto* p = static_cast<PenObj*>(obj);
            LOGPEN lp;
            lp.lopnStyle = static_cast<UINT>(p->style);
            lp.lopnWidth.x = p->width;
            lp.lopnColor = p->color;
            return copy(lp);
        }
        case Kind::Brush: {
            auto* b = static_cast<BrushObj*>(obj);
            LOGBRUSH lb;
            lb.lbStyle = b->style;
            lb.lbColor = b->color;
            lb.lbHatch = static_cast<uintptr_t>(b->hatch);
            return copy(lb);
        }
        case Kind::Font:
            return copy(static_cast<FontObj*>(obj)->lf);
        case Kind::Bitmap: {
            auto* b = static_cast<BitmapObj*>(obj);
            BITMAP bm;
            bm.bmWidth = b->surface->width();
            bm.bmHeight = b->surface->height();
            bm.bmWidthBytes = b->surface->stride();
            bm.bmPlanes = 1;
            bm.bmBitsPixel = 32;
            return copy(bm);
        }
        case Kind::Palette: {
            WORD n = static_cast<WORD>(static_cast<PaletteObj*>(obj)->entries.size());
            return copy(n);
        }
        default:
            return 0;
    }
}

int GetDeviceCaps(HDC hdc, int index) {
    if (!is_dc(hdc)) return 0;
    const ScreenInfo& s = screen_info();
    switch (index) {
        case HORZRES:
            return s.width;
        case VERTRES:
            return s.height;
        case HORZSIZE:
            return s.width * 254 / (s.dpi() * 10);
        case VERTSIZE:
            return s.height * 254 / (s.dpi() * 10);
        case BITSPIXEL:
            return s.bits_per_pixel;
        case PLANES:
            return s.planes;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return s.dpi();
        case NUMCOLORS:
            return palette_display() ? 20 : -1;
        case SIZEPALETTE:
            return palette_display() ? 1 << (s.bits_per_pixel * s.planes) : 0;
        case NUMRESERVED:
            return palette_display() ? 20 : 0;
        case COLORRES:
            return palette_display() ? 18 : 24;
        case RASTERCAPS:
            return RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
                   (palette_display() ? RC_PALETTE : 0);
        default:
            return 0;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->st.text_color, color);
}
COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = dc_of(hdc);
    return dc ? dc->st.text_color : CLR_INVALID;
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->st.bk_color, color);
}
int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    return std::exchange(dc->st.bk_mode, mode);
}
int SetROP2(HDC hdc, int rop) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || rop < 1 || rop > 16) return 0;
    return std::exchange(dc->st.rop2, rop);
}
int GetROP2(HDC hdc) {
    DeviceContext* dc = dc_of(hdc);
    return dc ? dc->st.rop2 : 0;
}
int SetStretchBltMode(HDC hdc, int mode) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || mode < 1 || mode > 4) return 0;
    return std::exchange(dc->st.stretch_mode, mode);
}
UINT SetTextAlign(HDC hdc, UINT align) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc) return GDI_ERROR;
    return std::exchange(dc->st.text_align, align);
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc) return 0;
    if (old) *old = dc->st.pos;
    dc->st.pos = POINT{x, y};
    return 1;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* pos) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !pos) return 0;
    *pos = dc->st.pos;
    return 1;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc) return 0;
    if (old) *old = dc->st.origin;
    dc->st.origin = POINT{x, y};
    return 1;
}

BOOL GetViewportOrgEx(HDC hdc, POINT* org) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !org) return 0;
    *org = dc->st.origin;
    return 1;
}

// Region kinds that the clip calls report.
static constexpr int kNullRegion = 1;
static constexpr int kSimpleRegion = 2;

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc) return 0;
    POINT o = dc->st.origin;
    RECT r{left + o.x, top + o.y, right + o.x, bottom + o.y};
    dc->st.clip = dc->st.has_clip ? intersect(dc->st.clip, r) : intersect(r, r);
    dc->st.has_clip = true;
    return empty(dc->st.clip) ? kNullRegion : kSimpleRegion;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !rect) return 0;
    const POINT o = dc->st.origin;
    const RECT r{rect->left + o.x, rect->top + o.y, rect->right + o.x, rect->bottom + o.y};
    bool seen = false;
    each_clip_rect(dc, [&](const RECT& part) { seen = seen || !empty(intersect(part, r)); });
    return seen ? 1 : 0;
}

int GetClipBox(HDC hdc, RECT* rect) {
    DeviceContext* dc = dc_of(hdc);
    if (!dc || !rect) return 0;
    RECT r = clip_bounds(dc);
    POINT o = dc->st.origin;
    *rect = RECT{r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
    return empty(r) ? kNullRegion : kSimpleRegion;
}

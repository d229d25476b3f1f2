// Internal: the objects behind the handles, and the registry that tells live handles
// from stale or foreign ones.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace gdi::detail {

enum class Kind { Pen, Brush, Font, Bitmap, Palette, Icon };

}  // namespace gdi::detail

struct GdiObject {
    explicit GdiObject(gdi::detail::Kind k) : kind(k) {}
    virtual ~GdiObject() = default;
    gdi::detail::Kind kind;
    bool stock = false;           // never deleted
    int selected = 0;             // how many DC states hold it
    bool delete_pending = false;  // deleted while selected: freed when released
};

namespace gdi::detail {

struct PenObj : GdiObject {
    PenObj() : GdiObject(Kind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct BrushObj : GdiObject {
    BrushObj() : GdiObject(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
};

struct FontObj : GdiObject {
    FontObj() : GdiObject(Kind::Font) {}
    LOGFONTA lf;
    std::shared_ptr<const FontInstance> font;
};

struct BitmapObj : GdiObject {
    BitmapObj() : GdiObject(Kind::Bitmap) {}
    std::unique_ptr<Surface> surface;
    int bits_per_pixel = 32;  // as created (1 for CreateBitmap masks); stored as 32-bit
};

struct PaletteObj : GdiObject {
    PaletteObj() : GdiObject(Kind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct IconObj : GdiObject {
    IconObj() : GdiObject(Kind::Icon) {}
    int width = 0;
    int height = 0;
    bool is_icon = true;
    POINT hotspot;
    std::vector<uint8_t> and_mask;  // 1 = keep the screen pixel
    std::vector<uint32_t> color;    // 0xAARRGGBB; alpha used only when has_alpha
    bool has_alpha = false;
};

void register_object(GdiObject* obj);
bool is_live(const GdiObject* obj);
void unregister_and_free(GdiObject* obj);

// Objects that a DC holds stay usable after DeleteObject until the DC lets them go.
bool is_registered(const GdiObject* obj);
template <class T>
T* held(HGDIOBJ h, Kind k) {
    if (!h || !is_registered(h) || h->kind != k) return nullptr;
    return static_cast<T*>(h);
}

template <class T>
T* as(HGDIOBJ h, Kind k) {
    if (!h || !is_live(h) || h->kind != k) return nullptr;
    return static_cast<T*>(h);
}

// 0xFFRRGGBB of a COLORREF: palette indexes through `palette` (or the default
// palette), and on a palette display the nearest colour of the system palette.
uint32_t resolve_color(COLORREF color, const PaletteObj* palette, bool snap);
uint32_t snap_to_system_palette(uint32_t argb);
// snap_to_system_palette with the last colour kept, for the pixels of one drawing call (the
// system palette stays as it is meanwhile): a run of one colour is looked up once.
class SystemPaletteSnap {
  public:
    uint32_t operator()(uint32_t argb) {
        if (!known_ || argb != in_) {
            in_ = argb;
            out_ = snap_to_system_palette(argb);
            known_ = true;
        }
        return out_;
    }

  private:
    bool known_ = false;
    uint32_t in_ = 0, out_ = 0;
};
// The `n` pixels from `pixels`, each snapped to the system palette.
void snap_run_to_system_palette(uint32_t* pixels, size_t n);
// Entry i (0..19) of the 20 static colours every palette display keeps.
PALETTEENTRY static_palette_entry(int i);

inline uint32_t colorref_to_argb(COLORREF c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF argb_to_colorref(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

}  // namespace gdi::detail

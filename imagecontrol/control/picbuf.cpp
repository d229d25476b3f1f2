// Picbuf: the image, its file, its properties and the processing members.
#include "imagecontrol/control/picbuf.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "imagecontrol/engine/image_file.h"
#include "imagecontrol/engine/processing.h"
#include "imagecontrol/engine/zcolor.h"
#include "platform/forms/form.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/read_ahead.h"
#include "platform/user/user.h"

namespace qz {

ZCntrl32::ZCntrl32(forms::Form* form, std::string name, int16_t index)
    : forms::Control(form, std::move(name), index) {
    ZCntrl32::reset();
}

ZCntrl32::~ZCntrl32() {
    for (HBITMAP b : pictures_) DeleteObject(b);
}

void ZCntrl32::reset() {
    forms::Control::reset();
    image_.clear();
    own_palette_ = {};
    picture_ = nullptr;
    file_name_.clear();
    image_format_ = 0;
    sel_left_ = sel_top_ = sel_width_ = sel_height_ = 0;
    fore_color_ = 0;
    back_color_ = RGB(255, 255, 255);
    fill_color_ = 0;
    fill_style_ = 0;
    draw_style_ = 0;
    draw_width_ = 1;
    text_.clear();
    // Text is drawn over the image unless a caller asks for its background: the heading bars
    // and the layered text styles draw on the bar picture without setting the flag.
    font_transparent_ = true;
    multi_line_ = text_auto_size_ = false;
    text_alignment_ = 0;
    scale_image_ = scale_screen_ = 1;
    auto_scale_ = auto_size_ = screen_palette_ = false;
    scroll_bars_ = 0;
    assign_mode_ = 0;
    print_left_ = print_top_ = print_width_ = print_height_ = 0;
    error_number_ = 0;
    scroll_x_ = scroll_y_ = 0;
    thumb_drag_.reset();
    width_ = 1215;
    height_ = 1215;
}

void ZCntrl32::copy_design_from(const forms::Control& other) {
    forms::Control::copy_design_from(other);
    auto* o = dynamic_cast<const ZCntrl32*>(&other);
    if (!o) return;
    file_name_ = o->file_name_;
    image_format_ = o->image_format_;
    fill_color_ = o->fill_color_;
    fill_style_ = o->fill_style_;
    draw_style_ = o->draw_style_;
    draw_width_ = o->draw_width_;
    text_ = o->text_;
    font_transparent_ = o->font_transparent_;
    multi_line_ = o->multi_line_;
    text_auto_size_ = o->text_auto_size_;
    text_alignment_ = o->text_alignment_;
    scale_image_ = o->scale_image_;
    scale_screen_ = o->scale_screen_;
    auto_scale_ = o->auto_scale_;
    auto_size_ = o->auto_size_;
    scroll_bars_ = o->scroll_bars_;
    screen_palette_ = o->screen_palette_;
    assign_mode_ = o->assign_mode_;
}

void ZCntrl32::fail_number(int32_t number) {
    error_number_ = number;
    raise_message(number);
}

void ZCntrl32::require_image() const {
    if (image_.is_empty()) fail(ControlMessage::NoDib);
}

// A new image: the old one goes, pictures already handed out stay.
void ZCntrl32::replace_image(ZImage img, bool reset_selection) {
    image_ = std::move(img);
    own_palette_ = {};
    if (reset_selection) {
        sel_left_ = sel_top_ = 0;
        sel_width_ = static_cast<int16_t>(image_.width());
        sel_height_ = static_cast<int16_t>(image_.height());
        scroll_x_ = scroll_y_ = 0;
    }
    image_changed();
}

void ZCntrl32::image_changed() {
    picture_ = nullptr;
    fit_to_image();
    clamp_scroll();
    invalidate();
    Change();
}

ZPalette ZCntrl32::palette() const {
    if (!own_palette_.empty()) return own_palette_;
    if (!image_.is_empty() && image_.bits() <= 8) return image_.palette();
    return {};
}

// ---- The image and its file ----------------------------------------------------------------

std::string ZCntrl32::get_FileName() const {
    return file_name_;
}
void ZCntrl32::set_FileName(std::string v) {
    file_name_ = std::move(v);
}

int16_t ZCntrl32::get_ImageFormat() const {
    return image_format_;
}
void ZCntrl32::set_ImageFormat(int16_t v) {
    guarded([&] {
        if (v < 0 || v > 10) fail(ControlMessage::BadImageFormat);
        image_format_ = v;
    });
}

namespace {
// The Linux path of FileName; a name that maps to nothing is a file that does not exist.
std::string file_path(const std::string& name) {
    if (name.empty()) throw ZQzException(EngineCode::FileNotFound);
    try {
        return rt::map_path(name);
    } catch (const rt::Error&) {
        throw ZQzException(EngineCode::FileNotFound);
    }
}
}  // namespace

namespace {
// Picture files decoded ahead, under their Linux path and ImageFormat; what the loads took
// while they were there.
struct PicturesAhead {
    rt::ReadAhead<ZImage> files;
    bool active = false;
    ReadAheadCount count;
};
PicturesAhead& pictures_ahead() {
    static PicturesAhead ahead;
    return ahead;
}
std::string read_ahead_key(const std::string& linux_path, int16_t image_format) {
    return std::to_string(image_format) + ":" + linux_path;
}
}  // namespace

void read_pictures_ahead(const std::vector<std::string>& file_names, int16_t image_format) {
    // A file named n times serves n loads: copies for the first n - 1, the picture itself
    // for the last.
    std::vector<rt::ReadAhead<ZImage>::File> files;
    for (const std::string& name : file_names) {
        try {
            const std::string path = file_path(name);
            std::string key = read_ahead_key(path, image_format);
            auto same = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.key == key; });
            if (same != files.end())
                ++same->takes;
            else
                files.push_back({std::move(key), path, 1});
        } catch (const ZQzException&) {
        }
    }
    PicturesAhead& ahead = pictures_ahead();
    ahead.files.start(
        std::move(files), [image_format](const std::string& p) { return load_image(p, image_format); },
        [](const ZImage& image) { return image.clone(); });
    ahead.active = true;
    ahead.count = {};
}

void drop_pictures_read_ahead() {
    PicturesAhead& ahead = pictures_ahead();
    ahead.files.clear();
    ahead.active = false;
}

ReadAheadCount pictures_read_ahead_count() {
    return pictures_ahead().count;
}

void ZCntrl32::Load() {
    guarded([&] {
        // Decoded into a new image first: a failed read leaves the old one in place.
        const std::string path = file_path(file_name_);
        PicturesAhead& ahead = pictures_ahead();
        std::optional<ZImage> read =
            ahead.active ? ahead.files.take(read_ahead_key(path, image_format_)) : std::nullopt;
        if (ahead.active) ++(read ? ahead.count.served : ahead.count.not_served);
        ZImage img = read ? std::move(*read) : load_image(path, image_format_);
        replace_image(std::move(img), true);
    });
}

void ZCntrl32::Store() {
    guarded([&] {
        require_image();
        store_image(image_, file_path(file_name_), image_format_);
    });
}

void ZCntrl32::Clear() {
    guarded([&] {
        image_.clear();
        own_palette_ = {};
        scroll_x_ = scroll_y_ = 0;
        picture_ = nullptr;
        invalidate();
        Change();
    });
}

int16_t ZCntrl32::get_Contents() const {
    if (!image_.is_empty()) return 1;
    return own_palette_.empty() ? 0 : 2;
}
int16_t ZCntrl32::get_Xresolution() const {
    return image_.is_empty() ? 0 : static_cast<int16_t>(image_.width());
}
int16_t ZCntrl32::get_Yresolution() const {
    return image_.is_empty() ? 0 : static_cast<int16_t>(image_.height());
}
int16_t ZCntrl32::get_ColorDepth() const {
    return image_.is_empty() ? 0 : static_cast<int16_t>(image_.bits());
}

HBITMAP ZCntrl32::get_Picture() const {
    if (image_.is_empty()) return nullptr;
    auto* self = const_cast<ZCntrl32*>(this);
    return self->guarded([&] {
        if (!picture_) {
            // Straight from the image's rows, without a packed copy in between.
            auto s = gdi::Surface::create(image_.width(), image_.height());
            if (s) {
                s->flush();
                to_argb32(image_, s->row(0), static_cast<size_t>(s->stride()));
                s->mark_dirty();
            }
            HBITMAP b = gdi::bitmap_from_surface(std::move(s));
            if (!b) throw ZQzException(EngineCode::OutOfMemory);
            self->pictures_.push_back(b);
            self->picture_ = b;
        }
        return picture_;
    });
}

void ZCntrl32::set_Picture(HBITMAP v) {
    guarded([&] {
        if (!v) {
            Clear();
            return;
        }
        gdi::Surface* s = gdi::bitmap_surface(v);
        if (!s) fail(ControlMessage::NullControl);
        s->flush();
        ZImage img = init_image(24, s->width(), s->height(), 0);
        from_argb32(img, s->row(0), static_cast<size_t>(s->stride()));
        replace_image(std::move(img), true);
    });
}

// ---- Selection -----------------------------------------------------------------------------

int16_t ZCntrl32::get_SelectLeft() const {
    return sel_left_;
}
void ZCntrl32::set_SelectLeft(int16_t v) {
    sel_left_ = v;
}
int16_t ZCntrl32::get_SelectTop() const {
    return sel_top_;
}
void ZCntrl32::set_SelectTop(int16_t v) {
    sel_top_ = v;
}
int16_t ZCntrl32::get_SelectWidth() const {
    return sel_width_;
}
void ZCntrl32::set_SelectWidth(int16_t v) {
    sel_width_ = v;
}
int16_t ZCntrl32::get_SelectHeight() const {
    return sel_height_;
}
void ZCntrl32::set_SelectHeight(int16_t v) {
    sel_height_ = v;
}

// ---- Drawing settings ----------------------------------------------------------------------

COLORREF ZCntrl32::get_FillColor() const {
    return fill_color_;
}
void ZCntrl32::set_FillColor(COLORREF v) {
    fill_color_ = v;
}
int16_t ZCntrl32::get_FillStyle() const {
    return fill_style_;
}
void ZCntrl32::set_FillStyle(int16_t v) {
    guarded([&] {
        if (v < 0 || v > 7) fail(ControlMessage::BadFillStyle);
        fill_style_ = v;
    });
}
int16_t ZCntrl32::get_DrawStyle() const {
    return draw_style_;
}
void ZCntrl32::set_DrawStyle(int16_t v) {
    guarded([&] {
        if (v < 0 || v > 6) fail(ControlMessage::BadDrawStyle);
        draw_style_ = v;
    });
}
int16_t ZCntrl32::get_DrawWidth() const {
    return draw_width_;
}
void ZCntrl32::set_DrawWidth(int16_t v) {
    guarded([&] {
        if (v < 1) fail(ControlMessage::BadDrawWidth);
        draw_width_ = v;
    });
}

std::string ZCntrl32::get_Text() const {
    return text_;
}
void ZCntrl32::set_Text(std::string v) {
    text_ = std::move(v);
}
bool ZCntrl32::get_FontTransparent() const {
    return font_transparent_;
}
void ZCntrl32::set_FontTransparent(bool v) {
    font_transparent_ = v;
}
int16_t ZCntrl32::get_TextAlignment() const {
    return text_alignment_;
}
void ZCntrl32::set_TextAlignment(int16_t v) {
    guarded([&] {
        if (v < 0 || v > 3) fail(ControlMessage::BadTextAlignment);
        text_alignment_ = v;
    });
}
bool ZCntrl32::get_TextMultiLine() const {
    return multi_line_;
}
void ZCntrl32::set_TextMultiLine(bool v) {
    multi_line_ = v;
}
bool ZCntrl32::get_TextAutoSize() const {
    return text_auto_size_;
}
void ZCntrl32::set_TextAutoSize(bool v) {
    text_auto_size_ = v;
}

int32_t ZCntrl32::get_ErrorNumber() const {
    return error_number_;
}
void ZCntrl32::set_ErrorNumber(int32_t v) {
    error_number_ = v;
}

// ---- Processing ----------------------------------------------------------------------------

void ZCntrl32::Init(int16_t bits, int16_t width, int16_t height, COLORREF color) {
    guarded([&] { replace_image(init_image(bits, width, height, color), true); });
}

int16_t ZCntrl32::get_AssignMode() const {
    return assign_mode_;
}
void ZCntrl32::set_AssignMode(int16_t v) {
    guarded([&] {
        if (v < 0 || v > 3) fail(ControlMessage::BadAssignMode);
        assign_mode_ = v;
    });
}

void ZCntrl32::Assign(bool paste_in, ZCntrl32* source, bool from_selection) {
    guarded([&] {
        if (!source) fail(ControlMessage::NullControl);
        source->require_image();
        if (paste_in) require_image();
        ZImage piece;
        if (from_selection) {
            if (source->sel_width_ <= 0 || source->sel_height_ <= 0) fail(ControlMessage::EmptySelection);
            piece = extract(source->image_, source->selection(), forms::resolve_color(source->BackColor));
        } else if (!paste_in) {
            piece = source->image_.clone();
        }
        const ZImage& part = (from_selection || !paste_in) ? piece : source->image_;
        if (paste_in) {
            if (part.bits() != image_.bits()) throw ZQzException(EngineCode::FormatMismatch);
            paste(image_, part, selection(), static_cast<qz::AssignMode>(assign_mode_));
            image_changed();
        } else {
            replace_image(std::move(piece), true);
        }
    });
}

void ZCntrl32::Rotate(double degrees, COLORREF color) {
    guarded([&] {
        require_image();
        replace_image(rotate(image_, degrees, color), true);
    });
}

void ZCntrl32::ReduceColors(int16_t colors, int16_t optimize, int16_t dither, int16_t no_bleed) {
    guarded([&] {
        require_image();
        ReduceOptions opt{optimize != 0, dither != 0, no_bleed != 0};
        reduce_request(image_, colors, opt.optimize);
        replace_image(ZColor::reduce_colors(image_, colors, opt), false);
    });
}

void ZCntrl32::IncreaseColors(int16_t bits) {
    guarded([&] {
        require_image();
        replace_image(increase_colors(image_, bits), false);
    });
}

namespace {
ZPalette palette_of(const ZCntrl32* other) {
    if (!other) fail(ControlMessage::NullControl);
    ZPalette pal = other->palette();
    if (pal.empty()) fail(ControlMessage::NoPalette);
    return pal;
}
}  // namespace

void ZCntrl32::RemapPal(ZCntrl32* other) {
    guarded([&] {
        ZPalette pal = palette_of(other);
        require_image();
        replace_image(remap_pal(image_, pal), false);
    });
}

void ZCntrl32::DitherPal(ZCntrl32* other) {
    guarded([&] {
        ZPalette pal = palette_of(other);
        require_image();
        replace_image(dither_pal(image_, pal), false);
    });
}

void ZCntrl32::CreatePalette(int16_t count, std::span<const int32_t> colors, bool keep_static) {
    guarded([&] {
        own_palette_ = create_palette(count, colors, keep_static);
        Change();
    });
}

void ZCntrl32::GetPalette(std::span<int32_t> out) {
    guarded([&] {
        std::vector<int32_t> table;
        if (!own_palette_.empty()) {
            for (COLORREF c : own_palette_.colors()) table.push_back(static_cast<int32_t>(c));
        } else {
            require_image();
            table = get_palette(image_);
        }
        std::copy_n(table.begin(), std::min(table.size(), out.size()), out.begin());
    });
}

COLORREF ZCntrl32::GetPalColor(int16_t index) {
    return guarded([&] {
        ZPalette pal = palette();
        if (pal.empty()) fail(ControlMessage::GetPaletteEntries);
        return get_pal_color(pal, index);
    });
}

void ZCntrl32::SetScreenPal() {
    guarded([&] {
        ZPalette pal = own_palette_.empty() ? (require_image(), screen_palette_for(image_))
                                            : screen_palette(own_palette_);
        std::vector<uint8_t> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * pal.size());
        auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(pal.size());
        for (int i = 0; i < pal.size(); ++i)
            lp->palPalEntry[i] =
                PALETTEENTRY{static_cast<BYTE>(GetRValue(pal[i])), static_cast<BYTE>(GetGValue(pal[i])),
                             static_cast<BYTE>(GetBValue(pal[i])), 0};
        HPALETTE hp = ::CreatePalette(lp);
        if (!hp) throw ZQzException(EngineCode::OutOfMemory);
        HDC screen = GetDC(nullptr);
        HPALETTE old = SelectPalette(screen, hp, 0);
        RealizePalette(screen);
        SelectPalette(screen, old, 0);
        ReleaseDC(nullptr, screen);
        DeleteObject(hp);
        invalidate();
    });
}

COLORREF ZCntrl32::GetColor(int16_t x, int16_t y) {
    return guarded([&] {
        require_image();
        return get_color(image_, x, y);
    });
}

}  // namespace qz

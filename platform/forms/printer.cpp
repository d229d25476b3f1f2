#include "platform/forms/printer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/forms/screen.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/picture_taker.h"
#include "platform/gdi/surface.h"

namespace forms {

namespace {

PrintService& service() {
    static PrintService s;
    return s;
}

// A device for when no print service is installed: geometry of an A4 sheet at 600 dpi
// with quarter-inch margins, nothing drawn, and every document a failure.
class NoDevice : public PrintDevice {
  public:
    int dpi() const override { return 600; }
    double sheet_width_twips() const override { return 210 / 25.4 * 1440; }
    double sheet_height_twips() const override { return 297 / 25.4 * 1440; }
    int printable_width_px() const override { return 4660; }
    int printable_height_px() const override { return 6717; }
    cairo_t* page() override { return nullptr; }
    void new_page() override {}
    bool started() const override { return false; }
    PrintOutcome end_doc() override {
        PrintOutcome o;
        o.status = PrintOutcome::Status::Failed;
        o.message = "No printer is available.";
        return o;
    }
    void kill_doc() override {}
};

std::shared_ptr<const gdi::FontInstance> font_at(const FontSpec& f, int dpi) {
    LOGFONTA lf;
    lf.lfHeight = -std::max(1L, std::lround(f.size * dpi / 72.0));
    lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = f.italic;
    lf.lfUnderline = f.underline;
    lf.lfStrikeOut = f.strikethrough;
    std::strncpy(lf.lfFaceName, f.name.c_str(), LF_FACESIZE - 1);
    if (auto inst = gdi::font_instance(lf)) return inst;
    // A face that is not installed prints in the default face, as a printer substitutes.
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    return gdi::font_instance(lf);
}

// The most pixels of the hDC layer put into the document for one area (about 1200 x 1000).
constexpr int64_t kMaxRasterPixels = 1200 * 1000;

// The lines of a text (CR LF, CR or LF separate them).
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        size_t nl = text.find_first_of("\r\n");
        if (nl == std::string_view::npos) break;
        lines.push_back(text.substr(0, nl));
        size_t skip = (text[nl] == '\r' && nl + 1 < text.size() && text[nl + 1] == '\n') ? 2 : 1;
        text.remove_prefix(nl + skip);
    }
    lines.push_back(text);
    return lines;
}

// A picture stretched into hDC goes on the sheet at its own resolution, scaled at output,
// each printer pixel showing the picture's pixel nearest to its centre as on the layer,
// however large the area it covers (a 300 x 220 picture printed across the sheet goes in as
// its 66,000 pixels, not as millions stretched); a picture shrunk, or one larger than the
// layer would put in, is left to the layer.
bool fits_at_own_resolution(const gdi::PlacedPicture& p) {
    const int64_t dw = p.dest.right - p.dest.left, dh = p.dest.bottom - p.dest.top;
    return p.width <= dw && p.height <= dh && int64_t(p.width) * p.height <= kMaxRasterPixels;
}

void paint_picture(cairo_t* cr, const gdi::PlacedPicture& p) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
        unsigned char* data = cairo_image_surface_get_data(picture);
        const int stride = cairo_image_surface_get_stride(picture);
        for (int y = 0; y < p.height; ++y)
            std::memcpy(data + static_cast<size_t>(y) * stride, p.pixels + static_cast<size_t>(y) * p.stride,
                        sizeof(uint32_t) * p.width);
        cairo_surface_mark_dirty(picture);
        const double dw = p.dest.right - p.dest.left, dh = p.dest.bottom - p.dest.top;
        cairo_save(cr);
        cairo_rectangle(cr, p.dest.left, p.dest.top, dw, dh);
        cairo_clip(cr);
        cairo_translate(cr, p.dest.left, p.dest.top);
        cairo_scale(cr, dw / p.width, dh / p.height);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(picture);
}

void set_source(cairo_t* cr, COLORREF c) {
    c = resolve_color(c);
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace

void install_print_service(PrintService s) {
    service() = std::move(s);
}

// ---- Printer.Font ------------------------------------------------------------------------------

std::string PrinterFont::get_Name() const {
    return owner_->font_.name;
}
void PrinterFont::set_Name(std::string v) {
    owner_->font_.name = std::move(v);
}
float PrinterFont::get_Size() const {
    return owner_->font_.size;
}
void PrinterFont::set_Size(float v) {
    if (!(v > 0) || v > 2048) rt::raise(rt::errnum::InvalidPropertyValue);
    owner_->font_.size = v;
}
bool PrinterFont::get_Bold() const {
    return owner_->font_.bold;
}
void PrinterFont::set_Bold(bool v) {
    owner_->font_.bold = v;
}
bool PrinterFont::get_Italic() const {
    return owner_->font_.italic;
}
void PrinterFont::set_Italic(bool v) {
    owner_->font_.italic = v;
}
bool PrinterFont::get_Underline() const {
    return owner_->font_.underline;
}
void PrinterFont::set_Underline(bool v) {
    owner_->font_.underline = v;
}
bool PrinterFont::get_Strikethrough() const {
    return owner_->font_.strikethrough;
}
void PrinterFont::set_Strikethrough(bool v) {
    owner_->font_.strikethrough = v;
}

// ---- The printer ---------------------------------------------------------------------------------

PrinterObject::PrinterObject() {
    reset();
}
PrinterObject::~PrinterObject() {
    drop_raster();
}

PrinterObject& Printer() {
    static PrinterObject printer;
    return printer;
}

void PrinterObject::reset() {
    if (device_) device_->kill_doc();
    end_document();
    announce_ = true;
    last_ = PrintOutcome{};
    last_.status = PrintOutcome::Status::Empty;
    setup_ = PrinterSetup{};
}

void PrinterObject::set_setup(PrinterSetup setup) {
    if (setup.copies < 1) setup.copies = 1;
    setup_ = std::move(setup);
    // A document already begun keeps its destination; an idle device is made anew.
    if (device_ && !device_->started()) device_.reset();
}

PrintDevice* PrinterObject::device() const {
    if (!device_) {
        if (service().open) device_ = service().open(setup_);
        if (!device_) device_ = std::make_unique<NoDevice>();
    }
    return device_.get();
}

cairo_t* PrinterObject::page() {
    return device()->page();
}
int PrinterObject::dpi() const {
    return std::max(1, device()->dpi());
}

double PrinterObject::px_per_unit_x() const {
    switch (scale_mode_) {
        case vbPixels:
            return 1.0;
        case vbPoints:
            return dpi() / 72.0;
        case vbUser:
            return user_width_ != 0 ? device()->printable_width_px() / user_width_ : 1.0;
        default:
            return dpi() / 1440.0;
    }
}
double PrinterObject::px_per_unit_y() const {
    switch (scale_mode_) {
        case vbPixels:
            return 1.0;
        case vbPoints:
            return dpi() / 72.0;
        case vbUser:
            return user_height_ != 0 ? device()->printable_height_px() / user_height_ : 1.0;
        default:
            return dpi() / 1440.0;
    }
}
double PrinterObject::to_px_x(double v) const {
    return (v - scale_left_) * px_per_unit_x();
}
double PrinterObject::to_px_y(double v) const {
    return (v - scale_top_) * px_per_unit_y();
}
double PrinterObject::from_px_x(double px) const {
    return px / px_per_unit_x() + scale_left_;
}
double PrinterObject::from_px_y(double px) const {
    return px / px_per_unit_y() + scale_top_;
}

float PrinterObject::get_CurrentX() const {
    return static_cast<float>(from_px_x(x_px_));
}
void PrinterObject::set_CurrentX(float v) {
    x_px_ = to_px_x(v);
}
float PrinterObject::get_CurrentY() const {
    return static_cast<float>(from_px_y(y_px_));
}
void PrinterObject::set_CurrentY(float v) {
    y_px_ = to_px_y(v);
}

int16_t PrinterObject::get_ScaleMode() const {
    return scale_mode_;
}
void PrinterObject::set_ScaleMode(int16_t m) {
    if (m < vbUser || m > vbPixels) rt::raise(rt::errnum::InvalidPropertyValue);
    if (m == vbUser) {
        if (scale_mode_ != vbUser) {
            user_width_ = get_ScaleWidth();
            user_height_ = get_ScaleHeight();
        }
    } else {
        scale_left_ = scale_top_ = 0;
    }
    scale_mode_ = m;
}
float PrinterObject::get_ScaleLeft() const {
    return static_cast<float>(scale_left_);
}
void PrinterObject::set_ScaleLeft(float v) {
    scale_left_ = v;
}
float PrinterObject::get_ScaleTop() const {
    return static_cast<float>(scale_top_);
}
void PrinterObject::set_ScaleTop(float v) {
    scale_top_ = v;
}
float PrinterObject::get_ScaleWidth() const {
    return static_cast<float>(device()->printable_width_px() / px_per_unit_x());
}
float PrinterObject::get_ScaleHeight() const {
    return static_cast<float>(device()->printable_height_px() / px_per_unit_y());
}
void PrinterObject::set_ScaleWidth(float w) {
    if (w == 0) rt::raise(rt::errnum::InvalidPropertyValue);
    if (scale_mode_ != vbUser) user_height_ = get_ScaleHeight();
    user_width_ = w;
    scale_mode_ = vbUser;
}
void PrinterObject::set_ScaleHeight(float h) {
    if (h == 0) rt::raise(rt::errnum::InvalidPropertyValue);
    if (scale_mode_ != vbUser) user_width_ = get_ScaleWidth();
    user_height_ = h;
    scale_mode_ = vbUser;
}
float PrinterObject::get_Width() const {
    return static_cast<float>(device()->sheet_width_twips());
}
float PrinterObject::get_Height() const {
    return static_cast<float>(device()->sheet_height_twips());
}
float PrinterObject::get_TwipsPerPixelX() const {
    return static_cast<float>(1440.0 / dpi());
}
float PrinterObject::get_TwipsPerPixelY() const {
    return static_cast<float>(1440.0 / dpi());
}

std::string PrinterObject::get_FontName() const {
    return Font.Name;
}
void PrinterObject::set_FontName(std::string v) {
    Font.Name = std::move(v);
}
float PrinterObject::get_FontSize() const {
    return Font.Size;
}
void PrinterObject::set_FontSize(float v) {
    Font.Size = v;
}
bool PrinterObject::get_FontBold() const {
    return Font.Bold;
}
void PrinterObject::set_FontBold(bool v) {
    Font.Bold = v;
}
bool PrinterObject::get_FontItalic() const {
    return Font.Italic;
}
void PrinterObject::set_FontItalic(bool v) {
    Font.Italic = v;
}
bool PrinterObject::get_FontUnderline() const {
    return Font.Underline;
}
void PrinterObject::set_FontUnderline(bool v) {
    Font.Underline = v;
}
bool PrinterObject::get_FontStrikethru() const {
    return Font.Strikethrough;
}
void PrinterObject::set_FontStrikethru(bool v) {
    Font.Strikethrough = v;
}
COLORREF PrinterObject::get_ForeColor() const {
    return fore_color_;
}
void PrinterObject::set_ForeColor(COLORREF c) {
    fore_color_ = c;
}
int16_t PrinterObject::get_DrawWidth() const {
    return draw_width_;
}
void PrinterObject::set_DrawWidth(int16_t w) {
    if (w < 1) rt::raise(rt::errnum::InvalidPropertyValue);
    draw_width_ = w;
}
int16_t PrinterObject::get_Copies() const {
    return setup_.copies;
}
void PrinterObject::set_Copies(int16_t n) {
    if (n < 1) rt::raise(rt::errnum::InvalidPropertyValue);
    setup_.copies = n;
}
std::string PrinterObject::get_DeviceName() const {
    return service().device_name ? service().device_name(setup_) : std::string{};
}
int16_t PrinterObject::get_Page() const {
    return page_;
}

// ---- Text ---------------------------------------------------------------------------------------

std::shared_ptr<const gdi::FontInstance> PrinterObject::current_font() const {
    // Text is measured character by character by the page layouts: the font of the last
    // look-up serves until the font or the resolution changes.
    const int d = dpi();
    if (!cached_font_ || !(cached_spec_ == font_) || cached_dpi_ != d) {
        cached_font_ = font_at(font_, d);
        cached_spec_ = font_;
        cached_dpi_ = d;
    }
    return cached_font_;
}

float PrinterObject::TextWidth(std::string_view text) const {
    auto f = current_font();
    if (!f) return 0;
    if (text.find_first_of("\r\n") == std::string_view::npos)
        return static_cast<float>(f->text_width(text.data(), static_cast<int>(text.size())) /
                                  px_per_unit_x());
    int widest = 0;
    for (std::string_view line : lines_of(text))
        widest = std::max(widest, f->text_width(line.data(), static_cast<int>(line.size())));
    return static_cast<float>(widest / px_per_unit_x());
}

float PrinterObject::TextHeight(std::string_view text) const {
    auto f = current_font();
    if (!f) return 0;
    return static_cast<float>(double(f->height) * lines_of(text).size() / px_per_unit_y());
}

void PrinterObject::text_out(std::string_view text) {
    if (text.empty()) return;
    auto f = current_font();
    if (!f) return;
    // A line that would run off the sheet goes to the top of the next one. A line placed to
    // end right at the printable bottom (computed from the scale in single precision) stays.
    if (y_px_ > 0 && y_px_ + f->height > device()->printable_height_px() + 0.5) {
        NewPage();
        y_px_ = 0;
    }
    const int width = f->text_width(text.data(), static_cast<int>(text.size()));
    if (cairo_t* cr = page()) {
        flush_raster();
        std::vector<cairo_glyph_t> glyphs;
        glyphs.reserve(text.size());
        const double baseline = y_px_ + f->ascent;
        double pen = x_px_;
        for (char ch : text) {
            auto b = static_cast<unsigned char>(ch);
            if (f->draws(b)) glyphs.push_back(cairo_glyph_t{f->glyph(b), pen, baseline});
            pen += f->advance(b);
        }
        cairo_save(cr);
        cairo_set_scaled_font(cr, f->scaled_font());
        set_source(cr, fore_color_);
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        if (font_.underline)
            cairo_rectangle(cr, x_px_, baseline + f->underline_offset, width,
                            std::max(1, f->underline_thickness));
        if (font_.strikethrough)
            cairo_rectangle(cr, x_px_, baseline - f->strike_offset, width, std::max(1, f->strike_thickness));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    x_px_ += width;
}

void PrinterObject::new_line() {
    auto f = current_font();
    y_px_ += f ? f->height : 0;
    x_px_ = 0;
}

void PrinterObject::Print(std::initializer_list<PrintItem> items) {
    bool ended_with_sep = false;
    for (const PrintItem& it : items) {
        std::vector<std::string_view> lines = lines_of(it.text);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) new_line();
            text_out(lines[i]);
        }
        ended_with_sep = it.sep != 0;
        if (it.sep == ',') {
            // Print zones are 14 columns of the average character, as on the screen.
            auto f = current_font();
            double zone = f ? f->text_width("00000000000000", 14) : 0;
            if (zone > 0) x_px_ = (std::floor(x_px_ / zone + 1e-9) + 1) * zone;
        }
    }
    if (!ended_with_sep) new_line();
}
void PrinterObject::Print(std::string_view text) {
    Print({PrintItem{std::string(text), 0}});
}
void PrinterObject::PrintOn(std::string_view text) {
    Print({PrintItem{std::string(text), ';'}});
}

// ---- Lines and boxes --------------------------------------------------------------------------

void PrinterObject::Line(float x1, float y1, float x2, float y2, int64_t color, Box box) {
    const double ax = to_px_x(x1), ay = to_px_y(y1), bx = to_px_x(x2), by = to_px_y(y2);
    if (cairo_t* cr = page()) {
        flush_raster();
        cairo_save(cr);
        set_source(cr, color < 0 ? fore_color_ : static_cast<COLORREF>(color));
        const double w = draw_width_;
        if (box == Box::BF) {
            // A filled box covers both corners' pixels.
            cairo_rectangle(cr, std::min(ax, bx), std::min(ay, by), std::abs(bx - ax) + 1,
                            std::abs(by - ay) + 1);
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, w);
            if (box == Box::B) {
                cairo_rectangle(cr, std::min(ax, bx) + w / 2, std::min(ay, by) + w / 2, std::abs(bx - ax),
                                std::abs(by - ay));
            } else {
                cairo_move_to(cr, ax + 0.5, ay + 0.5);
                cairo_line_to(cr, bx + 0.5, by + 0.5);
            }
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    x_px_ = bx;
    y_px_ = by;
}

void PrinterObject::LineTo(float x2, float y2, int64_t color, Box box) {
    Line(get_CurrentX(), get_CurrentY(), x2, y2, color, box);
}

// ---- The device context for pictures -----------------------------------------------------------

HDC PrinterObject::get_hDC() const {
    auto* self = const_cast<PrinterObject*>(this);
    if (!self->page()) return nullptr;
    if (!raster_) {
        // A whole sheet at printer resolution, of which most jobs draw on little or nothing
        // (pictures go on the sheet by themselves): its memory is backed where it is drawn.
        raster_ = gdi::Surface::create(device()->printable_width_px(), device()->printable_height_px(),
                                       gdi::Surface::Backing::AsDrawn);
        if (!raster_) return nullptr;
        raster_dc_ = gdi::create_surface_dc(raster_.get());
        gdi::track_drawn_area(raster_dc_);
        gdi::set_picture_taker(raster_dc_, [self](const gdi::PlacedPicture& p) {
            cairo_t* cr = self->page();
            if (!cr || !fits_at_own_resolution(p)) return false;
            self->flush_raster();  // what was drawn into the layer before lies under the picture
            paint_picture(cr, p);
            return true;
        });
    }
    raster_used_ = true;
    return raster_dc_;
}

// Puts what was drawn into hDC on the sheet: the smallest rectangle holding every
// drawn (opaque) pixel, as one image at printer resolution; the layer is cleared. Only
// the area the drawing calls changed is searched: the layer is a whole sheet at printer
// resolution, most of it untouched.
void PrinterObject::flush_raster() {
    if (!raster_ || !raster_used_) return;
    raster_used_ = false;
    const RECT drawn = gdi::take_drawn_area(raster_dc_);
    if (drawn.right <= drawn.left || drawn.bottom <= drawn.top) return;
    gdi::Surface& s = *raster_;
    s.flush();
    const int w = s.width();
    const int x0 = std::clamp<int>(drawn.left, 0, w), x1 = std::clamp<int>(drawn.right, 0, w);
    const int y0 = std::clamp<int>(drawn.top, 0, s.height()),
              y1 = std::clamp<int>(drawn.bottom, 0, s.height());
    if (x0 >= x1 || y0 >= y1) return;
    int top = -1, bottom = -1, left = x1, right = -1;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row = s.row(y);
        int l = x0;
        while (l < x1 && row[l] == 0) ++l;
        if (l == x1) continue;
        if (top < 0) top = y;
        bottom = y;
        int r = x1 - 1;
        while (row[r] == 0) --r;
        left = std::min(left, l);
        right = std::max(right, r);
    }
    if (top < 0) return;
    const int bw = right - left + 1, bh = bottom - top + 1;
    cairo_t* cr = page();
    if (cr) {
        // A large area goes into the document at a lower resolution, one pixel for each
        // step x step block, so that a picture stretched across the sheet does not make a
        // document of tens of megabytes; pictures of the screen's resolution lose nothing.
        int step = 1;
        while (int64_t(bw / step) * (bh / step) > kMaxRasterPixels) ++step;
        const int pw = std::max(1, bw / step), ph = std::max(1, bh / step);
        cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
        if (cairo_surface_status(part) == CAIRO_STATUS_SUCCESS) {
            unsigned char* data = cairo_image_surface_get_data(part);
            const int stride = cairo_image_surface_get_stride(part);
            for (int y = 0; y < ph; ++y) {
                const uint32_t* from = s.row(top + y * step + step / 2) + left + step / 2;
                auto* to = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
                if (step == 1)
                    std::memcpy(to, from, sizeof(uint32_t) * pw);
                else
                    for (int x = 0; x < pw; ++x) to[x] = from[x * step];
            }
            cairo_surface_mark_dirty(part);
            cairo_save(cr);
            cairo_translate(cr, left, top);
            cairo_scale(cr, double(bw) / pw, double(bh) / ph);
            cairo_set_source_surface(cr, part, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(part);
    }
    for (int y = top; y <= bottom; ++y) std::memset(s.row(y) + left, 0, sizeof(uint32_t) * bw);
    s.mark_dirty();
}

void PrinterObject::drop_raster() {
    if (raster_dc_) DeleteDC(raster_dc_);
    raster_dc_ = nullptr;
    raster_.reset();
    raster_used_ = false;
}

// ---- Sheets and documents ----------------------------------------------------------------------

void PrinterObject::NewPage() {
    flush_raster();
    device()->new_page();
    ++page_;
    x_px_ = y_px_ = 0;
}

// Every document starts as the first one of the run: a font, scale or colour that one job
// left would otherwise move or restyle what the next job prints.
void PrinterObject::end_document() {
    device_.reset();
    drop_raster();
    cached_font_.reset();
    x_px_ = y_px_ = 0;
    scale_mode_ = vbTwips;
    scale_left_ = scale_top_ = 0;
    user_width_ = user_height_ = 0;
    font_ = FontSpec{};
    font_.name = "Arial";
    font_.size = 10;
    fore_color_ = 0;
    draw_width_ = 1;
    page_ = 1;
}

void PrinterObject::EndDoc() {
    flush_raster();
    last_ = device()->end_doc();
    end_document();
    if (!announce_ || last_.status == PrintOutcome::Status::Empty) return;
    MsgBox(last_.message, last_.ok() ? vbInformation : vbCritical);
}

void PrinterObject::KillDoc() {
    if (device_) device_->kill_doc();
    end_document();
}

}  // namespace forms

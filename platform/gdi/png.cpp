#include "platform/gdi/png.h"

#include <algorithm>
#include <cstdlib>

namespace gdi {

bool save_png(const Surface& surface, const std::string& path) {
    cairo_surface_flush(surface.cairo());
    return cairo_surface_write_to_png(surface.cairo(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> encode_png(const Surface& surface) {
    cairo_surface_flush(surface.cairo());
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, surface.width(), surface.height());
    cairo_t* cr = cairo_create(rgb);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface.cairo(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<uint8_t> out;
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* v = static_cast<std::vector<uint8_t>*>(closure);
        v->insert(v->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(rgb, append, &out) != CAIRO_STATUS_SUCCESS) out.clear();
    cairo_surface_destroy(rgb);
    return out;
}

std::unique_ptr<Surface> load_png(const std::string& path) {
    cairo_surface_t* img = cairo_image_surface_create_from_png(path.c_str());
    std::unique_ptr<Surface> out;
    if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
        out = Surface::create(cairo_image_surface_get_width(img), cairo_image_surface_get_height(img));
        if (out) {
            cairo_t* cr = cairo_create(out->cairo());
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
    }
    cairo_surface_destroy(img);
    return out;
}

SurfaceDiff diff_surfaces(const Surface& a, const Surface& b, int tolerance) {
    SurfaceDiff d;
    if (a.width() != b.width() || a.height() != b.height()) return d;
    d.same_size = true;
    cairo_surface_flush(a.cairo());
    cairo_surface_flush(b.cairo());
    for (int y = 0; y < a.height(); ++y) {
        const uint32_t* ra = a.row(y);
        const uint32_t* rb = b.row(y);
        for (int x = 0; x < a.width(); ++x) {
            int worst = 0;
            for (int sh = 0; sh < 24; sh += 8)
                worst = std::max(worst, std::abs(static_cast<int>((ra[x] >> sh) & 0xFF) -
                                                 static_cast<int>((rb[x] >> sh) & 0xFF)));
            d.max_channel_diff = std::max(d.max_channel_diff, worst);
            if (worst > tolerance) ++d.pixels_over;
        }
    }
    return d;
}

bool compare_surfaces(const Surface& a, const Surface& b, int tolerance) {
    SurfaceDiff d = diff_surfaces(a, b, tolerance);
    return d.same_size && d.pixels_over == 0;
}

}  // namespace gdi

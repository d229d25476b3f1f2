// The world-map markers: a red three-ring marker on "maplll.jpg" at the page's latitude
// and longitude, and on "maplwmap.jpg" at the position stored for the page's title in
// mapdata.dat.
#include <cmath>

#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/profile.h"
#include "platform/runtime/text.h"
#include "shell/shell_state.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"

namespace {

// The y of each whole degree of northern latitude on the 600 x 440 map.
constexpr int16_t kLatitudeRow[91] = {
    220, 218, 217, 215, 213, 211, 210, 208, 206, 204, 202, 201, 199, 198, 196, 194, 193, 191, 189,
    188, 186, 184, 183, 181, 179, 178, 176, 174, 172, 170, 168, 166, 164, 163, 161, 159, 157, 155,
    153, 151, 149, 147, 145, 143, 141, 139, 137, 135, 133, 131, 129, 127, 125, 123, 121, 118, 116,
    114, 111, 108, 106, 103, 100, 98,  95,  92,  90,  87,  84,  80,  77,  74,  71,  67,  64,  60,
    57,  54,  51,  48,  44,  40,  36,  32,  28,  24,  19,  14,  9,   4,   0};

// The degrees before the first degree sign, rounded halves to even; 0 when there are none.
int degrees(const std::string& text) {
    const size_t sign = text.find('\xB0');
    if (sign == std::string::npos) return 0;
    int value = 0;
    RT_SKIP(value = rt::CInt(text.substr(0, sign)));
    return value;
}

void draw_marker(chapter_form::Picbuf& c, int x, int y) {
    RT_SKIP(c.DrawWidth = 2);
    RT_SKIP(c.DrawStyle = 0);
    RT_SKIP(c.ForeColor = 255);
    RT_SKIP(c.FillColor = 255);
    for (int size : {4, 12, 20}) {
        RT_SKIP(c.SelectTop = int16_t(y - size / 2));
        RT_SKIP(c.SelectLeft = int16_t(x - size / 2));
        RT_SKIP(c.SelectHeight = int16_t(size));
        RT_SKIP(c.SelectWidth = int16_t(size));
        RT_SKIP(c.FillStyle = size == 4 ? 0 : 1);
        RT_SKIP(c.RoundRect(int16_t(size), int16_t(size)));
    }
}

}  // namespace

namespace viewer {

MapPoint latlong_point(std::string& first, std::string& second) {
    if (second.find('N') != std::string::npos || second.find('S') != std::string::npos)
        std::swap(first, second);
    const bool north = first.find('N') != std::string::npos;
    const bool east = second.find('E') != std::string::npos;
    const int latitude = degrees(first), longitude = degrees(second);
    const int row = latitude >= 0 && latitude <= 90 ? kLatitudeRow[latitude] : latitude;
    const int n = int(std::nearbyint(longitude * 1.66666666667));
    return {east ? 300 + n : 300 - n, north ? row : 440 - row};
}

std::optional<MapPoint> stored_map_point(const std::string& value, int twips_per_pixel) {
    const size_t dash = value.find('-');
    if (value.empty() || dash == std::string::npos || twips_per_pixel <= 0) return std::nullopt;
    // Each part divided and rounded to whole pixels, halves to even; a value beyond the
    // range of the image control's positions (error 6) gives no marker.
    int16_t x = 0, y = 0;
    if (!RT_SKIP(x = rt::CInt(rt::Val(value.substr(0, dash)) / twips_per_pixel)) ||
        !RT_SKIP(y = rt::CInt(rt::Val(value.substr(dash + 1)) / twips_per_pixel)))
        return std::nullopt;
    return MapPoint{x, y};
}

void mark_world_map() {
    auto& buffer = chapter().Picbuf2;
    if (rt::LCase(PictureFile).ends_with("maplll.jpg")) {
        // A page without a coordinate field of its own gets no marker.
        if (PageHasCoordinates != -1) return;
        MARK_LATLONG(CoordinateText1, CoordinateText2);
    } else if (rt::LCase(PictureFile).ends_with("maplwmap.jpg")) {
        std::string value(128, '\0');
        uint32_t n = 0;
        RT_SKIP(n = GetPrivateProfileStringA("MAPDATA", "\"" + PageTitle + "\"", "", value, 128,
                                             AppPath + "\\mapdata.dat"));
        value.resize(std::min<size_t>(n, value.size()));
        if (auto point = stored_map_point(value, TwipsPerPixel)) draw_marker(buffer, point->x, point->y);
    }
}

}  // namespace viewer

void MARK_LATLONG(std::string& first, std::string& second) {
    const viewer::MapPoint point = viewer::latlong_point(first, second);
    RT_SKIP({
        std::string& caption = MediaItems(MediaIndex, 2);
        if (caption.find("Andromeda") == std::string::npos) caption += "\\H\\BDiagram:\\b Andromeda";
    });
    draw_marker(chapter().Picbuf2, point.x, point.y);
}

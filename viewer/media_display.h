// The media element display's helpers: the picture loader, the caption strip and the
// caption text they share.
#pragma once

#include <optional>
#include <string>

namespace viewer {
// A caption as the strip shows it: without the italic, bold, colour and centring codes, and
// cut before its first heading code.
std::string caption_strip_text(std::string caption);
// A picture name as it is stored: "x\abcd1234.jpg" names pics\abcd\abcd1234.jpg; a name
// without a backslash stays. Names that would leave the pictures folder give "".
std::string picture_path_name(const std::string& name);

// A point on the 600 x 440 world map, in pixels.
struct MapPoint {
    int x = 0, y = 0;
};
// The map point of a latitude and a longitude text (such as 33°S and 151°E); the texts
// are swapped first when the second is the latitude.
MapPoint latlong_point(std::string& first, std::string& second);
// The point of a stored map position "x-y" in twips; none when the value has no "-" or a
// number is not one.
std::optional<MapPoint> stored_map_point(const std::string& value, int twips_per_pixel);
// Marks the world map just loaded into chapter.Picbuf2 (either map; other pictures stay).
void mark_world_map();
// The caption window unloaded and, unless the article text is hidden, opened afresh by the
// picture bar's caption command with the shown element's caption; the picture bar's
// selection is emptied first, so that its release handling repaints no pressed button.
void reopen_caption_window();
}  // namespace viewer

// Loads the picture named by PictureFile from the pictures folder into chapter.Picbuf2 at
// a 1:1 zoom (".wpf" as TIFF; other extensions than "jpg", "bmp" and "wpf" load nothing),
// frees the pane and the movie and retries when memory runs out, marks the world maps and
// fits the colours of pictures under 8 bits and, on 256-colour displays, over 8 bits.
void LOAD_PICTURE_FILE();

// Marks a latitude and longitude on the world map in chapter.Picbuf2 and adds the
// diagram heading to the current element's caption.
void MARK_LATLONG(std::string& first, std::string& second);

// Writes the picture counter and the caption (the current element's when empty) into the
// picture toolbar strip picbar, cut with "..." to the room beside or under its buttons.
void DRAW_CAPTION_STRIP(const std::string& caption);

namespace viewer {
// The width (pixels) of the picture toolbar strip that shows all its buttons and, beside
// them, a picture counter up to "10 of 10".
int picture_bar_pixels();
}  // namespace viewer

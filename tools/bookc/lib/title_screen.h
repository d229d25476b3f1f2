// The title screen's pictures: the title picture in its two layouts (program folder) and
// the ten frames of the turning globe for each (picture folder).
#pragma once
#include <filesystem>

namespace bookc {

// 256fron8.bmp (800 x 600) and 256front.bmp (640 x 480) in `program`; globe00.bmp to
// globe09.bmp and aglobe00.bmp to aglobe09.bmp in `data`/pics. All palettised on the
// book's palette, so that the frames go into the title picture as they are.
void render_title_screen(const std::filesystem::path& program, const std::filesystem::path& data);

}  // namespace bookc

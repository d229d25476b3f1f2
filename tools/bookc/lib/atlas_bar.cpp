// The atlas bar of the article window: seven tabs, one per aspect of a country, side by
// side within 257 pixels; the window finds the tab under the pointer by these edges.
#include <string>
#include <vector>

#include "compile.h"
#include "files.h"
#include "image.h"

namespace bookc {

void render_atlas_bar(const std::filesystem::path& program) {
    // Right edges (included) of the tabs, and their short labels.
    static const std::vector<int> kRights = {37, 75, 111, 150, 189, 224, 257};
    static const std::vector<std::string> kLabels = {"GEO",   "PEOPLE", "GOVT", "TRANS",
                                                     "COMMS", "DEF",    "ECON"};
    const int height = 36;
    Image img(kRights.back() + 1, height);
    img.vertical_gradient({225, 232, 250}, {120, 140, 200});
    int left = 0;
    for (size_t i = 0; i < kRights.size(); ++i) {
        int w = kRights[i] - left + 1;
        img.bevel(left, 1, w, height - 2, true);
        int lw = Image::text_width(kLabels[i], 1);
        img.text(left + (w - lw) / 2, height / 2 - 3, kLabels[i], 1, {0, 0, 128});
        left = kRights[i] + 1;
    }
    write_file(program / "atlas.bmp", encode_bmp24(img));
}

}  // namespace bookc

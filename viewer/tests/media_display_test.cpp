// The media display's pure steps: the stored picture name, the caption as the strip shows
// it and the world-map positions.
#include <gtest/gtest.h>

#include "viewer/media_display.h"

using namespace viewer;

namespace {

TEST(PicturePathName, SubFoldersByTheFirstFourCharactersAndNothingOutsideTheFolder) {
    const struct {
        const char* stored;
        const char* path;
    } cases[] = {
        {"saturn.jpg", "saturn.jpg"},
        {"x\\abcd1234.jpg", "abcd\\abcd1234.jpg"},
        {"a\\b\\merc0001.jpg", "merc\\merc0001.jpg"},
        {"x*\\sky.jpg", "sky.\\sky.jpg"},
        {"../etc/passwd.jpg", ""},
        {"/etc/x.jpg", ""},
        {"\\pics\\..", ""},
        {"C:x.jpg", ""},
        {"\\root.jpg", "root\\root.jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(picture_path_name(c.stored), c.path) << c.stored;
}

TEST(CaptionStripText, CodesGoAndTheHeadingIsCut) {
    EXPECT_EQ(caption_strip_text("\\BLion\\b \\Ifrom Kenya\\i"), "Lion from Kenya");
    EXPECT_EQ(caption_strip_text("\\BSaturn\\b and rings\\H\\BDiagram:\\b Andromeda"), "Saturn and rings");
    EXPECT_EQ(caption_strip_text("\\1\\2\\c"), "");
}

TEST(WorldMap, LatitudeAndLongitudeToPixels) {
    const std::string deg = "\xB0";
    const struct {
        std::string first, second;
        int x, y;
    } cases[] = {
        {"33" + deg + "S", "151" + deg + "E", 552, 277},
        {"151" + deg + "E", "33" + deg + "S", 552, 277},
        {"0" + deg + "N", "0" + deg + "E", 300, 220},
        {"90" + deg + "N", "0" + deg + "E", 300, 0},
        {"90" + deg + "S", "0" + deg + "E", 300, 440},
        {"0" + deg + "N", "74" + deg + "W", 177, 220},
        {"0" + deg + "N", "180" + deg + "E", 600, 220},
        {"95" + deg + "N", "0" + deg + "E", 300, 95},
        {"95" + deg + "S", "0" + deg + "E", 300, 345},
        {"40n", "10E", 300, 220},  // no degree sign: 0 degrees; lower-case n is south
        {"", "", 300, 220},
    };
    for (auto c : cases) {
        const MapPoint point = latlong_point(c.first, c.second);
        EXPECT_EQ(point.x, c.x) << c.first << " " << c.second;
        EXPECT_EQ(point.y, c.y) << c.first << " " << c.second;
    }
    std::string a = "151" + deg + "E", b = "33" + deg + "S";
    latlong_point(a, b);
    EXPECT_EQ(a, "33" + deg + "S");
}

TEST(WorldMap, StoredPositionsInTwips) {
    ASSERT_TRUE(stored_map_point("4500-3000", 15));
    EXPECT_EQ(stored_map_point("4500-3000", 15)->x, 300);
    EXPECT_EQ(stored_map_point("4500-3000", 15)->y, 200);
    EXPECT_EQ(stored_map_point("30-18", 12)->x, 2);  // 2.5 to even
    EXPECT_EQ(stored_map_point("30-18", 12)->y, 2);  // 1.5 to even
    EXPECT_FALSE(stored_map_point("4500", 15));
    EXPECT_FALSE(stored_map_point("", 15));
    // Positions beyond the image control's range give no marker.
    EXPECT_EQ(stored_map_point("491505-0", 15)->x, 32767);
    for (const char* value : {"491520-0", "1e300-5", "5-1e300", "0--1e300"})
        EXPECT_FALSE(stored_map_point(value, 15)) << value;
}

}  // namespace

// The main window on the headless screen with the program's state at its start, 15 twips
// per pixel, and a picture toolbar image whose palette holds the chart colours.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "tests/support/harness.h"
#include "viewer/viewer_state.h"

namespace charts_test {

// The chart palette's named entries and their colours (&HBBGGRR).
struct Entry {
    int16_t index;
    COLORREF colour;
};
inline constexpr std::array<Entry, 9> ChartEntries{{{37, 0x808080},
                                                    {40, 0x00FFFF},
                                                    {69, 0x408080},
                                                    {83, 0xFF00FF},
                                                    {244, 0x00C000},
                                                    {250, 0x00FF00},
                                                    {251, 0xFFFF00},
                                                    {253, 0xFF8000},
                                                    {254, 0x0080FF}}};

class ChartsFixture : public ::testing::Test {
  protected:
    forms::harness::OwnWindowsFolder windows_folder;
    std::unique_ptr<forms::harness::Program> screen;

    void SetUp() override {
        program::reset();
        screen = std::make_unique<forms::harness::Program>();
        chapter();  // its load reads the settings
        TwipsPerPixel = 15;
        SmallPictures = 0;
        BusyFlag = 0;
        // A palette of a colour cube with black, navy, white, red and blue, and the
        // chart's entries.
        std::array<int32_t, 256> pal{};
        for (int i = 0; i < 216; ++i) {
            const int r = (i % 6) * 51, g = (i / 6 % 6) * 51, b = (i / 36) * 51;
            pal[i + 20] = r + 256 * g + 65536 * b;
        }
        pal[0] = 0;
        pal[1] = 0x800000;
        pal[2] = 0xFFFFFF;
        pal[3] = 0x0000FF;
        pal[4] = 0xFF0000;
        for (auto e : ChartEntries) pal[e.index] = static_cast<int32_t>(e.colour);
        auto& bar = chapter().picbar;
        bar.Init(8, 64, 16, 0);
        bar.CreatePalette(256, pal, false);
    }

    void TearDown() override {
        program::reset();
        screen.reset();
    }

    // The chart page's text as the page display builds it.
    static void set_page(const std::string& block, const std::string& heading = "Heading",
                         const std::string& footer = "") {
        PageHeading = heading;
        PageFooter = footer;
        PageText = "\\H" + heading + "\\h\\b\\p" + block + (footer.empty() ? "" : footer + "\\p");
    }
};

}  // namespace charts_test

// The rules of the presentation and printing that stand apart from the windows: the
// documentary duration, the timed step across the tick wrap, and the title page's print box.
#include <gtest/gtest.h>

#include <string>

#include "projects/slide_show.h"

namespace {

TEST(DocumentaryDuration, TextsGiveSecondsOrTheirMessage) {
    const std::string illegal = "Illegal time interval entered.";
    const std::string range = "The time interval for a slide show must be between 1 and 300 seconds.";
    struct Case {
        const char* text;
        int32_t seconds;
        std::string message;
    };
    const Case cases[] = {
        {"5", 5, ""},        {"300", 300, ""},   {"1", 1, ""},
        {"2.5", 2, ""},      {"3.5", 4, ""},     {" 7 ", 7, ""},
        {"301", 0, range},   {"0", 0, range},    {"-5", 0, range},
        {"0.5", 0, range},   {"1e10", 0, range}, {"99999999999", 0, range},
        {"abc", 0, illegal}, {"", 0, illegal},   {"5 seconds", 0, illegal},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(projects::duration_seconds(c.text, message), c.seconds) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }
}

TEST(TimedStep, EndsOnceItsTimeHasPassedAcrossTheTickWrap) {
    struct Case {
        uint32_t start, duration, now;
        bool over;
    };
    const Case cases[] = {
        {1000, 5000, 6000, false},
        {1000, 5000, 6001, true},
        {0xFFFFF000u, 5000, 200, false},  // wrapped: 4296 ms elapsed
        {0xFFFFF000u, 5000, 1000, true},  // wrapped: 5096 ms elapsed
        {0x7FFFFF00u, 5000, 0x80001000u, false},
        {0x7FFFFF00u, 5000, 0x80001400u, true},
        {0x00000100u, 5000, 0x80001600u, true},  // a start kept without its top bit
        {5000, 2000, 4000, false},               // the previous step's tick
        {5000, 2000, 7001, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(projects::step_elapsed(c.start, c.duration, c.now), c.over) << c.start << " " << c.now;
}

TEST(TitlePrintBox, WorkedExamplesAndBounds) {
    // A printable area of 2400 x 3000 printer pixels, 4.8 twips a pixel, 13200 twips of room.
    struct Case {
        int32_t w, h;
        double room;
        int16_t left, top, width, height;
        double factor;
    };
    const Case cases[] = {
        {480, 360, 13200, 220, 780, 1920, 1440, 4},     // f 4 by width
        {300, 600, 13200, 580, 300, 1200, 2400, 4},     // 7 by width, 4 by height
        {10, 10, 13200, 930, 1250, 500, 500, 50},       // at most 50
        {4000, 100, 13200, 100, 1473, 2160, 54, 0.54},  // too wide at 1: scaled to fit
        {100, 5000, 13200, 1152, 125, 55, 2750, 0.55},  // too tall at 1: scaled to fit
    };
    for (const Case& c : cases) {
        const projects::PrintBox b = projects::title_print_box(c.w, c.h, 2400, 3000, c.room, 4.8, 0);
        EXPECT_EQ(b.left, c.left) << c.w << "x" << c.h;
        EXPECT_EQ(b.top, c.top) << c.w << "x" << c.h;
        EXPECT_EQ(b.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(b.height, c.height) << c.w << "x" << c.h;
        EXPECT_NEAR(b.factor, c.factor, 1e-9) << c.w << "x" << c.h;
    }
    EXPECT_EQ(projects::title_print_box(0, 0, 2400, 3000, 13200, 4.8, 0).factor, 0);
}

}  // namespace

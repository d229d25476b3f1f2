#include "platform/runtime/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>

#include "platform/runtime/error.h"
#include "platform/runtime/tests/raised.h"

namespace {

using rt_test::raised;

// Runs the test in UTC with a virtual clock; restores both afterwards.
class RuntimeDateTime : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        had_tz_ = tz != nullptr;
        if (had_tz_) old_tz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        rt::reset_clock();
        rt::reset_tick_source();
        if (had_tz_)
            setenv("TZ", old_tz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    bool had_tz_ = false;
    std::string old_tz_;
};

TEST_F(RuntimeDateTime, DateSerialCountsDaysFrom1899_12_30) {
    struct Case {
        int32_t y, m, d;
        double want;
    } cases[] = {
        {1899, 12, 30, 0},       {1899, 12, 31, 1},   {1900, 1, 1, 2},      {1899, 12, 29, -1},
        {1970, 1, 1, 25569},     {2000, 1, 1, 36526}, {2000, 13, 1, 36892}, {2000, 3, 0, 36585},
        {2000, 0, 1, 36495},     {99, 1, 1, 36161},   {29, 1, 1, 47119},    {100, 1, 1, -657434},
        {9999, 12, 31, 2958465},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(rt::DateSerial(c.y, c.m, c.d), c.want) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(raised([] { rt::DateSerial(10000, 1, 1); }), 5);
    EXPECT_EQ(raised([] { rt::DateSerial(9999, 12, 32); }), 5);
}

TEST_F(RuntimeDateTime, PartsOfDateValues) {
    struct Case {
        double date;
        int32_t y, mo, d, h, mi, s, wd;
    } cases[] = {
        {0, 1899, 12, 30, 0, 0, 0, 7},
        {2.75, 1900, 1, 1, 18, 0, 0, 2},
        {-1.25, 1899, 12, 29, 6, 0, 0, 6},
        {36526.5, 2000, 1, 1, 12, 0, 0, 7},
        {36585 + 14.0 / 24 + 5.0 / 1440, 2000, 2, 29, 14, 5, 0, 3},
        {36526 + 86399.6 / 86400, 2000, 1, 2, 0, 0, 0, 1},  // rounds to the next midnight
        {rt::DateSerial(2024, 3, 3) + rt::TimeSerial(23, 59, 59), 2024, 3, 3, 23, 59, 59, 1},
    };
    for (const auto& c : cases) {
        rt::DateParts p = rt::date_parts(c.date);
        EXPECT_EQ(p.year, c.y) << c.date;
        EXPECT_EQ(p.month, c.mo) << c.date;
        EXPECT_EQ(p.day, c.d) << c.date;
        EXPECT_EQ(p.hour, c.h) << c.date;
        EXPECT_EQ(p.minute, c.mi) << c.date;
        EXPECT_EQ(p.second, c.s) << c.date;
        EXPECT_EQ(p.weekday, c.wd) << c.date;
    }
    EXPECT_EQ(rt::date_parts(rt::DateSerial(2024, 12, 31)).day_of_year, 366);
    EXPECT_EQ(rt::Month(36585), 2);
    EXPECT_EQ(raised([] { rt::date_parts(1e300); }), 5);
    EXPECT_EQ(raised([] { rt::date_parts(NAN); }), 5);
}

TEST_F(RuntimeDateTime, TimeSerialCarriesOver) {
    EXPECT_DOUBLE_EQ(rt::TimeSerial(12, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(rt::TimeSerial(0, 90, 0), 1.5 / 24);
    EXPECT_EQ(rt::Hour(rt::TimeSerial(25, 0, 0)), 1);
    EXPECT_EQ(rt::Day(rt::TimeSerial(25, 0, 0)), 31);
}

TEST_F(RuntimeDateTime, VirtualClockDrivesNowDateTimeAndTimer) {
    // 2024-03-03 14:05:30.250 UTC
    int64_t ms = (int64_t{1709474730} * 1000) + 250;
    rt::set_clock([&] { return ms; });
    rt::DateParts p = rt::date_parts(rt::Now());
    EXPECT_EQ(p.year, 2024);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.day, 3);
    EXPECT_EQ(p.hour, 14);
    EXPECT_EQ(p.minute, 5);
    EXPECT_EQ(p.second, 30);
    EXPECT_DOUBLE_EQ(rt::Date(), rt::DateSerial(2024, 3, 3));
    EXPECT_NEAR(rt::Time(), (14 * 3600 + 5 * 60 + 30.25) / 86400.0, 1e-9);
    EXPECT_FLOAT_EQ(rt::Timer(), 14 * 3600 + 5 * 60 + 30.25f);
    ms += 1000;
    EXPECT_EQ(rt::Second(rt::Now()), 31);
}

TEST_F(RuntimeDateTime, LocalTimeZoneApplies) {
    setenv("TZ", "EST5", 1);
    tzset();
    rt::set_clock([] { return int64_t{1709474730} * 1000; });  // 14:05:30 UTC
    EXPECT_EQ(rt::Hour(rt::Now()), 9);
}

TEST_F(RuntimeDateTime, TickSourceDrivesGetTickCount) {
    int64_t t = (int64_t{1} << 32) + 5;
    rt::set_tick_source([&] { return t; });
    EXPECT_EQ(GetTickCount(), 5u);
    rt::reset_tick_source();
    uint32_t a = GetTickCount();
    uint32_t b = GetTickCount();
    EXPECT_LE(a, b);
}

TEST_F(RuntimeDateTime, Names) {
    EXPECT_EQ(rt::MonthName(3), "March");
    EXPECT_EQ(rt::MonthName(12, true), "Dec");
    EXPECT_EQ(rt::WeekdayName(1), "Sunday");
    EXPECT_EQ(raised([] { rt::MonthName(13); }), 5);
}

}  // namespace

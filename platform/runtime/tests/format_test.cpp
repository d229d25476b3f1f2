#include "platform/runtime/format.h"

#include <gtest/gtest.h>

#include "platform/runtime/datetime.h"
#include "platform/runtime/numbers.h"

namespace {

TEST(RuntimeFormat, NumberPatterns) {
    struct Case {
        double value;
        const char* pattern;
        const char* want;
    } cases[] = {
        {5, "0", "5"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {5, "00", "05"},
        {123, "00", "123"},
        {3.14159, "0.00", "3.14"},
        {0.125, "0.00", "0.13"},
        {2.675, "0.00", "2.68"},
        {-0.001, "0.00", "0.00"},
        {0.5, "#.##", ".5"},
        {5, "#.##", "5."},
        {0, "#", ""},
        {1234567, "#,##0", "1,234,567"},
        {999, "#,##0", "999"},
        {0, "#,##0", "0"},
        {-1234.5, "#,##0", "-1,235"},
        {1234567890, "###,###,##0", "1,234,567,890"},
        {-45, "###,###,##0", "-45"},
        {1234.5678, "#,##0.00", "1,234.57"},
        {999.996, "#,##0.00", "1,000.00"},
        {0.256, "0%", "26%"},
        {1234567, "0,", "1235"},
        {1234567, "#,##0,,", "1"},
        {5, "0.00;(0.00)", "5.00"},
        {-5, "0.00;(0.00)", "(5.00)"},
        {0, "0;-0;\"zero\"", "zero"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012, "0.0E-00", "1.2E-04"},
        {9.999, "0.00E+00", "1.00E+01"},
        {4.9e-324, "0.0E+00", "4.9E-324"},
        {5551234, "000-0000", "555-1234"},
        {42, "\"#\"0", "#42"},
        {42, "$#,##0.00", "$42.00"},
        {12, "0 \\k\\g", "12 kg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::Format(c.value, c.pattern), c.want) << c.value << " " << c.pattern;
}

TEST(RuntimeFormat, SeparatorsComeFromTheSettings) {
    rt::set_decimal_separator(',');
    rt::set_thousands_separator('.');
    EXPECT_EQ(rt::Format(1234567.891, "#,##0.00"), "1.234.567,89");
    rt::set_decimal_separator('.');
    rt::set_thousands_separator(',');
}

TEST(RuntimeFormat, OtherValueKinds) {
    EXPECT_EQ(rt::Format(int32_t{1234}, "#,##0"), "1,234");
    EXPECT_EQ(rt::Format(int32_t{7}), "7");
    EXPECT_EQ(rt::Format(0.5), "0.5");
    EXPECT_EQ(rt::Format("12.5", "0.00"), "12.50");
    EXPECT_EQ(rt::Format("abc", "0.00"), "abc");
    EXPECT_EQ(rt::Format("Abc", ">"), "ABC");
    EXPECT_EQ(rt::Format(true, "Yes/No"), "Yes");
    EXPECT_EQ(rt::Format(1234.5, "Standard"), "1,234.50");
    EXPECT_EQ(rt::Format(0.5, "Percent"), "50.00%");
}

TEST(RuntimeFormat, DateAndTimePatterns) {
    double at = rt::DateSerial(2024, 3, 3) + rt::TimeSerial(14, 5, 9);
    double morning = rt::DateSerial(2001, 11, 23) + rt::TimeSerial(0, 7, 0);
    struct Case {
        double date;
        const char* pattern;
        const char* want;
    } cases[] = {
        {at, "h:mm AM/PM", "2:05 PM"},
        {morning, "h:mm AM/PM", "12:07 AM"},
        {at, "h:mm am/pm", "2:05 pm"},
        {at, "h:mm A/P", "2:05 P"},
        {at, "d-mmmm", "3-March"},
        {morning, "d-mmmm", "23-November"},
        {at, "dd-mm hh:mm:ss", "03-03 14:05:09"},
        {morning, "dd-mm hh:mm:ss", "23-11 00:07:00"},
        {at, "yyyy-mm-dd", "2024-03-03"},
        {at, "ddd d mmm yy", "Sun 3 Mar 24"},
        {at, "dddd, mmmm d, yyyy", "Sunday, March 3, 2024"},
        {at, "hh:nn", "14:05"},
        {at, "m/d/yyyy", "3/3/2024"},
        {at, "mm:ss", "05:09"},
        {at, "q", "1"},
        {at, "Long Time", "2:05:09 PM"},
        {at, "Short Date", "3/3/2024"},
        {at, "General Date", "3/3/2024 2:05:09 PM"},
        {rt::DateSerial(2024, 3, 3), "General Date", "3/3/2024"},
        {at, "\"at\" h:mm", "at 14:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::Format(c.date, c.pattern), c.want) << c.pattern;
}

}  // namespace

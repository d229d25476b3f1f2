#include "platform/runtime/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/runtime/error.h"
#include "platform/runtime/tests/raised.h"

namespace {

using rt_test::raised;

// Restores the default separators after a test that changes them.
struct SeparatorGuard {
    ~SeparatorGuard() {
        rt::set_decimal_separator('.');
        rt::set_thousands_separator(',');
    }
};

TEST(RuntimeNumbers, ConversionsRoundHalfToEven) {
    struct Case {
        double x;
        int32_t want;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0},        {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {32767.4, 32767}, {-32768.5, -32768}};
    for (const auto& c : cases) {
        EXPECT_EQ(rt::CInt(c.x), c.want) << c.x;
        EXPECT_EQ(rt::CLng(c.x), c.want) << c.x;
    }
    EXPECT_EQ(rt::CLng(2147483647.4), 2147483647);
    EXPECT_EQ(rt::CLng(-2147483648.5), -2147483647 - 1);
}

TEST(RuntimeNumbers, OutOfRangeConversionsOverflow) {
    std::function<void()> calls[] = {
        [] { rt::CInt(32767.5); },      [] { rt::CInt(-32768.6); },      [] { rt::CInt(1e10); },
        [] { rt::CLng(2147483647.5); }, [] { rt::CLng(-2147483649.0); }, [] { rt::CLng(NAN); },
        [] { rt::CByte(-1); },          [] { rt::CByte(255.6); },        [] { rt::CSng(1e39); },
        [] { rt::CInt("40000"); },      [] { rt::CDbl("1e400"); },
    };
    for (auto& call : calls) EXPECT_EQ(raised(call), 6);
}

TEST(RuntimeNumbers, ConversionsFromText) {
    EXPECT_EQ(rt::CInt(" 12 "), 12);
    EXPECT_EQ(rt::CInt("2.5"), 2);
    EXPECT_EQ(rt::CInt("3.5"), 4);
    EXPECT_EQ(rt::CInt("-7"), -7);
    EXPECT_EQ(rt::CLng("1,234,567"), 1234567);
    EXPECT_EQ(rt::CLng("&HFFFF"), -1);
    EXPECT_EQ(rt::CLng("&H10000"), 65536);
    EXPECT_EQ(rt::CLng("&O17"), 15);
    EXPECT_DOUBLE_EQ(rt::CDbl("1.5e3"), 1500);
    EXPECT_DOUBLE_EQ(rt::CDbl(".25"), 0.25);
    EXPECT_FLOAT_EQ(rt::CSng("0.1"), 0.1f);
    EXPECT_TRUE(rt::CBool("true"));
    EXPECT_FALSE(rt::CBool(" False "));
    EXPECT_TRUE(rt::CBool("-1"));
    EXPECT_FALSE(rt::CBool("0"));

    const char* not_numbers[] = {"",   "   ", "abc", "12abc",  "1.2.3", "--1", "1e",
                                 "&H", "&HG", ",5",  "1,,000", "e5",    ".",   "+"};
    for (const char* text : not_numbers) {
        EXPECT_EQ(raised([&] { rt::CDbl(text); }), 13) << text;
        EXPECT_FALSE(rt::IsNumeric(text)) << text;
    }
    EXPECT_EQ(raised([] { rt::CBool("yes"); }), 13);
}

TEST(RuntimeNumbers, DecimalSeparatorSettingAppliesToConversions) {
    SeparatorGuard guard;
    rt::set_decimal_separator(',');
    rt::set_thousands_separator('.');
    EXPECT_DOUBLE_EQ(rt::CDbl("1.234,5"), 1234.5);
    EXPECT_EQ(rt::CStr(2.5), "2,5");
    EXPECT_EQ(rt::print_number(-2.5), "-2,5 ");
    EXPECT_EQ(rt::Str(2.5), " 2.5");
    EXPECT_EQ(rt::write_number(2.5), "2.5");
    EXPECT_DOUBLE_EQ(rt::Val("2,5"), 2);
}

TEST(RuntimeNumbers, IsNumeric) {
    const char* numbers[] = {"0", " 12 ", "-3.5", "+4", "1e3", "1E-3", "&HFF", "1,000", "1.", ".5"};
    for (const char* text : numbers) EXPECT_TRUE(rt::IsNumeric(text)) << text;
}

TEST(RuntimeNumbers, IntFixIntDivMod) {
    EXPECT_EQ(rt::Int(2.7), 2);
    EXPECT_EQ(rt::Int(-2.5), -3);
    EXPECT_EQ(rt::Fix(-2.5), -2);
    EXPECT_EQ(rt::Fix(2.7), 2);
    struct Case {
        double a, b;
        int32_t div, mod;
    } cases[] = {{7, 2, 3, 1},   {-7, 2, -3, -1},  {7, -2, -3, 1},
                 {7.5, 2, 4, 0}, {6.5, 2.5, 3, 0}, {10, 3, 3, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(rt::IntDiv(c.a, c.b), c.div) << c.a << " \\ " << c.b;
        EXPECT_EQ(rt::Mod(c.a, c.b), c.mod) << c.a << " Mod " << c.b;
    }
    EXPECT_EQ(raised([] { rt::IntDiv(1, 0.4); }), 11);
    EXPECT_EQ(raised([] { rt::Mod(1, 0); }), 11);
    EXPECT_EQ(raised([] { rt::IntDiv(-2147483648.0, -1); }), 6);
    EXPECT_EQ(rt::Mod(-2147483648.0, -1), 0);
}

TEST(RuntimeNumbers, DivisionNeverGivesInfinity) {
    EXPECT_DOUBLE_EQ(rt::divide(1, 4), 0.25);
    EXPECT_EQ(raised([] { rt::divide(1, 0); }), 11);
    EXPECT_EQ(raised([] { rt::divide(-1, 0); }), 11);
    EXPECT_EQ(raised([] { rt::divide(0, 0); }), 6);
    EXPECT_EQ(raised([] { rt::divide(1e308, 1e-308); }), 6);
}

TEST(RuntimeNumbers, CheckedIntegerOverflowsAt16Bits) {
    rt::Integer twips_per_pixel = 15;
    rt::Integer xres = 640;
    rt::Integer w = twips_per_pixel * (xres + 2);
    EXPECT_EQ(w, 9630);
    xres = 2200;
    EXPECT_EQ(raised([&] { w = twips_per_pixel * (xres + 2); }), 6);
    EXPECT_EQ(w, 9630);  // the target keeps its old value

    rt::Integer big = 32767;
    EXPECT_EQ(raised([&] { ++big; }), 6);
    EXPECT_EQ(raised([&] { big += 1; }), 6);
    EXPECT_EQ(raised([&] {
                  rt::Integer m = -32768;
                  m = -m;
              }),
              6);
    EXPECT_EQ(raised([&] {
                  rt::Integer x = 40000;
                  (void)x;
              }),
              6);
    EXPECT_EQ(raised([&] { (void)(big + 40000); }), 6);

    // Mixing with a Long widens; mixing with a double gives a double.
    rt::Long wide = big + rt::Long(1);
    EXPECT_EQ(wide, 32768);
    double d = big * 2.0;
    EXPECT_DOUBLE_EQ(d, 65534.0);
    EXPECT_DOUBLE_EQ(big / 2, 16383.5);
    EXPECT_EQ(raised([&] { (void)(big / 0); }), 11);

    rt::Integer rounded = 2.5;
    EXPECT_EQ(rounded, 2);
    rt::Integer truth = true;
    EXPECT_EQ(truth, rt::True);
    EXPECT_EQ(rt::IntDiv(rt::Integer(7), rt::Integer(2)), 3);
    EXPECT_TRUE(rounded < 3 && rounded == 2 && rounded != big);
}

TEST(RuntimeNumbers, CheckedLongOverflowsAt32Bits) {
    rt::Long a = 2147483647;
    EXPECT_EQ(raised([&] { a = a + 1; }), 6);
    EXPECT_EQ(raised([&] { a = a * 2; }), 6);
    EXPECT_EQ(rt::add16(32000, 767), 32767);
    EXPECT_EQ(raised([] { rt::add16(32000, 768); }), 6);
    EXPECT_EQ(raised([] { rt::mul16(200, 200); }), 6);
    EXPECT_EQ(rt::sub16(-32767, 1), -32768);
    EXPECT_EQ(rt::mul32(46340, 46340), 2147395600);
    EXPECT_EQ(raised([] { rt::mul32(46341, 46341); }), 6);
    EXPECT_EQ(raised([] { rt::add32(INT64_MAX, 1); }), 6);
}

TEST(RuntimeNumbers, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double want;
    } cases[] = {
        {"", 0},        {"abc", 0},     {"  42", 42},       {"42abc", 42},
        {"1 2 3", 123}, {" - 5", -5},   {"3.14.15", 3.14},  {".5", 0.5},
        {"1e3", 1000},  {"1E+2x", 100}, {"2d-1", 0.2},      {"1e", 1},
        {"&H1F", 31},   {"&HFFFF", -1}, {"&HFFFFFFFF", -1}, {"&H10000", 65536},
        {"&O17", 15},   {"&17", 15},    {"&H", 0},          {"&HZ", 0},
        {"-0", 0},      {"+7", 7},      {"12,345", 12},     {"\t\n8", 8},
        {"1e-400", 0},  {"5.", 5},      {"1e0000002", 100},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(rt::Val(c.text), c.want) << c.text;
    EXPECT_EQ(raised([] { rt::Val("1e400"); }), 6);
    EXPECT_EQ(raised([] { rt::Val("&H123456789"); }), 6);
}

TEST(RuntimeNumbers, StrAndCStrWriteTheShortestText) {
    struct Case {
        double x;
        const char* str;
        const char* cstr;
    } cases[] = {
        {3, " 3", "3"},
        {-3, "-3", "-3"},
        {0, " 0", "0"},
        {0.5, " .5", "0.5"},
        {-0.5, "-.5", "-0.5"},
        {2.5, " 2.5", "2.5"},
        {1.0 / 3, " .333333333333333", "0.333333333333333"},
        {2.0 / 3, " .666666666666667", "0.666666666666667"},
        {0.1 + 0.2, " .3", "0.3"},
        {1e20, " 1E+20", "1E+20"},
        {1e15, " 1E+15", "1E+15"},
        {123456789012345, " 123456789012345", "123456789012345"},
        {1.5e-7, " 1.5E-07", "1.5E-07"},
        {0.0001, " .0001", "0.0001"},
        {0.00001, " 1E-05", "1E-05"},
        {-1.25e100, "-1.25E+100", "-1.25E+100"},
        {1234.5678, " 1234.5678", "1234.5678"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::Str(c.x), c.str) << c.x;
        EXPECT_EQ(rt::CStr(c.x), c.cstr) << c.x;
    }
    EXPECT_EQ(rt::Str(0.1f), " .1");
    EXPECT_EQ(rt::CStr(16777216.0f), "1.677722E+07");
    EXPECT_EQ(rt::CStr(8.25f), "8.25");
    EXPECT_EQ(rt::Str(int16_t{-7}), "-7");
    EXPECT_EQ(rt::Str(rt::Integer(7)), " 7");
    EXPECT_EQ(rt::CStr(int32_t{-2147483647 - 1}), "-2147483648");
    EXPECT_EQ(rt::CStr(true), "True");
}

TEST(RuntimeNumbers, PrintAndWriteNumberText) {
    EXPECT_EQ(rt::print_number(3.0), " 3 ");
    EXPECT_EQ(rt::print_number(-3.0), "-3 ");
    EXPECT_EQ(rt::print_number(0.5), " 0.5 ");
    EXPECT_EQ(rt::write_number(3.0), "3");
    EXPECT_EQ(rt::write_number(-0.5), "-0.5");
    EXPECT_EQ(rt::write_number(1e20), "1E+20");
    EXPECT_EQ(rt::write_number(1.5f), "1.5");
}

TEST(RuntimeNumbers, HexAndOct) {
    EXPECT_EQ(rt::Hex(int32_t{255}), "FF");
    EXPECT_EQ(rt::Hex(int32_t{-1}), "FFFFFFFF");
    EXPECT_EQ(rt::Hex(int16_t{-1}), "FFFF");
    EXPECT_EQ(rt::Oct(int32_t{8}), "10");
}

}  // namespace

namespace {

TEST(RuntimeNumbers, WholeNumbersOfAnyWidthPickTheNumberForms) {
    EXPECT_EQ(rt::CInt(0), 0);
    EXPECT_EQ(rt::CLng(uint32_t{70000}), 70000);
    EXPECT_FALSE(rt::CBool(0));
    EXPECT_EQ(rt::Str(uint32_t{4000000000u}), " 4000000000");
    EXPECT_EQ(rt::CStr(static_cast<long long>(-5)), "-5");
    EXPECT_EQ(rt::CInt(rt::Long(300)), 300);
    EXPECT_EQ(rt::CStr(rt::Integer(-3)), "-3");
}

}  // namespace

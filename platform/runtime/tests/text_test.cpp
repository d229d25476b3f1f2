#include "platform/runtime/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/tests/raised.h"

namespace {

using rt_test::raised;

TEST(RuntimeText, MidLeftRightTakeOneBasedPieces) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {rt::Mid("abcdef", 1), "abcdef"}, {rt::Mid("abcdef", 3), "cdef"}, {rt::Mid("abcdef", 3, 2), "cd"},
        {rt::Mid("abcdef", 5, 10), "ef"}, {rt::Mid("abcdef", 7), ""},     {rt::Mid("abcdef", 100, 2), ""},
        {rt::Mid("abcdef", 2, 0), ""},    {rt::Left("abc", 2), "ab"},     {rt::Left("abc", 10), "abc"},
        {rt::Left("abc", 0), ""},         {rt::Right("abc", 2), "bc"},    {rt::Right("abc", 10), "abc"},
        {rt::Right("", 3), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(RuntimeText, InvalidArgumentsRaiseError5) {
    std::function<void()> calls[] = {
        [] { rt::Mid("abc", 0); },
        [] { rt::Mid("abc", 1, -1); },
        [] { rt::Left("abc", -1); },
        [] { rt::Right("abc", -1); },
        [] { rt::InStr(0, "abc", "a"); },
        [] { rt::InStrRev("abc", "a", 0); },
        [] { rt::Chr(256); },
        [] { rt::Chr(-1); },
        [] { rt::Asc(""); },
        [] { rt::String(-1, 'a'); },
        [] { rt::String(3, ""); },
        [] { rt::Space(-2); },
        [] { rt::Replace("abc", "a", "b", 0); },
        [] {
            std::string s = "abc";
            rt::MidAssign(s, 4, "x");
        },
    };
    for (auto& call : calls) EXPECT_EQ(raised(call), 5);
}

TEST(RuntimeText, InStrFindsWithBinaryAndTextCompare) {
    struct Case {
        int32_t start;
        const char* s;
        const char* find;
        rt::Compare compare;
        int32_t want;
    } cases[] = {
        {1, "Hello World", "o", rt::vbBinaryCompare, 5},
        {6, "Hello World", "o", rt::vbBinaryCompare, 8},
        {1, "Hello World", "WORLD", rt::vbBinaryCompare, 0},
        {1, "Hello World", "WORLD", rt::vbTextCompare, 7},
        {1, "Caf\xE9 CAF\xC9", "caf\xC9", rt::vbTextCompare, 1},
        {2, "Caf\xE9 CAF\xC9", "caf\xE9", rt::vbTextCompare, 6},
        {1, "\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F", rt::vbTextCompare, 1},
        {1, "abc", "", rt::vbBinaryCompare, 1},
        {3, "abc", "", rt::vbBinaryCompare, 3},
        {4, "abc", "", rt::vbBinaryCompare, 0},
        {1, "", "", rt::vbBinaryCompare, 0},
        {10, "abc", "a", rt::vbBinaryCompare, 0},
        {1, "ab", "abc", rt::vbTextCompare, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::InStr(c.start, c.s, c.find, c.compare), c.want) << c.s << " / " << c.find;
    EXPECT_EQ(rt::InStr("a-b-c", "-"), 2);
}

TEST(RuntimeText, InStrRevSearchesBackwards) {
    EXPECT_EQ(rt::InStrRev("a\\b\\c", "\\"), 4);
    EXPECT_EQ(rt::InStrRev("a\\b\\c", "\\", 3), 2);
    EXPECT_EQ(rt::InStrRev("abcABC", "abc", -1, rt::vbTextCompare), 4);
    EXPECT_EQ(rt::InStrRev("abc", "x"), 0);
    EXPECT_EQ(rt::InStrRev("abc", "", 2), 2);
    EXPECT_EQ(rt::InStrRev("abc", "c", 10), 0);
}

TEST(RuntimeText, CaseMappingKnowsWindows1252Letters) {
    EXPECT_EQ(rt::UCase("abc \xE0\xE9\xFE \x9A\x9C\x9E\xFF \xF7\xDF"),
              "ABC \xC0\xC9\xDE \x8A\x8C\x8E\x9F \xF7\xDF");
    EXPECT_EQ(rt::LCase("ABC \xC0\xC9\xDE \x8A\x8C\x8E\x9F \xD7"), "abc \xE0\xE9\xFE \x9A\x9C\x9E\xFF \xD7");
    EXPECT_TRUE(
        rt::equals_text("Stra\xDF"
                        "E",
                        "STRA\xDF"
                        "e"));
    EXPECT_EQ(rt::StrComp("abc", "ABC", rt::vbTextCompare), 0);
    EXPECT_EQ(rt::StrComp("abc", "ABC"), 1);
    EXPECT_EQ(rt::StrComp("ab", "abc"), -1);
}

TEST(RuntimeText, TrimRemovesBlanksOnly) {
    EXPECT_EQ(rt::Trim("  a b  "), "a b");
    EXPECT_EQ(rt::LTrim("  a  "), "a  ");
    EXPECT_EQ(rt::RTrim("  a  "), "  a");
    EXPECT_EQ(rt::Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(rt::Trim("    "), "");
}

TEST(RuntimeText, CharactersAndRepeats) {
    EXPECT_EQ(rt::Chr(65), "A");
    EXPECT_EQ(rt::Chr(0), std::string(1, '\0'));
    EXPECT_EQ(rt::Asc("\xE9t\xE9"), 0xE9);
    EXPECT_EQ(rt::String(3, '*'), "***");
    EXPECT_EQ(rt::String(2, "xy"), "xx");
    EXPECT_EQ(rt::String(2, 66), "BB");
    EXPECT_EQ(rt::Space(3), "   ");
    EXPECT_EQ(rt::Space(0), "");
}

TEST(RuntimeText, MidStatementOverwritesWithoutChangingLength) {
    std::string s = "abcdef";
    rt::MidAssign(s, 2, "XY");
    EXPECT_EQ(s, "aXYdef");
    rt::MidAssign(s, 5, "12345");
    EXPECT_EQ(s, "aXYd12");
    rt::MidAssign(s, 1, 1, "QQ");
    EXPECT_EQ(s, "QXYd12");
}

TEST(RuntimeText, ReplaceAndSplit) {
    EXPECT_EQ(rt::Replace("a,b,c", ",", ";"), "a;b;c");
    EXPECT_EQ(rt::Replace("a,b,c", ",", ";", 1, 1), "a;b,c");
    EXPECT_EQ(rt::Replace("a,b,c", ",", "", 3), "bc");
    EXPECT_EQ(rt::Replace("Line##Two##", "##", "\r\n"), "Line\r\nTwo\r\n");
    EXPECT_EQ(rt::Replace("aAa", "a", "x", 1, -1, rt::vbTextCompare), "xxx");
    EXPECT_EQ(rt::Replace("abc", "", "x"), "abc");
    EXPECT_EQ(rt::Replace("abc", "b", "x", 9), "");

    using V = std::vector<std::string>;
    EXPECT_EQ(rt::Split("a,b,,c", ","), (V{"a", "b", "", "c"}));
    EXPECT_EQ(rt::Split("a b c", " ", 2), (V{"a", "b c"}));
    EXPECT_EQ(rt::Split("", ","), V{});
    EXPECT_EQ(rt::Split("abc", ""), V{"abc"});
    EXPECT_EQ(rt::Split("aXbxc", "x", -1, rt::vbTextCompare), (V{"a", "b", "c"}));
    EXPECT_EQ(rt::Join(V{"a", "b"}, "-"), "a-b");
}

TEST(RuntimeText, Utf8ConversionRoundTripsAndMarksUnmappable) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
            all.push_back(static_cast<char>(c));
    EXPECT_EQ(rt::from_utf8(rt::to_utf8(all)), all);

    EXPECT_EQ(rt::to_utf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(rt::to_utf8("\x81"), "?");
    EXPECT_EQ(rt::from_utf8("\xE2\x82\xAC \xC5\x93"), "\x80 \x9C");
    // The letters Windows-1252 has no place for are counted and their "?" marked; bytes that
    // are no UTF-8 are not, nor is a "?" that stands for itself.
    struct Case {
        std::string in, want;
        uint64_t letters;
        std::vector<bool> marked;
    } bad[] = {
        {"\xE4\xB8\xAD", "?", 1, {true}},                   // a character outside Windows-1252
        {"\xF0\x9F\x98\x80", "?", 1, {true}},               // outside the basic plane
        {"?\xCE\xA9?", "???", 1, {false, true, false}},     // a Greek letter between two "?"
        {"a\xC3", "a?", 0, {false, false}},                 // truncated sequence
        {"\xC0\xAF", "??", 0, {false, false}},              // overlong form
        {"\xED\xA0\x80", "???", 0, {false, false, false}},  // surrogate
        {"\xFF\xFE", "??", 0, {false, false}},              // bytes that never start a character
        {"\xC3(", "?(", 0, {false, false}},                 // bad continuation byte
    };
    for (const auto& c : bad) {
        const uint64_t before = rt::letters_not_held();
        EXPECT_EQ(rt::from_utf8(c.in), c.want);
        EXPECT_EQ(rt::letters_not_held() - before, c.letters) << c.want;
        std::vector<bool> marked = {true};  // what was there before goes
        EXPECT_EQ(rt::from_utf8(c.in, marked), c.want);
        EXPECT_EQ(marked, c.marked) << c.want;
    }
}

}  // namespace

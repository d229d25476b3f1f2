#include "lib/records.h"

#include <gtest/gtest.h>

#include "lib/bytes.h"
#include "lib/text1252.h"

using namespace bookc;

TEST(TitleRecord, HasTheFixedLayout) {
    std::string r = title_record({"Saturn", 12345, 1, 2, 7, 0});
    ASSERT_EQ(r.size(), 133u);
    EXPECT_EQ(r.substr(0, 6), "Saturn");
    EXPECT_EQ(r.substr(6, 94), std::string(94, ' '));
    EXPECT_EQ(r.substr(100, 5), "     ");
    EXPECT_EQ(r.substr(105, 8), "   12345");
    EXPECT_EQ(r.substr(113, 3), "  1");
    EXPECT_EQ(r.substr(116, 3), "  2");
    EXPECT_EQ(r.substr(119, 5), "    7");
    EXPECT_EQ(r.substr(124, 7), "      0");
    EXPECT_EQ(r.substr(131), "\r\n");
}

TEST(TitleRecord, RefusesWhatDoesNotFit) {
    EXPECT_THROW(title_record({std::string(101, 'a'), 1, 1, 1, 1, 0}), std::runtime_error);
    EXPECT_THROW(title_record({"x", 123456789, 1, 1, 1, 0}), std::runtime_error);
    EXPECT_THROW(page_list_record(100000), std::runtime_error);
}

TEST(PageListRecord, IsFiveCharactersAndCrLf) {
    EXPECT_EQ(page_list_record(42), "   42\r\n");
    EXPECT_EQ(page_list_record(99999), "99999\r\n");
}

TEST(ItemRecord, IsTwoLittleEndianShorts) {
    std::string s;
    append_item_record(s, kChartOrTable, 3);
    append_item_record(s, kArticleAndMedia, -2);
    EXPECT_EQ(s, std::string("\x05\x00\x03\x00\x20\x00\xFE\xFF", 8));
}

TEST(ElementFileName, FollowsTheNameRule) {
    struct Case {
        std::string title, name;
    } cases[] = {
        {"Solar System", "S\\SolarSys.049"},
        {"Oak", "O\\Oak.176"},
        {"Ab", "A\\Ab.065"},
        {"Caf\xE9 (History)", "C\\Caf\xE9Hist.132"},
        {"X", "X\\X.000"},
        {"", "\\.000"},
        {"Anglo-Saxons", "A\\Anglo_Sa.113"},
        {"What Is a Star?", "W\\WhatIsaS.985"},
    };
    for (const Case& c : cases) EXPECT_EQ(make_element_file_name(c.title), c.name) << c.title;
}

TEST(TitleSortKey, DropsALeadingQuoteOrBracketAndLowerCases) {
    EXPECT_EQ(title_sort_key("(The) Example  "), "the) example");
    EXPECT_EQ(title_sort_key("'Round Midnight"), "round midnight");
    EXPECT_EQ(title_sort_key("Saturn"), "saturn");
    EXPECT_EQ(title_sort_key("1812"), "1812");
}

TEST(FoldAccents, FoldsLettersAndDashesAndTrims) {
    EXPECT_EQ(fold_accents(" Ch\xE2teau "), "Chateau");
    EXPECT_EQ(fold_accents("Saint-Sa\xEBns \x97 \xC6sop"), "Saint-Saens - Aesop");
    EXPECT_EQ(fold_accents("\xD7\xDE"), "\xD7\xDE");
}

TEST(Text1252, RoundTripsThroughUtf8) {
    std::string utf8 = "Fauré – “Requiem” €";
    std::string cp = utf8_to_1252(utf8);
    EXPECT_EQ(cp, "Faur\xE9 \x96 \x93Requiem\x94 \x80");
    EXPECT_EQ(cp1252_to_utf8(cp), utf8);
    EXPECT_THROW(utf8_to_1252("Dvo\xC5\x99\xC3\xA1k"), std::runtime_error);  // ř is not in Windows-1252
    EXPECT_THROW(utf8_to_1252("\xC3"), std::runtime_error);
}

TEST(PicturePath, PutsNamesWithABackslashInTheirFourLetterFolder) {
    EXPECT_EQ(picture_path("x\\abcd1234.jpg"), "abcd\\abcd1234.jpg");
    EXPECT_EQ(picture_path(picture_path("x\\abcd1234.jpg")), "abcd\\abcd1234.jpg");
    EXPECT_EQ(picture_path("saturn.jpg"), "saturn.jpg");
}

TEST(ReadsAsNumber, MatchesTheTopicNumberTest) {
    EXPECT_TRUE(reads_as_number("1812"));
    EXPECT_TRUE(reads_as_number(" 42 "));
    EXPECT_FALSE(reads_as_number("1812 Overture"));
    EXPECT_FALSE(reads_as_number(""));
}

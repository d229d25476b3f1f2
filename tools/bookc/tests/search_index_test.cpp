// The keyword index files and the media index the compiler writes for the search.
#include <gtest/gtest.h>

#include "lib/search_index.h"

namespace bookc {
namespace {

TEST(SearchIndex, HeadLinesPointAtEachPairsFirstWord) {
    KeywordFiles f = keyword_files({{"apple", {1, 2}}, {"banana", {3}}, {"bat", {}}, {"zebra", {40000}}});
    ASSERT_GE(f.small_index.size(), 7436u);
    const std::string list = f.small_index.substr(7436);
    auto v_of = [&](int pair) { return std::stol(f.small_index.substr(pair * 11 + 2, 7)); };
    for (int pair = 0; pair < 676; ++pair) {
        EXPECT_EQ(f.small_index.substr(pair * 11 + 9, 2), "\r\n");
        EXPECT_EQ(f.small_index[pair * 11], 'A' + pair / 26);
    }
    EXPECT_EQ(list.substr(v_of(0 * 26 + 15) - 1, 6), "apple,");         // AP
    EXPECT_EQ(list.substr(v_of(1 * 26 + 0) - 1, 7), "banana,");         // BA
    EXPECT_EQ(list.substr(v_of(25 * 26 + 4) - 1, 6), "zebra,");         // ZE
    EXPECT_EQ(v_of(25 * 26 + 25), static_cast<long>(list.size()) + 1);  // ZZ: the end
    EXPECT_EQ(f.big_index, "apple, 0000100002\r\nbanana, 00003\r\nbat, \r\nzebra, 40000\r\n");
}

TEST(SearchIndex, IndexWordsAreNormalisedKeysOfThreeLettersOrMore) {
    std::set<std::string> words =
        index_words(markup_words("The \\BPaintings\\b of \\JMars\\KRed Planet\\k\\j, rock-and-roll 1914"));
    EXPECT_EQ(words, (std::set<std::string>{"paint", "mar", "rock", "roll"}));
}

}  // namespace
}  // namespace bookc

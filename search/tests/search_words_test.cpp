// The search-word normaliser and its folding, and the book compiler's copies of both.
#include <gtest/gtest.h>

#include "lib/search_index.h"
#include "lib/text1252.h"
#include "search/search_words.h"

namespace {

std::string normalized(std::string word) {
    std::string kept = word;
    std::string key = NORMALIZE_SEARCH_WORD(word);
    EXPECT_EQ(word, key) << "the key is stored back into the caller's word: " << kept;
    return key;
}

TEST(SearchWords, NormalisesTheEdgeCases) {
    struct Case {
        const char* word;
        const char* key;
    } cases[] = {
        {"(Paintings)", "paint"},
        {"  Running  ", "runn"},
        {"trees", "trees"},
        {"boxes", "box"},
        {"houses", "hous"},
        {"species", "speci"},
        {"goes", "goes"},
        {"used", "used"},
        {"flying", "flying"},
        {"cats", "cat"},
        {"glass", "glas"},
        {"ideas", "idea"},
        {"beds", "bed"},
        {"THE", ""},
        {" The ", ""},
        {"there's", "there "},
        {"rock-and-roll", "rock and roll"},
        {"1914\x96"
         "1918",
         "1914 1918"},
        {"Cr\xE8me", "creme"},
        {"\xC6sop", "aesop"},
        {"Stra\xDF"
         "e",
         "strabe"},
        {"a\xD7"
         "b",
         "a b"},
        {"s", ""},
        {"is", "i"},
        {"", ""},
        {"!!!", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(normalized(c.word), c.key) << c.word;
}

TEST(SearchWords, FoldKeepsTheTableAsymmetries) {
    EXPECT_EQ(FOLD_ACCENTS(" \xDC"
                           "ber "),
              "Uber");
    EXPECT_EQ(FOLD_ACCENTS("a\xD7"
                           "b"),
              "a\xD7"
              "b");
    EXPECT_EQ(FOLD_ACCENTS("\xFD\xFF\xDD\xE6\xC6"), "uuYaAe");
    EXPECT_EQ(FOLD_ACCENTS("\x97\x96"), "--");
}

TEST(SearchWords, HasVowelLooksBeforeTheLastLetter) {
    EXPECT_TRUE(HAS_VOWEL("ab"));
    EXPECT_FALSE(HAS_VOWEL("ba"));
    EXPECT_FALSE(HAS_VOWEL("AB"));
    EXPECT_FALSE(HAS_VOWEL("a"));
}

// The compiler files titles and index words with its own copies; they must agree with the
// program's for every byte.
TEST(SearchWords, BookCompilerFoldsAndNormalisesAsTheProgram) {
    for (int c = 0; c < 256; ++c) {
        const std::string text = "x" + std::string(1, static_cast<char>(c)) + "y";
        EXPECT_EQ(bookc::fold_accents(text), FOLD_ACCENTS(text)) << "code " << c;
        std::string word = "pain" + std::string(1, static_cast<char>(c)) + "tings";
        std::string copy = word;
        EXPECT_EQ(bookc::normalize_search_word(word), NORMALIZE_SEARCH_WORD(copy)) << "code " << c;
    }
    for (const char* w : {"(Paintings)", "trees", "beds", "there's", "the",
                          "1914\x96"
                          "1918"}) {
        std::string copy = w;
        EXPECT_EQ(bookc::normalize_search_word(w), NORMALIZE_SEARCH_WORD(copy)) << w;
    }
}

}  // namespace

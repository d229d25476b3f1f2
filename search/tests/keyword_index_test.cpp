// Look-ups in a tiny keyword index, the topic lists and the phrase logic of the word search.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "lib/search_index.h"
#include "platform/runtime/paths.h"
#include "search/keyword_index.h"
#include "search/search_state.h"
#include "search/word_search.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"

namespace fs = std::filesystem;

namespace {

std::vector<int32_t> entries(const search::TopicList& l) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < search::entry_count(l); ++i) v.push_back(l(i));
    return v;
}

class KeywordIndex : public ::testing::Test {
  protected:
    void SetUp() override {
        program::reset();
        dir_ = fs::temp_directory_path() / ("search_index_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "program");
        fs::create_directories(dir_ / "data");
        rt::reset_paths();
        rt::set_drive('D', dir_.string());
        AppPath = "D:\\program";
        DataDir = "D:\\data";
        write_index({{"alpha", {3, 9, 17}},
                     {"beta", {9, 17, 40}},
                     {"b52", {5}},
                     {"empty", {}},
                     {"gamma", {17, 3}},
                     {"pain", {1}},
                     {"paint", {2}},
                     {"painting", {4}},
                     {"zulu", {31000}}});
    }
    void TearDown() override {
        program::reset();
        rt::reset_paths();
        fs::remove_all(dir_);
    }
    void write_index(const std::map<std::string, std::vector<int>>& words) {
        bookc::KeywordFiles f = bookc::keyword_files(words);
        write("program/smlindex.kwi", f.small_index);
        write("program/bigindex.kwi", f.big_index);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::vector<int32_t> look_up(const std::string& word) {
        search::TopicList l = search::empty_topic_list();
        search::lookup_keyword(word, l);
        EXPECT_EQ(l(l.UBound()), 0) << "the spare element stays 0";
        return entries(l);
    }
    fs::path dir_;
};

TEST_F(KeywordIndex, LooksUpByPrefixInListOrder) {
    struct Case {
        const char* word;
        std::vector<int32_t> topics;
    } cases[] = {
        {"alpha", {3, 9, 17}}, {"alp", {3, 9, 17}}, {"pain", {1}},     {"pai", {1}},    {"painti", {4}},
        {"gamma", {17, 3}},    {"b52", {5}},        {"zulu", {31000}}, {"omega", {-1}}, {"alphabet", {-1}},
        {"1945", {-1}},        {"empty", {}},       {"zzz", {-1}},
    };
    for (const Case& c : cases) EXPECT_EQ(look_up(c.word), c.topics) << c.word;
}

TEST_F(KeywordIndex, BigIndexIsFoundInTheDataFolder) {
    fs::rename(dir_ / "program/bigindex.kwi", dir_ / "data/bigindex.kwi");
    EXPECT_EQ(look_up("beta"), (std::vector<int32_t>{9, 17, 40}));
    fs::remove(dir_ / "data/bigindex.kwi");
    EXPECT_EQ(look_up("beta"), std::vector<int32_t>{}) << "found in the word list, no topics";
    fs::remove(dir_ / "program/smlindex.kwi");
    EXPECT_EQ(look_up("beta"), std::vector<int32_t>{-1});
}

TEST_F(KeywordIndex, SlotsOneToTenOnly) {
    for (auto& l : WordTopics) l = search::empty_topic_list();
    LOOKUP_KEYWORD("alpha", 0);
    LOOKUP_KEYWORD("alpha", 11);
    LOOKUP_KEYWORD("gamma", 1);
    LOOKUP_KEYWORD("beta", 10);
    EXPECT_EQ(entries(WordTopics[0]), std::vector<int32_t>{});
    EXPECT_EQ(entries(WordTopics[1]), (std::vector<int32_t>{17, 3}));
    EXPECT_EQ(entries(WordTopics[10]), (std::vector<int32_t>{9, 17, 40}));
    SORT_ARRAYS();
    EXPECT_EQ(entries(WordTopics[1]), (std::vector<int32_t>{3, 17}));
    EXPECT_EQ(WordTopics[1](2), 0);
}

TEST_F(KeywordIndex, FindArticleNumberHalvesEveryListLength) {
    for (int k = 1; k <= 9; ++k) {
        search::TopicList l = search::empty_topic_list();
        for (int i = 0; i < k; ++i) search::append_topic(l, i * 10);
        search::TopicList collect = search::empty_topic_list();
        for (int i = 0; i < k; ++i) EXPECT_EQ(FIND_ARTICLE_NUMBER(l, collect, i * 10), 1) << k << " " << i;
        EXPECT_EQ(FIND_ARTICLE_NUMBER(l, collect, 5), 0);
        EXPECT_EQ(FIND_ARTICLE_NUMBER(l, collect, -1), 0);
        EXPECT_EQ(search::entry_count(collect), 0);
    }
    search::TopicList none = search::empty_topic_list(), collect = search::empty_topic_list();
    EXPECT_EQ(FIND_ARTICLE_NUMBER(none, collect, 7), 2);
    EXPECT_EQ(entries(collect), std::vector<int32_t>{7});
}

TEST_F(KeywordIndex, GarbageIndexFilesGiveMissingWordsNeverACrash) {
    const std::string head_garbage[] = {
        std::string(7436, 'x') + "alpha,1\r\n",                                     // V not a number
        std::string(2, 'A') + "9999999\r\n" + std::string(7425, ' ') + "zz,1\r\n",  // V past the end
        "short",                                                                    // no head
        std::string(7436, ' ') + "\"alpha,1\r\nbeta,2",                             // open quote
    };
    for (const std::string& g : head_garbage) {
        write("program/smlindex.kwi", g);
        EXPECT_NO_THROW(look_up("alpha"));
    }
    write_index({{"alpha", {3}}});
    write("program/bigindex.kwi", "alpha, 00x0100002");  // non-digits end the run
    EXPECT_EQ(look_up("alpha"), std::vector<int32_t>{});
    write("program/bigindex.kwi", "al");  // n past the end
    EXPECT_EQ(look_up("alpha"), std::vector<int32_t>{});
    // A record position beyond the range of file positions: the move is skipped and the
    // run is read from the start of bigindex.kwi.
    std::string head;
    for (int pair = 0; pair < 676; ++pair) head += "AA      1\r\n";
    write("program/bigindex.kwi", "alpha, 00003\r\n");
    for (const char* n : {"1e300", "4294967296", "-1e300"}) {
        write("program/smlindex.kwi", head + "alpha," + n + "\r\n");
        EXPECT_EQ(look_up("alpha"), std::vector<int32_t>{3}) << n;
    }

    std::mt19937 rng(18);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(static_cast<size_t>(rng() % 9000), ' ');
        for (char& c : bytes) c = static_cast<char>(rng() % 4 == 0 ? '0' + rng() % 10 : rng() % 256);
        write(round % 2 ? "program/smlindex.kwi" : "program/bigindex.kwi", bytes);
        EXPECT_NO_THROW(look_up(round % 3 ? "alpha" : "b1"));
    }
}

// A phrase's topics: the first word's topics that every later word lists, up to a word of
// the index without topics, which ends the test for each topic and keeps it.
TEST_F(KeywordIndex, PhraseTopicsIntersectTheirWords) {
    struct Case {
        const char* phrase;
        int32_t words;
        std::vector<int32_t> topics;
    } cases[] = {
        {"alpha", 1, {3, 9, 17}},
        {"alpha beta", 2, {9, 17}},
        {"alpha  beta gamma", 3, {17}},
        {"the alpha", 1, {3, 9, 17}},
        {"alpha omega", 2, {}},
        {"omega", 1, {-1}},
        {"alpha empty", 2, {3, 9, 17}},       // a word without topics does not empty the phrase
        {"alpha empty beta", 3, {3, 9, 17}},  // ... and the words after it are not asked
        {"alpha beta empty", 3, {9, 17}},
        {"empty alpha", 2, {}},  // the first word's topics are the candidates
        {"alpha the", -1, {}},
    };
    for (const Case& c : cases) {
        for (auto& l : WordTopics) l = search::empty_topic_list();
        HighlightTerms.ReDim(0, 0);
        search::TopicList p = search::empty_topic_list();
        EXPECT_EQ(search::phrase_topics(c.phrase, p, true), c.words) << c.phrase;
        if (c.words >= 0) {
            EXPECT_EQ(entries(p), c.topics) << c.phrase;
        }
    }
}

TEST_F(KeywordIndex, TenWordsAreLookedUpAndHighlighted) {
    search::TopicList p = search::empty_topic_list();
    HighlightTerms.ReDim(0, 0);
    for (auto& l : WordTopics) l = search::empty_topic_list();
    EXPECT_EQ(
        search::phrase_topics("alpha alpha alpha alpha alpha alpha alpha alpha alpha alpha beta", p, true),
        10);
    EXPECT_EQ(HighlightTerms.UBound(), 10);
    EXPECT_EQ(entries(p), (std::vector<int32_t>{3, 9, 17}));
}

TEST_F(KeywordIndex, PhrasesCombineByAndOr) {
    struct Case {
        int16_t join;
        const char *p1, *p2, *p3;
        std::vector<int32_t> results;
    } cases[] = {
        {2, "alpha", "beta", "", {9, 17}},
        {2, "alpha", "the", "", {3, 9, 17}},           // no looked-up word: no condition
        {2, "alpha", "beta omega", "", {3, 9, 17}},    // words sharing no topic: no condition
        {2, "alpha", "beta omega", "gamma", {3, 17}},  // the first and the third phrase decide
        {2, "alpha", "the", "gamma", {3, 17}},
        {2, "alpha", "omega", "", {}},
        {1, "alpha", "omega", "", {3, 9, 17}},
        {1, "alpha", "beta", "zulu", {3, 9, 17, 40, 31000}},
        {0, "alpha omega", "gamma", "", {3, 17}},
    };
    for (const Case& c : cases) {
        for (auto& l : WordTopics) l = search::empty_topic_list();
        for (auto& l : PhraseTopics) l = search::empty_topic_list();
        SearchJoin = c.join;
        search::phrase_topics(c.p1, PhraseTopics[1], true);
        search::phrase_topics(c.p2, PhraseTopics[2], false);
        const bool third = *c.p3 != 0;
        if (third) search::phrase_topics(c.p3, PhraseTopics[3], false);
        search::combine_phrases(third);
        SearchResults.ReDim(0, 30000);
        SearchResultsHigh.ReDim(0, 10);
        const int32_t n = search::store_query_results(0);
        std::vector<int32_t> got;
        for (int32_t i = 0; i < n; ++i) got.push_back(search::result_at(i));
        EXPECT_EQ(got, c.results) << c.p1 << " / " << c.p2 << " / " << c.p3;
    }
}

TEST_F(KeywordIndex, ResultsPastThirtyThousandSpill) {
    SearchResults.ReDim(0, 30000);
    SearchResultsHigh.ReDim(0, 100);
    QueryTopics = search::empty_topic_list();
    for (int32_t t = 0; t < 30050; ++t) search::append_topic(QueryTopics, t);
    EXPECT_EQ(search::store_query_results(0), 30050);
    EXPECT_EQ(search::result_at(29999), 29999);
    EXPECT_EQ(search::result_at(30000), 30000);
    EXPECT_EQ(SearchResultsHigh(49), 30049);
}

}  // namespace

// The block scanner: block edges, overlaps, the last byte, long texts and odd starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "search/file_scanner.h"
#include "search/search_state.h"
#include "shell/program_reset.h"

namespace fs = std::filesystem;

namespace {

class FileScanner : public ::testing::Test {
  protected:
    void SetUp() override {
        program::reset();
        dir_ = fs::temp_directory_path() / ("search_scanner_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        rt::reset_paths();
        rt::set_drive('D', dir_.string());
    }
    void TearDown() override {
        program::reset();
        rt::reset_paths();
        fs::remove_all(dir_);
    }
    // A file of `size` dots with `text` placed at 1-based `at` (0: nowhere).
    std::string file(size_t size, const std::string& text = {}, size_t at = 0) {
        std::string bytes(size, '.');
        if (at) bytes.replace(at - 1, text.size(), text);
        std::ofstream(dir_ / "f.txt", std::ios::binary) << bytes;
        return "D:\\f.txt";
    }
    fs::path dir_;
};

TEST_F(FileScanner, FindsTextsAtBlockEdgesAndTheLastByte) {
    struct Case {
        size_t size;
        const char* text;
        size_t at;
        int32_t found;
    } cases[] = {
        {10, "Lava", 1, 1},
        {10, "lava", 7, 7},           // ends on the last byte
        {1, "x", 1, 1},               // a one-byte file
        {4096, "lava", 4093, 4093},   // one block, its last byte
        {10000, "lava", 4094, 4094},  // straddles the first two blocks
        {10000, "lava", 9997, 9997},
        {10000, "LAVA", 8190, 8190},
        {10000, "nile", 0, 0},
        {3, "lava", 0, 0},  // shorter than the text
    };
    for (const Case& c : cases) {
        std::string path = file(c.size, c.text, c.at);
        int32_t start = 1;
        EXPECT_EQ(FIND_IN_FILE(path, rt::LCase(c.text), start), c.found) << c.size << " " << c.at;
    }
}

TEST_F(FileScanner, StartsAreRaisedAndBounded) {
    std::string path = file(100, "lava", 50);
    int32_t start = -5;
    EXPECT_EQ(FIND_IN_FILE(path, "lava", start), 50);
    EXPECT_EQ(start, 1);
    start = 51;
    EXPECT_EQ(FIND_IN_FILE(path, "lava", start), 0);
    start = 101;
    EXPECT_EQ(FIND_IN_FILE(path, "lava", start), 0);
    start = 1;
    EXPECT_EQ(FIND_IN_FILE("D:\\missing.txt", "lava", start), 0);
    EXPECT_EQ(FIND_IN_FILE(path, "", start), 0);
}

TEST_F(FileScanner, LongTextsGetABlockThatHoldsThem) {
    std::string text(5000, 'a');
    text[2500] = 'b';
    std::string path = file(20000, text, 9000);
    int32_t start = 1;
    EXPECT_EQ(FIND_IN_FILE(path, text, start), 9000);
}

TEST_F(FileScanner, TermsOverlapByTheLongestPhrase) {
    std::string path = file(10000, "a much longer phrase", 4090);
    SearchPhrase2 = "";
    SearchPhrase3 = "a much longer phrase";
    int32_t start = 1;
    EXPECT_EQ(FIND_TERMS_IN_FILE(path, "zz", start), 4090);
    SearchPhrase2 = "longer";
    EXPECT_EQ(FIND_TERMS_IN_FILE(path, "zz", start), 4097);
}

TEST_F(FileScanner, RandomFilesTextsAndStartsStayInBounds) {
    std::mt19937 rng(103);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(rng() % 9000, ' ');
        for (char& c : bytes) c = static_cast<char>('a' + rng() % 3);
        std::ofstream(dir_ / "f.txt", std::ios::binary) << bytes;
        std::string text(1 + rng() % 6, ' ');
        for (char& c : text) c = static_cast<char>('a' + rng() % 3);
        int32_t start = static_cast<int32_t>(rng() % 10000) - 100;
        const int32_t from = std::max(start, 1);
        const int32_t got = FIND_IN_FILE("D:\\f.txt", text, start);
        size_t expect =
            from > static_cast<int32_t>(bytes.size()) ? std::string::npos : bytes.find(text, from - 1);
        EXPECT_EQ(got, expect == std::string::npos ? 0 : static_cast<int32_t>(expect + 1)) << round;
    }
}

}  // namespace

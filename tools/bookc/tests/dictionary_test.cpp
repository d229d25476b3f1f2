// The dictionaries that bookc writes: the sample book's two, and the writer's own rules.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "lib/dictionary.h"
#include "lib/files.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSampleBook = TOLVAR_SAMPLEBOOK_DIR;

struct HeadwordRecord {
    std::string key;
    int32_t offset = 0;
    int16_t tag_end = 0;
};

std::vector<HeadwordRecord> records(const std::string& index) {
    std::vector<HeadwordRecord> out;
    for (size_t at = 0; at + 66 <= index.size(); at += 66) {
        HeadwordRecord r;
        r.key = index.substr(at, 60);
        std::memcpy(&r.offset, index.data() + at + 60, 4);
        std::memcpy(&r.tag_end, index.data() + at + 64, 2);
        out.push_back(r);
    }
    return out;
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

TEST(SampleDictionaries, IndexesAreSortedAndPointAtTheirLines) {
    struct {
        const char* set;
        size_t at_least;
    } sets[] = {{"maindict", 150}, {"nat_hist", 40}};
    for (const auto& s : sets) {
        const std::string index =
            bookc::read_file(kSampleBook / "cd" / "tolvar99" / "diction" / (std::string(s.set) + ".hw"));
        const std::string text =
            bookc::read_file(kSampleBook / "cd" / "tolvar99" / "diction" / (std::string(s.set) + ".dat"));
        ASSERT_EQ(index.size() % 66, 0u) << s.set;
        std::vector<HeadwordRecord> rs = records(index);
        EXPECT_GE(rs.size(), s.at_least) << s.set;
        EXPECT_TRUE(fs::exists(kSampleBook / "program" / (std::string(s.set) + ".bmp"))) << s.set;
        std::string previous;
        for (const HeadwordRecord& r : rs) {
            const std::string key = trimmed(r.key);
            EXPECT_EQ(key, r.key.substr(0, key.size())) << "no leading blanks: " << key;
            for (char c : key) EXPECT_FALSE(c >= 'A' && c <= 'Z') << key;
            EXPECT_LE(previous, key);
            previous = key;
            ASSERT_GE(r.offset, 1);
            ASSERT_LE(size_t(r.offset), text.size());
            const std::string line = text.substr(
                size_t(r.offset) - 1, text.find("\r\n", size_t(r.offset) - 1) - (size_t(r.offset) - 1));
            ASSERT_GT(r.tag_end, 1);
            ASSERT_LE(size_t(r.tag_end), line.size() + 1);
            if (line.starts_with("<hw>")) {
                EXPECT_EQ(line.substr(size_t(r.tag_end) - 1, 5), "</hw>") << line;
            }
            if (r.offset > 1) {
                EXPECT_EQ(text.substr(size_t(r.offset) - 3, 2), "\r\n");
            }
        }
    }
}

TEST(DictionaryWriter, EntriesOfBothLineForms) {
    bookc::DictionaryEntry hw = bookc::dictionary_entry("<hw>Caf\xE9 \\Bnoir\\b</hw> a drink.");
    EXPECT_EQ(hw.key, "caf\xE9 noir");
    EXPECT_EQ(hw.tag_end, 18);
    bookc::DictionaryEntry plain = bookc::dictionary_entry("=Zebra= n. a horse.");
    EXPECT_EQ(plain.line, "Zebra n. a horse.");
    EXPECT_EQ(plain.tag_end, 6);
    EXPECT_THROW(bookc::dictionary_entry("no form"), std::runtime_error);
    EXPECT_THROW(bookc::dictionary_entry("<hw>open"), std::runtime_error);
}

TEST(DictionaryWriter, RecordsComeInOrdinalOrderOfTheirKeys) {
    bookc::DictionaryFiles f = bookc::dictionary_files({bookc::dictionary_entry("<hw>\xE9t\xE9</hw> x"),
                                                        bookc::dictionary_entry("<hw>b</hw> y"),
                                                        bookc::dictionary_entry("<hw>a</hw> z")});
    std::vector<HeadwordRecord> rs = records(f.index);
    ASSERT_EQ(rs.size(), 3u);
    EXPECT_EQ(trimmed(rs[0].key), "a");
    EXPECT_EQ(trimmed(rs[2].key), "\xE9t\xE9");  // after every plain letter
    EXPECT_EQ(f.text.substr(size_t(rs[0].offset) - 1, 11), "<hw>a</hw> ");
}

TEST(DictionaryWriter, TheSyntheticDictionaryHasLongEntries) {
    bookc::DictionarySet set = bookc::synthetic_dictionary(120);
    ASSERT_EQ(set.entries.size(), 120u);
    EXPECT_GE(set.entries[0].line.size(), 4000u);
    EXPECT_LT(set.entries[1].line.size(), 400u);
}

}  // namespace

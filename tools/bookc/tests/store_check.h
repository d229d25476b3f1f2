// Reads a compiled book back and checks the content store's invariants: record
// layouts, sort order, offsets that point at page headers, page lists and item tables.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "lib/files.h"
#include "lib/records.h"
#include "lib/text1252.h"

namespace bookc::testing {

struct Record {
    std::string title;
    long offset;
    int chapter, section, page;
};

inline int field(const std::string& r, size_t at, size_t width) {
    return std::stoi(r.substr(at, width));
}

inline std::vector<Record> read_index(const std::filesystem::path& program) {
    std::string bytes = read_file(program / "encyc.inf");
    EXPECT_EQ(bytes.size() % kTitleRecordSize, 0u);
    std::vector<Record> out;
    for (size_t at = 0; at + kTitleRecordSize <= bytes.size(); at += kTitleRecordSize) {
        std::string r = bytes.substr(at, kTitleRecordSize);
        EXPECT_EQ(r.substr(131), "\r\n");
        out.push_back({rtrim(r.substr(0, 100)), field(r, 105, 8), field(r, 113, 3), field(r, 116, 3),
                       field(r, 119, 5)});
    }
    return out;
}

// The header line at a record's offset, with the CR LF check of the topic opener.
inline std::string header_at(const std::string& chapter_file, long offset) {
    if (offset < 3 || offset > static_cast<long>(chapter_file.size())) return {};
    if (chapter_file.substr(offset - 3, 2) != "\r\n") return {};
    size_t end = chapter_file.find("\r\n", offset - 1);
    return chapter_file.substr(offset - 1, end - (offset - 1));
}

inline std::string header_title(const std::string& header) {
    size_t close = header.find("\",");
    return header.size() > 1 && header[0] == '"' && close != std::string::npos ? header.substr(1, close - 1)
                                                                               : std::string();
}

// Checks every invariant the readers rely on; returns the index for further checks.
inline std::vector<Record> check_store(const std::filesystem::path& out, const std::string& base) {
    const auto program = out / "program";
    const auto data = out / "cd" / base;
    std::vector<Record> index = read_index(program);
    std::map<int, std::string> chapters;
    for (size_t n = 0; n < index.size(); ++n) {
        const Record& r = index[n];
        if (n > 0) {
            EXPECT_LT(title_sort_key(index[n - 1].title), title_sort_key(r.title)) << "record " << n;
        }
        if (!chapters.count(r.chapter))
            chapters[r.chapter] = read_file(data / ("chap" + std::to_string(r.chapter) + ".inf"));
        std::string header = header_at(chapters[r.chapter], r.offset);
        EXPECT_NE(header.find("\","), std::string::npos) << r.title;
        EXPECT_EQ(std::stoi(header.substr(header.find("\",") + 2)), r.page) << r.title;
    }
    // Page lists: record k names the topic of page k + 1 of its section.
    for (const auto& entry : std::filesystem::directory_iterator(program)) {
        std::string name = entry.path().filename().string();
        int c = 0, s = 0;
        if (std::sscanf(name.c_str(), "c%ds%dn.idx", &c, &s) != 2) continue;
        std::string list = read_file(entry.path());
        EXPECT_EQ(list.size() % kPageListRecordSize, 0u) << name;
        for (size_t k = 0; k * 7 < list.size(); ++k) {
            EXPECT_EQ(list.substr(k * 7 + 5, 2), "\r\n");
            size_t topic = static_cast<size_t>(std::stoi(list.substr(k * 7, 5)));
            EXPECT_LT(topic, index.size()) << name;
            if (topic >= index.size()) continue;
            EXPECT_EQ(index[topic].chapter, c);
            EXPECT_EQ(index[topic].section, s);
            EXPECT_EQ(index[topic].page, static_cast<int>(k) + 1);
            EXPECT_EQ(fold_accents(header_title(header_at(chapters[c], index[topic].offset))),
                      index[topic].title);
        }
    }
    size_t n = index.size();
    EXPECT_EQ(std::filesystem::file_size(program / "holdp1.inf"), std::min<size_t>(n, 30001) * 4);
    EXPECT_EQ(std::filesystem::file_size(program / "holdp2.inf"), (n > 30000 ? n - 30000 : 0) * 4);
    return index;
}

}  // namespace bookc::testing

// The indexing tool of the authoring kit: rebuilds the title index, the item tables and the
// section page lists of a book from menu.dat and its chapter files, so that navigation finds
// pages that were added, removed or moved.
//
//   indexer <program folder> <data folder>
//
// Every file is written to a temporary file first and then renamed over the old one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "authoring/chapter_file.h"
#include "lib/reindex.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool write(const fs::path& p, const std::string& text) {
    fs::path tmp = p;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(tmp, p, ec);
    return !ec;
}

// The chapter count of menu.dat: the first field after the line "#".
int chapter_count(const std::string& menu) {
    authoring::Lines lines = authoring::split_lines(menu);
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        if (lines[i] == "#") return std::atoi(lines[i + 1].c_str());
    return 0;
}

// The pages of one chapter file with the byte positions of their header lines.
void add_pages(const std::string& text, int chapter, std::vector<bookc::PageEntry>& pages) {
    const authoring::Lines lines = authoring::split_lines(text);
    const std::vector<authoring::LineInfo> info = authoring::classify(lines);
    const std::vector<long> offsets = authoring::line_offsets(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const long offset = offsets[i];
        if (info[i].kind != authoring::LineKind::Header) continue;
        const std::string& h = lines[i];
        size_t key = h.find("\",");
        if (key == std::string::npos) continue;
        pages.push_back(
            {authoring::header_title(h), offset, chapter, info[i].section, std::atoi(h.c_str() + key + 2)});
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: indexer <program folder> <data folder>\n";
        return 2;
    }
    const fs::path program = argv[1], data = argv[2];
    auto menu = read(program / "menu.dat");
    if (!menu) {
        std::cerr << "indexer: cannot read " << (program / "menu.dat") << "\n";
        return 1;
    }
    std::vector<bookc::PageEntry> pages;
    const int chapters = chapter_count(*menu);
    for (int c = 1; c <= chapters && c <= 51; ++c)
        if (auto text = read(data / ("chap" + std::to_string(c) + ".inf"))) add_pages(*text, c, pages);
    bookc::IndexFiles old;
    old.encyc = read(program / "encyc.inf").value_or("");
    old.holdp1 = read(program / "holdp1.inf").value_or("");
    old.holdp2 = read(program / "holdp2.inf").value_or("");
    bookc::IndexFiles now;
    try {
        now = bookc::reindex(pages, old);
    } catch (const std::exception& e) {
        std::cerr << "indexer: " << e.what() << "\n";
        return 1;
    }
    bool ok = true;
    for (const auto& [cs, list] : now.page_lists)
        ok = write(program / ("c" + std::to_string(cs.first) + "s" + std::to_string(cs.second) + "n.idx"),
                   list) &&
             ok;
    ok = write(program / "holdp1.inf", now.holdp1) && ok;
    ok = write(program / "holdp2.inf", now.holdp2) && ok;
    ok = write(program / "encyc.inf", now.encyc) && ok;  // last: the sign that the tool has finished
    if (!ok) std::cerr << "indexer: some files could not be written\n";
    return ok ? 0 : 1;
}

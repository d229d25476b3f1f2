#include "authoring_files.h"

#include <string>

#include "files.h"

namespace bookc {

namespace {

constexpr const char* kEnd = "\r\n";

bool has_title(const Book& book, const std::string& title) {
    for (const Article& a : book.articles)
        if (a.title == title) return true;
    return false;
}

}  // namespace

void write_authoring_files(const Book& book, const std::filesystem::path& program) {
    // Rows of seven fields after the "Topics:" line; the row with "#" ends the list.
    std::string index = std::string("Topic list of the book") + kEnd + "Topics:" + kEnd;
    int n = 0;
    for (const Article& a : book.articles)
        if (a.title.find('"') == std::string::npos)
            index += std::to_string(++n) + ",\"" + a.title + "\",0,0,0,0,0" + kEnd;
    index += std::string("0,\"#\",0,0,0,0,0") + kEnd;
    write_file(program / "index.inf", index);

    std::string refs = std::string("[HYTEXT]") + kEnd;
    if (has_title(book, "Saturn"))
        refs += std::string("\"Saturn#.\"") + kEnd + "\"Jupiter\"" + kEnd + "\"The Sun\"" + kEnd + "#" + kEnd;
    write_file(program / "hytext.inf", refs);

    write_file(program / "hotspot.inf",
               std::string("[hotspots]") + kEnd + "Crater=A crater of the Moon" + kEnd);
}

}  // namespace bookc

// The book compiler: writes a book in the system's content formats.
//
// Output layout (<out> is the output folder, <base> the program file name without
// its extension):
//   <out>/program/         the program folder (AppPath)
//     menu.dat             product title, program file name, chapter table
//     encyc.inf            title index (TitleRecords)
//     c<C>s<S>n.idx        page lists (PageListRecords)
//     holdp1.inf holdp2.inf  item tables (ItemTypeRecords)
//     mapdata.dat          world-map positions of pages ([MAPDATA] "title"=x-y, twips)
//     startup.pcx, dback.bmp, dback256.bmp, bback.bmp, bback256.bmp, dbar.bmp,
//     dbar256.bmp, dbar2.bmp, dbar2256.bmp, dc.bmp, feet.bmp, vidback.bmp, message.wav and the bar bitmaps
//   <out>/cd/<base>/       the data folder (DataDir), laid out as the CD
//     <base>.hlp           help file
//     chap<N>.inf          chapter files
//     data/<L>/<name>.<code>  page element files
//     pics/ movies/ sounds/   pictures, videos (movies/startupi.avi) and sounds
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "book.h"

namespace bookc {

struct CompileOptions {
    bool draw_media = true;   // render media.txt's pictures, sounds and videos
    bool draw_chrome = true;  // render the program folder's bitmaps and sounds
};

struct CompileSummary {
    int articles = 0;
    int topics = 0;  // records of the title index
    int element_files = 0;
    long longest_page = 0;  // bytes of text of the longest page
};

// Everything wrong with a book, one message per fault; empty when it compiles.
std::vector<std::string> validate(const Book& book);

// Validates the book and writes it below `out`. A folder that bookc wrote before is
// replaced; any other non-empty folder is refused.
CompileSummary compile_book(const Book& book, const std::filesystem::path& out,
                            const CompileOptions& options = {});

// The help file, our own text format (Windows-1252, CR LF):
//   TOLVAR-HELP 1
//   @@ <context number> <title>
//   <paragraph lines; an empty line separates paragraphs>
//   @@ <next context number> <title> ...
// Context 0 is the contents topic; the viewer also lists every topic as contents.
std::string help_file_text(const Book& book);

// menu.dat as the authoring kit writes it.
std::string menu_dat_text(const Book& book, const std::vector<std::vector<int>>& page_counts);

// The chapter-bar bitmaps, dialog pictures and sounds of the program folder.
void render_chrome(const Book& book, const std::filesystem::path& program);
// The Print dialog's preview pictures prevw0.bmp ... prevw3.bmp.
void render_print_previews(const std::filesystem::path& program);
// The article window's atlas bar picture, atlas.bmp.
void render_atlas_bar(const std::filesystem::path& program);
// The web-link window's background internet.jpg and the launcher's icon lintaro.ico.
void render_weblink_art(const std::filesystem::path& program);

}  // namespace bookc

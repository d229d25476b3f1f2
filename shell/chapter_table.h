// menu.dat in the program folder: line 1 the product title, line 2 the program file
// name, then lines up to one that is exactly "#", then the chapter table as fields of
// the sequential input format:
//
//   <chapter count 0..51>
//   "<chapter name>", <attribute>            for each chapter
//   <section count 0..50>
//   "<section name>",<attribute>             for each section
//
// The table fills ContentsNames, ContentsAttributes and ChapterCount (globals.h).
#pragma once

#include <cstdint>
#include <string>

// chapter.LOAD_CHAPTER_TABLE: closes every open file, recreates the tables and reads
// the chapter table. A missing or damaged file leaves what could be read (nothing for a
// file without a "#" line).
void LOAD_CHAPTER_TABLE();

namespace shell {

// Whether `chapter` is the number (from 1) of one of the 51 chapters the table can hold.
constexpr bool is_chapter_number(int32_t chapter) {
    return chapter >= 1 && chapter <= 51;
}

// How menu.dat's head was found.
enum class MenuHead { Read, Missing, Damaged };

// Lines 1 and 2 of menu.dat (the product title and the program file name). Each stays
// as it was when its line cannot be read, and when it is not a title or a file name (a
// control character, a title longer than 255 characters, a file name without a
// three-letter extension): a damaged file never names the program's windows.
MenuHead read_menu_head(std::string& program_title, std::string& program_file_name);

}  // namespace shell

// The page print engine: one page of the book on the printer, with its header, title, text,
// captions, note, pictures and footers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/numbers.h"

// Prints the current page. Mode 1: pictures large after the text, footer at the foot of the
// sheet and a new sheet; 2: pictures small beside or above the text; 0: no pictures. A "Fact
// File" page, and a "g" page in mode 2, are printed (and left) in mode 0.
void PRINT_PAGE(rt::Integer& Mode);

// The page furniture.
void PRINT_HEADER();
void PRINT_TITLE();
void PRINT_FOOTER();
void PRINT_END_FOOTER();

// The text preparation: the page's printable text into WorkText; the shown table as
// mark-up lines into TableMarkupText.
void PREPARE_PRINT_TEXT();
void TABLE_TO_MARKUP();

// Prints one run at the current position, raised and/or lowered (-1 on), and puts the font
// size back.
void PRINT_RUN(const std::string& text, rt::Integer raise, rt::Integer lower);

namespace printing {

// The smallest point size the header, title and footer step down to.
inline constexpr float kSmallestSize = 6;

// The footer line: the page pair, and the time and date when they are chosen.
std::string footer_line();

// Text codes the preparation writes and the character loop reads for underlined highlights.
inline constexpr char kUnderlineOn = 'L';
inline constexpr char kUnderlineOff = 'l';

// Every occurrence of `find` replaced, left to right, whatever the length of the text.
std::string replace_every(std::string_view text, std::string_view find, std::string_view replacement);

// The character preparation: two leading blanks, "\p" into LF CR and two blanks, and
// PrintCharacters filled from WorkText.
void prepare_print_characters();

// The character loop over PrintCharacters. `side_picture_left` is the left edge, in printer
// pixels, of the small picture beside the text in mode 2 (negative: none).
void print_text(int16_t mode, int32_t side_picture_left);

// The picture steps. The small layout returns the left edge of a single picture printed
// beside the text (negative when none was printed).
int32_t print_small_pictures(int16_t picture_count);
void print_large_pictures(int16_t picture_count);

}  // namespace printing

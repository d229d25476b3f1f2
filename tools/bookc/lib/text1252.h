// Windows-1252 text helpers of the book compiler. Book sources are UTF-8; every file
// the compiler writes holds Windows-1252 text, and names on disk are UTF-8 again.
#pragma once
#include <string>
#include <string_view>

namespace bookc {

// UTF-8 to Windows-1252. Throws std::runtime_error naming `where` for a character
// that Windows-1252 cannot hold or for malformed UTF-8.
std::string utf8_to_1252(std::string_view utf8, std::string_view where = {});
std::string cp1252_to_utf8(std::string_view text);

// Lower and upper case of Windows-1252 letters (A-Z and the accented capitals).
std::string lcase(std::string_view text);
std::string rtrim(std::string_view text);
std::string trim(std::string_view text);
// What trim gives, as a view into `text` (for comparisons, without a copy).
std::string_view trimmed(std::string_view text);

// The accent folding of the title look-up: accented letters become plain ones,
// dashes become "-", blanks are trimmed from both ends.
std::string fold_accents(std::string_view text);

// True for text the viewer reads as a number (so it is taken as a topic number).
bool reads_as_number(std::string_view text);

}  // namespace bookc

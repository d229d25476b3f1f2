// Text functions of the run time. A std::string holds Windows-1252 bytes, one byte per
// character; positions are 1-based as in the code that calls these. Invalid arguments
// (negative lengths, a start below 1) raise error 5 as the run time does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Compare mode of InStr, InStrRev, Replace, Split, StrComp: binary compares bytes,
// text compares without regard to case (Windows-1252 accented letters included).
enum Compare : int32_t { vbBinaryCompare = 0, vbTextCompare = 1 };

// Length in characters (bytes).
int32_t Len(std::string_view s);

// Mid(s, start): from character `start` to the end; Mid(s, start, length): at most
// `length` characters. start < 1 or length < 0 raise 5; a start past the end gives "".
std::string Mid(std::string_view s, int32_t start);
std::string Mid(std::string_view s, int32_t start, int32_t length);
// The Mid statement: Mid(s, start[, length]) = replacement. Overwrites in place, never
// changing the length of s. start < 1 or start > Len(s) raise 5.
void MidAssign(std::string& s, int32_t start, std::string_view replacement);
void MidAssign(std::string& s, int32_t start, int32_t length, std::string_view replacement);

// The first / last n characters (all of s when n >= Len(s)); n < 0 raises 5.
std::string Left(std::string_view s, int32_t n);
std::string Right(std::string_view s, int32_t n);

// Position (1-based) of `find` in `s` from `start`, 0 when absent. A start past the end
// of `s` gives 0 (so does an empty `s`); otherwise an empty `find` gives `start`.
// start < 1 raises 5.
int32_t InStr(std::string_view s, std::string_view find, Compare compare = vbBinaryCompare);
int32_t InStr(int32_t start, std::string_view s, std::string_view find, Compare compare = vbBinaryCompare);
// Last position of `find` in `s` ending at or before `start` (-1 = the end).
// start = 0 or start < -1 raise 5.
int32_t InStrRev(std::string_view s, std::string_view find, int32_t start = -1,
                 Compare compare = vbBinaryCompare);
// -1, 0 or 1 as a sorts before, equal to, after b.
int32_t StrComp(std::string_view a, std::string_view b, Compare compare = vbBinaryCompare);

// Case mapping that knows the Windows-1252 letters (à..þ / À..Þ, š/Š, œ/Œ, ž/Ž, ÿ/Ÿ).
char lower_char(char c);
char upper_char(char c);
std::string LCase(std::string_view s);
std::string UCase(std::string_view s);
// True when the two texts are equal ignoring case (text compare).
bool equals_text(std::string_view a, std::string_view b);

// Remove blanks (character 32 only, not tabs) from both ends / the left / the right.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

// Character `code` (0..255, else error 5) / the code of the first character (error 5
// for an empty text).
std::string Chr(int32_t code);
int32_t Asc(std::string_view s);

// n copies of a character (n < 0 raises 5). The text form takes the first character of
// `ch` (an empty text raises 5); the numeric form takes a code 0..255 (else error 5).
std::string String(int32_t n, char ch);
std::string String(int32_t n, int32_t code);
std::string String(int32_t n, std::string_view ch);
std::string String(int32_t n, const char* ch);
std::string Space(int32_t n);

// Replace(expression, find, replacement[, start[, count[, compare]]]): the result starts
// at `start` (the characters before it are dropped, as the run time does); count -1 =
// all. An empty `find` returns the text from `start` unchanged. start < 1 or count < -1
// raise 5.
std::string Replace(std::string_view expression, std::string_view find, std::string_view replacement,
                    int32_t start = 1, int32_t count = -1, Compare compare = vbBinaryCompare);

// Split(expression[, delimiter[, limit[, compare]]]): an empty expression gives an empty
// list; an empty delimiter gives the whole expression as one element; limit -1 = all.
std::vector<std::string> Split(std::string_view expression, std::string_view delimiter = " ",
                               int32_t limit = -1, Compare compare = vbBinaryCompare);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");

// Windows-1252 <-> UTF-8 at the screen, clipboard and file-system boundaries. Bytes
// without a character in Windows-1252 (0x81, 0x8D, 0x8F, 0x90, 0x9D) and characters
// outside it become '?'; invalid UTF-8 sequences become '?' one byte at a time.
std::string to_utf8(std::string_view cp1252);
std::string from_utf8(std::string_view utf8);
// The same, marking in `not_held` (one entry a byte of the result) each "?" that stands for a
// character Windows-1252 has no place for.
std::string from_utf8(std::string_view utf8, std::vector<bool>& not_held);
// How many characters from_utf8 has found on this thread that Windows-1252 has no place for
// (made '?'): a program that takes text in (keys, the clipboard) reads it before and after
// to know whether letters were lost on the way.
uint64_t letters_not_held();
// The Unicode code point of a Windows-1252 byte; 0xFFFD for the five unassigned bytes.
char32_t cp1252_to_unicode(unsigned char c);
// The Windows-1252 byte of a code point, or -1 when it has none.
int32_t unicode_to_cp1252(char32_t cp);

}  // namespace rt

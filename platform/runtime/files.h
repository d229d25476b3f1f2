// The run time's file statements on a table of file numbers (1 to 511).
//
//   Open path For Input|Output|Append|Binary|Random [Len = n] As #n
//       -> rt::Open(path, rt::OpenMode::Input, n)
//   Close / Close #1 / Close #1, #2       -> rt::Close() / rt::Close(1) / rt::Close({1, 2})
//   Line Input #1, s                      -> rt::LineInput(1, s)
//   Input #1, a, b, c                     -> rt::Input(1, a, b, c)
//   Print #1, a; " "; b,                  -> rt::Print(1, {a, rt::Semicolon, " ", rt::Semicolon, b,
//   rt::Comma}) Write #1, a, b                        -> rt::Write(1, {a, b}) Get #1, pos, v / Get #1, , v ->
//   rt::Get(1, pos, v) / rt::Get(1, v) Put #1, pos, v / Put #1, , v          -> rt::Put(1, pos, v) /
//   rt::Put(1, v) LOF(1), EOF(1), Seek(1), Seek #1, p, Loc(1), FreeFile, Input(n, #1)
//       -> rt::LOF(1), rt::Eof(1), rt::Seek(1), rt::Seek(1, p), rt::Loc(1), rt::FreeFile(),
//          rt::InputChars(n, 1)
//
// Paths go through rt::map_path. Errors: 52 a number outside 1..511 or not open, 55 a
// number already open, 53 a missing file (Input, or Binary / Random with Access Read),
// 76 a missing folder, 75 a folder or other access problem, 70 no permission, 54 a
// statement that does not fit the mode, 62 reading past the end (Line Input, Input #,
// InputChars), 63 a position below 1, 59 a Get / Put larger than a Random record.
//
// Text files are bytes (Windows-1252); lines end with CR LF, LF or a lone CR on reading
// and CR LF on writing. A file opened For Output is written to a temporary file in the
// same folder that replaces the old file when it is closed, so a crash or a full disk
// while writing leaves the old file whole (the old contents are still seen by readers
// until then). Binary and Random files open for reading and writing, created when
// missing; a file that cannot be written (a read-only disc) opens for reading only.
// Binary data are stored little-endian, as on the original platform.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/numbers.h"

namespace rt {

enum class OpenMode { Input, Output, Append, Binary, Random };
enum class OpenAccess { Default, Read, Write, ReadWrite };

// The lowest file number not in use (1 to 255); error 67 when all are in use.
int16_t FreeFile();
void Open(std::string_view path, OpenMode mode, int32_t file_number, int32_t record_length = 0,
          OpenAccess access = OpenAccess::Default);
// Close of all files, of one, of several. A number that is not open is left alone.
void Close();
void Close(int32_t file_number);
void Close(std::initializer_list<int32_t> file_numbers);
inline void Reset() {
    Close();
}

// Line Input #: the characters up to the line end (CR LF, LF or a lone CR), without it.
void LineInput(int32_t file_number, std::string& var);
std::string LineInput(int32_t file_number);

// One field of Input #: blanks before it are skipped; a field that begins with a double
// quote runs to the next double quote (it may hold commas and line ends), and whatever
// follows up to the comma or line end is dropped; any other field runs to the next comma
// or line end, without its trailing blanks. The comma or line end is consumed. Numeric
// targets also skip line ends before the field. At the end of the file: error 62.
struct InputField {
    std::string text;
    bool quoted = false;
};
InputField input_field(int32_t file_number, bool numeric = false);

// Input #: each variable takes one field. Text takes the field as it is; a number takes
// the field's value as Val reads it (0 when it is not a number), rounded for whole
// numbers, error 6 when it does not fit; a Boolean is true for "#TRUE#", "True" or a
// number other than 0.
void input_one(int32_t file_number, std::string& var);
void input_one(int32_t file_number, double& var);
void input_one(int32_t file_number, float& var);
void input_one(int32_t file_number, int16_t& var);
void input_one(int32_t file_number, int32_t& var);
void input_one(int32_t file_number, int64_t& var);
void input_one(int32_t file_number, uint8_t& var);
void input_one(int32_t file_number, bool& var);
template <class T>
void input_one(int32_t file_number, Checked<T>& var) {
    double v = 0;
    input_one(file_number, v);
    var = Checked<T>(v);
}
template <class... T>
void Input(int32_t file_number, T&... vars) {
    (input_one(file_number, vars), ...);
}

// Input(n, #f): the next n characters, line ends included; error 62 past the end.
std::string InputChars(int32_t count, int32_t file_number);

// Items of Print # and Write #: texts, numbers, Booleans, and for Print # the separators
// Semicolon (next item right after) and Comma (next 14-column print zone), Tab(n) and
// Spc(n). Print # writes numbers as " 3 " / "-2.5 "; a list that ends in a separator
// leaves the line open, any other ends it with CR LF. Write # writes texts in double
// quotes, numbers without blanks and with ".", Booleans as #TRUE# / #FALSE#, commas
// between the items and CR LF at the end (separators in its list are ignored).
struct PrintItem {
    enum class Kind { Text, Double, Single, Boolean, Semicolon, Comma, Tab, Spc };
    Kind kind = Kind::Text;
    std::string text;
    double number = 0;

    PrintItem(std::string_view s) : kind(Kind::Text), text(s) {}      // NOLINT
    PrintItem(const std::string& s) : kind(Kind::Text), text(s) {}    // NOLINT
    PrintItem(const char* s) : kind(Kind::Text), text(s ? s : "") {}  // NOLINT
    PrintItem(bool b) : kind(Kind::Boolean), number(b ? -1 : 0) {}    // NOLINT
    PrintItem(float x) : kind(Kind::Single), number(x) {}             // NOLINT
    PrintItem(double x) : kind(Kind::Double), number(x) {}            // NOLINT
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) PrintItem(T x)
        : kind(Kind::Double), number(static_cast<double>(x)) {}  // NOLINT
    template <class T>
    PrintItem(Checked<T> x) : kind(Kind::Double), number(static_cast<double>(x.value())) {}  // NOLINT
    PrintItem(Kind k, int32_t n = 0) : kind(k), number(n) {}
};
inline const PrintItem Semicolon{PrintItem::Kind::Semicolon};
inline const PrintItem Comma{PrintItem::Kind::Comma};
// Tab(n): to column n (1-based), on a new line when the line is already past it;
// Tab() alone moves to the next print zone. Spc(n): n blanks.
inline PrintItem Tab(int32_t column) {
    return PrintItem(PrintItem::Kind::Tab, column);
}
inline PrintItem Tab() {
    return Comma;
}
inline PrintItem Spc(int32_t count) {
    return PrintItem(PrintItem::Kind::Spc, count);
}

void Print(int32_t file_number, std::initializer_list<PrintItem> items = {});
void Write(int32_t file_number, std::initializer_list<PrintItem> items = {});

// LOF: the length in bytes. Eof: for Input / Output / Append, true at the end of the
// file; for Binary / Random, true once a read could not read all it asked for (a Get
// past the end) until the next Seek or complete Get. Seek: the position of the next read
// or write (the record number for Random, else the byte, both from 1). Loc: the last
// record read or written (Random), the last byte read or written (Binary), the byte
// position / 128 (Input / Output / Append).
int32_t LOF(int32_t file_number);
bool Eof(int32_t file_number);
int32_t Seek(int32_t file_number);
void Seek(int32_t file_number, int64_t position);
int32_t Loc(int32_t file_number);

// Reads `size` bytes at `offset` of an open file descriptor, going on after interruptions
// and short reads: the bytes read (fewer at the end of the file), or -1 on an error. Safe
// on any thread.
int64_t read_at(int fd, int64_t offset, void* data, size_t size);

// ---- Get / Put ---------------------------------------------------------------------
// Binary files count positions in bytes from 1, Random files in records from 1. A Get
// that runs into the end of the file fills what it could read and zeroes the rest.
// Targets: any trivially copyable value (a record struct with fixed-length char fields,
// a number), and contiguous containers of such values (std::string, std::vector, arrays)
// whose current size gives the number of bytes, so a text buffer is read and written
// at its present length, like a fixed-length string.
namespace detail {
void get_bytes(int32_t file_number, int64_t position, void* data, size_t size);
void put_bytes(int32_t file_number, int64_t position, const void* data, size_t size);
inline constexpr int64_t current_position = -1;

template <class T>
concept contiguous_data = requires(T& v) {
    {v.data()};
    {v.size()};
}
&&std::is_trivially_copyable_v<std::remove_cvref_t<decltype(*std::declval<T&>().data())>>;

template <class T>
std::pair<void*, size_t> bytes_of(T& v) {
    if constexpr (contiguous_data<T>) {
        return {static_cast<void*>(
                    const_cast<std::remove_const_t<std::remove_reference_t<decltype(*v.data())>>*>(v.data())),
                v.size() * sizeof(*v.data())};
    } else {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>,
                      "Get / Put take plain values, records and contiguous containers");
        return {static_cast<void*>(&v), sizeof(T)};
    }
}
}  // namespace detail

template <class T>
void Get(int32_t file_number, int64_t position, T& var) {
    auto [p, n] = detail::bytes_of(var);
    detail::get_bytes(file_number, position, p, n);
}
template <class T>
void Get(int32_t file_number, T& var) {
    Get(file_number, detail::current_position, var);
}
template <class T>
void Put(int32_t file_number, int64_t position, const T& var) {
    auto [p, n] = detail::bytes_of(const_cast<T&>(var));
    detail::put_bytes(file_number, position, p, n);
}
template <class T>
void Put(int32_t file_number, const T& var) {
    Put(file_number, detail::current_position, var);
}

namespace detail {
// True while a file number holds the file (Kill and Name refuse open files).
bool file_is_open(const std::string& linux_path);
}  // namespace detail

}  // namespace rt

#include "platform/runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/runtime/error.h"
#include "platform/runtime/path_internal.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"

namespace rt {

namespace {

constexpr int32_t kMaxFileNumber = 511;
constexpr int32_t kMaxFreeFile = 255;
constexpr size_t kBufferSize = 64 * 1024;
constexpr int kPrintZone = 14;

struct OpenFile {
    int fd = -1;
    OpenMode mode = OpenMode::Input;
    int64_t record_length = 1;
    bool can_read = false;
    bool can_write = false;
    std::string linux_path;
    std::string temp_path;  // Output: the file being written, renamed over linux_path at close
    // Where both are reached: in one of the user's own folders, the folder opened then.
    detail::Place place, temp_place;
    int64_t pos = 0;  // offset of the next byte
    // Read buffer: file bytes [buf_off, buf_off + buf_len).
    std::unique_ptr<char[]> buf;
    int64_t buf_off = 0;
    size_t buf_len = 0;
    // Sequential output not yet written; it belongs at offset pos - out.size().
    std::string out;
    bool past_end = false;
    int64_t last = 0;  // Loc of Binary / Random
    int column = 0;    // Print # column, 0-based
    bool wrote = false;
    bool failed = false;  // a write failed: the temporary file is dropped at close
};

struct FileTable {
    std::array<std::unique_ptr<OpenFile>, kMaxFileNumber + 1> files;
    ~FileTable();
};

std::recursive_mutex table_mutex;

FileTable& table() {
    static FileTable t;
    return t;
}

[[noreturn]] void fail(int32_t number) {
    raise(number);
}

void check_number(int32_t n) {
    if (n < 1 || n > kMaxFileNumber) fail(errnum::BadFileNameOrNumber);
}

OpenFile& get_file(int32_t n) {
    check_number(n);
    OpenFile* f = table().files[n].get();
    if (!f) fail(errnum::BadFileNameOrNumber);
    return *f;
}

bool sequential(const OpenFile& f) {
    return f.mode == OpenMode::Output || f.mode == OpenMode::Append;
}

void write_all(OpenFile& f, int64_t offset, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::pwrite(f.fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            f.failed = true;
            fail(errno == ENOSPC || errno == EDQUOT ? errnum::DiskFull : errnum::DeviceIOError);
        }
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    f.wrote = true;
}

void flush(OpenFile& f) {
    if (f.out.empty()) return;
    std::string pending;
    pending.swap(f.out);
    write_all(f, f.pos - static_cast<int64_t>(pending.size()), pending.data(), pending.size());
}

int64_t file_size(OpenFile& f) {
    flush(f);
    struct stat st;
    if (::fstat(f.fd, &st) != 0) fail(errnum::DeviceIOError);
    return st.st_size;
}

void drop_buffer(OpenFile& f) {
    f.buf_len = 0;
}

// Makes the byte at f.pos available in the read buffer; false at the end of the file.
bool fill(OpenFile& f) {
    if (f.pos >= f.buf_off && f.pos < f.buf_off + static_cast<int64_t>(f.buf_len)) return true;
    flush(f);
    if (!f.buf) f.buf.reset(new char[kBufferSize]);
    ssize_t n;
    do {
        n = ::pread(f.fd, f.buf.get(), kBufferSize, f.pos);
    } while (n < 0 && errno == EINTR);
    if (n < 0) fail(errnum::DeviceIOError);
    f.buf_off = f.pos;
    f.buf_len = static_cast<size_t>(n);
    return n > 0;
}

// The bytes available from f.pos in the buffer (after fill()).
std::string_view available(const OpenFile& f) {
    size_t at = static_cast<size_t>(f.pos - f.buf_off);
    return {f.buf.get() + at, f.buf_len - at};
}

int peek(OpenFile& f) {
    return fill(f) ? static_cast<unsigned char>(available(f)[0]) : -1;
}

void require_read(OpenFile& f, bool binary_too = true) {
    if (!f.can_read || sequential(f) || (!binary_too && f.mode != OpenMode::Input)) fail(errnum::BadFileMode);
}

void require_text_write(OpenFile& f) {
    if (!sequential(f)) fail(errnum::BadFileMode);
}

// Consumes one line end (CR LF, LF or lone CR) at f.pos, if there is one.
bool skip_line_end(OpenFile& f) {
    int c = peek(f);
    if (c == '\n') {
        ++f.pos;
        return true;
    }
    if (c != '\r') return false;
    ++f.pos;
    if (peek(f) == '\n') ++f.pos;
    return true;
}

void note_end(OpenFile& f) {
    if (f.mode == OpenMode::Binary || f.mode == OpenMode::Random) f.past_end = true;
}

// Closes a slot; `report` raises what went wrong (not at program exit, when the path
// mapper's caches may already be gone and are not told either).
void close_file(std::unique_ptr<OpenFile>& slot, bool report) {
    if (!slot) return;
    std::unique_ptr<OpenFile> f = std::move(slot);
    int error = 0;
    try {
        flush(*f);
    } catch (const Error& e) {
        error = e.number();
    }
    // The new contents reach the disk before the rename makes them the file.
    if (!f->temp_path.empty() && !error && !f->failed && ::fsync(f->fd) != 0) error = errnum::DeviceIOError;
    if (::close(f->fd) != 0 && !error) error = errnum::DeviceIOError;
    if (!f->temp_path.empty()) {
        if (error || f->failed) {
            detail::unlink_at(f->temp_place);
        } else if (detail::rename_at(f->temp_place, f->place) != 0) {
            error = detail::open_error(f->linux_path, errno);
            detail::unlink_at(f->temp_place);
        }
    }
    if (!report) return;
    if (f->wrote || !f->temp_path.empty()) detail::forget_path(f->linux_path);
    if (error) fail(error);
}

FileTable::~FileTable() {
    for (auto& slot : files) {
        try {
            close_file(slot, false);
        } catch (...) {
        }
    }
}

void write_text(OpenFile& f, std::string_view s) {
    f.out.append(s.data(), s.size());
    f.pos += static_cast<int64_t>(s.size());
    for (char c : s) {
        if (c == '\r' || c == '\n')
            f.column = 0;
        else
            ++f.column;
    }
    if (f.out.size() >= kBufferSize) flush(f);
}

}  // namespace

int16_t FreeFile() {
    std::lock_guard lock(table_mutex);
    for (int32_t n = 1; n <= kMaxFreeFile; ++n)
        if (!table().files[n]) return static_cast<int16_t>(n);
    fail(errnum::TooManyFiles);
}

void Open(std::string_view path, OpenMode mode, int32_t file_number, int32_t record_length,
          OpenAccess access) {
    std::lock_guard lock(table_mutex);
    check_number(file_number);
    if (table().files[file_number]) fail(errnum::FileAlreadyOpen);
    if (path.empty()) fail(errnum::PathFileAccessError);
    if (path.find_first_of("*?") != std::string_view::npos) fail(errnum::BadFileNameOrNumber);
    if (record_length < 0) fail(errnum::BadRecordLength);
    auto f = std::make_unique<OpenFile>();
    f->mode = mode;
    f->record_length = mode == OpenMode::Random ? (record_length > 0 ? record_length : 128) : 1;
    f->linux_path = map_path(path);
    const std::string& lp = f->linux_path;
    f->place = detail::place_of(lp);
    const detail::Place& at = f->place;

    struct stat st;
    bool exists = detail::stat_at(at, st);
    if (exists && S_ISDIR(st.st_mode)) fail(errnum::PathFileAccessError);

    int fd = -1;
    switch (mode) {
        case OpenMode::Input:
            fd = detail::open_at(at, O_RDONLY);
            f->can_read = true;
            break;
        case OpenMode::Output: {
            // The old file is read-only: refuse as the platform does.
            if (exists && ::faccessat(at.dir(), at.name.c_str(), W_OK, 0) != 0)
                fail(errnum::PermissionDenied);
            // A new file beside the old one, renamed over it at Close.
            f->temp_path = detail::temp_path_beside(lp);
            f->temp_place = detail::place_of(f->temp_path);
            fd = detail::create_replacement(f->temp_path, lp);
            // No temporary file, no rewrite: writing the old file in place would leave
            // half a file if the program stopped midway.
            if (fd < 0) {
                f->temp_path.clear();
                int err = errno;
                fail(detail::open_error(lp, err));
            }
            f->can_write = true;
            break;
        }
        case OpenMode::Append:
            fd = detail::open_at(at, O_WRONLY | O_CREAT, detail::new_file_mode(lp));
            f->can_write = true;
            break;
        case OpenMode::Binary:
        case OpenMode::Random:
            if (access == OpenAccess::Read) {
                fd = detail::open_at(at, O_RDONLY);
                f->can_read = true;
            } else {
                int flags = (access == OpenAccess::Write ? O_WRONLY : O_RDWR) | O_CREAT;
                fd = detail::open_at(at, flags, detail::new_file_mode(lp));
                f->can_read = access != OpenAccess::Write;
                f->can_write = true;
                if (fd < 0 && exists && access == OpenAccess::Default &&
                    (errno == EACCES || errno == EROFS)) {
                    fd = detail::open_at(at, O_RDONLY);
                    f->can_write = false;
                }
            }
            break;
    }
    if (fd < 0) fail(detail::open_error(lp, errno));
    f->fd = fd;
    if (mode == OpenMode::Append) {
        struct stat now;
        f->pos = ::fstat(fd, &now) == 0 ? now.st_size : 0;
    }
    if (!exists) detail::forget_path(lp);
    table().files[file_number] = std::move(f);
}

void Close() {
    std::lock_guard lock(table_mutex);
    int first_error = 0;
    for (auto& slot : table().files) {
        try {
            close_file(slot, true);
        } catch (const Error& e) {
            if (!first_error) first_error = e.number();
        }
    }
    if (first_error) fail(first_error);
}

void Close(int32_t file_number) {
    std::lock_guard lock(table_mutex);
    check_number(file_number);
    close_file(table().files[file_number], true);
}

void Close(std::initializer_list<int32_t> file_numbers) {
    for (int32_t n : file_numbers) Close(n);
}

void LineInput(int32_t file_number, std::string& var) {
    std::lock_guard lock(table_mutex);
    OpenFile& f = get_file(file_number);
    require_read(f);
    if (!fill(f)) {
        note_end(f);
        fail(errnum::InputPastEnd);
    }
    std::string line;
    for (;;) {
        std::string_view chunk = available(f);
        const char* data = chunk.data();
        const void* lf = std::memchr(data, '\n', chunk.size());
        size_t upto = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : chunk.size();
        const void* cr = std::memchr(data, '\r', upto);
        if (cr) upto = static_cast<size_t>(static_cast<const char*>(cr) - data);
        line.append(data, upto);
        f.pos += static_cast<int64_t>(upto);
        if (cr || lf) {
            skip_line_end(f);
            break;
        }
        if (!fill(f)) {
            note_end(f);
            break;
        }
    }
    var = std::move(line);
}

std::string LineInput(int32_t file_number) {
    std::string s;
    LineInput(file_number, s);
    return s;
}

InputField input_field(int32_t file_number, bool numeric) {
    std::lock_guard lock(table_mutex);
    OpenFile& f = get_file(file_number);
    require_read(f);
    auto blank = [](int c) { return c == ' ' || c == '\t'; };
    int c = peek(f);
    for (;;) {
        while (blank(c)) {
            ++f.pos;
            c = peek(f);
        }
        if (numeric && (c == '\r' || c == '\n')) {
            skip_line_end(f);
            c = peek(f);
            continue;
        }
        break;
    }
    if (c < 0) {
        note_end(f);
        fail(errnum::InputPastEnd);
    }
    InputField field;
    if (c == '"') {
        field.quoted = true;
        ++f.pos;
        for (;;) {
            if (!fill(f)) {
                note_end(f);
                return field;
            }
            std::string_view chunk = available(f);
            size_t q = chunk.find('"');
            field.text.append(chunk.substr(0, q));
            if (q != std::string_view::npos) {
                f.pos += static_cast<int64_t>(q + 1);
                break;
            }
            f.pos += static_cast<int64_t>(chunk.size());
        }
        // Whatever follows the closing quote up to the separator is dropped.
        for (c = peek(f); c >= 0 && c != ',' && c != '\r' && c != '\n'; c = peek(f)) ++f.pos;
    } else {
        for (;;) {
            if (!fill(f)) break;
            std::string_view chunk = available(f);
            size_t end = chunk.find_first_of(",\r\n");
            field.text.append(chunk.substr(0, end));
            if (end != std::string_view::npos) {
                f.pos += static_cast<int64_t>(end);
                break;
            }
            f.pos += static_cast<int64_t>(chunk.size());
        }
        while (!field.text.empty() && blank(static_cast<unsigned char>(field.text.back())))
            field.text.pop_back();
        c = peek(f);
    }
    if (c == ',')
        ++f.pos;
    else if (c == '\r' || c == '\n')
        skip_line_end(f);
    else if (c < 0)
        note_end(f);
    return field;
}

void input_one(int32_t file_number, std::string& var) {
    var = input_field(file_number).text;
}

void input_one(int32_t file_number, double& var) {
    InputField field = input_field(file_number, true);
    var = Val(field.text);
}
namespace {
// A numeric field converted to the target's type.
template <class F>
auto input_number(int32_t file_number, F convert) {
    double v = 0;
    input_one(file_number, v);
    return convert(v);
}
}  // namespace

void input_one(int32_t file_number, float& var) {
    var = input_number(file_number, [](double v) { return CSng(v); });
}
void input_one(int32_t file_number, int16_t& var) {
    var = input_number(file_number, [](double v) { return CInt(v); });
}
void input_one(int32_t file_number, int32_t& var) {
    var = input_number(file_number, [](double v) { return CLng(v); });
}
void input_one(int32_t file_number, uint8_t& var) {
    var = input_number(file_number, [](double v) { return CByte(v); });
}
void input_one(int32_t file_number, int64_t& var) {
    var = input_number(file_number, [](double v) {
        double r = round_half_even(v);
        if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18)) raise(errnum::Overflow);
        return static_cast<int64_t>(r);
    });
}
void input_one(int32_t file_number, bool& var) {
    InputField field = input_field(file_number, true);
    std::string t = UCase(field.text);
    if (t == "#TRUE#" || t == "TRUE")
        var = true;
    else if (t == "#FALSE#" || t == "FALSE")
        var = false;
    else
        var = Val(field.text) != 0;
}

std::string InputChars(int32_t count, int32_t file_number) {
    std::lock_guard lock(table_mutex);
    if (count < 0) fail(errnum::InvalidCall);
    OpenFile& f = get_file(file_number);
    require_read(f);
    std::string out;
    while (out.size() < static_cast<size_t>(count)) {
        if (!fill(f)) {
            note_end(f);
            fail(errnum::InputPastEnd);
        }
        std::string_view chunk = available(f);
        size_t take = std::min(chunk.size(), static_cast<size_t>(count) - out.size());
        out.append(chunk.substr(0, take));
        f.pos += static_cast<int64_t>(take);
    }
    return out;
}

void Print(int32_t file_number, std::initializer_list<PrintItem> items) {
    std::lock_guard lock(table_mutex);
    OpenFile& f = get_file(file_number);
    require_text_write(f);
    using K = PrintItem::Kind;
    bool open_line = false;  // the list ended in a separator
    for (const PrintItem& item : items) {
        open_line = false;
        switch (item.kind) {
            case K::Text:
                write_text(f, item.text);
                break;
            case K::Double:
                write_text(f, print_number(item.number));
                break;
            case K::Single:
                write_text(f, print_number(static_cast<float>(item.number)));
                break;
            case K::Boolean:
                write_text(f, item.number != 0 ? "True" : "False");
                break;
            case K::Semicolon:
                open_line = true;
                break;
            case K::Comma: {
                int next = (f.column / kPrintZone + 1) * kPrintZone;
                write_text(f, std::string(static_cast<size_t>(next - f.column), ' '));
                open_line = true;
                break;
            }
            case K::Tab: {
                int target = std::max(1, static_cast<int>(item.number)) - 1;
                if (f.column > target) write_text(f, "\r\n");
                write_text(f, std::string(static_cast<size_t>(target - f.column), ' '));
                open_line = true;
                break;
            }
            case K::Spc:
                write_text(f,
                           std::string(static_cast<size_t>(std::max(0, static_cast<int>(item.number))), ' '));
                open_line = true;
                break;
        }
    }
    if (!open_line) write_text(f, "\r\n");
}

void Write(int32_t file_number, std::initializer_list<PrintItem> items) {
    std::lock_guard lock(table_mutex);
    OpenFile& f = get_file(file_number);
    require_text_write(f);
    using K = PrintItem::Kind;
    std::string line;
    bool first = true;
    for (const PrintItem& item : items) {
        std::string value;
        switch (item.kind) {
            case K::Text:
                value = "\"" + item.text + "\"";
                break;
            case K::Double:
                value = write_number(item.number);
                break;
            case K::Single:
                value = write_number(static_cast<float>(item.number));
                break;
            case K::Boolean:
                value = item.number != 0 ? "#TRUE#" : "#FALSE#";
                break;
            default:
                continue;
        }
        if (!first) line += ',';
        line += value;
        first = false;
    }
    line += "\r\n";
    write_text(f, line);
}

int32_t LOF(int32_t file_number) {
    std::lock_guard lock(table_mutex);
    int64_t size = file_size(get_file(file_number));
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

bool Eof(int32_t file_number) {
    std::lock_guard lock(table_mutex);
    OpenFile& f = get_file(file_number);
    if (f.mode == OpenMode::Binary || f.mode == OpenMode::Random) return f.past_end;
    if (f.pos >= f.buf_off && f.pos < f.buf_off + static_cast<int64_t>(f.buf_len)) return false;
    return f.pos >= file_size(f);
}

int32_t Seek(int32_t file_number) {
    std::lock_guard lock(table_mutex);
    OpenFile& f = get_file(file_number);
    int64_t next = f.pos / f.record_length + 1;
    return next > INT32_MAX ? INT32_MAX : static_cast<int32_t>(next);
}

void Seek(int32_t file_number, int64_t position) {
    std::lock_guard lock(table_mutex);
    OpenFile& f = get_file(file_number);
    if (position < 1) fail(errnum::BadRecordNumber);
    flush(f);
    f.pos = (position - 1) * f.record_length;
    f.past_end = false;
}

int32_t Loc(int32_t file_number) {
    std::lock_guard lock(table_mutex);
    OpenFile& f = get_file(file_number);
    int64_t v = (f.mode == OpenMode::Binary || f.mode == OpenMode::Random) ? f.last : f.pos / 128;
    return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

int64_t read_at(int fd, int64_t offset, void* data, size_t size) {
    char* out = static_cast<char*>(data);
    size_t got = 0;
    while (got < size) {
        const ssize_t n =
            ::pread(fd, out + got, size - got, static_cast<off_t>(offset + static_cast<int64_t>(got)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(got);
}

namespace detail {

namespace {
// Moves to `position` for a Get / Put of `size` bytes and returns the offset.
int64_t record_offset(OpenFile& f, int64_t position, size_t size) {
    if (f.mode != OpenMode::Binary && f.mode != OpenMode::Random) fail(errnum::BadFileMode);
    if (f.mode == OpenMode::Random && static_cast<int64_t>(size) > f.record_length)
        fail(errnum::BadRecordLength);
    if (position != current_position) {
        if (position < 1) fail(errnum::BadRecordNumber);
        f.pos = (position - 1) * f.record_length;
    }
    return f.pos;
}

void advance(OpenFile& f, int64_t offset, size_t size) {
    if (f.mode == OpenMode::Random) {
        f.last = offset / f.record_length + 1;
        f.pos = offset + f.record_length;
    } else {
        f.pos = offset + static_cast<int64_t>(size);
        f.last = f.pos;
    }
}
}  // namespace

void get_bytes(int32_t file_number, int64_t position, void* data, size_t size) {
    std::lock_guard lock(table_mutex);
    OpenFile& f = get_file(file_number);
    int64_t offset = record_offset(f, position, size);
    if (!f.can_read) fail(errnum::BadFileMode);
    flush(f);
    const int64_t read = rt::read_at(f.fd, offset, data, size);
    if (read < 0) fail(errnum::DeviceIOError);
    const size_t got = static_cast<size_t>(read);
    if (got < size) std::memset(static_cast<char*>(data) + got, 0, size - got);
    f.past_end = got < size;
    advance(f, offset, size);
}

void put_bytes(int32_t file_number, int64_t position, const void* data, size_t size) {
    std::lock_guard lock(table_mutex);
    OpenFile& f = get_file(file_number);
    int64_t offset = record_offset(f, position, size);
    if (!f.can_write) fail(errnum::BadFileMode);
    flush(f);
    drop_buffer(f);
    write_all(f, offset, static_cast<const char*>(data), size);
    // A record written past the end of the file fills its whole length.
    if (f.mode == OpenMode::Random && static_cast<int64_t>(size) < f.record_length) {
        struct stat st;
        int64_t end = offset + f.record_length;
        if (::fstat(f.fd, &st) == 0 && st.st_size < end) {
            std::string zeros(static_cast<size_t>(end - st.st_size), '\0');
            write_all(f, st.st_size, zeros.data(), zeros.size());
        }
    }
    advance(f, offset, size);
}

bool file_is_open(const std::string& linux_path) {
    std::lock_guard lock(table_mutex);
    for (auto& slot : table().files)
        if (slot && slot->linux_path == linux_path) return true;
    return false;
}

}  // namespace detail

}  // namespace rt

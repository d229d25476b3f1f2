// The clipboard: kept in the process; text also goes to and comes from the desktop's
// clipboard through the display backend (as UTF-8 with LF line ends; CR LF inside), and
// pictures go to it as PNG and BMP.
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "platform/gdi/dib.h"
#include "platform/gdi/png.h"
#include "platform/runtime/text.h"
#include "platform/user/internal.h"

namespace {

struct Clipboard {
    std::map<UINT, std::vector<uint8_t>> data;
    bool open = false;
    // The desktop's text as UTF-8 when it was last given or taken (none: we gave it a
    // picture).
    std::optional<std::string> last_desktop_text;
    // Why the paste now under way gave up, if it did (paste_failed).
    std::string failure;
};

std::function<void(const std::string&)>& paste_notice() {
    static std::function<void(const std::string&)> notice;
    return notice;
}

Clipboard& clip() {
    static Clipboard c;
    return c;
}

UINT stored_format(UINT format) {
    return format == CF_BITMAP ? CF_DIB : format;
}

// Text copied on the desktop by another program replaces ours; when no program holds a
// text there (nobody owns the clipboard, or its owner has no text), nothing is pasted.
void pull_desktop_text() {
    Clipboard& c = clip();
    c.failure.clear();
    std::optional<std::string> desk = user::host().clipboard_text();
    if (!c.failure.empty()) {
        const std::string why = std::exchange(c.failure, {});
        if (paste_notice())
            paste_notice()(why);
        else
            user::detail::report_error(why);
    }
    if (!desk || *desk == c.last_desktop_text) return;
    c.last_desktop_text = *desk;
    c.data.clear();
    if (desk->empty()) return;
    std::string text = user::from_desktop_line_ends(rt::from_utf8(*desk));
    c.data[CF_TEXT] = std::vector<uint8_t>(text.begin(), text.end());
}

// A packed DIB as the formats desktop programs paste: a PNG file and a BMP file (the DIB
// after a 14-byte file header).
std::vector<std::pair<std::string, std::vector<uint8_t>>> desktop_picture(const std::vector<uint8_t>& dib) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> formats;
    std::unique_ptr<gdi::Surface> picture = gdi::bmp_to_surface(dib);
    if (!picture) return formats;
    std::vector<uint8_t> png = gdi::encode_png(*picture);
    if (!png.empty()) formats.emplace_back("image/png", std::move(png));
    BITMAPFILEHEADER file;
    file.bfType = 'B' | ('M' << 8);
    file.bfSize = static_cast<DWORD>(sizeof file + dib.size());
    file.bfOffBits = static_cast<DWORD>(
        sizeof file + gdi::dib_header_bytes(reinterpret_cast<const BITMAPINFO*>(dib.data())));
    const auto* head = reinterpret_cast<const uint8_t*>(&file);
    std::vector<uint8_t> bmp(head, head + sizeof file);
    bmp.insert(bmp.end(), dib.begin(), dib.end());
    formats.emplace_back("image/bmp", std::move(bmp));
    return formats;
}

}  // namespace

namespace user::detail {
void reset_clipboard() {
    clip() = Clipboard{};
}
}  // namespace user::detail

BOOL OpenClipboard(HWND) {
    if (clip().open) return 0;
    clip().open = true;
    return 1;
}

BOOL CloseClipboard() {
    bool was = clip().open;
    clip().open = false;
    return was ? 1 : 0;
}

BOOL EmptyClipboard() {
    if (!clip().open) return 0;
    clip().data.clear();
    return 1;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    pull_desktop_text();
    return clip().data.count(stored_format(format)) ? 1 : 0;
}

BOOL SetClipboardData(UINT format, std::vector<uint8_t> data) {
    Clipboard& c = clip();
    if (!c.open) return 0;
    if (format != CF_TEXT && format != CF_BITMAP && format != CF_DIB) return 0;
    if (format == CF_TEXT) {
        // text ends at its first NUL, as a C string would
        for (size_t i = 0; i < data.size(); ++i)
            if (data[i] == 0) {
                data.resize(i);
                break;
            }
        c.last_desktop_text = rt::to_utf8(user::to_desktop_line_ends(std::string(data.begin(), data.end())));
        user::host().set_clipboard_text(*c.last_desktop_text);
    } else {
        // A picture goes to the desktop's clipboard too, where other programs paste it.
        c.last_desktop_text.reset();
        user::host().set_clipboard_formats(desktop_picture(data));
    }
    c.data[stored_format(format)] = std::move(data);
    return 1;
}

std::optional<std::vector<uint8_t>> GetClipboardData(UINT format) {
    pull_desktop_text();
    auto& d = clip().data;
    auto it = d.find(stored_format(format));
    if (it == d.end()) return std::nullopt;
    return it->second;
}

namespace user {

void clipboard_set_text(const std::string& cp1252) {
    bool was_open = clip().open;
    clip().open = true;
    EmptyClipboard();
    SetClipboardData(CF_TEXT, std::vector<uint8_t>(cp1252.begin(), cp1252.end()));
    clip().open = was_open;
}

std::string clipboard_text() {
    auto d = GetClipboardData(CF_TEXT);
    return d ? std::string(d->begin(), d->end()) : std::string();
}

void clipboard_set_dib(std::vector<uint8_t> packed_dib) {
    bool was_open = clip().open;
    clip().open = true;
    EmptyClipboard();
    SetClipboardData(CF_DIB, std::move(packed_dib));
    clip().open = was_open;
}

std::vector<uint8_t> clipboard_dib() {
    auto d = GetClipboardData(CF_DIB);
    return d ? *d : std::vector<uint8_t>();
}

void paste_failed(const std::string& why) {
    clip().failure = why;
}

void set_paste_notice(std::function<void(const std::string&)> notice) {
    paste_notice() = std::move(notice);
}

void primary_set_text(const std::string& cp1252) {
    host().set_primary_text(rt::to_utf8(to_desktop_line_ends(cp1252)));
}

std::string to_desktop_line_ends(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

std::string from_desktop_line_ends(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace user

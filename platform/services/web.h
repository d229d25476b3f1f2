// Opening web addresses with the desktop's browser (xdg-open, found on PATH) and reading
// Internet shortcut files ("[InternetShortcut]" / "URL=<address>").
//
// Only http, https, ftp, mailto and file addresses are opened; anything else (javascript:,
// a program path, a text with line breaks) is refused. The address goes to xdg-open as
// one argument, never through a shell. Text is the code's (Windows-1252); blanks and
// characters outside ASCII are sent percent-encoded in UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace services {

enum class WebStatus {
    Opened,        // the browser was started
    NoBrowser,     // no xdg-open on this system, or it found no program for the address
    FileNotFound,  // the shortcut file does not exist or cannot be read
    BadFormat,     // the shortcut holds no address
    Refused,       // the address's scheme is not allowed, or it holds control characters
    StartFailed,   // xdg-open could not be started
    OpenerFailed,  // xdg-open ran and reported a failure
};

struct WebResult {
    WebStatus status = WebStatus::StartFailed;
    // What the shell's open call would have returned: above 32 on success, 31 when no
    // program is associated (no browser), 2 for a missing file, 11 for a bad file, 5 for a
    // refused address, 27 when the opener failed.
    int32_t shell_code = 0;
    std::string url;      // the address as opened (or found)
    std::string message;  // for the log; empty on success
    bool ok() const { return status == WebStatus::Opened; }
};

// True for the schemes that may be opened (http, https, ftp, mailto, file; any case).
bool url_allowed(std::string_view url);

// Opens `url` in the browser: starts the desktop's opener and waits for its result, however
// long it takes, letting the message loop run meanwhile.
WebResult open_url(std::string_view url);

// The address of an Internet shortcut file, or nothing when the file has none. `path` is
// the code's path (Windows-style or Linux).
std::optional<std::string> read_internet_shortcut(std::string_view path);

// Reads the shortcut and opens its address. The file is read before this returns, so the
// caller may delete it at once.
WebResult open_internet_shortcut(std::string_view path);

// The shell's "Open" of a file: an Internet shortcut (.url, any case) opens its address,
// any other file opens with the desktop's default program. Returns the shell's code
// (above 32 on success).
int32_t shell_open(std::string_view path);

}  // namespace services

#include "platform/services/web.h"

#include <fstream>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/services/process.h"
#include "platform/services/service_util.h"
#include "platform/user/user.h"

namespace services {
namespace {

constexpr int32_t kShellOk = 42;
constexpr int32_t kShellFileNotFound = 2;
constexpr int32_t kShellAccessDenied = 5;
constexpr int32_t kShellBadFormat = 11;
constexpr int32_t kShellNoAssoc = 31;
constexpr int32_t kShellOpenerFailed = 27;  // the association is incomplete or invalid
// xdg-open's exit status when it finds no program for the address.
constexpr int kOpenerNoProgram = 3;

WebResult fail(WebStatus status, int32_t code, std::string url, std::string message) {
    WebResult r;
    r.status = status;
    r.shell_code = code;
    r.url = std::move(url);
    r.message = std::move(message);
    return r;
}

std::string trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(a, b - a + 1));
}

std::optional<std::string> mapped(std::string_view path) {
    try {
        return rt::map_path(path);
    } catch (const rt::Error&) {
        return std::nullopt;
    }
}

}  // namespace

bool url_allowed(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme = ascii_lower(url.substr(0, colon));
    for (std::string_view ok : {"http", "https", "ftp", "mailto", "file"}) {
        if (scheme == ok) return true;
    }
    return false;
}

WebResult open_url(std::string_view url) {
    std::string address = trim(url);
    for (unsigned char c : address) {
        if (c < 0x20 || c == 0x7F) {
            return fail(WebStatus::Refused, kShellAccessDenied, address,
                        "the address holds control characters");
        }
    }
    if (!url_allowed(address)) {
        return fail(WebStatus::Refused, kShellAccessDenied, address,
                    "only http, https, ftp, mailto and file addresses are opened");
    }
    auto xdg = find_on_path("xdg-open");
    if (!xdg) return fail(WebStatus::NoBrowser, kShellNoAssoc, address, "xdg-open was not found");
    std::string sent = percent_encode_unsafe(rt::to_utf8(address));
    // xdg-open is a Linux path already; the address is its one argument. What the opener
    // writes is not kept, since it repeats the address, which may hold a password. Its
    // result is waited for however long it takes (a loaded machine's opener may take
    // seconds to fail), with the windows kept alive meanwhile: 0 is a browser started,
    // 3 no program to open the address with, anything else a failure.
    QuietRun run = run_quietly(*xdg, {*xdg, sent}, [] { user::do_events(); });
    if (!run.started) return fail(WebStatus::StartFailed, kShellNoAssoc, address, run.message);
    if (run.ended && run.exit_code == kOpenerNoProgram)
        return fail(WebStatus::NoBrowser, kShellNoAssoc, address, "no program opens web addresses");
    if (run.ended && run.exit_code != 0)
        return fail(WebStatus::OpenerFailed, kShellOpenerFailed, address,
                    "the desktop's opener failed (exit status " + std::to_string(run.exit_code) + ")");
    WebResult r;
    r.status = WebStatus::Opened;
    r.shell_code = kShellOk;
    r.url = address;
    return r;
}

std::optional<std::string> read_internet_shortcut(std::string_view path) {
    auto file = mapped(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    // A shortcut is a few lines; more than 64 KB is not one.
    std::string text(64 * 1024, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    bool in_section = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = trim(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        if (!line.empty() && line.front() == '[') {
            in_section = equals_nocase(line, "[InternetShortcut]");
        } else if (in_section && line.size() > 4 && equals_nocase(line.substr(0, 4), "URL=")) {
            std::string url = trim(line.substr(4));
            if (!url.empty()) return url;
        }
    }
    return std::nullopt;
}

WebResult open_internet_shortcut(std::string_view path) {
    auto file = mapped(path);
    if (!file || !std::ifstream(*file)) {
        return fail(WebStatus::FileNotFound, kShellFileNotFound, {},
                    "the shortcut " + std::string(path) + " was not found");
    }
    auto url = read_internet_shortcut(path);
    if (!url) {
        return fail(WebStatus::BadFormat, kShellBadFormat, {},
                    "the shortcut " + std::string(path) + " holds no address");
    }
    return open_url(*url);
}

int32_t shell_open(std::string_view path) {
    if (path.size() >= 4 && equals_nocase(path.substr(path.size() - 4), ".url")) {
        return open_internet_shortcut(path).shell_code;
    }
    auto file = mapped(path);
    if (!file || !std::ifstream(*file)) return kShellFileNotFound;
    StartResult r = open_document(path);
    if (r) return kShellOk;
    return r.error == rt::errnum::FileNotFound ? kShellNoAssoc : kShellAccessDenied;
}

}  // namespace services

#include "platform/services/service_util.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/runtime/user_folders.h"

namespace services {
namespace {

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

const char kHex[] = "0123456789ABCDEF";

void append_escaped(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

}  // namespace

bool equals_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

std::optional<std::string> runtime_folder(std::string* why) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    std::string path;
    if (xdg && xdg[0] == '/') {
        path = std::string(xdg) + "/tolvar99";
    } else {
        path = "/tmp/tolvar99-" + std::to_string(::geteuid());
    }
    if (!rt::private_folder(path, why)) return std::nullopt;
    return path;
}

std::string file_uri(std::string_view absolute_path) {
    std::string out = "file://";
    for (unsigned char c : absolute_path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            append_escaped(out, c);
        }
    }
    return out;
}

std::string percent_encode_unsafe(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7F) {
            append_escaped(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace services

#include "platform/services/service_util.h"

#include <sys/stat.h>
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

RuntimeFolder find_runtime_folder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    const std::string usual = xdg && xdg[0] == '/' ? std::string(xdg) + "/tolvar99"
                                                   : "/tmp/tolvar99-" + std::to_string(::geteuid());
    RuntimeFolder found;
    if (rt::private_folder(usual, &found.why)) {
        found.folder = usual;
        found.why.clear();
        return found;
    }
    // Only a folder another user made first is passed over; one of this user's that cannot be
    // used is a fault of theirs to mend, told as it is.
    struct stat st {};
    found.taken_by_another = ::lstat(usual.c_str(), &st) == 0 && st.st_uid != ::geteuid();
    if (!found.taken_by_another) return found;
    std::string cache;
    if (const char* env = std::getenv("XDG_CACHE_HOME"); env && env[0] == '/')
        cache = env;
    else if (const std::string home = rt::home_folder(); !home.empty())
        cache = home + "/.cache";
    if (cache.empty()) return found;
    // Nothing is made inside a folder of another user's.
    const std::string own = cache + "/tolvar99", folder = own + "/runtime";
    if (::lstat(own.c_str(), &st) == 0 && st.st_uid != ::geteuid()) return found;
    rt::make_own_folders(folder);
    if (rt::private_folder(folder)) found.folder = folder;
    return found;
}

std::optional<std::string> runtime_folder(std::string* why) {
    RuntimeFolder found = find_runtime_folder();
    if (!found.folder && why) *why = found.why;
    return found.folder;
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

#include "files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "text1252.h"

namespace bookc {

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::filesystem::path disk_path(const std::filesystem::path& root, std::string_view windows_name) {
    std::filesystem::path p = root;
    std::string part;
    for (char c : windows_name) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) p /= cp1252_to_utf8(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) p /= cp1252_to_utf8(part);
    return p;
}

}  // namespace bookc

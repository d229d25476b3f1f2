#include "authoring/file_store.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/runtime/paths.h"

namespace authoring {

namespace fs = std::filesystem;

namespace {

// The Linux path; "" for a path the drive table cannot map (every use of it then fails).
std::string real(const std::string& path) {
    try {
        return rt::map_path(path);
    } catch (...) {
        return {};
    }
}

bool write_complete(const std::string& real_path, const std::string& text) {
    if (real_path.empty()) return false;
    {
        std::ofstream out(real_path, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    auto size = fs::file_size(real_path, ec);
    return !ec && size == text.size();
}

}  // namespace

std::optional<std::string> read_whole(const std::string& path) {
    std::ifstream in(real(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

std::string with_extension(const std::string& path, const std::string& extension) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "." + extension;
    return path.substr(0, dot + 1) + extension;
}

bool replace_whole(const std::string& path, const std::string& text, const std::string& temp) {
    const std::string target = real(path), tmp = real(temp);
    if (!write_complete(tmp, text)) {
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, target, ec);
    rt::detail::forget_path(target);
    return !ec;
}

bool replace_with_backup(const std::string& path, const std::string& text) {
    if (text.empty()) return false;
    const std::string target = real(path);
    const std::string tmp = real(with_extension(path, "tmp"));
    const std::string bak = real(with_extension(path, "bak"));
    if (!write_complete(tmp, text)) return false;
    std::error_code ec;
    fs::remove(bak, ec);
    fs::rename(target, bak, ec);
    if (ec) return false;  // the file stays as it was; the .tmp remains
    fs::rename(tmp, target, ec);
    if (ec) {
        std::error_code back;
        fs::rename(bak, target, back);
        return false;
    }
    rt::detail::forget_path(target);
    rt::detail::forget_path(bak);
    return true;
}

bool rename_file(const std::string& from, const std::string& to) {
    const std::string a = real(from), b = real(to);
    std::error_code ec;
    if (fs::exists(b, ec)) return false;
    fs::rename(a, b, ec);
    rt::detail::forget_path(a);
    rt::detail::forget_path(b);
    return !ec;
}

bool remove_file(const std::string& path) {
    std::error_code ec;
    const std::string p = real(path);
    bool ok = fs::remove(p, ec) && !ec;
    rt::detail::forget_path(p);
    return ok;
}

bool file_present(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(real(path), ec);
}

}  // namespace authoring

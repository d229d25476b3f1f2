#include "platform/runtime/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/runtime/error.h"
#include "platform/runtime/path_internal.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/profile_internal.h"
#include "platform/runtime/text.h"

namespace rt {

namespace detail {

namespace {
bool blank(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

ProfileLine classify_line(std::string_view text, size_t begin) {
    ProfileLine line;
    line.begin = begin;
    const char* base = text.data() + begin;
    size_t rest = text.size() - begin;
    const void* lf = std::memchr(base, '\n', rest);
    size_t len = lf ? static_cast<size_t>(static_cast<const char*>(lf) - base) : rest;
    const void* cr = std::memchr(base, '\r', len);
    if (cr) len = static_cast<size_t>(static_cast<const char*>(cr) - base);
    line.end = begin + len;
    line.next = line.end;
    if (line.next < text.size()) {
        line.next +=
            (text[line.next] == '\r' && line.next + 1 < text.size() && text[line.next + 1] == '\n') ? 2 : 1;
    }
    std::string_view body(base, len);
    size_t first = 0;
    while (first < body.size() && blank(body[first])) ++first;
    if (first < body.size() && body[first] == '[') {
        size_t close = body.rfind(']');
        if (close != std::string_view::npos && close > first) {
            line.kind = ProfileLine::Header;
            line.name = trim_blanks(body.substr(first + 1, close - first - 1));
            return line;
        }
    }
    size_t eq = body.find('=');
    if (eq != std::string_view::npos) {
        line.kind = ProfileLine::Entry;
        line.name = trim_blanks(body.substr(0, eq));
        line.value = body.substr(eq + 1);
    }
    return line;
}

namespace {
bool has_line_break(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}
}  // namespace

std::optional<std::string> edit_profile_text(std::string_view text, std::string_view section,
                                             std::string_view key, std::string_view value, Change change) {
    section = trim_blanks(section);
    key = trim_blanks(key);
    if (has_line_break(section)) return std::nullopt;
    if (change != Change::DeleteSection && (has_line_break(key) || key.find('=') != std::string_view::npos))
        return std::nullopt;
    // One line per value; line breaks inside it become blanks.
    std::string clean_value;
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
        clean_value += (c == '\r' || c == '\n') ? ' ' : c;
    }

    // Locate the section and, in it, the key.
    std::string want_section = LCase(section);
    std::string want_key = LCase(key);
    std::optional<ProfileLine> header, entry, last_entry;
    size_t section_end = text.size();
    for (size_t at = 0; at < text.size();) {
        ProfileLine line = classify_line(text, at);
        at = line.next;
        if (line.kind == ProfileLine::Header) {
            if (header) {
                section_end = line.begin;
                break;
            }
            if (LCase(line.name) == want_section) header = line;
        } else if (header && line.kind == ProfileLine::Entry) {
            last_entry = line;
            if (!entry && LCase(line.name) == want_key) entry = line;
        }
    }

    std::string out;
    const std::string entry_text = std::string(key) + "=" + clean_value;
    // A key that would read as something else ("[a" with a value holding "]") is refused.
    if (change == Change::Set) {
        ProfileLine check = classify_line(entry_text, 0);
        if (check.kind != ProfileLine::Entry || check.name != key) return std::nullopt;
    }
    switch (change) {
        case Change::DeleteSection:
            if (!header) return std::string(text);
            out.append(text.substr(0, header->begin)).append(text.substr(section_end));
            break;
        case Change::DeleteKey:
            if (!entry) return std::string(text);
            out.append(text.substr(0, entry->begin)).append(text.substr(entry->next));
            break;
        case Change::Set:
            if (entry) {
                // The key keeps its spelling in the file; the line keeps its line end.
                out.append(text.substr(0, entry->begin)).append(entry->name).append("=").append(clean_value);
                out.append(text.substr(entry->end));
            } else if (header) {
                const ProfileLine& after = last_entry ? *last_entry : *header;
                out.append(text.substr(0, after.next));
                if (after.next == after.end) out += "\r\n";  // the last line had no line end
                out.append(entry_text).append("\r\n").append(text.substr(after.next));
            } else {
                out = std::string(text);
                if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
                out += "[" + std::string(section) + "]\r\n" + entry_text + "\r\n";
            }
            break;
    }
    return out;
}

}  // namespace detail

namespace {

using detail::Change;
using detail::ProfileLine;

// A parsed profile file. The views point into `content`, which never moves.
struct Parsed {
    std::string content;
    struct Section {
        std::string_view name;
        std::unordered_map<std::string, std::string_view> values;  // folded key -> value
        std::vector<std::string_view> keys;
    };
    std::vector<Section> sections;
    std::unordered_map<std::string, size_t> by_name;  // folded name -> first section

    void parse() {
        std::string_view text(content);
        Section* current = nullptr;
        for (size_t at = 0; at < text.size();) {
            ProfileLine line = detail::classify_line(text, at);
            at = line.next;
            if (line.kind == ProfileLine::Header) {
                sections.push_back({line.name, {}, {}});
                auto [it, added] = by_name.emplace(LCase(line.name), sections.size() - 1);
                // A repeated section name: its entries are not read.
                current = added ? &sections.back() : nullptr;
                if (!added) sections.pop_back();
            } else if (line.kind == ProfileLine::Entry && current) {
                auto [it, added] = current->values.emplace(LCase(line.name),
                                                           detail::unquote(detail::trim_blanks(line.value)));
                if (added) current->keys.push_back(line.name);
            }
        }
    }
    const Section* section(std::string_view name) const {
        auto it = by_name.find(LCase(detail::trim_blanks(name)));
        return it == by_name.end() ? nullptr : &sections[it->second];
    }
};

}  // namespace

std::string detail::profile_value_in_text(std::string_view text, std::string_view section,
                                          std::string_view key) {
    Parsed p;
    p.content.assign(text);
    p.parse();
    const Parsed::Section* s = p.section(section);
    if (!s) return {};
    auto it = s->values.find(LCase(trim_blanks(key)));
    return it == s->values.end() ? std::string() : std::string(it->second);
}

namespace {

struct CacheEntry {
    dev_t dev;
    ino_t ino;
    off_t size;
    timespec mtime;
    timespec ctime;
    std::shared_ptr<const Parsed> parsed;
};

std::mutex cache_mutex;
std::unordered_map<std::string, CacheEntry>& cache() {
    static std::unordered_map<std::string, CacheEntry> c;
    return c;
}

void forget_cached(const std::string& linux_path) {
    std::lock_guard lock(cache_mutex);
    auto& c = cache();
    std::erase_if(
        c, [&](const auto& kv) { return kv.first == linux_path || kv.first.starts_with(linux_path + "/"); });
}

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The parsed file, or nullptr when it cannot be read. Errors of the path (an unmapped
// drive) count as a missing file.
std::shared_ptr<const Parsed> load(std::string_view file) {
    static std::once_flag hooked;
    std::call_once(hooked, [] { detail::add_forget_hook(forget_cached); });
    std::string path;
    struct stat st;
    try {
        auto lock = detail::lock_paths();
        bool found = false;
        path = detail::map_path_locked(file, &found, &st);
        if (!found) return nullptr;
    } catch (const Error&) {
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) return nullptr;
    {
        std::lock_guard lock(cache_mutex);
        auto it = cache().find(path);
        if (it != cache().end()) {
            const CacheEntry& e = it->second;
            if (e.dev == st.st_dev && e.ino == st.st_ino && e.size == st.st_size &&
                same_time(e.mtime, st.st_mtim) && same_time(e.ctime, st.st_ctim))
                return e.parsed;
        }
    }
    auto parsed = std::make_shared<Parsed>();
    if (!detail::read_linux_file(path, parsed->content)) return nullptr;
    parsed->parse();
    std::lock_guard lock(cache_mutex);
    auto& c = cache();
    if (c.size() >= 32) c.clear();
    c[path] = CacheEntry{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, parsed};
    return parsed;
}

std::string cut(std::string_view s, uint32_t size) {
    if (size == 0) return {};
    return std::string(s.substr(0, std::min<size_t>(s.size(), size - 1)));
}

std::string_view trim_trailing_blanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool change_profile(std::string_view section, std::string_view key, std::string_view value, Change change,
                    std::string_view file) {
    std::string path;
    bool exists = false;
    struct stat st;
    try {
        auto lock = detail::lock_paths();
        path = detail::map_path_locked(file, &exists, &st);
    } catch (const Error&) {
        return false;
    }
    if (exists) {
        // Write through a link to the file it names; in the user's own folders no link is
        // followed (the status is the link's own, refused below).
        if (!detail::place_of(path).own()) {
            std::error_code ec;
            auto real = std::filesystem::canonical(path, ec);
            if (!ec) path = real.string();
        }
        if (!S_ISREG(st.st_mode)) return false;
    }
    std::string text;
    if (exists && !detail::read_linux_file(path, text)) return false;

    std::optional<std::string> out = detail::edit_profile_text(text, section, key, value, change);
    if (!out) return false;
    if (exists && *out == text) return true;
    bool ok = detail::replace_linux_file(path, *out);
    detail::forget_path(path);
    return ok;
}

}  // namespace

std::string profile_string(std::string_view section, std::string_view key, std::string_view default_value,
                           std::string_view file, uint32_t size) {
    auto parsed = load(file);
    if (parsed) {
        if (const Parsed::Section* s = parsed->section(section)) {
            auto it = s->values.find(LCase(detail::trim_blanks(key)));
            if (it != s->values.end() && !it->second.empty()) return cut(it->second, size);
        }
    }
    return cut(trim_trailing_blanks(default_value), size);
}

std::vector<std::string> profile_keys(std::string_view section, std::string_view file) {
    std::vector<std::string> out;
    auto parsed = load(file);
    if (!parsed) return out;
    if (const Parsed::Section* s = parsed->section(section))
        for (auto k : s->keys) out.emplace_back(k);
    return out;
}

std::vector<std::string> profile_sections(std::string_view file) {
    std::vector<std::string> out;
    auto parsed = load(file);
    if (!parsed) return out;
    for (const auto& s : parsed->sections) out.emplace_back(s.name);
    return out;
}

bool profile_names_allowed(std::string_view section, std::string_view key) {
    return detail::edit_profile_text("", section, key, "", detail::Change::Set).has_value();
}

bool write_profile_string(std::string_view section, std::string_view key, std::string_view value,
                          std::string_view file) {
    return change_profile(section, key, value, Change::Set, file);
}

bool delete_profile_key(std::string_view section, std::string_view key, std::string_view file) {
    return change_profile(section, key, {}, Change::DeleteKey, file);
}

bool delete_profile_section(std::string_view section, std::string_view file) {
    return change_profile(section, {}, {}, Change::DeleteSection, file);
}

}  // namespace rt

namespace {

// Copies a list of names as NUL-separated text ended by a second NUL, cut to fit.
uint32_t copy_list(const std::vector<std::string>& names, char* buffer, uint32_t size) {
    if (!buffer || size == 0) return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::string all;
    for (const auto& n : names) {
        all += n;
        all += '\0';
    }
    if (all.size() + 1 <= size) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        return static_cast<uint32_t>(all.size() ? all.size() : 0);
    }
    std::memcpy(buffer, all.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

std::string file_or_win_ini(const char* file) {
    return file ? std::string(file) : rt::windows_dir() + "\\win.ini";
}

}  // namespace

uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* default_value,
                                  char* buffer, uint32_t size, const char* file) {
    std::string path = file_or_win_ini(file);
    if (!section) return copy_list(rt::profile_sections(path), buffer, size);
    if (!key) return copy_list(rt::profile_keys(section, path), buffer, size);
    if (!buffer || size == 0) return 0;
    std::string value = rt::profile_string(section, key, default_value ? default_value : "", path, size);
    std::memcpy(buffer, value.data(), value.size());
    buffer[value.size()] = '\0';
    return static_cast<uint32_t>(value.size());
}

uint32_t GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                  std::string_view default_value, std::string& buffer, uint32_t size,
                                  std::string_view file) {
    uint32_t room = static_cast<uint32_t>(std::min<size_t>(size, buffer.size()));
    if (room == 0) return 0;
    std::string value = rt::profile_string(section, key, default_value, file, room);
    std::memcpy(buffer.data(), value.data(), value.size());
    if (value.size() < buffer.size()) buffer[value.size()] = '\0';
    return static_cast<uint32_t>(value.size());
}

int32_t WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                   const char* file) {
    if (!section) return 1;  // the call that flushes the system's cache: nothing to do
    std::string path = file_or_win_ini(file);
    if (!key) return rt::delete_profile_section(section, path) ? 1 : 0;
    if (!value) return rt::delete_profile_key(section, key, path) ? 1 : 0;
    return rt::write_profile_string(section, key, value, path) ? 1 : 0;
}

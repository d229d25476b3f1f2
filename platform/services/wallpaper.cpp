#include "platform/services/wallpaper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/services/process.h"
#include "platform/services/service_util.h"

namespace services {
namespace {

WallpaperResult result(WallpaperStatus s, std::string message) {
    WallpaperResult r;
    r.status = s;
    r.message = std::move(message);
    return r;
}

std::string replace_all(std::string s, std::string_view from, std::string_view to) {
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
    return s;
}

std::string failure_text(const RunResult& r, const std::string& program) {
    if (!r.started) return program + " could not be started.";
    if (r.timed_out) return program + " did not finish.";
    std::string why = r.errors.substr(0, 300);
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
    return program + " failed (exit code " + std::to_string(r.exit_code) + ")" +
           (why.empty() ? "" : ": " + why);
}

// The names of the running desktop (XDG_CURRENT_DESKTOP, a list separated by ":").
std::vector<std::string> desktop_names() {
    std::vector<std::string> names;
    const char* list = std::getenv("XDG_CURRENT_DESKTOP");
    std::string_view rest = list ? list : "";
    while (!rest.empty()) {
        const size_t end = rest.find(':');
        if (end != 0) names.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return names;
}

// Whether the running desktop draws its background from org.gnome.desktop.background.
// On any other desktop gsettings stores the value and nothing changes.
bool reads_gnome_background(const std::vector<std::string>& desktops) {
    for (const std::string& name : desktops) {
        const std::string lower = ascii_lower(name);
        if (lower == "gnome" || lower == "unity" || lower == "budgie" || lower == "pantheon") return true;
    }
    return false;
}

}  // namespace

WallpaperResult set_wallpaper(std::string_view path) {
    std::string file;
    try {
        file = rt::map_path(path);
    } catch (const rt::Error&) {
    }
    struct stat st {};
    if (file.empty() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return result(WallpaperStatus::FileMissing,
                      "The picture file " + std::string(path) + " was not found.");
    }
    if (file[0] != '/') {
        char buf[4096];
        if (::getcwd(buf, sizeof buf)) file = std::string(buf) + "/" + file;
    }
    const auto timeout = std::chrono::seconds(20);
    if (const char* tmpl = std::getenv("TOLVAR_WALLPAPER_CMD"); tmpl && *tmpl) {
        std::vector<std::string> argv = split_command_line(tmpl);
        bool placed = false;
        for (auto& a : argv) {
            if (a.find("%f") != std::string::npos) {
                a = replace_all(a, "%f", file);
                placed = true;
            }
        }
        if (!placed) argv.push_back(file);
        RunResult r = run_and_wait(argv, timeout);
        if (!r.succeeded()) return result(WallpaperStatus::Failed, failure_text(r, argv.front()));
        return result(WallpaperStatus::Set, {});
    }
    const std::vector<std::string> desktops = desktop_names();
    auto gsettings = find_on_path("gsettings");
    if (gsettings && reads_gnome_background(desktops)) {
        const std::string key = "org.gnome.desktop.background";
        const std::string uri = file_uri(file);
        RunResult r = run_and_wait({*gsettings, "set", key, "picture-uri", uri}, timeout);
        if (!r.succeeded()) return result(WallpaperStatus::Failed, failure_text(r, "gsettings"));
        // Older desktops have no dark variant; the light one is what counts.
        run_and_wait({*gsettings, "set", key, "picture-uri-dark", uri}, timeout);
        // Without the desktop's settings store gsettings keeps the value in its own memory
        // only, and says nothing: the setting is read back to know whether it was kept.
        RunResult kept = run_and_wait({*gsettings, "get", key, "picture-uri"}, timeout);
        while (!kept.output.empty() && (kept.output.back() == '\n' || kept.output.back() == '\r'))
            kept.output.pop_back();
        if (!kept.succeeded() || kept.output != "'" + uri + "'")
            return result(WallpaperStatus::Failed, "The desktop did not keep the background picture.");
        return result(WallpaperStatus::Set, {});
    }
    if (!desktops.empty() && !reads_gnome_background(desktops))
        return result(WallpaperStatus::NoMethod, "This program cannot set the background picture of the " +
                                                     desktops.front() + " desktop.");
    return result(WallpaperStatus::NoMethod,
                  "This desktop offers no way for a program to set its background picture.");
}

}  // namespace services

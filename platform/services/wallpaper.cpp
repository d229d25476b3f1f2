#include "platform/services/wallpaper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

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

bool desktop_session() {
    for (const char* v : {"DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP"}) {
        const char* s = std::getenv(v);
        if (s && *s) return true;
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
    auto gsettings = find_on_path("gsettings");
    if (gsettings && desktop_session()) {
        const std::string uri = file_uri(file);
        RunResult r =
            run_and_wait({*gsettings, "set", "org.gnome.desktop.background", "picture-uri", uri}, timeout);
        if (!r.succeeded()) return result(WallpaperStatus::Failed, failure_text(r, "gsettings"));
        // Older desktops have no dark variant; the light one is what counts.
        run_and_wait({*gsettings, "set", "org.gnome.desktop.background", "picture-uri-dark", uri}, timeout);
        return result(WallpaperStatus::Set, {});
    }
    return result(WallpaperStatus::NoMethod,
                  "This desktop offers no way for a program to set its background picture.");
}

}  // namespace services

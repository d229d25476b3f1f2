// Making a picture file the desktop background, through the desktop's own setting.
//
// In this order: the command in the environment variable TOLVAR_WALLPAPER_CMD (an
// argument template; each "%f" becomes the picture's path, which is added as the last
// argument when no "%f" is given); else, on a desktop session with gsettings, the
// settings org.gnome.desktop.background picture-uri and picture-uri-dark. Commands run
// from argument lists, never through a shell.
#pragma once

#include <string>
#include <string_view>

namespace services {

enum class WallpaperStatus {
    Set,          // the desktop took the picture
    NoMethod,     // this system offers no known way to set the background
    FileMissing,  // the picture file does not exist
    Failed,       // the command failed (message says how)
};

struct WallpaperResult {
    WallpaperStatus status = WallpaperStatus::Failed;
    std::string message;  // for the user when not Set
    bool ok() const { return status == WallpaperStatus::Set; }
};

// `path` is the code's path of the picture (Windows-style or Linux).
WallpaperResult set_wallpaper(std::string_view path);

}  // namespace services

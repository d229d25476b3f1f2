// STAND-IN until bookmarks, notes, copying and settings are built (replaced by their code):
// the web-link window and the settings dialog.
#include "usertools/usertools_standin.h"

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"

internet_linker_form& internet_linker() {
    return forms::form<internet_linker_form>();
}
Options_form& Options() {
    return forms::form<Options_form>();
}

bool WRITE_INTERNET_SHORTCUT(const std::string& path, const std::string& url) {
    int32_t f = 0;
    if (!RT_SKIP(f = rt::FreeFile()) || !RT_SKIP(rt::Open(path, rt::OpenMode::Output, f))) return false;
    bool ok = RT_SKIP(rt::Print(f, {"[InternetShortcut]"})) && RT_SKIP(rt::Print(f, {"URL=" + url}));
    RT_SKIP(rt::Close(f));
    return ok;
}

#include "launcher/launcher_form.h"

#include <sys/stat.h>
#include <unistd.h>

#include "launcher/launcher_state.h"
#include "platform/forms/screen.h"
#include "platform/gdi/icon.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "weblink/web_opener.h"

namespace launcher {

namespace {

// The program's icon, read once and kept for the run.
HICON program_icon(const std::string& folder) {
    static HICON icon = nullptr;
    if (!icon) RT_SKIP(icon = gdi::load_icon_file(rt::map_path(folder + "\\lintaro.ico")));
    return icon;
}

// The service's home address, which the messages quote (never the gateway's password).
std::string home_address() {
    return rt::LCase(LauncherWebService.address);
}

}  // namespace

internet_linker_form& internet_linker() {
    return forms::form<internet_linker_form>();
}

std::string shortcut_folder(const std::string& program_folder) {
    std::string linux_folder;
    struct stat st {};
    if (RT_SKIP(linux_folder = rt::map_path(program_folder)) && ::stat(linux_folder.c_str(), &st) == 0 &&
        st.st_uid == ::geteuid() && ::access(linux_folder.c_str(), W_OK) == 0)
        return program_folder;
    std::string own;
    RT_SKIP(own = rt::windows_dir());
    return own;
}

void internet_linker_form::Form_Load() {
    // 1. The program folder; at a drive root without its closing backslash.
    std::string path = forms::App.Path;
    ProgramFolder = rt::Right(path, 1) == "\\" ? rt::Left(path, rt::Len(path) - 1) : path;
    // 2-3. The display.
    RT_SKIP(LauncherColorCount = weblink::screen_colour_count());
    if (LauncherColorCount < 256) {
        // Nothing of the window shows: its reveal does not run while the box waits.
        RT_SKIP(Timer1.Enabled = false);
        forms::MsgBox("To run this program, Windows must be running in at least 256 colours.",
                      forms::vbCritical + forms::vbOKOnly, "Error");
        unload();
        return;
    }
    // 4-8.
    ButtonPicture = LauncherColorCount == 256 ? "\\bback256.bmp" : "\\bback.bmp";
    set_render_values();
    place_on_screen();
    RT_SKIP(Icon = program_icon(ProgramFolder));
    load_window_picture(ProgramFolder + "\\internet.jpg", LauncherColorCount);
    load_button_faces(ProgramFolder + ButtonPicture);
    // 9. The scroll bar at the box's right edge.
    RT_SKIP(VScroll1.Move(Picture1.ScaleWidth - VScroll1.Width, 0, VScroll1.Width, Picture1.ScaleHeight));
    // 10.
    OK.Caption = "Launch CorvaneWorld!";
    GatewayText = weblink::kCorvaneWorldText;
    LauncherWebService = weblink::read_service_settings(ProgramFolder + "\\menu.dat");
}

void internet_linker_form::Form_Unload(int16_t&) {
    PostQuitMessage(0);
}

void internet_linker_form::REF(forms::Control& thecont) {
    RT_SKIP(thecont.Visible = true);
    RT_SKIP(thecont.Refresh());
}

void internet_linker_form::GOTO_INTERNET(const std::string& htmfile) {
    RT_SKIP(forms::Screen.MousePointer = forms::vbDefault);
    HWND owner = nullptr;
    RT_SKIP(owner = hWnd.get());
    const int32_t result = weblink::open_through_shortcut(
        owner, shortcut_folder(ProgramFolder) + "\\temp.url", rt::LCase(htmfile));
    if (result < 32)
        forms::MsgBox(weblink::browser_failure_message(result, home_address()),
                      forms::vbCritical + forms::vbOKOnly, "Lintaro");
    user::do_events();
    RT_SKIP(forms::Screen.MousePointer = forms::vbDefault);
}

void internet_linker_form::OK_click() {
    GOTO_INTERNET(weblink::gateway_address(LauncherWebService));
    unload();
}

void start() {
    // The first reference loads the window; below 256 colours it has unloaded itself.
    internet_linker_form& w = internet_linker();
    if (w.loaded()) RT_SKIP(w.Show());
}

}  // namespace launcher

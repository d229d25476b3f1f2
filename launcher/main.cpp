// Lintaro: the web-link launcher. Shows the CorvaneWorld gateway text and opens the
// gateway in the desktop's browser; ends when its window closes. --help lists the
// environment variables it reads.
#include <cstdlib>

#include "launcher/launcher_form.h"
#include "platform/display/display.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/command_line.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/user/user.h"
#include "shell/helpers.h"

namespace {

constexpr const char* kUsage =
    "Usage: Lintaro\n"
    "The web-link launcher: shows the CorvaneWorld gateway text and, on OK, opens the\n"
    "gateway in the desktop's web browser.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Environment:\n"
    "  TOLVAR_PROGRAM_DIR      the folder of its pictures (the book's program folder); default:\n"
    "                          the installed book's, else the executable's folder\n"
    "  TOLVAR_DRIVES           drive letters mapped to Linux folders: \"D=/media/cd;E=/tmp/e\"\n"
    "  TOLVAR_WINDOWS_DIR      the Windows folder, where the book's settings file lies; default:\n"
    "                          $XDG_DATA_HOME/tolvar99/windows (~/.local/share/tolvar99/windows)\n"
    "  TOLVAR_DISPLAY          headless: run without a screen (for tests); default: the desktop\n"
    "                          that DISPLAY or WAYLAND_DISPLAY names\n"
    "  TOLVAR_SCREEN           the screen as WIDTHxHEIGHT[xBITS]; default: the desktop's size\n"
    "  TOLVAR_TWIPS            twips per pixel: 15 (default), or 12 for large fonts\n"
    "  TOLVAR_SDL_ACCELERATED  1: draw through the graphics driver's renderer\n"
    "  TOLVAR_EXIT_WHEN_SHOWN  a window's name: end once that window is shown (tests)\n"
    "  DISPLAY, WAYLAND_DISPLAY, XDG_DATA_HOME, XDG_RUNTIME_DIR, HOME, PATH: as usual\n";

}  // namespace

int main(int argc, char** argv) {
    if (rt::answer_info_request(argc, argv, "Lintaro", kUsage)) return 0;
    shell::set_program_folder();
    // The launcher is one small window of its own on the desktop, titled by its name.
    display::Settings screen = display::settings_from_env();
    screen.fit_to_windows = true;
    screen.title = "Lintaro";
    if (!display::start_for_program("Lintaro", display::backend_from_env(), screen)) return 1;
    forms::App.set_exe_name("Lintaro");
    int code = 0;
    try {
        launcher::start();
        // Below 256 colours the window unloads from its own load handler.
        if (!user::quit_requested()) code = user::run_message_loop();
    } catch (const rt::EndProgram& e) {
        code = e.exit_code;
    }
    try {
        forms::reset_all_forms();
    } catch (const rt::EndProgram&) {
    }
    display::stop();
    return code;
}

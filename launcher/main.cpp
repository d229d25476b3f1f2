// Lintaro: the web-link launcher. Shows the CorvaneWorld gateway text and opens the
// gateway in the desktop's browser; ends when its window closes.
//
// Environment: TOLVAR_PROGRAM_DIR the program folder (default: the installed book's program
// folder when installed with it, else this executable's folder);
// TOLVAR_DISPLAY, TOLVAR_SCREEN, TOLVAR_TWIPS the display backend (platform/display); the
// screen is the desktop's size unless TOLVAR_SCREEN names one.
#include <cstdlib>

#include "launcher/launcher_form.h"
#include "platform/display/display.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/user/user.h"
#include "shell/helpers.h"

int main() {
    shell::set_program_folder();
    // The launcher is one small window of its own on the desktop, titled by its name.
    display::Settings screen = display::settings_from_env();
    screen.fit_to_windows = true;
    screen.title = "Lintaro";
    display::start(display::backend_from_env(), screen);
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

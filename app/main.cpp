// tolvar99: the encyclopedia viewer. Starts the display backend, loads the splash form
// `startup` (whose load handler runs start-up and loads the main window) and runs the
// message loop until the program ends.
//
// Environment:
//   TOLVAR_PROGRAM_DIR  the program folder (menu.dat, the indexes, the bitmaps): a Linux
//                       folder, or a Windows-style path on a mapped drive ("D:\program");
//                       default: the installed book's program folder when the viewer is
//                       installed with it (shell::set_program_folder), else the folder of
//                       this executable.
//   TOLVAR_DRIVES       drive letters mapped to Linux folders, e.g. "D=/media/cd": the data
//                       directory is found as <drive>:\tolvar99 on the program's drive.
//   TOLVAR_DISPLAY, TOLVAR_SCREEN, TOLVAR_TWIPS: the display backend (platform/display).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chrome/chapter_form.h"
#include "platform/display/display.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "shell/helpers.h"
#include "shell/startup.h"
#include "shell/startup_tail.h"

namespace {

// The command line's argument text as the program reads it. A shell has already taken the
// quotes off /p="..." and /a="..." values; they are put back so the value keeps its extent.
std::string argument_text(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        std::string arg = rt::from_utf8(argv[i]);
        std::string head = rt::LCase(rt::Left(arg, 3));
        if ((head == "/p=" || head == "/a=") && rt::Mid(arg, 4, 1) != "\"")
            arg = rt::Left(arg, 3) + "\"" + rt::Mid(arg, 4) + "\"";
        if (!text.empty()) text += ' ';
        text += arg;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    shell::set_program_folder();
    shell::set_command_line(argument_text(argc, argv));
    display::start();
    // The first screen's pictures are read on threads of their own while the splash shows.
    // Started after the display: once a process has threads, every read through the C
    // library's streams takes a lock, which makes the display's own start slower.
    shell::read_first_screen_ahead();
    shell::install_termination_handler();
    forms::App.set_exe_name("tolvar99");

    int code = 0;
    try {
        shell::startup();
        code = user::run_message_loop();
    } catch (const rt::EndProgram& e) {
        code = e.exit_code;
    }
    // The main window closed without the exit command's saving (the loop ended some other
    // way): save what the exit command saves.
    chapter_form* main_window = forms::form_instance<chapter_form>();
    if (main_window && main_window->loaded() && !shell::saved_at_exit()) {
        try {
            shell::save_at_exit();
        } catch (const rt::EndProgram&) {
        }
    }
    try {
        forms::reset_all_forms();
    } catch (const rt::EndProgram&) {
    }
    display::stop();
    return code;
}

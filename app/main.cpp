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
#include <string>

#include "platform/runtime/text.h"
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
    return shell::run_viewer(argument_text(argc, argv));
}

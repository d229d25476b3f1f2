// tolvar99: the encyclopedia viewer. Answers --help and --version, and otherwise hands the
// command line to shell::run_viewer, which starts the display backend, loads the splash form
// `startup` (whose load handler runs start-up and loads the main window) and runs the
// message loop until the program ends.
//
// --help lists the switches and every environment variable the program reads.
#include <string>

#include "platform/runtime/command_line.h"
#include "platform/runtime/text.h"
#include "shell/startup_tail.h"

namespace {

constexpr const char* kUsage =
    "Usage: tolvar99 [/p=\"TITLE\"] [/a=\"FILE\"] [noini] [noprint] [debug]\n"
    "The encyclopedia viewer: shows the book's contents screen, or the page named by /p=.\n"
    "\n"
    "Switches (found anywhere on the command line, in any case):\n"
    "  /p=\"TITLE\"     open the page with this title at start\n"
    "  /a=\"FILE\"      hold this project or tour file for the project window\n"
    "  noini          leave the settings file as it was: what the session changed is\n"
    "                 not saved\n"
    "  noprint        refuse to print in this session\n"
    "  debug          show errors in loading pictures as messages\n"
    "  --help         show this text and end\n"
    "  --version      show the version and end\n"
    "\n"
    "Environment:\n"
    "  TOLVAR_PROGRAM_DIR      the program folder: a Linux folder, or a path on a mapped drive\n"
    "                          such as D:\\program; default: the installed book's, else the\n"
    "                          executable's folder\n"
    "  TOLVAR_DRIVES           drive letters mapped to Linux folders: \"D=/media/cd;E=/tmp/e\"\n"
    "  TOLVAR_WINDOWS_DIR      the folder of the settings, bookmarks, notes and logs; default:\n"
    "                          $XDG_DATA_HOME/tolvar99/windows (~/.local/share/tolvar99/windows)\n"
    "  TOLVAR_DISPLAY          headless: run without a screen (for tests); default: the desktop\n"
    "                          that DISPLAY or WAYLAND_DISPLAY names\n"
    "  TOLVAR_SCREEN           the screen as WIDTHxHEIGHT[xBITS] (8 bits: 256 colours);\n"
    "                          default: the largest of 1024x768, 800x600 and 640x480 that\n"
    "                          the desktop holds, at 32 bits\n"
    "  TOLVAR_TWIPS            twips per pixel: 15 (default), or 12 for large fonts\n"
    "  TOLVAR_SDL_ACCELERATED  1: draw through the graphics driver's renderer\n"
    "  TOLVAR_CPU              the processor the program is told of: 386, 486 or 586 (default)\n"
    "  TOLVAR_PAPER            the paper of printouts: A4 or Letter; default: the locale's\n"
    "  TOLVAR_WALLPAPER_CMD    the command that makes a picture the desktop background; %f\n"
    "                          stands for the picture file (added last when missing)\n"
    "  TOLVAR_EXIT_WHEN_SHOWN  a window's name: end once that window is shown (benchmarks)\n"
    "  TOLVAR_EXIT_WHEN_READY  1: end once the first screen is shown (benchmarks)\n"
    "  DISPLAY, WAYLAND_DISPLAY, XDG_CURRENT_DESKTOP, DBUS_SESSION_BUS_ADDRESS: the desktop\n"
    "  XDG_DATA_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR, HOME, TMPDIR, PATH: the user's\n"
    "                          folders and programs\n"
    "  EDITOR                  without a desktop, the editor that opens the documents the\n"
    "                          authoring kit edits\n";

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

// The sanitizer build's leak checker: the block that the system's D-Bus library (under the
// desktop's display and sound) keeps until the end of every run is that library's own.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    shell::prepare_viewer_process();
    if (rt::answer_info_request(argc, argv, "tolvar99", kUsage)) return 0;
    return shell::run_viewer(argument_text(argc, argv));
}

#include "shell/file_faults.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "chrome/chapter_form.h"
#include "platform/forms/form.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/runtime/user_folders.h"
#include "platform/user/user.h"
#include "shell/helpers.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"

namespace shell {

std::string file_place(const std::string& windows_path) {
    std::string shown = windows_path;
    RT_SKIP(shown = rt::from_utf8(rt::map_path(windows_path)));
    return shown;
}

std::string file_fault_text(const std::string& what, const std::vector<std::string>& windows_paths,
                            FileFault fault) {
    const bool one = windows_paths.size() == 1;
    // Files of one folder are named by their names, and the folder once.
    auto folder_of = [](const std::string& p) { return p.substr(0, p.find_last_of('\\') + 1); };
    const std::string folder = folder_of(windows_paths.front());
    const bool together = !one && !folder.empty() &&
                          std::all_of(windows_paths.begin(), windows_paths.end(),
                                      [&](const std::string& p) { return folder_of(p) == folder; });
    std::string text = "The " + what + (one ? " " : "s ");
    for (size_t i = 0; i < windows_paths.size(); ++i) {
        if (i > 0) text += i + 1 == windows_paths.size() ? " and " : ", ";
        text += together ? windows_paths[i].substr(folder.size()) : file_place(windows_paths[i]);
    }
    if (together) text += " in " + file_place(folder.substr(0, folder.size() - 1));
    const char* state = fault == FileFault::Missing ? "missing."
                        : fault == FileFault::Empty ? "empty."
                                                    : "damaged.";
    return text + (one ? " is " : " are ") + state;
}

namespace {

// A message about files in the program's box; before the main window has loaded, the box
// stands alone.
void show_file_message(const std::string& text) {
    const chapter_form* main_window = forms::form_instance<chapter_form>();
    if (main_window && main_window->loaded())
        RT_SKIP(MESSAGE_OK(text, 48, ProgramTitle));
    else
        RT_SKIP(MESSAGE_OK_PLAIN(text, 48, ProgramTitle));
}

// Whether the files met are shown as they are met: not before the first screen shows, which
// shows those met during the start together.
bool& showing_as_met() {
    static bool showing = false;
    return showing;
}

// The timer that looks again while a modal wait holds the box back; 0 when none runs.
UINT_PTR& look_again_timer() {
    static UINT_PTR timer = 0;
    return timer;
}

// A form or a menu waits modally.
bool modal_wait_runs() {
    if (user::modal_depth() > 0) return true;
    const std::vector<forms::Form*> loaded = forms::loaded_forms();
    return std::any_of(loaded.begin(), loaded.end(), [](const forms::Form* f) { return f->modal(); });
}

void show_files_not_the_readers();

// The timer's look: the box once no modal wait holds it back.
void look_again(HWND, UINT, UINT_PTR, DWORD) {
    if (modal_wait_runs()) return;
    KillTimer(nullptr, std::exchange(look_again_timer(), 0));
    show_files_not_the_readers();
}

// The files met that are not the reader's and not shown yet, in one box. While a form or a
// menu waits modally the box waits too, looking again four times a second: opened in the wait
// of another of the program's boxes, it would take that box's place. An end under way shows
// no box: standard error has them already.
void show_files_not_the_readers() {
    if (!showing_as_met()) return;
    if (modal_wait_runs()) {
        if (!look_again_timer()) look_again_timer() = SetTimer(nullptr, 0, 250, look_again);
        return;
    }
    const std::vector<rt::PassedOverFile> files = rt::take_passed_over_files();
    if (files.empty() || user::ending_on_request()) return;
    std::string text =
        files.size() == 1
            ? "This file in your own folders is not a file of yours, and nothing was read from it:"
            : "These files in your own folders are not files of yours, and nothing was "
              "read from them:";
    for (const rt::PassedOverFile& file : files)
        text += "\r\n" + rt::from_utf8(file.path) + ": " + file.why + ".";
    text +=
        "\r\nWhere the program saves your own file in the place of one, it moves that one aside "
        "first, to its name with \".set-aside\" added (\".set-aside-2\" and so on where that name is "
        "taken).";
    show_file_message(text);
}

// Said on standard error at once (the run time may hold its locks: nothing more here), and
// shown at the message loop's next turn.
void tell_of_file(const rt::PassedOverFile& file) {
    const std::string name = file.path.substr(file.path.find_last_of('/') + 1);
    std::fprintf(stderr,
                 "tolvar99: %s was not read: %s. Where your own file of that name is saved, this one is "
                 "moved aside to %s.set-aside first (%s.set-aside-2 and so on where that name is taken).\n",
                 file.path.c_str(), file.why.c_str(), name.c_str(), name.c_str());
    user::post_from_thread(show_files_not_the_readers);
}

}  // namespace

bool report_file_faults(const std::string& what, const std::vector<std::string>& windows_paths,
                        FileFault fault) {
    std::vector<std::string> untold;
    for (const std::string& p : windows_paths)
        if (ReportedFiles.insert(rt::LCase(p)).second) untold.push_back(p);
    if (untold.empty()) return false;
    show_file_message(file_fault_text(what, untold, fault));
    return true;
}

void watch_for_files_not_the_readers() {
    showing_as_met() = false;
    look_again_timer() = 0;
    rt::on_passed_over_file(tell_of_file);
}

void tell_of_files_not_the_readers() {
    showing_as_met() = true;
    user::post_from_thread(show_files_not_the_readers);
}

bool report_file_fault(const std::string& what, const std::string& windows_path, FileFault fault) {
    return report_file_faults(what, {windows_path}, fault);
}

bool report_unusable_file(const std::string& what, const std::string& windows_path) {
    bool there = false;
    RT_SKIP(there = FILE_EXISTS(windows_path));
    int32_t length = -1;
    if (there) RT_SKIP(length = rt::FileLen(windows_path));
    return report_file_fault(what, windows_path,
                             !there        ? FileFault::Missing
                             : length == 0 ? FileFault::Empty
                                           : FileFault::Damaged);
}

}  // namespace shell

#include "shell/file_faults.h"

#include <algorithm>

#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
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

bool report_file_faults(const std::string& what, const std::vector<std::string>& windows_paths,
                        FileFault fault) {
    std::vector<std::string> untold;
    for (const std::string& p : windows_paths)
        if (ReportedFiles.insert(rt::LCase(p)).second) untold.push_back(p);
    if (untold.empty()) return false;
    const std::string text = file_fault_text(what, untold, fault);
    // Before the main window has loaded, the box stands alone.
    const chapter_form* main_window = forms::form_instance<chapter_form>();
    if (main_window && main_window->loaded())
        RT_SKIP(MESSAGE_OK(text, 48, ProgramTitle));
    else
        RT_SKIP(MESSAGE_OK_PLAIN(text, 48, ProgramTitle));
    return true;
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

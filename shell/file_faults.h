// Plain messages about the program's files: a content file of the book that is missing or
// damaged is named to the reader once per run, however often it is read afterwards, and so is
// a file in the reader's own folders that is not theirs.
#pragma once

#include <string>
#include <vector>

namespace shell {

enum class FileFault { Missing, Empty, Damaged };

// Where a file of the program's paths is on this machine, as the reader can find it.
std::string file_place(const std::string& windows_path);

// "The <what> <place> is missing." / "... is empty." / "... is damaged."; for several files "The <what>s
// <name>, <name> and <name> in <folder> are ..." (their places when their folders differ).
std::string file_fault_text(const std::string& what, const std::vector<std::string>& windows_paths,
                            FileFault fault);

// Shows that text in the program's message box for the files not reported in this run
// yet, in one box; true when it was shown now.
bool report_file_faults(const std::string& what, const std::vector<std::string>& windows_paths,
                        FileFault fault);
bool report_file_fault(const std::string& what, const std::string& windows_path, FileFault fault);

// The same for a file that could not be used: missing, empty, or damaged when it holds
// something.
bool report_unusable_file(const std::string& what, const std::string& windows_path);

// From now on each file met in the reader's own folders that is not theirs (another user's, a
// link, a pipe: nothing of it is read, rt::take_passed_over_files) is named on standard error
// when it is met; the box that names it waits for tell_of_files_not_the_readers.
void watch_for_files_not_the_readers();
// Once the first screen shows: the files met so far are named in one box at the message
// loop's next turn, and from then on each one in a box as it is met (those met together in
// one).
void tell_of_files_not_the_readers();

}  // namespace shell

// Plain messages about the book's own files: a content file that is missing or damaged is
// named to the reader once per run, however often it is read afterwards.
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

}  // namespace shell

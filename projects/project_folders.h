// Where projects and tours lie. The book's folders (the program folder's "projects" and
// "tours") hold those shipped with it; a reader who may not write there (a book installed
// for all users) keeps their own in folders of the same names beside the Windows folder
// ($XDG_DATA_HOME/tolvar99/projects). Both are listed, the one new files go to first, and a
// file there hides the other folder's file of the same name: a shipped project the reader
// changed is the reader's copy from then on, as a save over it would be on a book they own.
#pragma once

#include <string>
#include <vector>

namespace projects {

// The folder of `kind` ("projects" or "tours") that new files go to: the book's own when the
// reader may write into it, else the reader's own, made when first asked for. A Windows-style
// path without a closing backslash.
std::string own_folder(const std::string& kind);

// The folders of `kind` that are listed, each once: own_folder first, then the other one when
// it exists.
std::vector<std::string> listed_folders(const std::string& kind);

// The file a save of `file` writes: the file itself when the reader may write into its
// folder; else a file of the reader's own folder of the same kind, under the same name unless
// a file there has it already (then "<name> 2" and so on). "" when no name could be had.
std::string writable_place(const std::string& file);

// Before a write into `file` (the open project's, or the project of the note being saved):
// when the reader may not write where it lies, it is copied to its writable_place, and the
// copy is the file from then on (the open project's, named in the project window's heading,
// and the note's). The file to write into; "" when no copy could be made.
std::string writable_file(const std::string& file);

// A file name in `folder` (with its closing backslash) that no file has yet: `stem` & ext,
// else `stem` & " 2" & ext and so on; "" when the folder cannot be looked into.
std::string unused_file_name(const std::string& folder, const std::string& stem, const std::string& ext);

}  // namespace projects

// The user's own folders and files: where their home is, the private folders the programs
// make, and which new files are the user's alone.
//
// Settings, notes, bookmarks, logs and the reader's projects are private: the folders that
// hold them are made 0700 (the base-directory rule for a folder a program makes). Each of the
// user's own folders (the Windows folder and the data folder above it, the reader's projects
// and tours, the private folder in the temporary folder, a folder taking kept work) is opened
// once, never through a link, and its owner and mode checked on what was opened; the run
// time's file functions then reach each file directly in it through that opened folder, so
// that a folder swapped for a link to another user's while the program runs reaches nothing
// of theirs. A file the program creates or writes there is the user's alone (0600) whatever
// stood in its place. What stands there and is not the user's (another user's file, left by
// them while the folder was open to them; a link; a pipe) is no file of the user's: nothing is
// read from it or listed of it, a write in its place first moves it aside (to the same name
// with ".set-aside" added), and the program is told of it once. Files elsewhere (a book's
// files, which its author shares) get the usual modes, and one replaced whole keeps the mode
// it had.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rt {

namespace detail {
struct HeldFolder;
}

// The user's home folder: $HOME when it is an absolute path, else the home the password
// database gives this user when that folder exists; "" when there is neither. Never a
// shared folder in place of a missing home.
std::string home_folder();

// Makes `linux_folder` a folder of this user's that no other user may enter: created 0700
// when missing; taken when it is a folder (not a link) owned by this user, and then closed
// to others if it was open to them. False, with the reason in `why`, when it exists but is
// not such a folder (another user made it first) or cannot be made.
bool private_folder(const std::string& linux_folder, std::string* why = nullptr);

// The temporary folder: $TMPDIR (and the like, as the C++ library reads them), else /tmp;
// without a closing slash.
std::string temp_folder();

// The user's private folder in the temporary folder ($TMPDIR, else /tmp):
// "<temporary folder>/tolvar99-<uid>", made 0700 and held as one of the user's own (a link,
// a folder another user made, one that cannot be closed to others, and one in a folder of
// another user's are refused); "" (the reason in `why`) when it is refused.
std::string private_temp_folder(std::string* why = nullptr);

// Makes `linux_folder` with each missing folder above it, each 0700; folders that exist keep
// their modes. Below one of the user's own folders each is made and opened through its
// parent's descriptor, never through a link. False when it is not a folder afterwards.
bool make_own_folders(const std::string& linux_folder);

// `linux_folder` is one of the user's own from now on (the reader's projects and tours): held
// open as it is now when it exists (false when it does not). One that is a link or another
// user's is refused: nothing directly in it is reached; the user's is closed to others.
bool add_own_folder(const std::string& linux_folder);

// A file met directly in one of the user's own folders that is not the user's.
struct PassedOverFile {
    std::string path;  // its Linux path
    std::string why;   // "it belongs to another user", "it is a link", ...
};
// The files passed over since the last call (each one once while the program runs: the same
// file met again, also under the name it was set aside to, is not told again).
std::vector<PassedOverFile> take_passed_over_files();
// `hook` is called with each file when it is first passed over, on the thread that met it and
// possibly under the run time's locks: it must call none of the run time's file functions
// (it may post work to the message loop). Null for none.
void on_passed_over_file(void (*hook)(const PassedOverFile& file));

// `linux_folder` counts as one of the user's own while the object lives (a folder that takes
// the user's work when its own folder refuses it): held open as it is now, unless it is held
// already. One that is not the user's, that others may write, or that cannot be opened takes
// nothing while the object lives.
class OwnFolder {
  public:
    explicit OwnFolder(std::string linux_folder);
    ~OwnFolder();
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

  private:
    std::shared_ptr<detail::HeldFolder> held_;
};

}  // namespace rt

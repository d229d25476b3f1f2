// The user's own folders and files: where their home is, the private folders the programs
// make, and which new files are the user's alone.
//
// Settings, notes, bookmarks, logs and the reader's projects are private: the folders that
// hold them are made 0700 (the base-directory rule for a folder a program makes), and a file
// the program creates directly in one of the user's own folders (add_own_folder, OwnFolder)
// is readable and writable by its owner alone (0600). Files elsewhere (a book's files, which
// its author shares) get the usual modes. A file replaced whole keeps the mode it had.
#pragma once

#include <string>

namespace rt {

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
// "<temporary folder>/tolvar99-<uid>", made and checked by private_folder; "" (the reason in
// `why`) when it is refused.
std::string private_temp_folder(std::string* why = nullptr);

// Makes `linux_folder` with each missing folder above it, each 0700; folders that exist keep
// their modes. False when it is not a folder afterwards.
bool make_own_folders(const std::string& linux_folder);

// `linux_folder` is one of the user's own from now on (the Windows folder, the reader's
// projects and tours): the files the program creates directly in it are the user's alone.
void add_own_folder(const std::string& linux_folder);

// `linux_folder` counts as one of the user's own while the object lives (a folder that takes
// the user's work when its own folder refuses it).
class OwnFolder {
  public:
    explicit OwnFolder(std::string linux_folder);
    ~OwnFolder();
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

  private:
    std::string key_;
};

}  // namespace rt

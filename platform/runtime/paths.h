// Windows-style paths on Linux.
//
// The code keeps Windows paths ("C:\book\data\S\SolarSys.049"); map_path turns one into
// the Linux path that every file statement, directory function and profile call uses:
//
//  - "\" and "/" both separate names; repeated separators count as one.
//  - A drive "X:" at the start goes through the drive table:
//      C:  the program folder, so App.Path is "C:" (a program run from a drive's root);
//      Z:  the Linux root "/", so every Linux path has a Windows form "Z:\home\...".
//    The environment variable TOLVAR_DRIVES adds or replaces entries when the table is
//    first used, e.g. TOLVAR_DRIVES="D=/media/cd;E=/tmp/e"; set_drive() does the same
//    from code. A drive that is not in the table raises error 68 "Device unavailable";
//    a drive whose folder does not exist (no disc) raises 71 "Disk not ready".
//    "C:name" (no separator after the colon) counts as "C:\name".
//  - "\name" without a drive is rooted on drive C:; a path that starts with "/" is
//    already a Linux path; anything else is relative to the current folder.
//  - Each name that exists on disk is matched without regard to case (Windows-1252
//    letters included): the exact name is preferred, and among several names that
//    differ only in case the first in byte order wins. From the first name that does
//    not exist on, names are kept as written, so new files get the name the code gives.
//  - Text is Windows-1252 in the code and UTF-8 on disk.
//
// The program folder is the folder of the running executable until set_app_path() changes
// it (the programs set it from TOLVAR_PROGRAM_DIR at start). The Windows folder is a
// per-user folder: $TOLVAR_WINDOWS_DIR, else $XDG_DATA_HOME/tolvar99/windows
// (~/.local/share/..., the home from the password database without HOME, and without any
// home the user's private folder in the temporary folder), created on first use with the
// folders above it that are missing, each 0700, and held open as one of the user's own: files
// directly in it are reached through the folder opened then, and those the program creates or
// replaces there are the user's alone (user_folders.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The Linux path of a Windows-style (or Linux) path. Raises 68 / 71 for drives as above
// and 52 "Bad file name or number" for a path that holds a NUL character.
std::string map_path(std::string_view path);

// Removes the temporaries that writers of this folder's files left when their process was
// killed during a write (".NAME.~PID-N.tmp" of a PID that has ended); those of running
// processes stay.
void remove_ended_writers_temporaries(std::string_view folder);

// The Windows form of a Linux path: on the drive whose folder holds it most closely
// (C: for the program folder, Z: for anything else). Names go to Windows-1252.
std::string windows_form(std::string_view linux_path);

// The drive table. A letter (either case) maps to a Linux folder; an empty folder removes
// the entry. drive_folder gives nothing for a letter that is not mapped.
void set_drive(char letter, std::string_view linux_folder);
std::optional<std::string> drive_folder(char letter);

// App.Path: the program's folder as a Windows-style path without a closing backslash
// ("C:" for the default mapping). set_app_path takes a Linux folder (drive C: then maps
// to it and App.Path is "C:") or a Windows-style path (kept as given, less a closing
// backslash; its drive must be mapped).
std::string app_path();
void set_app_path(std::string_view path);

// The Windows folder as a Windows-style path without a closing backslash, and as a Linux
// path. The folder is created when first asked for. set_windows_dir takes a Linux folder.
std::string windows_dir();
std::string windows_dir_linux();
void set_windows_dir(std::string_view linux_folder);
// Why the user's own Windows folder could not be had ("<folder> belongs to another user":
// another user made it first, or put a link there), "" when it could. While refused, the
// Windows folder is a new private folder for this run alone, made when it is first asked for,
// so that nothing of the user's goes where others read it.
std::string windows_dir_refusal();
// The environment variable that placed the refused folder: "XDG_DATA_HOME", or "HOME" (also
// without any home); "" when nothing was refused.
std::string windows_dir_refusal_variable();

// Back to the start state: drive table, program folder and Windows folder are taken from
// the environment again on their next use, and no folder is the user's own until added again
// (tests change the environment and call this).
void reset_paths();

namespace detail {
// Called by every operation that creates, removes or renames files, so that the cached
// mappings and parsed profile files never outlive the files they describe.
void forget_path(const std::string& linux_path);
}  // namespace detail

}  // namespace rt

// GetWindowsDirectoryA: copies the Windows folder (without a closing backslash) into
// `buffer`; returns its length, or the size needed (with the NUL) when `size` is too
// small. GetShortPathNameA: Linux has no short names, so the long path comes back.
uint32_t GetWindowsDirectoryA(char* buffer, uint32_t size);
uint32_t GetShortPathNameA(const char* long_path, char* buffer, uint32_t size);

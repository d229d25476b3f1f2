// The settings file <Windows folder>\<program base name>.ini: section [<ProgramTitle>]
// with the settings keys and [CPREFS] with the carried-over custom colours. Read key by
// key at start, rewritten whole at exit.
//
// Numbers are written and read with "." as the decimal separator whatever the user's
// number format, so a file keeps its meaning when the locale changes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/numbers.h"

// chapter.LOAD_SETTINGS: places the main window, reads the settings chain (or applies
// the defaults), gives the article surface its font, derives the media folders from
// DataDir and loads the chapter table. Runs once while the main window loads.
void LOAD_SETTINGS();
// chapter.SAVE_SETTINGS: rewrites the settings file from the variables, unless the
// command line held noini. Runs once at exit. True when it wrote the file; false with noini
// and when the file could not be written (it is then as it was).
bool SAVE_SETTINGS();

namespace shell {

// The settings file's path, built afresh from GET_WINDOWS_FOLDER and ProgramFileName.
std::string settings_path();
// Writes what SAVE_SETTINGS writes into the file `target` (what the settings file holds
// beside the settings carried over into it); false when it could not be written, the file
// then as it was.
bool write_settings(const std::string& target);

// One key of the settings file by the reading rule: section ProgramTitle (or the given
// section), at most 127 characters, blanks and one pair of quotes around the value
// removed; "" for a missing file, section or key.
std::string read_setting(std::string_view key);
std::string read_setting(std::string_view section, std::string_view key);

// A setting's text stored into a 16-bit variable, rounded half to even; a text that is
// not a number, or does not fit, leaves the variable as it was.
void store_setting(rt::Integer& variable, std::string_view text);

// Whether a font face is installed, asked by the default settings' font probe. Replaced by
// tests; by default (and when given none) the drawing layer's answer.
using FaceProbe = std::function<bool(const std::string& face)>;
void set_face_probe(FaceProbe probe);

}  // namespace shell

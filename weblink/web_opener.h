// Opening a web address through an Internet shortcut file: the file ("[InternetShortcut]",
// "URL=<address>", CR LF lines) is written private to the user, handed to the shell's
// "Open", and removed once the opener has read it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/types.h"

namespace weblink {

// Writes the shortcut for `url` at `path` (a Windows-style or Linux path): mode 0600,
// written to a temporary file beside it and renamed over it, so the file holds either
// the whole new shortcut or what it held before. False when it could not be written.
bool write_internet_shortcut(const std::string& path, const std::string& url);

// Writes the shortcut at `path`, asks the shell to open it and removes it again. The
// shell's result (above 32 success, 31 no opener, 2 file missing); 0 when the shortcut
// could not be written, in which case nothing is opened.
int32_t open_through_shortcut(HWND owner, const std::string& path, const std::string& url);

// The reader's message for a failed opening, ending with `address` in single quotes;
// empty for a result of 32 or more.
std::string browser_failure_message(int32_t result, const std::string& address);

}  // namespace weblink

// The bookmark descriptions read at start.
#include "usertools/bookmarks.h"

#include <algorithm>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "usertools/usertools_state.h"

void LOAD_BOOKMARKS() {
    const std::string file =
        WindowsDir + rt::Left(ProgramFileName, std::max(0, rt::Len(ProgramFileName) - 4)) + ".bok";
    bool exists = false;
    RT_SKIP(exists = FILE_EXISTS(file));
    if (!exists) return;
    RT_SKIP({
        int16_t n = rt::FreeFile();
        rt::Open(file, rt::OpenMode::Input, n);
        std::string line;
        int32_t next = 0;
        if (!rt::Eof(n)) rt::LineInput(n, line);  // the first line is not a bookmark
        while (!rt::Eof(n) && next <= BookmarkNames.UBound()) {
            rt::LineInput(n, line);
            int32_t pair = rt::InStr(line, "\"=");
            if (pair < 2 || rt::Len(line) - (pair + 1) < 2) continue;
            std::string name = rt::Mid(line, 2, pair - 2);
            if (name.empty() || name == "0") continue;
            BookmarkNames(next++) = name;
        }
        rt::Close(n);
    });
}

// Fuzz target of the chapter table reader: the input is menu.dat. Reading ends, and the
// count names no more chapters than the table holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shell/chapter_table.h"
#include "shell/fuzz/fuzz_folders.h"
#include "shell/shell_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    shell_fuzz::folders().write("program/menu.dat", data, size);
    LOAD_CHAPTER_TABLE();
    if (ChapterCount < 0 || ChapterCount > 51) std::abort();
    std::string title, file;
    shell::read_menu_head(title, file);
    return 0;
}

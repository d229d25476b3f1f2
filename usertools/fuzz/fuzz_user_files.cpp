// Fuzz target of the reader's files: the input is a bookmark file, then a note file, then
// the file one entry is removed from (the key being the input's first line). The lists
// hold only listable entries, and the removal leaves no line that starts with the quoted
// key and adds nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "usertools/bookmarks.h"
#include "usertools/gotobook.h"
#include "usertools/user_files.h"
#include "usertools/usertools_state.h"

namespace {

struct Folder {
    std::filesystem::path root;
    Folder() {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        root = std::filesystem::path(dir) / ("tolvar-usertools-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "program");
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(root / "program" / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(root / "program" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder f;
    program::reset();
    rt::set_app_path((f.root / "program").string());
    AppPath = rt::app_path();
    WindowsDir = AppPath + "\\";
    ProgramFileName = "tolvar99.exe";
    BookmarkNames.ReDim(0, 250);
    const std::string input(reinterpret_cast<const char*>(data), size);

    f.write("tolvar99.bok", input);
    LOAD_BOOKMARKS();
    for (int32_t i = 0; i <= 250; ++i) {
        const std::string& n = BookmarkNames(i);
        if (n == "0") std::abort();
        if (n.empty())
            for (int32_t j = i; j <= 250; ++j)
                if (!BookmarkNames(j).empty()) std::abort();
    }

    f.write("tolvar99.uat", input);
    for (const std::string& t : usertools::note_titles())
        if (t.find('=') != std::string::npos) std::abort();

    const std::string key = input.substr(0, std::min(input.find_first_of("\r\n"), input.size()));
    f.write("entries.ini", input);
    if (!DELETE_FILE_ENTRY(WindowsDir, "entries.ini", key)) std::abort();
    const std::string after = f.read("entries.ini");
    const std::string prefix = "\"" + rt::LCase(key) + "\"";
    size_t kept = 0, pos = 0;
    while (pos < after.size()) {
        size_t end = after.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = after.size();
        if (rt::LCase(after.substr(pos, prefix.size())) == prefix) std::abort();
        kept += end - pos;
        pos = end + 1;
    }
    if (kept > input.size()) std::abort();
    return 0;
}

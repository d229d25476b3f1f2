// Fuzz target of the project file: the input is read as a project file; whatever it holds,
// the reading ends, and when the file is accepted its pages (at most 501) are written and
// read back with the same titles, element numbers and headings.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/paths.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "tests/support/harness.h"

namespace {

struct Folder {
    std::filesystem::path root;
    Folder() {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        root = std::filesystem::path(dir) / ("tolvar-projects-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "program" / "projects");
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

std::vector<std::string> pages() {
    std::vector<std::string> out;
    auto& l = slide_show().found_list;
    for (int32_t i = 0; i < std::min<int32_t>(l.ListCount, 501); ++i)
        out.push_back(std::string(l.List(i)) + "|" + std::to_string(int32_t(l.ItemData(i))) + "|" +
                      ProjectPages(i));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder f;
    static bool ready = false;
    if (!ready) program::reset();
    static auto* screen = new forms::harness::Program();  // the headless screen, kept to the end
    if (!ready) {
        TwipsPerPixel = 15;  // the window sizes its picture in pixels when it loads
        slide_show();        // the window and its timer first, so that they go before the run time's tables
        std::atexit([] { program::reset(); });
        ready = true;
    }
    rt::set_app_path((f.root / "program").string());
    AppPath = rt::app_path();
    ProgramTitle = "Tolvar Encyclopedia 99";
    TwipsPerPixel = 15;
    const std::string in = AppPath + "\\projects\\in.kvq";
    const std::string out = AppPath + "\\projects\\out.kvq";
    std::ofstream(rt::map_path(in), std::ios::binary | std::ios::trunc)
        << std::string(reinterpret_cast<const char*>(data), size);
    if (READ_PROJECT_FILE(in)) {
        const std::vector<std::string> first = pages();
        if (!WRITE_PROJECT_FILE(out, in)) std::abort();
        if (!READ_PROJECT_FILE(out)) std::abort();
        if (pages() != first) std::abort();
    }
    screen->pump();
    return 0;
}

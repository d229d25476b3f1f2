// Scratch data and Windows folders for the dictionary's fuzz targets on the headless screen.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dictionary/dictionary_state.h"
#include "platform/runtime/paths.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "tests/support/harness.h"

namespace dictionary_fuzz {

struct Folders {
    std::filesystem::path root;
    Folders() {
        program::reset();
        static auto* screen = new forms::harness::Program();  // the headless screen, kept to the end
        (void)screen;
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        root = std::filesystem::path(dir) / ("tolvar-dictionary-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "data" / "diction");
        std::filesystem::create_directories(root / "windows");
        rt::set_drive('D', root.string());
        rt::set_windows_dir((root / "windows").string());
        DataDir = "D:\\data";
        AppPath = "D:\\data";
        ProgramFileName = "fuzz.exe";
        std::atexit([] {
            program::reset();
            std::filesystem::remove_all(folders().root);
        });
    }
    void write(const std::string& name, const uint8_t* data, size_t size) {
        std::ofstream(root / "data" / "diction" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    static Folders& folders() {
        static Folders f;
        return f;
    }
};

}  // namespace dictionary_fuzz

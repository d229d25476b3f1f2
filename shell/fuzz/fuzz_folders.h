// Scratch program, data and Windows folders for the shell's fuzz targets, removed when
// the fuzzer ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "shell/globals.h"

namespace shell_fuzz {

struct Folders {
    std::filesystem::path root;
    Folders() {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        root = std::filesystem::path(dir) / ("tolvar-shell-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "program");
        std::filesystem::create_directories(root / "windows");
        std::filesystem::create_directories(root / "data");
        rt::set_app_path((root / "program").string());
        rt::set_windows_dir((root / "windows").string());
        AppPath = rt::app_path();
        DataDir = rt::windows_form((root / "data").string());
        ProgramTitle = "Fuzz Book";
        ProgramFileName = "fuzz.exe";
    }
    ~Folders() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Writes the input as a file of the program or Windows folder.
    void write(const std::filesystem::path& relative, const uint8_t* data, size_t size) const {
        rt::Close();
        std::ofstream(root / relative, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
};

inline Folders& folders() {
    static Folders f;
    return f;
}

}  // namespace shell_fuzz

// A scratch program folder for the search fuzz targets, removed when the fuzzer ends.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/paths.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"

namespace search_fuzz {

struct Folder {
    std::filesystem::path root;
    Folder() {
        program::reset();
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        root = std::filesystem::path(dir) / ("tolvar-search-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "program");
        rt::set_app_path((root / "program").string());
        AppPath = rt::app_path();
        DataDir = AppPath;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void write(const std::string& name, const uint8_t* data, size_t size) const {
        std::ofstream(root / "program" / name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
};

inline Folder& folder() {
    static Folder f;
    return f;
}

}  // namespace search_fuzz

// A file that another process waits for and then reads: written beside its place and renamed
// there, so that from the moment it exists it holds everything written. (Written in place, it
// exists from its opening on, and a reader that looks in between reads it empty or cut short.)
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace test_support {

// False when it could not be written.
inline bool write_whole_file(const std::string& path, std::string_view bytes) {
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush())
            return false;
    }
    return std::rename(part.c_str(), path.c_str()) == 0;
}

}  // namespace test_support

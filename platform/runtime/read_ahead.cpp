#include "platform/runtime/read_ahead.h"

#include <sys/stat.h>

namespace rt {

std::optional<FileStamp> FileStamp::of(const std::string& linux_path) {
    struct stat st {};
    if (::stat(linux_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileStamp s;
    s.device = st.st_dev;
    s.node = st.st_ino;
    s.size = st.st_size;
    s.modified_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return s;
}

}  // namespace rt

#include "imagecontrol/engine/picture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "imagecontrol/engine/engine_code.h"

namespace qz {

PictureFile::PictureFile(const std::filesystem::path& file, size_t size) : size_(size) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) fail(EngineCode::BadFile);
}

PictureFile::~PictureFile() {
    ::close(fd_);
}

void PictureFile::read_at(size_t offset, uint8_t* out, size_t n) const {
    if (offset > size_ || n > size_ - offset) fail(EngineCode::BadFile);
    for (size_t done = 0; done < n;) {
        const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) fail(EngineCode::BadFile);
        done += static_cast<size_t>(got);
    }
}

std::unique_ptr<uint8_t[]> PictureFile::read_all() const {
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[std::max<size_t>(size_, 1)]);
    if (!bytes) fail(EngineCode::OutOfMemory);
    read_at(0, bytes.get(), size_);
    return bytes;
}

}  // namespace qz

// A picture file opened for reading, and the readers that take it rather than the whole
// file in memory (they read what they need where it lies).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "imagecontrol/engine/dib.h"

namespace qz {

class PictureFile {
  public:
    // Opens `file`, taken to hold `size` bytes; BadFile when it cannot be opened.
    PictureFile(const std::filesystem::path& file, size_t size);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    size_t size() const { return size_; }
    // Reads n bytes at `offset` into `out`; BadFile when the file ends before them (it was
    // cut after its size was taken). Bytes beyond the size are never read.
    void read_at(size_t offset, uint8_t* out, size_t n) const;
    // The whole file in memory that nothing touched before (the read fills it);
    // OutOfMemory when it cannot be had.
    std::unique_ptr<uint8_t[]> read_all() const;

  private:
    int fd_ = -1;
    size_t size_ = 0;
};

// A BMP file: the headers first, then the rows of a plain bottom-up file straight into the
// image; every other file through decode_bmp on the whole file. The result and the codes
// are decode_bmp's on the whole file.
ZImage read_bmp(const PictureFile& file);

}  // namespace qz

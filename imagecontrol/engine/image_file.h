// Loading and storing images: the readers and writers of the file formats and the
// choice among them by the control's ImageFormat value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "imagecontrol/engine/dib.h"

namespace qz {

enum class FileFormat { Unknown, Bmp, Pcx, Jpeg, Tiff };

// ImageFormat values: 0 takes the format from the file name's extension, 1 reads
// and writes TIFF whatever the extension.
inline constexpr int ImageFormatByExtension = 0;
inline constexpr int ImageFormatTiff = 1;

// The format that ImageFormat selects for a file name: by extension for 0 (".bmp",
// ".dib" BMP; ".pcx" PCX; ".jpg", ".jpeg", ".jpe", ".jfif" JPEG; ".tif", ".tiff" TIFF;
// upper or lower case), TIFF for 1, Unknown otherwise.
FileFormat format_for(int image_format, std::string_view file_name);

// Decoders of a whole file held in memory. Each throws ZEngineError: BadFile for a
// damaged, truncated or unreadable file, OutOfMemory when the image is too large.
ZImage decode_bmp(std::span<const uint8_t> data);
ZImage decode_pcx(std::span<const uint8_t> data);
ZImage decode_jpeg(std::span<const uint8_t> data);
ZImage decode_tiff(std::span<const uint8_t> data);
ZImage decode_image(std::span<const uint8_t> data, FileFormat format);

// Encoders: the whole file. BMP keeps the image's depth and colour table; JPEG is
// written as 24-bit colour (quality 75).
std::vector<uint8_t> encode_bmp(const ZImage& image);
std::vector<uint8_t> encode_jpeg(const ZImage& image, int quality = 75);

// Load: FileNotFound when the file does not exist, then the decoder's codes
// (UnsupportedFormat counts as BadFile: the file is not of a type we read).
ZImage load_image(const std::filesystem::path& file, int image_format);
// Store: writes the image in the format ImageFormat selects, replacing an existing
// file; NoImage for an empty image, UnsupportedFormat for a format without a writer,
// WriteFailed when the file cannot be written. The file is written through a
// temporary name and renamed, so a failed write leaves the old file intact.
void store_image(const ZImage& image, const std::filesystem::path& file, int image_format);

}  // namespace qz

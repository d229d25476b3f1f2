#include "imagecontrol/engine/image_file.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <system_error>

#include "imagecontrol/engine/picture_file.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

std::string lower_extension(std::string_view name) {
    const size_t slash = name.find_last_of("\\/");
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    std::string ext(name.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

FileFormat format_for(int image_format, std::string_view file_name) {
    if (image_format == ImageFormatTiff) return FileFormat::Tiff;
    if (image_format != ImageFormatByExtension) return FileFormat::Unknown;
    const std::string ext = lower_extension(file_name);
    if (ext == "bmp" || ext == "dib") return FileFormat::Bmp;
    if (ext == "pcx") return FileFormat::Pcx;
    if (ext == "jpg" || ext == "jpeg" || ext == "jpe" || ext == "jfif") return FileFormat::Jpeg;
    if (ext == "tif" || ext == "tiff") return FileFormat::Tiff;
    return FileFormat::Unknown;
}

ZImage decode_image(std::span<const uint8_t> data, FileFormat format) {
    switch (format) {
        case FileFormat::Bmp:
            return decode_bmp(data);
        case FileFormat::Pcx:
            return decode_pcx(data);
        case FileFormat::Jpeg:
            return decode_jpeg(data);
        case FileFormat::Tiff:
            return decode_tiff(data);
        case FileFormat::Unknown:
            break;
    }
    fail(EngineCode::BadFile);
}

ZImage load_image(const std::filesystem::path& file, int image_format) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) fail(EngineCode::FileNotFound);
    const FileFormat format = format_for(image_format, file.string());
    if (format == FileFormat::Unknown) fail(EngineCode::BadFile);
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) fail(EngineCode::BadFile);
    if (size > engine_limits().max_bytes) fail(EngineCode::OutOfMemory);
    const PictureFile picture(file, static_cast<size_t>(size));
    if (format == FileFormat::Bmp) return read_bmp(picture);
    const std::unique_ptr<uint8_t[]> bytes = picture.read_all();
    return decode_image({bytes.get(), picture.size()}, format);
}

void store_image(const ZImage& image, const std::filesystem::path& file, int image_format) {
    if (image.is_empty()) fail(EngineCode::NoImage);
    std::vector<uint8_t> bytes;
    switch (format_for(image_format, file.string())) {
        case FileFormat::Bmp:
            bytes = encode_bmp(image);
            break;
        case FileFormat::Jpeg:
            bytes = encode_jpeg(image);
            break;
        default:
            fail(EngineCode::UnsupportedFormat);
    }
    // The run time's one writer replaces the file whole: a failed save leaves the old file.
    if (!rt::replace_file_contents(rt::from_utf8(file.string()),
                                   {reinterpret_cast<const char*>(bytes.data()), bytes.size()}))
        fail(EngineCode::WriteFailed);
}

}  // namespace qz

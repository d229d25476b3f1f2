#include "imagecontrol/engine/engine_code.h"

namespace qz {

std::string engine_text(EngineCode code) {
    switch (code) {
        case EngineCode::Ok:
            return {};
        case EngineCode::FileNotFound:
            return "The specified file does not exist";
        case EngineCode::BadFile:
            return "The specified file was of the incorrect type or corrupted";
        case EngineCode::OutOfMemory:
            return "Out of memory";
        case EngineCode::NotPaletted:
            return "The image has more than 8 bits per pixel and no palette";
        case EngineCode::WriteFailed:
            return "The file could not be written";
        case EngineCode::UnsupportedFormat:
            return "The file format is not supported";
        case EngineCode::TooFewColors:
            return "Between 3 and 15 colors can only be made with an optimized palette";
        case EngineCode::NoImage:
            return "There is no image";
        case EngineCode::BadArgument:
            return "Invalid argument";
        case EngineCode::OutsideImage:
            return "The point lies outside the image";
        case EngineCode::FormatMismatch:
            return "The image format does not allow this operation";
        case EngineCode::BadColorCount:
            return "The number of colors must be between 2 and 256";
        case EngineCode::BadPaletteCount:
            return "The palette must have between 2 and 256 entries";
        case EngineCode::TooManyWithStatic:
            return "A palette keeping the static colors can have at most 236 entries";
        case EngineCode::TextDrawFailed:
            return "Text Draw failed. Could not execute text draw statement";
        case EngineCode::TextAutoSizeFailed:
            return "Text AutoSize failed.";
        case EngineCode::EmptySelection:
            return "Select area must be greater than 0.";
    }
    return "Image engine error " + std::to_string(static_cast<int32_t>(code));
}

}  // namespace qz

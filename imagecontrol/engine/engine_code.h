// Error codes of the image engine. Each code is the message number under which the
// image control reports it (the control turns it into its automation error).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qz {

enum class EngineCode : int32_t {
    Ok = 0,
    FileNotFound = 20100,       // "The specified file does not exist"
    BadFile = 20101,            // "The specified file was of the incorrect type or corrupted"
    OutOfMemory = 20102,        // "Out of memory"
    NotPaletted = 20103,        // image of more than 8 bits per pixel has no colour table
    WriteFailed = 20104,        // the file could not be written
    UnsupportedFormat = 20105,  // no reader or writer for the requested format
    TooFewColors = 20106,       // 3 to 15 colours asked without the optimised palette
    NoImage = 20107,            // the operation needs an image
    BadArgument = 20108,        // an argument out of its range
    OutsideImage = 20109,       // a pixel coordinate outside the image
    FormatMismatch = 20120,     // pixel formats differ / fewer possible colours than asked
    BadColorCount = 20121,      // colour count outside 2 to 256
    BadPaletteCount = 20144,    // palette count outside 2 to 256
    TooManyWithStatic = 20145,  // more than 236 colours while keeping the static colours
    TextDrawFailed = 20156,
    TextAutoSizeFailed = 20157,
    EmptySelection = 20158,
};

// The message text of a code ("Out of memory"); empty for Ok.
std::string engine_text(EngineCode code);

inline int32_t message_number(EngineCode code) {
    return static_cast<int32_t>(code);
}

// Failure of an engine function: carries the code; what() is the message text.
class ZEngineError : public std::runtime_error {
  public:
    explicit ZEngineError(EngineCode code) : std::runtime_error(engine_text(code)), code_(code) {}
    EngineCode code() const noexcept { return code_; }

  private:
    EngineCode code_;
};

[[noreturn]] inline void fail(EngineCode code) {
    throw ZEngineError(code);
}

}  // namespace qz

// The image control's message numbers and their texts, and ZQzException, the failure
// that every member of the control raises inside and turns into the run time's error
// at its edge. Numbers 20100-20204 are the engine's codes (EngineCode); 20300-20412
// are the control's own. One table serves both: message_text().
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "imagecontrol/engine/engine_code.h"

namespace qz {

enum class ControlMessage : int32_t {
    NoDib = 20306,  // "Control does not contain a Dib"
    ScrollBarsWithAutoSize = 20310,
    ScrollBarsWithAutoScale = 20311,
    NullControl = 20320,  // "The Control parameter is NULL"
    NoPalette = 20321,    // "The Control does NOT contain a palette"
    RePosWhileScaled = 20335,
    RePosViewPoint = 20336,
    RePosImagePoint = 20337,
    ScaleScreenBelowOne = 20343,
    ScaleImageBelowOne = 20344,
    ScaleRatio = 20345,
    EmptySelection = 20349,  // "Selection flag is True with SelectWidth = 0 ..."
    BadImageFormat = 20372,
    PrinterhDCWriteOnly = 20377,
    ScaleImageWithAutoScale = 20378,
    ScaleScreenWithAutoScale = 20379,
    BadTextAlignment = 20381,  // "Not a valid TextAlignment value."
    BadDrawStyle = 20382,
    BadFillStyle = 20383,
    BadDrawWidth = 20384,
    BadAssignMode = 20385,
    BadScrollBars = 20386,
    GetPaletteEntries = 20389,  // "System failure (GetPaletteEntries)"
    BadRectTarget = 20390,
    NegativePrintOrigin = 20403,
    PrintWidthZero = 20404,
    PrintHeightZero = 20405,
    PrintSizeNotPositive = 20406,
};

inline int32_t message_number(ControlMessage m) {
    return static_cast<int32_t>(m);
}

// The text of a message number, engine codes included; a number without a text of
// its own gets "Image control error <number>".
std::string message_text(int32_t number);

// A failure of the control carrying its message number; what() is the text.
class ZQzException : public std::exception {
  public:
    explicit ZQzException(int32_t number) : number_(number), text_(message_text(number)) {}
    explicit ZQzException(ControlMessage m) : ZQzException(message_number(m)) {}
    explicit ZQzException(EngineCode c) : ZQzException(message_number(c)) {}
    int32_t number() const noexcept { return number_; }
    const char* what() const noexcept override { return text_.c_str(); }

  private:
    int32_t number_;
    std::string text_;
};

[[noreturn]] inline void fail(ControlMessage m) {
    throw ZQzException(m);
}

// The run time's error for a message: number, text, source "Picbuf".
[[noreturn]] void raise_message(int32_t number);

}  // namespace qz

#include "imagecontrol/control/control_message.h"

#include "platform/runtime/error.h"

namespace qz {

namespace {

const char* control_text(int32_t number) {
    switch (static_cast<ControlMessage>(number)) {
        case ControlMessage::NoDib:
            return "Control does not contain a Dib";
        case ControlMessage::ScrollBarsWithAutoSize:
            return "ScrollBars cannot be set while AutoSize is True";
        case ControlMessage::ScrollBarsWithAutoScale:
            return "ScrollBars cannot be set while AutoScale is True";
        case ControlMessage::NullControl:
            return "The Control parameter is NULL";
        case ControlMessage::NoPalette:
            return "The Control does NOT contain a palette";
        case ControlMessage::RePosWhileScaled:
            return "RePos cannot be used while AutoSize or AutoScale is True";
        case ControlMessage::RePosViewPoint:
            return "RePos: the view point lies outside the view";
        case ControlMessage::RePosImagePoint:
            return "RePos: the image point lies outside the image";
        case ControlMessage::ScaleScreenBelowOne:
            return "ScaleScreen must be at least 1";
        case ControlMessage::ScaleImageBelowOne:
            return "ScaleImage must be at least 1";
        case ControlMessage::ScaleRatio:
            return "The ratio of ScaleScreen to ScaleImage must lie between 1:200 and 200:1";
        case ControlMessage::EmptySelection:
            return "Selection flag is True with SelectWidth = 0 and/or SelectHeight = 0";
        case ControlMessage::BadImageFormat:
            return "Not a valid ImageFormat value.";
        case ControlMessage::PrinterhDCWriteOnly:
            return "PrinterhDC is write-only";
        case ControlMessage::ScaleImageWithAutoScale:
            return "ScaleImage cannot be set while AutoScale is True";
        case ControlMessage::ScaleScreenWithAutoScale:
            return "ScaleScreen cannot be set while AutoScale is True";
        case ControlMessage::BadTextAlignment:
            return "Not a valid TextAlignment value.";
        case ControlMessage::BadDrawStyle:
            return "Not a valid DrawStyle value.";
        case ControlMessage::BadFillStyle:
            return "Not a valid FillStyle value.";
        case ControlMessage::BadDrawWidth:
            return "Not a valid DrawWidth value.";
        case ControlMessage::BadAssignMode:
            return "Not a valid AssignMode value.";
        case ControlMessage::BadScrollBars:
            return "Not a valid ScrollBars value.";
        case ControlMessage::GetPaletteEntries:
            return "System failure (GetPaletteEntries)";
        case ControlMessage::BadRectTarget:
            return "Not a valid Rect destination.";
        case ControlMessage::NegativePrintOrigin:
            return "PrintLeft and PrintTop must not be negative";
        case ControlMessage::PrintWidthZero:
            return "PrintWidth is 0";
        case ControlMessage::PrintHeightZero:
            return "PrintHeight is 0";
        case ControlMessage::PrintSizeNotPositive:
            return "PrintWidth and PrintHeight must be greater than 0";
    }
    return nullptr;
}

}  // namespace

std::string message_text(int32_t number) {
    if (number >= 20100 && number <= 20204) {
        std::string t = engine_text(static_cast<EngineCode>(number));
        if (!t.empty()) return t;
    }
    if (const char* t = control_text(number)) return t;
    return "Image control error " + std::to_string(number);
}

void raise_message(int32_t number) {
    throw rt::Error(number, message_text(number), "Picbuf");
}

}  // namespace qz

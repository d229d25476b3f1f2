// The sheet the page print engine draws on: the members of the run time's Printer that the
// engine uses, behind one small interface so that the engine's layout can be checked on a
// surface of fixed glyph widths. The program prints on the run time's Printer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "imagecontrol/control/picbuf.h"

namespace printing {

class PrintSurface {
  public:
    virtual ~PrintSurface() = default;
    virtual float CurrentX() const = 0;
    virtual void CurrentX(float x) = 0;
    virtual float CurrentY() const = 0;
    virtual void CurrentY(float y) = 0;
    virtual int16_t ScaleMode() const = 0;  // 1 twips, 3 printer pixels
    virtual void ScaleMode(int16_t mode) = 0;
    virtual float ScaleLeft() const = 0;
    virtual float ScaleTop() const = 0;
    virtual float ScaleWidth() const = 0;
    virtual float ScaleHeight() const = 0;
    virtual float Height() const = 0;  // the sheet, twips
    virtual float TwipsPerPixelX() const = 0;
    virtual float TwipsPerPixelY() const = 0;
    virtual std::string FontName() const = 0;
    virtual void FontName(const std::string& name) = 0;
    virtual float FontSize() const = 0;
    virtual void FontSize(float points) = 0;
    virtual void FontBold(bool on) = 0;
    virtual void FontItalic(bool on) = 0;
    virtual void FontUnderline(bool on) = 0;
    virtual uint32_t ForeColor() const = 0;
    virtual void ForeColor(uint32_t color) = 0;
    virtual float TextWidth(std::string_view text) const = 0;
    virtual float TextHeight(std::string_view text) const = 0;
    // Outputs the text at the current position and moves to the next line.
    virtual void Print(std::string_view text = {}) = 0;
    virtual void NewPage() = 0;
    // The image control prints its picture into its print rectangle (printer pixels) on
    // this sheet: Picbuf.PrinterhDC = Printer.hDC.
    virtual void PrintPicture(qz::ZCntrl32& picture) = 0;
};

// The surface pages print on: the one a test installed, else the run time's Printer.
PrintSurface& printer();
// The run time's Printer as a surface, whatever is installed.
PrintSurface& runtime_printer();
// Installs a surface (nullptr: the run time's Printer again).
void use_surface(PrintSurface* surface);

}  // namespace printing

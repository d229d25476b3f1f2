#include "printing/print_surface.h"

#include "platform/forms/printer.h"
#include "printing/printing_state.h"

namespace printing {

namespace {

// The run time's Printer, member for member.
class RuntimePrinter final : public PrintSurface {
  public:
    float CurrentX() const override { return P().CurrentX; }
    void CurrentX(float x) override { P().CurrentX = x; }
    float CurrentY() const override { return P().CurrentY; }
    void CurrentY(float y) override { P().CurrentY = y; }
    int16_t ScaleMode() const override { return P().ScaleMode; }
    void ScaleMode(int16_t mode) override { P().ScaleMode = mode; }
    float ScaleLeft() const override { return P().ScaleLeft; }
    float ScaleTop() const override { return P().ScaleTop; }
    float ScaleWidth() const override { return P().ScaleWidth; }
    float ScaleHeight() const override { return P().ScaleHeight; }
    float Height() const override { return P().Height; }
    float TwipsPerPixelX() const override { return P().TwipsPerPixelX; }
    float TwipsPerPixelY() const override { return P().TwipsPerPixelY; }
    std::string FontName() const override { return P().Font.Name; }
    void FontName(const std::string& name) override { P().Font.Name = name; }
    float FontSize() const override { return P().Font.Size; }
    void FontSize(float points) override { P().Font.Size = points; }
    void FontBold(bool on) override { P().Font.Bold = on; }
    void FontItalic(bool on) override { P().Font.Italic = on; }
    void FontUnderline(bool on) override { P().Font.Underline = on; }
    uint32_t ForeColor() const override { return P().ForeColor; }
    void ForeColor(uint32_t color) override { P().ForeColor = color; }
    float TextWidth(std::string_view text) const override { return P().TextWidth(text); }
    float TextHeight(std::string_view text) const override { return P().TextHeight(text); }
    void Print(std::string_view text) override { P().Print(text); }
    void NewPage() override { P().NewPage(); }
    void PrintPicture(qz::ZCntrl32& picture) override { picture.PrinterhDC = P().hDC; }

  private:
    static forms::PrinterObject& P() { return forms::Printer(); }
};

}  // namespace

PrintSurface& runtime_printer() {
    static RuntimePrinter runtime;
    return runtime;
}

PrintSurface& printer() {
    return Surface != nullptr ? *Surface : runtime_printer();
}

void use_surface(PrintSurface* surface) {
    Surface = surface;
}

}  // namespace printing

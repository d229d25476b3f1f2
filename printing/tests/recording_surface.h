// A printer of fixed glyph widths that records each output: every character is 10 twips a
// point wide, every line 20 twips a point high, at 600 printer pixels an inch on a printable
// area of 4800 x 6400 pixels.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "printing/print_surface.h"

namespace print_test {

struct Output {
    std::string text;
    float x, y;  // twips
    float size;
    bool bold, italic, underline;
    std::string font;
    uint32_t color;
    int sheet;
};

struct PrintedPicture {
    int16_t left, top, width, height;  // printer pixels
    int sheet;
};

class RecordingSurface final : public printing::PrintSurface {
  public:
    static constexpr float kTpp = 2.4f;                 // twips per printer pixel
    static constexpr float kWidthTwips = 4800 * kTpp;   // printable width
    static constexpr float kHeightTwips = 6400 * kTpp;  // printable height
    static constexpr float kSheetHeight = kHeightTwips + 960;

    std::vector<Output> outputs;
    std::vector<PrintedPicture> pictures;
    int sheet = 1;

    float CurrentX() const override { return x_ / unit(); }
    void CurrentX(float x) override { x_ = x * unit(); }
    float CurrentY() const override { return y_ / unit(); }
    void CurrentY(float y) override { y_ = y * unit(); }
    int16_t ScaleMode() const override { return mode_; }
    void ScaleMode(int16_t mode) override { mode_ = mode; }
    float ScaleLeft() const override { return 0; }
    float ScaleTop() const override { return 0; }
    float ScaleWidth() const override { return kWidthTwips / unit(); }
    float ScaleHeight() const override { return kHeightTwips / unit(); }
    float Height() const override { return kSheetHeight; }
    float TwipsPerPixelX() const override { return kTpp; }
    float TwipsPerPixelY() const override { return kTpp; }
    std::string FontName() const override { return font_; }
    void FontName(const std::string& name) override { font_ = name; }
    float FontSize() const override { return size_; }
    void FontSize(float points) override { size_ = points; }
    void FontBold(bool on) override { bold_ = on; }
    void FontItalic(bool on) override { italic_ = on; }
    void FontUnderline(bool on) override { underline_ = on; }
    uint32_t ForeColor() const override { return color_; }
    void ForeColor(uint32_t color) override { color_ = color; }
    float TextWidth(std::string_view text) const override {
        size_t longest = 0, line = 0;
        for (char c : text) {
            if (c == '\n') {
                longest = std::max(longest, line);
                line = 0;
            } else if (c != '\r') {
                ++line;
            }
        }
        return float(std::max(longest, line)) * char_width() / unit();
    }
    float TextHeight(std::string_view text) const override {
        return float(1 + std::count(text.begin(), text.end(), '\n')) * line_height() / unit();
    }
    void Print(std::string_view text) override {
        outputs.push_back(
            Output{std::string(text), x_, y_, size_, bold_, italic_, underline_, font_, color_, sheet});
        y_ += float(1 + std::count(text.begin(), text.end(), '\n')) * line_height();
        x_ = 0;
    }
    void NewPage() override {
        ++sheet;
        x_ = y_ = 0;
    }
    void PrintPicture(qz::ZCntrl32& p) override {
        pictures.push_back(PrintedPicture{p.PrintLeft, p.PrintTop, p.PrintWidth, p.PrintHeight, sheet});
    }

    float char_width() const { return 10 * size_; }
    float line_height() const { return 20 * size_; }
    // The texts printed, without the empty ones.
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const Output& o : outputs)
            if (!o.text.empty()) t.push_back(o.text);
        return t;
    }

  private:
    float unit() const { return mode_ == 3 ? kTpp : 1; }
    float x_ = 0, y_ = 0;  // twips
    int16_t mode_ = 1;
    std::string font_ = "Times New Roman";
    float size_ = 12;
    bool bold_ = false, italic_ = false, underline_ = false;
    uint32_t color_ = 0;
};

}  // namespace print_test

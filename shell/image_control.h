// The image control as the shell's forms place it (splash picture, dialog heading bars,
// the main window's bars). Until the image control's form control is available to link,
// a minimal control with the same members stands in: it keeps the members that the shell
// sets and reads, checks that a loaded file exists, and draws nothing of the image.
// Stand-in until the image control's forms control is built: replace PicbufControl by it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/controls.h"

namespace shell {

class PicbufStandin : public forms::PictureBox {
public:
    PicbufStandin(forms::Form* form, std::string name, int16_t index = -1);

    std::string FileName;
    int16_t ImageFormat = 0;
    int16_t SelectLeft = 0, SelectTop = 0, SelectWidth = 0, SelectHeight = 0;
    COLORREF FillColorValue = 0;
    int16_t FillStyleValue = 0;
    std::string Text;

    // Reads FileName: a missing file raises 53 and keeps the old image.
    void Load();
    void Clear();
    int16_t Xresolution() const { return loaded_ ? width_ : 0; }
    int16_t Yresolution() const { return loaded_ ? height_ : 0; }
    // Draws the selection rectangle (destination 0 the image, 1 the window; others 20390).
    void Rect(int16_t destination = 0);
    void TextDraw();
    int16_t TextWide() const;
    void GetPalette(int32_t* first);
    void CreatePalette(int16_t count, const int32_t* first, int16_t flag);
    void SetScreenPal();
    bool has_image() const { return loaded_; }
    const std::string& loaded_file() const { return loaded_file_; }
    // What was last written with TextDraw (tests read the heading text).
    const std::string& drawn_text() const { return drawn_text_; }
    void reset() override;

private:
    bool loaded_ = false;
    int16_t width_ = 0, height_ = 0;
    std::string loaded_file_;
    std::string drawn_text_;
};

using PicbufControl = PicbufStandin;

}  // namespace shell

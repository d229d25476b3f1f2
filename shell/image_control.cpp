#include "shell/image_control.h"

#include <cstdlib>
#include <fstream>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"

namespace shell {

namespace {

int le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
int le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24); }

// Width and height from a BMP or PCX header; 0, 0 for other files.
std::pair<int, int> picture_size(const std::string& linux_path) {
    std::ifstream in(linux_path, std::ios::binary);
    unsigned char h[32] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (in.gcount() >= 26 && h[0] == 'B' && h[1] == 'M') return {le32(h + 18), std::abs(le32(h + 22))};
    if (in.gcount() >= 12 && h[0] == 0x0A) return {le16(h + 8) - le16(h + 4) + 1, le16(h + 10) - le16(h + 6) + 1};
    return {0, 0};
}

}  // namespace

PicbufStandin::PicbufStandin(forms::Form* form, std::string name, int16_t index)
    : forms::PictureBox(form, std::move(name), index) {}

void PicbufStandin::Load() {
    std::string path = rt::map_path(FileName);
    std::ifstream probe(path, std::ios::binary);
    if (FileName.empty() || !probe) rt::raise(rt::errnum::FileNotFound, "File not found: " + FileName);
    auto [w, h] = picture_size(path);
    width_ = static_cast<int16_t>(std::clamp(w, 0, 32767));
    height_ = static_cast<int16_t>(std::clamp(h, 0, 32767));
    loaded_ = true;
    loaded_file_ = FileName;
    drawn_text_.clear();
}

void PicbufStandin::Clear() {
    loaded_ = false;
    width_ = height_ = 0;
    loaded_file_.clear();
    drawn_text_.clear();
}

void PicbufStandin::Rect(int16_t destination) {
    if (destination != 0 && destination != 1) rt::raise(20390, "Invalid destination");
}

void PicbufStandin::TextDraw() { drawn_text_ = Text; }

int16_t PicbufStandin::TextWide() const {
    // Whole-pixel advances of the control's font, measured by the form run time.
    double twips = const_cast<PicbufStandin*>(this)->TextWidth(Text);
    return static_cast<int16_t>(twips / std::max(1, forms::twips_per_pixel()));
}

void PicbufStandin::GetPalette(int32_t*) {
    if (!loaded_) rt::raise(20306, "Control does not contain a Dib");
}

void PicbufStandin::CreatePalette(int16_t count, const int32_t*, int16_t flag) {
    if (count < 2 || count > 256) rt::raise(20144);
    if (flag != 0 && count > 236) rt::raise(20145);
}

void PicbufStandin::SetScreenPal() {}

void PicbufStandin::reset() {
    forms::PictureBox::reset();
    FileName.clear();
    ImageFormat = 0;
    SelectLeft = SelectTop = SelectWidth = SelectHeight = 0;
    Text.clear();
    Clear();
}

}  // namespace shell

// The caption window's text: RENDER_CAPTION_TEXT lays the media caption out in
// ccaption.HyperText2 (fixed colours, no link records) and ccaption.VScroll2_Change
// repaints it from the caption line table when the reader scrolls.
#include <algorithm>
#include <cmath>

#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "platform/forms/screen.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/text_windows.h"
#include "windows/windows_state.h"

namespace {

constexpr COLORREF kNavy = 0x800000, kGreen = 0x008000, kRed = 0x0000FF, kBlack = 0;

// Caption lines get table entries however many there are.
void store_line_start(int32_t k, int32_t v) {
    if (k < 0) return;
    if (k > CaptionLineStarts.UBound()) CaptionLineStarts.ReDimPreserve(0, k);
    textengine::store16(CaptionLineStarts, k, v);
}
int32_t line_start(int32_t k) {
    return CaptionLineStarts.contains(k) ? int32_t(CaptionLineStarts(k)) : -1;
}

std::string caption_text() {
    std::string t = textengine::normalise_caption(MediaCaption);
    if (t.size() > 32767) t.resize(32767);  // positions are 16-bit
    return t;
}

class CaptionLayout {
  public:
    CaptionLayout(ccaption_form& w) : w_(w), pic_(w.HyperText2), bar_(w.VScroll2) {}
    void run();

  private:
    void apply(char code);
    void line_break_code();
    bool page_test();  // while painting, after the pen moved down; false once shown
    void show();
    void draw(const std::string& piece, char follower, float w);

    ccaption_form& w_;
    forms::PictureBox& pic_;
    forms::VScrollBar& bar_;
    int32_t position_ = 0;
    float measure_x_ = 0;
};

void CaptionLayout::show() {
    RT_SKIP(pic_.Visible = true);
    RT_SKIP(pic_.ZOrder());
    RT_SKIP(pic_.Refresh());
    RT_SKIP(bar_.Visible = true);
    RT_SKIP(bar_.Refresh());
    shell::set_pointer(0);
    CaptionShown = -1;
}

bool CaptionLayout::page_test() {
    float bottom = pic_.Height - float(TextTopMargin);
    float y = pic_.CurrentY;
    if (bottom > y) {
        if (bottom > y + pic_.TextHeight("P")) RT_SKIP(CaptionLinesPerPage += 1);
        return true;
    }
    show();
    return false;
}

void CaptionLayout::draw(const std::string& piece, char follower, float w) {
    float x = std::round(pic_.CurrentX.get()), y = std::round(pic_.CurrentY.get());
    if (follower == 'd')
        pic_.CurrentY = y + float(LineHeight) - pic_.TextHeight("p") + 2 * float(TwipsPerPixel);
    RT_SKIP(pic_.PrintOn(piece));
    pic_.CurrentX = x + w;
    pic_.CurrentY = y;
}

void CaptionLayout::line_break_code() {
    pic_.CurrentX = float(TextLeftMargin);
    pic_.CurrentY = pic_.CurrentY + pic_.TextHeight("P");
    if (CaptionShown != 0)
        measure_x_ = TextLeftMargin;
    else if (!page_test())
        measure_x_ = TextLeftMargin;
    RT_SKIP(CaptionLineCount += 1);
    store_line_start(CaptionLineCount, position_ + 2);
}

void CaptionLayout::apply(char code) {
    switch (code) {
        case 'B':
            RT_SKIP(pic_.Font.Bold = true);
            break;
        case 'b':
            RT_SKIP(pic_.Font.Bold = false);
            break;
        case 'I':
            RT_SKIP(pic_.Font.Italic = true);
            break;
        case 'i':
            RT_SKIP(pic_.Font.Italic = false);
            break;
        case 'H':
            RT_SKIP(pic_.Font.Bold = true);
            RT_SKIP(pic_.ForeColor = kBlack);
            break;
        case 'h':
            RT_SKIP(pic_.Font.Size = float(TextFontSize));
            RT_SKIP(pic_.Font.Bold = false);
            RT_SKIP(pic_.ForeColor = kNavy);
            break;
        case 'U':
        case 'D':
            RT_SKIP(pic_.Font.Size = pic_.Font.Size - 2);
            break;
        case 'u':
        case 'd':
            RT_SKIP(pic_.Font.Size = float(TextViewState.BaseFontSize));
            break;
        case '1':
            RT_SKIP(pic_.ForeColor = kRed);
            break;
        case 'c':
        case '0':
            RT_SKIP(pic_.ForeColor = kNavy);
            break;
        case 'J':
            RT_SKIP(pic_.ForeColor = kGreen);
            RT_SKIP(pic_.Font.Underline = true);
            break;
        case 'j':
            RT_SKIP(pic_.ForeColor = kBlack);
            RT_SKIP(pic_.Font.Underline = false);
            break;
        case 'p':
            line_break_code();
            break;
        default:
            break;
    }
}

void CaptionLayout::run() {
    RT_SKIP(textengine::fill_white(pic_, pic_.Width, pic_.Height));
    pic_.CurrentX = float(TextLeftMargin);
    pic_.CurrentY = float(TextTopMargin);
    RT_SKIP(pic_.Font.Italic = false);
    RT_SKIP(pic_.Font.Underline = false);
    RT_SKIP(pic_.ForeColor = kNavy);
    RT_SKIP(pic_.Font.Size = float(TextFontSize));
    RT_SKIP(pic_.Font.Name = TextFontName);
    RT_SKIP(pic_.Font.Bold = false);
    position_ = 0;
    CaptionLineCount = 0;
    CaptionShown = 0;
    CaptionLinesPerPage = 0;
    TextViewState.RepaintLock = -1;
    RT_SKIP(bar_.Value = 0);
    TextViewState.RepaintLock = 0;
    const std::string text = caption_text();
    std::string_view work = text;
    const float tpp = float(TwipsPerPixel);
    size_t last_piece = 0;
    for (;;) {
        size_t blank = work.find(' ');
        std::string_view word = blank == std::string_view::npos ? work : work.substr(0, blank + 1);
        size_t consumed = blank == std::string_view::npos ? 0 : blank + 1;
        size_t b = word.find('\\');
        char follower = 0;
        if (b == 0) {
            if (work.size() < 2) {  // a lone backslash at the end is dropped
                work.remove_prefix(1);
                position_ += 1;
                continue;
            }
            apply(work[1]);
            work.remove_prefix(2);
            position_ += 2;
            continue;
        }
        std::string piece(word.substr(0, b == std::string_view::npos ? word.size() : b));
        if (b != std::string_view::npos) {
            consumed = b;
            follower = b + 1 < work.size() ? work[b + 1] : 0;
        }
        float w = 0;
        RT_SKIP(w = float(textengine::piece_width(pic_, piece, tpp)));
        float limit = pic_.Width - bar_.Width;
        if (CaptionShown == 0) {
            if (limit - pic_.CurrentX >= w) {
                draw(piece, follower, w);
            } else {
                pic_.CurrentY = pic_.CurrentY + pic_.TextHeight("P");
                if (!page_test()) measure_x_ = float(TextLeftMargin) + w;
                float y = pic_.CurrentY;
                pic_.CurrentX = float(TextLeftMargin);
                draw(piece, follower, w);
                pic_.CurrentY = y;
                RT_SKIP(CaptionLineCount += 1);
                store_line_start(CaptionLineCount, position_);
            }
        } else if (limit - measure_x_ >= w) {
            measure_x_ += w;
        } else {
            measure_x_ = float(TextLeftMargin) + w;
            RT_SKIP(CaptionLineCount += 1);
            store_line_start(CaptionLineCount, position_);
        }
        last_piece = piece.size();
        position_ += int32_t(consumed);
        work.remove_prefix(std::min(consumed, work.size()));
        if (consumed == 0) break;
    }
    // Closing.
    RT_SKIP(CaptionLineCount += 1);
    store_line_start(CaptionLineCount, position_ + int32_t(last_piece));
    if (!pic_.Visible) {
        RT_SKIP(pic_.Visible = true);
        RT_SKIP(pic_.ZOrder());
        RT_SKIP(pic_.Refresh());
        CaptionShown = -1;
    } else {
        RT_SKIP(pic_.Refresh());
    }
    shell::set_pointer(0);
    int32_t per_page = CaptionLinesPerPage, count = CaptionLineCount;
    if (per_page < count - 1) {
        RT_SKIP(bar_.Max = rt::Integer(count - per_page - 1));
        RT_SKIP(bar_.LargeChange = rt::Integer(per_page - 1));
        RT_SKIP(bar_.Visible = true);
    } else {
        RT_SKIP(bar_.Max = 0);
        RT_SKIP(bar_.Visible = false);
    }
    BusyFlag = 0;
    if (!(w_.min.Tag == "")) RT_SKIP(pic_.Visible = false);
}

// The codes of the repaint; `replay` selects the column for the lines above the window.
void apply_repaint_code(forms::PictureBox& pic, char c, bool replay, char& last_code) {
    last_code = c;
    switch (c) {
        case 'B':
            RT_SKIP(pic.Font.Bold = true);
            break;
        case 'b':
            RT_SKIP(pic.Font.Bold = false);
            break;
        case 'I':
            RT_SKIP(pic.Font.Italic = true);
            break;
        case 'i':
            RT_SKIP(pic.Font.Italic = false);
            break;
        case 'H':
            RT_SKIP(pic.Font.Bold = true);
            RT_SKIP(pic.ForeColor = kBlack);
            break;
        case 'h':
            RT_SKIP(pic.Font.Bold = false);
            RT_SKIP(pic.ForeColor = kNavy);
            break;
        case 'U':
            RT_SKIP(pic.Font.Size = float(TextFontSize - 2));
            break;
        case 'u':
            RT_SKIP(pic.Font.Size = float(replay ? TextViewState.BaseFontSize : TextFontSize));
            break;
        case 'D':
            RT_SKIP(pic.Font.Size = pic.Font.Size - 2);
            break;
        case 'd':
            RT_SKIP(pic.Font.Size = float(TextViewState.BaseFontSize));
            break;
        case '1':
            RT_SKIP(pic.ForeColor = kRed);
            break;
        // "\0" paints navy as the layout and the replay do.
        case 'c':
        case '0':
            RT_SKIP(pic.ForeColor = kNavy);
            break;
        case 'J':
            RT_SKIP(pic.ForeColor = kGreen);
            RT_SKIP(pic.Font.Underline = true);
            break;
        case 'j':
            RT_SKIP(pic.ForeColor = kNavy);
            RT_SKIP(pic.Font.Underline = false);
            break;
        default:
            break;
    }
}

}  // namespace

namespace textengine {
std::string normalise_caption(const std::string& caption) {
    std::string t = caption;
    static const std::pair<const char*, const char*> steps[] = {
        {"\\H", "\\p\\H"},       {"\\H\\h", "\\p"}, {"\\H \\h", "\\p"}, {"\\h\\p\\H\\h\\p\\H", "\\p\\H"},
        {"\\p\\p\\p", "\\p\\p"}, {"\\p\\p", "\\p"}, {"  ", " "}};
    for (const auto& step : steps) RT_SKIP(t = REPLACE_ALL(t, step.first, step.second));
    return t;
}
}  // namespace textengine

void RENDER_CAPTION_TEXT() {
    CaptionLayout(ccaption()).run();
}

void ccaption_form::VScroll2_Change() {
    if (TextViewState.RepaintLock == -1) return;
    forms::PictureBox& pic = HyperText2;
    RT_SKIP(textengine::fill_white(pic, pic.Width, pic.Height));
    int32_t v = VScroll2.Value;
    const std::string text = caption_text();
    RT_SKIP(pic.Font.Italic = false);
    RT_SKIP(pic.Font.Bold = false);
    RT_SKIP(pic.Font.Underline = false);
    RT_SKIP(pic.ForeColor = kNavy);
    RT_SKIP(pic.Font.Size = float(TextFontSize));
    RT_SKIP(pic.Font.Name = TextFontName);
    pic.CurrentX = float(TextLeftMargin);
    pic.CurrentY = float(TextTopMargin);
    store_line_start(0, 0);
    // The text of caption line k (a trailing lone backslash dropped); empty past the end.
    auto line_text = [&](int32_t k) -> std::string_view {
        int32_t s = line_start(k), e = line_start(k + 1);
        if (k >= CaptionLineCount || s < 0 || e <= s || size_t(s) >= text.size()) return {};
        std::string_view l = std::string_view(text).substr(size_t(s), size_t(e - s));
        if (!l.empty() && l.back() == '\\') l.remove_suffix(1);
        return l;
    };
    char last_code = 0;
    for (int32_t i = 0; i < v; ++i) {
        std::string_view l = line_text(i);
        for (size_t b = l.find('\\'); b != std::string_view::npos && b + 1 < l.size();
             b = l.find('\\', b + 2))
            apply_repaint_code(pic, l[b + 1], true, last_code);
    }
    const float tpp = float(TwipsPerPixel);
    for (int32_t i = 1; i <= CaptionLinesPerPage + 2; ++i) {
        int32_t k = v + i - 1;
        if (k >= CaptionLineCount) break;
        // An empty line (before a word wider than the window) is drawn empty; the lines
        // after it still follow.
        std::string_view l = line_text(k);
        pic.CurrentX = float(TextLeftMargin);
        size_t at = 0;
        for (size_t b = l.find('\\'); b != std::string_view::npos && b + 1 < l.size(); b = l.find('\\', at)) {
            float x = std::round(pic.CurrentX.get()), y = std::round(pic.CurrentY.get());
            std::string head(l.substr(at, b - at));
            if (last_code == 'D') pic.CurrentY = y + float(LineHeight) - pic.TextHeight("p") + 2 * tpp;
            RT_SKIP(pic.PrintOn(head));
            float w = 0;
            RT_SKIP(w = float(textengine::piece_width(pic, head, tpp)));
            pic.CurrentX = x + w;
            pic.CurrentY = y;
            apply_repaint_code(pic, l[b + 1], false, last_code);
            at = b + 2;
        }
        std::string_view rest = at < l.size() ? l.substr(at) : std::string_view();
        // A backslash left at the end (a doubled one before the dropped trailing one) is a
        // code without its letter: it is dropped, never drawn.
        if (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
        RT_SKIP(pic.Print(rest));
    }
    RT_SKIP(pic.Font.Size = float(TextViewState.BaseFontSize));
    RT_SKIP(pic.Refresh());
    shell::set_pointer(0);
}

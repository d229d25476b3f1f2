#include "textengine/markup_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/forms/screen.h"
#include "platform/forms/text_metrics.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "textengine/host.h"
#include "textengine/textengine_state.h"

namespace textengine {

namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kMagenta = 0xFF00FF;
constexpr COLORREF kBlue = 0xFF0000;

std::string_view rtrim_blanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// What ends a word's scan: a blank or a backslash; a no-break blank is noted on the way.
constexpr uint8_t kNoBreakStop = 3;
constexpr std::array<uint8_t, 256> kStops = [] {
    std::array<uint8_t, 256> a{};
    a[static_cast<unsigned char>(' ')] = 1;
    a[static_cast<unsigned char>('\\')] = 2;
    a[static_cast<unsigned char>(kNoBreakBlank)] = kNoBreakStop;
    return a;
}();

class MarkupLayout {
  public:
    explicit MarkupLayout(const LayoutTarget& t) : t_(t), pic_(*t.Picture1), bar_(*t.VScroll1) {}
    void run();

  private:
    bool article() const { return !t_.dictionary; }
    bool painting() const { return *t_.first_page_shown == 0; }
    float pen_x() const { return pic_.CurrentX; }
    float pen_y() const { return pic_.CurrentY; }
    int16_t line_height() const { return *t_.line_height; }

    void reset();
    void execute_code(char code);
    // `no_break`: the piece holds no-break blanks, which are put down as blanks.
    void place_piece(std::string_view piece, bool in_link, bool no_break);
    void paint_piece(std::string_view piece, bool in_link);
    bool measure_piece(std::string_view piece, bool in_link);
    void follow_bar_range();
    void line_end(int32_t line_start);
    void line_end_after_code(int32_t line_start);
    void link_continuation(std::string_view piece, bool in_link, bool with_coordinates);
    void scroll_check();
    void page_test(float new_y);
    void show_first_page(bool with_scroll_bar);
    void finish();
    void pump_events();
    template <class F>
    void keeping_pen(F&& work);
    // A link record that the measuring phase may still update.
    bool measured_link_may_touch() const { return open_link_painted_ && !facts().link_areas_rebuilt; }
    LinkAreaRecord* record(int32_t index) {
        if (!t_.link_areas->contains(index)) return nullptr;
        return &(*t_.link_areas)(index);
    }
    void measure(std::string_view piece) {
        RT_SKIP(word_width_ = piece_width(measuring_font(), piece, t_.twips_per_pixel));
    }
    // What the layout measures in each font the text uses (a handful: plain, bold, italic,
    // a heading, symbols), looked up again only when the picture's font changes.
    struct KnownFont {
        forms::FontSpec spec;
        bool found = false;  // `font` looked up
        const gdi::FontInstance* font = nullptr;
        bool two_known = false;
        float two = 0;
    };
    KnownFont& known_font() {
        if (known_ && pic_.font_serial() == known_serial_) return fonts_[known_index_];
        return look_up_font();
    }
    [[gnu::noinline]] KnownFont& look_up_font() {
        const forms::FontSpec& f = pic_.font();
        size_t i = 0;
        while (i < fonts_.size() && !(fonts_[i].spec == f)) ++i;
        if (i == fonts_.size()) {
            if (fonts_.size() >= 16) {
                fonts_.clear();
                i = 0;
            }
            fonts_.push_back(KnownFont{f});
        }
        known_ = true;
        known_serial_ = pic_.font_serial();
        known_index_ = i;
        return fonts_[i];
    }
    // The font the picture's DC measures with, as GetTextExtentPoint32A on it would: the
    // words are summed from the font's advances straight away. The DC is read once (reading
    // hDC prepares it: font handle, colour, pen); without one nothing has a width. Whatever
    // may replace the DC (window events, a repaint) makes it be read again.
    const gdi::FontInstance* measuring_font() {
        if (!dc_read_) {
            dc_ = pic_.hDC;
            dc_read_ = true;
        }
        if (!dc_) return nullptr;
        KnownFont& k = known_font();
        if (!k.found) {
            k.font = gdi::font_instance_of(forms::font_handle(k.spec));
            k.found = true;
        }
        return k.font;
    }
    void forget_dc() { dc_read_ = false; }
    // The scroll bar's range grows line by line while an article is measured: window events
    // run at each step, so the reader sees it grow and may scroll. A definition runs no
    // events, and with the value at the bar's minimum no range can move the value (no
    // clamping, no Change event): there the range and page step are set once, as the last
    // line leaves them, when the layout ends, instead of redrawing the bar at every line.
    bool bar_settled_at_end() const { return !article() && bar_.Value.get() == bar_.Min.get(); }
    // The width of "2" that every fit test allows for, measured once for each font.
    float width_of_two() {
        KnownFont& k = known_font();
        if (!k.two_known) {
            k.two = pic_.TextWidth("2");
            k.two_known = true;
        }
        return k.two;
    }

    const LayoutTarget& t_;
    forms::PictureBox& pic_;
    forms::VScrollBar& bar_;

    char prev_code_ = 0, last_code_ = 0;
    rt::Integer position_;
    rt::Integer word_width_;
    rt::Integer measure_x_;
    bool symbol_on_ = false, superscript_on_ = false, subscript_on_ = false;
    rt::Integer link_index_ = -1;
    std::string link_text_;
    std::string link_target_;
    bool word_in_link_ = false;
    bool open_link_painted_ = false;
    rt::Integer scroll_line_;
    rt::Integer scroll_target_;
    bool gave_way_ = false;
    std::vector<KnownFont> fonts_;
    bool known_ = false;  // fonts_[known_index_] is the picture's font at known_serial_
    uint64_t known_serial_ = 0;
    size_t known_index_ = 0;
    bool dc_read_ = false;
    HDC dc_ = nullptr;
    std::string piece_copy_;  // a piece with its no-break blanks made blanks
    bool bar_range_due_ = false;
};

void MarkupLayout::reset() {
    // Step 2.
    if (article()) {
        if (t_.window && t_.window->Visible) {
            RT_SKIP(t_.window->Refresh());
            RT_SKIP(pic_.Refresh());
        }
        RT_SKIP(fill_white(pic_, pic_.Width, pic_.Height));
    } else {
        // Setting the background below erases a persistent image whole: white under it first
        // would never be seen.
        if (!(pic_.AutoRedraw && pic_.persistent_surface()))
            RT_SKIP(fill_white(pic_, pic_.ScaleWidth, pic_.ScaleHeight));
        RT_SKIP(bar_.Value = 0);
    }
    pic_.CurrentX = t_.left_margin;
    pic_.CurrentY = t_.top_margin;
    RT_SKIP(pic_.Font.Italic = false);
    RT_SKIP(pic_.BackColor = t_.back_color);
    pic_.canvas_back_color_changed();  // setting the background erases, also to the same colour
    RT_SKIP(pic_.ForeColor = t_.text_color);
    RT_SKIP(pic_.Font.Underline = false);
    RT_SKIP(pic_.Font.Size = float(t_.font_size));
    RT_SKIP(pic_.Font.Name = t_.font_name);
    RT_SKIP(pic_.Font.Bold = false);
    double extra = (article() ? 2 : 1) * t_.twips_per_pixel;
    RT_SKIP(*t_.line_height = rt::Integer(pic_.TextHeight("P") + extra));
    symbol_on_ = superscript_on_ = subscript_on_ = false;
    link_index_ = -1;
    for (auto& v : *t_.line_starts) v = 0;
    t_.link_areas->ReDim(0, 1);
    facts().link_areas_rebuilt = false;
    facts().last_line_start = 0;
    facts().layout_complete = false;
    link_text_.clear();
    position_ = 0;
    *t_.line_count = 0;
    *t_.first_page_shown = 0;
    *t_.lines_per_page = 0;
    if (article()) {
        TextViewState.RepaintLock = -1;
        RT_SKIP(bar_.Value = 0);
        TextViewState.RepaintLock = 0;
    } else {
        RT_SKIP(bar_.Value = 0);
    }
    prev_code_ = 0;
}

void MarkupLayout::run() {
    reset();
    // Step 3: the scan. `work` is WorkText, consumed from the front.
    std::string_view work = t_.text;
    for (;;) {
        // The word runs to its blank or to a backslash before it, whichever comes first: one
        // pass finds it, noting the no-break blanks on the way.
        size_t stop = 0;
        bool no_break = false;
        while (stop < work.size()) {
            const uint8_t kind = kStops[static_cast<unsigned char>(work[stop])];
            if (kind == kNoBreakStop)
                no_break = true;
            else if (kind != 0)
                break;
            ++stop;
        }
        const bool at_blank = stop < work.size() && work[stop] == ' ';
        std::string_view word = at_blank ? work.substr(0, stop + 1) : work.substr(0, stop);
        int32_t consumed = at_blank ? int32_t(stop + 1) : 0;
        size_t b = at_blank || stop == work.size() ? std::string_view::npos : stop;
        std::string_view piece;
        bool cut = false;
        if (b != std::string_view::npos) {
            if (b + 1 >= work.size()) {
                // A lone backslash at the end of the text has no code letter: it is
                // dropped so that the scan always finishes.
                if (b == 0) {
                    work.remove_prefix(1);
                    RT_SKIP(position_ += 1);
                    continue;
                }
                piece = word.substr(0, b);
                consumed = int32_t(b);
                cut = true;
            } else {
                prev_code_ = last_code_;
                last_code_ = work[b + 1];
                if (last_code_ == 'K') {
                    size_t k = work.find("\\k");
                    if (k != std::string_view::npos) {
                        link_target_ = std::string(work.substr(b + 2, k - (b + 2)));
                        word = word.substr(0, b);
                        b = k;  // the piece reaches up to "\k": the target is skipped with it
                    }
                } else {
                    link_target_.clear();
                }
                if (b == 0) {
                    execute_code(last_code_);
                    if (gave_way_) return;
                    work.remove_prefix(2);
                    RT_SKIP(position_ += 2);
                    continue;
                }
                piece = word.substr(0, std::min(b, word.size()));
                consumed = int32_t(b);
                cut = true;
            }
        } else {
            piece = word;
        }
        bool in_link = prev_code_ == 'J' || (last_code_ == 'J' && !cut);
        place_piece(piece, in_link, no_break);
        if (gave_way_) return;
        // Step 3.7.
        RT_SKIP(position_ += consumed);
        work.remove_prefix(std::min<size_t>(size_t(consumed), work.size()));
        if (consumed == 0) break;
    }
    finish();
}

void MarkupLayout::execute_code(char code) {
    // Step 4.
    switch (code) {
        case 'f':
        case 'F':
            RT_SKIP(pic_.Font.Name = std::string("Symbol"));
            RT_SKIP(pic_.Font.Size = pic_.Font.Size + 1);
            symbol_on_ = true;
            break;
        case 'n':
            RT_SKIP(pic_.Font.Name = t_.font_name);
            RT_SKIP(pic_.Font.Size = float(t_.font_size));
            symbol_on_ = false;
            break;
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
            RT_SKIP(pic_.Font.Size = float(t_.font_size + 2));
            RT_SKIP(pic_.Font.Bold = true);
            RT_SKIP(pic_.ForeColor = t_.heading_color);
            break;
        case 'h':
            RT_SKIP(pic_.Font.Size = float(t_.font_size));
            RT_SKIP(pic_.Font.Bold = false);
            RT_SKIP(pic_.ForeColor = t_.text_color);
            pic_.CurrentX = t_.left_margin;
            // The picture's own line feed: down by the normal text height, back to x = 0.
            RT_SKIP(pic_.Print());
            line_end_after_code(int32_t(position_) + 2);
            break;
        case 'p':
            pic_.CurrentY = pic_.CurrentY + line_height();
            pic_.CurrentX = t_.left_margin;
            line_end_after_code(int32_t(position_) + 2);
            break;
        case 'U':
            RT_SKIP(pic_.Font.Size = float(t_.font_size - 2));
            superscript_on_ = true;
            break;
        case 'u':
            RT_SKIP(pic_.Font.Size = float(t_.font_size));
            superscript_on_ = false;
            break;
        case 'D':
            RT_SKIP(pic_.Font.Size = float(t_.font_size - 2));
            subscript_on_ = true;
            break;
        case 'd':
            RT_SKIP(pic_.Font.Size = float(t_.font_size));
            subscript_on_ = false;
            break;
        case '1':
            RT_SKIP(pic_.ForeColor = kRed);
            break;
        case '2':
            if (!article()) {
                RT_SKIP(pic_.ForeColor = kMagenta);
                break;
            }
            RT_SKIP(pic_.ForeColor = kRed);
            if (scroll_line_ == 0) {
                scroll_line_ = *t_.line_count;
                RT_SKIP(scroll_target_ = rt::Integer(double(scroll_line_) - *t_.lines_per_page +
                                                     rt::round_half_even(*t_.lines_per_page / 2.0)));
            }
            break;
        case '3':
            if (!article()) RT_SKIP(pic_.ForeColor = kBlue);
            break;
        case '0':
            RT_SKIP(pic_.ForeColor = 0);
            break;
        case 'c':
            RT_SKIP(pic_.ForeColor = t_.text_color);
            break;
        case 'J':
            // Links are recorded while the first page is painted; after it the scroll repaint
            // owns the table and the measuring phase only completes the link open on screen.
            if (painting()) {
                RT_SKIP(link_index_ += 1);
                if (link_index_ == 0 && article())
                    t_.link_areas->ReDim(0, 0);
                else
                    RT_SKIP(t_.link_areas->ReDimPreserve(0, link_index_ + 1));
                if (auto* r = record(link_index_)) {
                    RT_SKIP(r->Left = rt::Integer(pen_x()));
                    RT_SKIP(r->Top = rt::Integer(pen_y()));
                    RT_SKIP(r->Bottom = r->Top + *t_.line_height);
                }
                open_link_painted_ = true;
            } else {
                open_link_painted_ = false;
            }
            RT_SKIP(pic_.ForeColor = t_.jump_color);
            RT_SKIP(pic_.Font.Underline = true);
            word_in_link_ = false;
            break;
        case 'j':
            link_text_.clear();
            RT_SKIP(pic_.ForeColor = t_.text_color);
            RT_SKIP(pic_.Font.Underline = false);
            break;
        default:
            break;
    }
}

void MarkupLayout::place_piece(std::string_view piece, bool in_link, bool no_break) {
    // Step 5.
    if (no_break) {
        piece_copy_.assign(piece);
        std::replace(piece_copy_.begin(), piece_copy_.end(), kNoBreakBlank, ' ');
        piece = piece_copy_;
    }
    if (article() && pen_x() == float(t_.left_margin) && !piece.empty() && piece[0] == ' ')
        piece.remove_prefix(1);
    if (painting())
        paint_piece(piece, in_link);
    else
        measure_piece(piece, in_link);
}

void MarkupLayout::paint_piece(std::string_view piece, bool in_link) {
    // Step 6.
    measure(piece);
    std::string_view trimmed = article() ? rtrim_blanks(piece) : std::string_view(piece);
    bool fits = rt::condition_or_true([&] {
                    return double(t_.line_width_limit) - (pen_x() + width_of_two()) >= double(word_width_);
                }) ||
                (prev_code_ != 0 && last_code_ == 'u' && trimmed.size() <= 1);
    if (fits) {
        if (prev_code_ == 'u' && last_code_ == 'u') prev_code_ = 0;
        float x0 = std::round(pen_x()), y0 = std::round(pen_y());
        float lh = line_height();
        if (symbol_on_ && superscript_on_) pic_.CurrentY = y0 - float(t_.twips_per_pixel) - lh / 5;
        if (symbol_on_ && !superscript_on_ && !subscript_on_)
            pic_.CurrentY = y0 + lh - pic_.TextHeight(piece);
        if (prev_code_ == 'D' && last_code_ == 'd') pic_.CurrentY = y0 + lh - pic_.TextHeight("p") + lh / 5;
        if (prev_code_ == 'U' && (last_code_ == 'u' || last_code_ == 'f')) pic_.CurrentY = y0 - lh / 5;
        RT_SKIP(pic_.PrintOn(piece));
        if (in_link) {
            if (auto* r = record(link_index_)) {
                RT_SKIP(r->Right = rt::Integer(x0 + double(word_width_)));
                link_text_ += piece;
                r->LinkText = link_text_;
                r->Target = link_target_;
                if (word_in_link_ && piece != link_text_) {
                    if (auto* prev = record(link_index_ - 1)) {
                        prev->LinkText = link_text_;
                        prev->Target = link_target_;
                    }
                }
            }
        }
        pic_.CurrentX = x0 + float(word_width_);
        pic_.CurrentY = y0;
        return;
    }
    // Step 6.4: line break.
    pic_.CurrentY = pic_.CurrentY + line_height();
    bool was_painting = painting();
    page_test(pic_.CurrentY);
    if (was_painting && !painting()) RT_SKIP(measure_x_ = t_.left_margin + word_width_);
    pic_.CurrentX = t_.left_margin;
    float y0 = std::round(pen_y());
    float lh = line_height();
    if (prev_code_ == 'D' && last_code_ == 'd') pic_.CurrentY = pic_.CurrentY + lh / 5;
    if (prev_code_ == 'U' && last_code_ == 'u') pic_.CurrentY = pic_.CurrentY - lh / 5;
    if (symbol_on_) pic_.CurrentY = pic_.CurrentY - (pic_.TextHeight(piece) - lh);
    link_continuation(piece, in_link, true);
    std::string_view drawn = piece;
    if (!drawn.empty() && drawn[0] == ' ') {
        drawn.remove_prefix(drawn.find_first_not_of(' ') == std::string_view::npos
                                ? drawn.size()
                                : drawn.find_first_not_of(' '));
        RT_SKIP(word_width_ = rt::Integer(pic_.TextWidth(drawn)));
    }
    RT_SKIP(pic_.PrintOn(drawn));
    pic_.CurrentY = y0;
    pic_.CurrentX = float(t_.left_margin) + float(word_width_);
    line_end(position_);
}

template <class F>
void MarkupLayout::keeping_pen(F&& work) {
    // Whatever runs here draws or measures on the picture (a scroll repaint, a word hit
    // test); it must not change what the rest of the layout measures with, so the font,
    // colour, pen and line height are put back afterwards.
    forms::FontSpec font = pic_.font();
    COLORREF fore = pic_.ForeColor;
    float x = pic_.CurrentX, y = pic_.CurrentY;
    rt::Integer lh = *t_.line_height;
    work();
    if (!(pic_.font() == font)) pic_.set_font(font);
    if (pic_.ForeColor != fore) pic_.ForeColor = fore;
    pic_.CurrentX = x;
    pic_.CurrentY = y;
    *t_.line_height = lh;
    forget_dc();
}

void MarkupLayout::pump_events() {
    // Window events run here.
    keeping_pen([] {
        ++facts().layouts_running;
        ReleaseCapture();
        user::do_events();
        --facts().layouts_running;
    });
}

void MarkupLayout::follow_bar_range() {
    rt::Integer per_page = *t_.lines_per_page;
    if (int(bar_.LargeChange.get()) != int(per_page) - 1) RT_SKIP(bar_.LargeChange = per_page - 1);
    int32_t max = int32_t(*t_.line_count) - per_page - 1;
    if (int(bar_.Max.get()) != max) {
        RT_SKIP(bar_.Max = rt::Integer(max));
        if (article() && !(PageButtonMask == "caption") && PageShowMode == 0) pump_events();
    }
}

bool MarkupLayout::measure_piece(std::string_view piece, bool in_link) {
    // Step 7. Once the range is left for the end it stays so: nothing in a definition's
    // measuring moves the bar.
    if (bar_range_due_ || bar_settled_at_end())
        bar_range_due_ = true;
    else
        follow_bar_range();
    if (article()) {
        if (!PendingTopic.empty()) {
            RenderState = 4;
            gave_way_ = true;
            return false;
        }
        if (RenderState == 2) {
            RenderState = 0;
            gave_way_ = true;
            return false;
        }
        if (RenderState == 4) {
            gave_way_ = true;
            return false;
        }
    }
    measure(piece);
    bool fits =
        rt::condition_or_true([&] {
            return double(t_.line_width_limit) - (double(measure_x_) + width_of_two()) >= double(word_width_);
        }) ||
        (piece.size() <= 1 && last_code_ == 'u' && prev_code_ != 0) ||
        (article() && rtrim_blanks(piece).size() == 1);
    if (fits) {
        RT_SKIP(measure_x_ += word_width_);
        word_in_link_ = false;
        if (in_link && measured_link_may_touch()) {
            link_text_ += piece;
            if (auto* r = record(link_index_)) {
                r->LinkText = link_text_;
                r->Target = link_target_;
            }
        }
        return true;
    }
    RT_SKIP(measure_x_ = t_.left_margin + word_width_);
    line_end(position_);
    link_continuation(piece, in_link, false);
    return true;
}

void MarkupLayout::link_continuation(std::string_view piece, bool in_link, bool with_coordinates) {
    // Step 8.3.
    if (!in_link) {
        word_in_link_ = false;
        return;
    }
    if (!with_coordinates) {
        // Measuring: no new record; the piece on screen learns the link's full text.
        if (measured_link_may_touch()) {
            link_text_ += piece;
            if (auto* r = record(link_index_)) {
                r->LinkText = link_text_;
                r->Target = link_target_;
            }
        }
        word_in_link_ = true;
        return;
    }
    RT_SKIP(link_index_ += 1);
    RT_SKIP(t_.link_areas->ReDimPreserve(0, link_index_ + 1));
    LinkAreaRecord* r = record(link_index_);
    if (r) {
        RT_SKIP(r->Left = t_.left_margin);
        RT_SKIP(r->Top = rt::Integer(pen_y()));
        RT_SKIP(r->Bottom = r->Top + *t_.line_height);
        RT_SKIP(r->Right = r->Left + word_width_);
    }
    link_text_ += piece;
    if (r) r->LinkText = link_text_;
    if (piece != link_text_) {
        if (auto* prev = record(link_index_ - 1)) {
            prev->LinkText = link_text_;
            prev->Target = link_target_;
        }
        word_in_link_ = true;
    }
    if (r) r->Target = link_target_;
}

void MarkupLayout::line_end(int32_t line_start) {
    // Step 8.1.
    if (!RT_SKIP(*t_.line_count += 1)) return;
    if (article()) scroll_check();
    store16(*t_.line_starts, *t_.line_count, line_start);
    if (t_.line_tops) store16(*t_.line_tops, *t_.line_count, std::round(pen_y()));
    facts().last_line_start = line_start;
}

void MarkupLayout::line_end_after_code(int32_t line_start) {
    // Step 8.2.
    if (painting()) page_test(pen_y());
    measure_x_ = t_.left_margin;
    line_end(line_start);
}

void MarkupLayout::scroll_check() {
    // Step 8.4.
    if (scroll_target_ != 0 && int(scroll_target_) < int(bar_.Max.get()) && bar_.Value.get() == 0 &&
        scroll_target_ > *t_.lines_per_page) {
        // The scroll runs the scroll repaint in the middle of the measuring phase.
        keeping_pen([this] { RT_SKIP(bar_.Value = scroll_target_); });
        scroll_target_ = -1;
    }
}

void MarkupLayout::page_test(float new_y) {
    // Step 9.
    if (!painting()) return;
    double height = article() ? double(pic_.Height) : double(pic_.ScaleHeight);
    double bottom = height - t_.top_margin;
    if (new_y < bottom) {
        if (new_y + line_height() < bottom) RT_SKIP(*t_.lines_per_page += 1);
        return;
    }
    show_first_page(true);
}

void MarkupLayout::show_first_page(bool with_scroll_bar) {
    if (article() && t_.window && !t_.window->Visible && PrintRunning == 0) {
        RT_SKIP(t_.window->Visible = true);
        RT_SKIP(t_.window->Refresh());
        if (t_.aheading) RT_SKIP(t_.aheading->Refresh());
    }
    RT_SKIP(pic_.Visible = true);
    RT_SKIP(pic_.ZOrder());
    RT_SKIP(pic_.Refresh());
    if (with_scroll_bar) {
        RT_SKIP(bar_.Visible = true);
        // A bar whose range is set when the layout ends is painted then, once: painted now
        // with the range it had, it would only be painted over.
        if (!bar_settled_at_end()) RT_SKIP(bar_.Refresh());
        RT_SKIP(forms::Screen.MousePointer = 0);
    }
    *t_.first_page_shown = -1;
    forget_dc();
}

void MarkupLayout::finish() {
    // Step 10.
    if (bar_range_due_) follow_bar_range();
    if (article()) facts().layout_complete = true;
    store16(*t_.line_starts, *t_.line_count, position_);
    if (t_.line_tops) {
        store16(*t_.line_tops, *t_.line_count, std::round(pen_y()));
        // The row below the last line: its top is where a click on the last line ends.
        // Without it the row's bottom would be a value left from an earlier, longer text.
        store16(*t_.line_tops, int32_t(*t_.line_count) + 1, std::round(pen_y()) + line_height());
    }
    if (!pic_.Visible) show_first_page(false);
    if (*t_.first_page_shown == 0) RT_SKIP(pic_.Refresh());
    RT_SKIP(forms::Screen.MousePointer = 0);
    // Step 11.
    rt::Integer per_page = *t_.lines_per_page;
    if (per_page < *t_.line_count) {
        RT_SKIP(bar_.Max = rt::Integer(int32_t(*t_.line_count) - per_page - 1));
        RT_SKIP(bar_.LargeChange = per_page - 1);
    } else {
        RT_SKIP(bar_.Max = 0);
        RT_SKIP(bar_.Visible = false);
    }
    if (article()) {
        if (scroll_line_ != 0 && scroll_line_ > per_page && scroll_target_ != -1) {
            if (int(scroll_target_) > int(bar_.Max.get())) scroll_target_ = bar_.Max.get();
            RT_SKIP(bar_.Value = scroll_target_);
        }
        RenderState = 3;
        BusyFlag = -1;
    } else {
        BusyFlag = 0;
    }
}

}  // namespace

void run_markup_layout(const LayoutTarget& target) {
    MarkupLayout(target).run();
}

}  // namespace textengine

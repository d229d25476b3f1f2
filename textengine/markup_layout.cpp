#include "textengine/markup_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/forms/screen.h"
#include "platform/forms/text_metrics.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "shell/helpers.h"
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

// The measuring loop's table of a font: each byte's advance, or for a byte that ends a
// word's scan its kind, by kStops, from kEndsWord on (a blank, a backslash, a no-break
// blank); without a face, every width is 0.
constexpr int32_t kEndsWord = std::numeric_limits<int32_t>::min();
constexpr int32_t kEndsAtBlank = kEndsWord, kEndsAtCode = kEndsWord + 1, kEndsAtNoBreak = kEndsWord + 2;
constexpr bool ends_word(int32_t entry) {
    return entry <= kEndsAtNoBreak;
}
constexpr int32_t scan_entry(size_t byte, int32_t advance) {
    return kStops[byte] ? kEndsWord + kStops[byte] - 1 : advance;
}
static_assert(scan_entry(' ', 0) == kEndsAtBlank && scan_entry('\\', 0) == kEndsAtCode &&
              scan_entry(static_cast<unsigned char>(kNoBreakBlank), 0) == kEndsAtNoBreak);
constexpr std::array<int32_t, 256> kNoFaceScan = [] {
    std::array<int32_t, 256> a{};
    for (size_t b = 0; b < 256; ++b) a[b] = scan_entry(b, 0);
    return a;
}();

// Sums the advances of the word at `p` up to its blank or backslash (one stands ahead) by
// a font's scan table into `px`, `stop` at its end; the scan also stops at a byte whose
// advance the face has not read yet (-1). Returns the table's entry at the stop, which
// tells the word's end (ends_word) and what ends it.
inline int32_t scan_word(const int32_t* scan, const char* p, size_t& stop, int32_t& px) {
    int32_t a;
    const char* q = p + stop;
    // Four bytes a step: fewer instructions a byte.
    for (;; q += 4) {
        if ((a = scan[static_cast<unsigned char>(q[0])]) < 0) break;
        px += a;
        if ((a = scan[static_cast<unsigned char>(q[1])]) < 0) {
            q += 1;
            break;
        }
        px += a;
        if ((a = scan[static_cast<unsigned char>(q[2])]) < 0) {
            q += 2;
            break;
        }
        px += a;
        if ((a = scan[static_cast<unsigned char>(q[3])]) < 0) {
            q += 3;
            break;
        }
        px += a;
    }
    stop = size_t(q - p);
    return a;
}

// Which text colour each code sets, as an index in MarkupLayout::palette (0: none).
constexpr std::array<uint8_t, 256> kColourFrom = [] {
    std::array<uint8_t, 256> a{};
    const char codes[] = "HhjcJ1230";
    const uint8_t from[] = {1, 2, 2, 2, 3, 4, 5, 6, 7};
    for (size_t i = 0; i + 1 < sizeof codes; ++i) a[static_cast<unsigned char>(codes[i])] = from[i];
    return a;
}();

// The codes that change the font and nothing that needs the picture: letters, each with its
// place in a font's table of the fonts they lead to (the code less kFirstFontCode).
constexpr unsigned char kFirstFontCode = '@';
constexpr size_t kFontCodeRoom = 64;
constexpr std::array<bool, 256> kFontCode = [] {
    std::array<bool, 256> a{};
    for (const char c : std::string_view("fFnBbIiHUuDdJj")) a[static_cast<unsigned char>(c)] = true;
    return a;
}();
static_assert([] {
    for (size_t c = 0; c < 256; ++c)
        if (kFontCode[c] && (c < kFirstFontCode || c >= kFirstFontCode + kFontCodeRoom)) return false;
    return true;
}());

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
    // The font part of a code; false when one of its statements failed.
    bool change_font(char code);
    void execute_code(char code);
    // Kept out of run(): its locals stay in registers.
    [[gnu::noinline]] void measuring_loop(std::string_view& work);
    struct KnownFont;
    // The measuring loop's variables, as each of its steps leaves them.
    struct Run {
        int32_t x = 0, lines = 0;
        char prev = 0, last = 0;
        COLORREF fore = 0;
        float y = 0;  // the pen's y as the picture keeps it; x is at the margin after a line feed
        bool pen_moved = false;
        KnownFont* in_use = nullptr;  // the font in use
        // The last piece measured: its advances' sum (its width in pixels) and its font (null:
        // none).
        int32_t last_px = 0;
        const KnownFont* last_font = nullptr;
    };
    // What stays the same through the measuring loop: the text from `begin` (at `begin_pos`)
    // to `end`, and past `last_stop` no byte ends a word's scan.
    struct RunText {
        const char* begin;
        const char* last_stop;
        const char* end;
        int32_t begin_pos;
        int64_t tpp;
        int32_t left;
        rt::Array<rt::Integer>* starts;
        LayoutFacts* facts;
        std::array<COLORREF, 8> colours;  // as palette(0)
    };
    // Whether the line table takes one more line.
    static bool room_for_line(const Run& r, const RunText& t) {
        return r.lines < 32767 && t.starts->contains(r.lines + 1);
    }
    // A new line from text position `at`: counted, and its start put in the line table.
    static void start_line(Run& r, const RunText& t, int32_t at) {
        ++r.lines;
        (*t.starts)(r.lines) = int16_t(at);
        t.facts->last_line_start = at;
    }
    // Takes the code at `p` (not "\h", nor "\K" that a target follows); false, with nothing
    // changed, for a line feed past the line table or a font not known or not ready yet.
    [[gnu::always_inline]] inline bool code_step(Run& r, const RunText& t, const char* p);
    // The run that makes up most of a definition, from `cur`: codes that code_step takes,
    // words that end at a blank or at such a code, on the line or on the next. Returns where
    // the run ends. Kept out of measuring_loop: its locals stay in registers.
    [[gnu::noinline]] const char* take_run(Run& r, const RunText& t, const char* cur);
    // `no_break`: the piece holds no-break blanks, which are put down as blanks. Returns how
    // many characters of the text before the piece's last line it put on earlier lines
    // (`position_` is moved on by as many): 0 unless the piece was wider than a whole line.
    int32_t place_piece(std::string_view piece, bool in_link, bool no_break);
    // Each puts the piece, or the first part of it that a line holds (a piece wider than a
    // whole line), where it goes; returns the number of its characters put. `rest`: the piece
    // is what is left of one cut at the line's end, which no rule keeps on that line.
    size_t paint_piece(std::string_view piece, bool in_link, bool rest);
    size_t measure_piece(std::string_view piece, bool in_link, bool rest);
    // How much of a piece that breaks to a new line goes on it: all of it, unless it is wider
    // than a whole line; then up to its last hyphen or comma that fits, else up to its last
    // character that fits, so that nothing runs past the line's end. All of it when not even
    // its first character fits.
    size_t line_sized_part(std::string_view piece);
    void follow_bar_range();
    void line_end(int32_t line_start);
    void line_end_after_code(int32_t line_start);
    void link_continuation(std::string_view piece, bool in_link, bool with_coordinates);
    void scroll_check();
    void page_test(float new_y);
    // Counts the line when it fits on the first page; true when the first page is full and
    // is to be shown.
    bool page_is_full(float new_y);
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
        word_measured_ = RT_SKIP(word_width_ = piece_width(measuring_font(), piece, t_.twips_per_pixel));
    }
    // What the layout measures in each font the text uses (a handful: plain, bold, italic,
    // a heading, symbols), looked up again only when the picture's font changes.
    struct KnownFont {
        forms::FontSpec spec;
        bool found = false;  // `font` looked up
        const gdi::FontInstance* font = nullptr;
        bool two_known = false;
        float two = 0;
        // The font that each code which changes the font leads to from this one (in fonts_,
        // which holds no more than the room reserved for it; null: not known yet), found by the
        // measuring loop.
        std::array<KnownFont*, kFontCodeRoom> next{};
        // What the measuring loop measures with, made once the DC is read: the face (null
        // without a DC), its advances with the bytes that end a word marked (negative, as is an
        // advance not read yet), a blank's width. With a whole width of "2" (as in twips) the fit
        // test is one of whole numbers: the pen may reach `room` (the line's width less that of
        // "2"); without one, `room` is below any pen.
        bool ready = false;
        bool whole_two = false;
        int32_t room = 0;
        const gdi::FontInstance* face = nullptr;
        int32_t blank = 0;
        std::array<int32_t, 256> scan{};
    };
    KnownFont& known_font() {
        if (known_ && pic_.font_serial() == known_serial_) return fonts_[known_index_];
        return fonts_[look_up_font(true)];
    }
    // The picture's font in fonts_ (added when new; a full table is cleared first, or with
    // `may_clear` false left as it is: -1).
    [[gnu::noinline]] int look_up_font(bool may_clear) {
        const forms::FontSpec& f = pic_.font();
        size_t i = 0;
        while (i < fonts_.size() && !(fonts_[i].spec == f)) ++i;
        if (i == fonts_.size()) {
            if (fonts_.size() >= 16) {
                if (!may_clear) return -1;
                fonts_.clear();
                i = 0;
            }
            fonts_.push_back(KnownFont{f});
        }
        known_ = true;
        known_serial_ = pic_.font_serial();
        known_index_ = i;
        return int(i);
    }
    // Makes font `k` ready for the measuring loop (its width of "2" first, in the picture).
    [[gnu::noinline]] void make_ready(KnownFont& k) {
        if (!k.two_known) {
            if (!(pic_.font() == k.spec)) pic_.set_font(k.spec);
            two_of(k);
        }
        k.whole_two = std::abs(k.two) < 1e6f && k.two == std::floor(k.two);
        k.room =
            k.whole_two ? int32_t(t_.line_width_limit) - int32_t(k.two) : std::numeric_limits<int32_t>::min();
        k.face = dc_read_ && dc_ ? face_of(k) : nullptr;
        if (!k.face) {
            k.scan = kNoFaceScan;
            k.blank = 0;
        } else {
            const std::array<int, 256>& advances = k.face->known_advances();
            for (size_t b = 0; b < 256; ++b) k.scan[b] = scan_entry(b, advances[b]);
            k.blank = k.face->advance(' ');
        }
        k.ready = dc_read_;
    }
    static const gdi::FontInstance* face_of(KnownFont& k) {
        if (!k.found) {
            k.font = gdi::font_instance_of(forms::font_handle(k.spec));
            k.found = true;
        }
        return k.font;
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
        return face_of(known_font());
    }
    void forget_dc() { dc_read_ = false; }
    // The scroll bar's range grows line by line while an article is measured: window events
    // run at each step, so the reader sees it grow and may scroll. A definition runs no
    // events, and with the value at the bar's minimum no range can move the value (no
    // clamping, no Change event): there the range and page step are set once, as the last
    // line leaves them, when the layout ends, instead of redrawing the bar at every line.
    bool bar_settled_at_end() const { return !article() && bar_.Value.get() == bar_.Min.get(); }
    // The width of "2" that every fit test allows for, measured once for each font (`k` is
    // the picture's font).
    float two_of(KnownFont& k) {
        if (!k.two_known) {
            k.two = pic_.TextWidth("2");
            k.two_known = true;
        }
        return k.two;
    }
    float width_of_two() { return two_of(known_font()); }
    // The text colours that codes set, by kColourFrom (the first: the colour `now`).
    std::array<COLORREF, 8> palette(COLORREF now) const {
        return {now,
                t_.heading_color,
                t_.text_color,
                t_.jump_color,
                kRed,
                article() ? kRed : kMagenta,
                article() ? now : kBlue,
                0};
    }
    COLORREF colour_after(char code, COLORREF now) const {
        return palette(now)[kColourFrom[static_cast<unsigned char>(code)]];
    }
    // The symbol, superscript and subscript flags after a code.
    void set_flags(char code) {
        switch (code) {
            case 'f':
            case 'F':
            case 'n':
                symbol_on_ = code != 'n';
                break;
            case 'U':
            case 'u':
                superscript_on_ = code == 'U';
                break;
            case 'D':
            case 'd':
                subscript_on_ = code == 'D';
                break;
            default:
                break;
        }
    }
    // The font (index in fonts_) that a code changing the font leads to from font `from`;
    // -1 when a statement of the change fails or the table is full. Leaves the picture in
    // the new font.
    int font_after(int from, char code) {
        pic_.set_font(fonts_[size_t(from)].spec);
        if (!change_font(code)) return -1;
        const int to = look_up_font(false);
        if (to >= 0)
            fonts_[size_t(from)].next[static_cast<unsigned char>(code) - kFirstFontCode] =
                &fonts_[size_t(to)];
        return to;
    }

    const LayoutTarget& t_;
    forms::PictureBox& pic_;
    forms::VScrollBar& bar_;

    char prev_code_ = 0, last_code_ = 0;
    rt::Integer position_;
    rt::Integer word_width_;
    bool word_measured_ = false;  // word_width_ is the last piece's (not one too wide to measure)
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
    bool one_loop_ = false;  // the measuring loop may run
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
    // The measuring loop works in whole twips per pixel and positions that fit an Integer.
    const double tpp = t_.twips_per_pixel;
    one_loop_ = t_.measure_in_one_loop && !article() && !t_.line_tops && t_.text.size() <= 32767 &&
                tpp >= 1 && tpp <= 1000 && tpp == std::floor(tpp);
    if (one_loop_) fonts_.reserve(16);  // the most it holds: the loop's tables stay in place
    // Step 3: the scan. `work` is WorkText, consumed from the front.
    std::string_view work = t_.text;
    for (;;) {
        if (one_loop_ && !painting()) measuring_loop(work);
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
        const int32_t moved = place_piece(piece, in_link, no_break);
        if (gave_way_) return;
        // Step 3.7 (the position of the last word is where its last line begins).
        if (consumed != 0) RT_SKIP(position_ += consumed - moved);
        work.remove_prefix(std::min<size_t>(size_t(consumed), work.size()));
        if (consumed == 0) break;
    }
    finish();
}

bool MarkupLayout::change_font(char code) {
    // Each statement skipped on its own.
    bool done = true;
    auto size = [&](float v) { done &= RT_SKIP(pic_.Font.Size = v); };
    auto bold = [&](bool v) { done &= RT_SKIP(pic_.Font.Bold = v); };
    switch (code) {
        case 'f':
        case 'F':
            done &= RT_SKIP(pic_.Font.Name = std::string("Symbol"));
            size(pic_.Font.Size + 1);
            break;
        case 'n':
            done &= RT_SKIP(pic_.Font.Name = t_.font_name);
            size(float(t_.font_size));
            break;
        case 'B':
        case 'b':
            bold(code == 'B');
            break;
        case 'I':
        case 'i':
            done &= RT_SKIP(pic_.Font.Italic = code == 'I');
            break;
        case 'H':
            size(float(t_.font_size + 2));
            bold(true);
            break;
        case 'h':
        case 'u':
        case 'd':
            size(float(t_.font_size));
            if (code == 'h') bold(false);
            break;
        case 'U':
        case 'D':
            size(float(t_.font_size - 2));
            break;
        case 'J':
        case 'j':
            done &= RT_SKIP(pic_.Font.Underline = code == 'J');
            break;
        default:
            break;
    }
    return done;
}

void MarkupLayout::execute_code(char code) {
    // Step 4.
    change_font(code);
    if (kColourFrom[static_cast<unsigned char>(code)])
        RT_SKIP(pic_.ForeColor = colour_after(code, pic_.ForeColor));
    set_flags(code);
    switch (code) {
        case 'h':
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
        case '2':
            if (article() && scroll_line_ == 0) {
                scroll_line_ = *t_.line_count;
                RT_SKIP(scroll_target_ = rt::Integer(double(scroll_line_) - *t_.lines_per_page +
                                                     rt::round_half_even(*t_.lines_per_page / 2.0)));
            }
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
            word_in_link_ = false;
            break;
        case 'j':
            link_text_.clear();
            break;
        default:
            break;
    }
}

bool MarkupLayout::code_step(Run& r, const RunText& t, const char* p) {
    const char code = p[1];
    const auto u = static_cast<unsigned char>(code);
    if (code == 'p') {
        if (!room_for_line(r, t)) return false;
        r.y = r.y + line_height();
        r.pen_moved = true;
        r.x = t.left;
        start_line(r, t, t.begin_pos + int32_t(p - t.begin) + 2);
    } else {
        // One look-up for a font change met before.
        const size_t at = size_t(u - kFirstFontCode);
        if (KnownFont* to = at < kFontCodeRoom ? r.in_use->next[at] : nullptr) {
            if (!to->ready) return false;
            r.in_use = to;
        } else if (kFontCode[u]) {
            return false;
        }
        // The symbol and script flags only steer the painting, which is over.
        if (const uint8_t from = kColourFrom[u]) r.fore = t.colours[from];
        if (code == 'J') {
            open_link_painted_ = word_in_link_ = false;
        } else if (code == 'j') {
            link_text_.clear();
        }
    }
    r.prev = r.last;
    r.last = code;
    if (code != 'K' && !link_target_.empty()) link_target_.clear();
    return true;
}

const char* MarkupLayout::take_run(Run& run, const RunText& t, const char* cur) {
    // The pen is not left of 0 here, so a width that fits is an Integer.
    Run r = run;
    bool moved = false;  // a word taken
    while (cur < t.last_stop) {
        const char* const p = cur;
        if (p[0] == '\\') {
            if (p + 1 == t.end || p[1] == 'h' || p[1] == 'K' || !code_step(r, t, p)) break;
            cur += 2;
            continue;
        }
        size_t stop = 0;
        int32_t px = 0;
        const int32_t end_of_word = scan_word(r.in_use->scan.data(), p, stop, px);
        const bool blank = end_of_word == kEndsAtBlank;
        char code = 0;
        if (blank)
            px += r.in_use->blank;
        else if (end_of_word != kEndsAtCode || p + stop + 1 == t.end || (code = p[stop + 1]) == 'K')
            break;
        const int64_t w = int64_t(px) * t.tpp;
        if (r.x + w <= r.in_use->room) {
            r.x += int32_t(w);
        } else {
            // The line break, as the general step makes it. Left to that step: a piece of a
            // link, a lone blank after a superscript's end (it always fits), a font without a
            // whole width of "2".
            const char next_prev = blank ? r.prev : r.last, next_last = blank ? r.last : code;
            if (!r.in_use->whole_two || next_prev == 'J' || (blank && next_last == 'J') ||
                ((blank ? stop + 1 : stop) <= 1 && next_last == 'u' && next_prev != 0) ||
                t.left + w > 32767 || !room_for_line(r, t))
                break;
            r.x = t.left + int32_t(w);
            start_line(r, t, t.begin_pos + int32_t(p - t.begin));
        }
        r.last_px = px;
        r.last_font = r.in_use;
        if (blank) {
            cur += stop + 1;
        } else {
            r.prev = r.last;
            r.last = code;
            if (!link_target_.empty()) link_target_.clear();
            cur += stop;
        }
        moved = true;
    }
    if (moved) word_in_link_ = false;
    run = r;
    return cur;
}

void MarkupLayout::measuring_loop(std::string_view& work) {
    // A definition measured after its first page in one loop: the font, colour and counters
    // are kept in locals, each font the text uses is looked up once (its face, its width of
    // "2" and the fonts its codes lead to), and each word's width is summed while the word is
    // scanned. Whatever needs more is left to the general path, which takes the next step
    // from the variables as the loop leaves them: a line feed printed on the picture, a piece
    // of the link open on screen, a no-break blank, a lone backslash at the end, a value at
    // the limits of the Integers or of the line table, a font that the table has no room
    // for, and the text's last piece.
    if (!bar_range_due_ && !bar_settled_at_end()) {
        one_loop_ = false;
        return;
    }
    const int first_font = look_up_font(false);
    if (first_font < 0) return;
    const int64_t tpp = int64_t(t_.twips_per_pixel);
    const double limit = t_.line_width_limit;
    const int32_t left = t_.left_margin;
    Run r;
    r.x = measure_x_;
    r.lines = *t_.line_count;
    r.prev = prev_code_;
    r.last = last_code_;
    r.fore = pic_.ForeColor;
    r.y = pic_.CurrentY;
    bool link_open = measured_link_may_touch();
    // The scan table of the font in use (fonts_ does not grow past the room reserved for it).
    const int32_t* scan = nullptr;
    auto use = [&](KnownFont* k) {
        if (!k->ready) make_ready(*k);
        r.in_use = k;
        scan = k->scan.data();
    };
    use(&fonts_[size_t(first_font)]);
    auto in_range = [](int64_t v) { return v >= -32768 && v <= 32767; };
    // The text still to measure runs from `cur` to `end`; `pos()` is where `cur` stands in it.
    const char* const begin = work.data();
    const char* cur = begin;
    const char* const end = begin + work.size();
    const int32_t begin_pos = position_;
    auto pos = [&] { return begin_pos + int32_t(cur - begin); };
    // Just past the text's last byte that ends a scan: before it, every word's scan finds its
    // end without a bound check; from it on, a scan would run to the end of the text.
    const char* last_stop = end;
    while (last_stop != cur && !kStops[static_cast<unsigned char>(last_stop[-1])]) --last_stop;
    const RunText text{begin, last_stop, end, begin_pos, tpp, left, t_.line_starts, &facts(), palette(0)};
    // The code at `cur` (its letter `code`) taken and passed; false when the general path is
    // to take it: a line feed printed on the picture, a line past the table, a font that the
    // table has no room for. The font it leads to is found and made ready first.
    auto take_code = [&](const char code) {
        if (code == 'h') return false;
        const size_t at = size_t(static_cast<unsigned char>(code) - kFirstFontCode);
        KnownFont* to = at < kFontCodeRoom ? r.in_use->next[at] : nullptr;
        if (!to && kFontCode[static_cast<unsigned char>(code)]) {
            const int found = font_after(int(r.in_use - fonts_.data()), code);
            if (found < 0) return false;
            to = &fonts_[size_t(found)];
        }
        if (to && !to->ready) make_ready(*to);
        if (!code_step(r, text, cur)) return false;
        if (code == 'J') link_open = false;
        use(r.in_use);
        cur += 2;
        return true;
    };
    for (;;) {
        // Most of a definition is taken by the run; the general step below takes the rest,
        // and all of a text that reads no DC or has a link open on screen.
        if (dc_read_ && !link_open && r.x >= 0 && left >= 0) {
            cur = take_run(r, text, cur);
            scan = r.in_use->scan.data();
        }
        if (cur >= last_stop) break;
        const char* const p = cur;
        const size_t n = size_t(end - cur);
        // The word up to its blank or backslash, as above; a byte whose advance the face has
        // not read yet stops the scan: then the word's end is found on, and `unread` has the
        // piece measured by the face.
        size_t stop = 0;
        int32_t px = 0, unread = 0;
        if (!ends_word(scan_word(scan, p, stop, px))) [[unlikely]] {
            while (!kStops[static_cast<unsigned char>(p[stop])]) ++stop;
            unread = -1;
        }
        size_t piece_size = 0, consumed = 0;
        char next_prev = r.prev, next_last = r.last;
        bool cut = false, target = false;
        if (p[stop] == ' ') {
            piece_size = consumed = stop + 1;
            px += r.in_use->blank;
        } else if (p[stop] == '\\' && stop + 1 < n) {
            const char code = p[stop + 1];
            next_prev = r.last;
            next_last = code;
            size_t b = stop;
            if (code == 'K') {
                const size_t k = std::string_view(p, n).find("\\k");
                if (k != std::string_view::npos) {
                    b = k;
                    target = true;
                }
            }
            if (b == 0) {
                if (!take_code(code)) break;
                continue;
            }
            piece_size = stop;
            consumed = b;
            cut = true;
        } else {
            break;  // a no-break blank, or a lone backslash at the end
        }
        auto in_link = [&] { return next_prev == 'J' || (next_last == 'J' && !cut); };
        if (link_open && in_link()) break;
        if (!dc_read_) [[unlikely]] {
            // The DC is read as the general path reads it: before the first piece measured,
            // in the font and colour the picture has then.
            if (!(pic_.font() == r.in_use->spec)) pic_.set_font(r.in_use->spec);
            pic_.ForeColor = r.fore;
            dc_ = pic_.hDC;
            dc_read_ = true;
            use(r.in_use);
            unread = -1;
        }
        if (unread < 0) [[unlikely]] {
            if (const gdi::FontInstance* face = r.in_use->face) {
                px = face->text_width(p, int(piece_size));
                r.in_use->ready = false;  // its table made again with the advances just read
                use(r.in_use);
            } else {
                px = 0;
            }
        }
        const int64_t w = px * tpp;
        if (!in_range(w)) break;
        // Without a whole width of "2", `room` is below any pen: the test is made in doubles.
        const bool fits = r.x + w <= r.in_use->room ||
                          (!r.in_use->whole_two && limit - (double(r.x) + r.in_use->two) >= double(w)) ||
                          (piece_size <= 1 && next_last == 'u' && next_prev != 0);
        if (fits) {
            if (!in_range(r.x + w)) break;
            r.x += int32_t(w);
            word_in_link_ = false;
        } else {
            if (!in_range(left + w) || !room_for_line(r, text)) break;
            r.x = left + int32_t(w);
            start_line(r, text, pos());
            word_in_link_ = in_link();
        }
        r.last_px = px;
        r.last_font = r.in_use;
        r.prev = next_prev;
        r.last = next_last;
        if (target)
            link_target_.assign(p + stop + 2, consumed - (stop + 2));
        else if (cut && next_last != 'K' && !link_target_.empty())
            link_target_.clear();
        cur += consumed;
    }
    work = std::string_view(cur, size_t(end - cur));
    // The variables as the general path leaves them.
    if (!(pic_.font() == r.in_use->spec)) pic_.set_font(r.in_use->spec);
    pic_.ForeColor = r.fore;
    if (r.pen_moved) {
        pic_.CurrentX = t_.left_margin;
        pic_.CurrentY = r.y;
    }
    position_ = int16_t(pos());
    measure_x_ = int16_t(r.x);
    if (r.last_font) word_width_ = int16_t(r.last_px * tpp);  // the last piece's width, as measured
    *t_.line_count = int16_t(r.lines);
    prev_code_ = r.prev;
    last_code_ = r.last;
    if (r.last_font) {
        const gdi::FontInstance* last_face = r.last_font->face;
        TextExtent = last_face ? SIZE{r.last_px, last_face->height} : SIZE{0, 0};
        bar_range_due_ = true;
    }
}

int32_t MarkupLayout::place_piece(std::string_view piece, bool in_link, bool no_break) {
    // Step 5.
    if (no_break) {
        piece_copy_.assign(piece);
        std::replace(piece_copy_.begin(), piece_copy_.end(), kNoBreakBlank, ' ');
        piece = piece_copy_;
    }
    int32_t moved = 0;  // from `position_` to the part of the piece still to put
    if (article() && pen_x() == float(t_.left_margin) && !piece.empty() && piece[0] == ' ') {
        piece.remove_prefix(1);
        moved = 1;
    }
    const rt::Integer start = position_;
    // A piece wider than a whole line goes on line by line: its rest begins the next line.
    for (bool rest = false;; rest = true) {
        const size_t put =
            painting() ? paint_piece(piece, in_link, rest) : measure_piece(piece, in_link, rest);
        if (gave_way_ || put >= piece.size()) break;
        piece.remove_prefix(put);
        moved += int32_t(put);
        RT_SKIP(position_ = rt::Integer(int32_t(start) + moved));
    }
    return position_ == start ? 0 : moved;
}

size_t MarkupLayout::line_sized_part(std::string_view piece) {
    if (!article()) return piece.size();
    const double room = double(t_.line_width_limit) - (double(t_.left_margin) + width_of_two());
    if (word_measured_ && double(word_width_) <= room) return piece.size();
    const gdi::FontInstance* font = measuring_font();
    const double tpp = t_.twips_per_pixel;
    auto fits = [&](size_t n) { return !font || tpp * font->text_width(piece.data(), int(n)) <= room; };
    const std::string_view shown = rtrim_blanks(piece);
    if (fits(shown.size())) return piece.size();
    const size_t most = longest_fitting_prefix(shown.size(), fits).value_or(0);
    if (most == 0) return piece.size();
    // After the last hyphen or comma that fits (a row of a table's figures has commas and
    // no blanks), else after the last character that fits.
    const size_t mark = shown.substr(0, most).find_last_of("-,");
    return mark == std::string_view::npos ? most : mark + 1;
}

size_t MarkupLayout::paint_piece(std::string_view piece, bool in_link, bool rest) {
    // Step 6.
    measure(piece);
    std::string_view trimmed = article() ? rtrim_blanks(piece) : std::string_view(piece);
    bool fits = rt::condition_or_true([&] {
                    return double(t_.line_width_limit) - (pen_x() + width_of_two()) >= double(word_width_);
                }) ||
                (!rest && prev_code_ != 0 && last_code_ == 'u' && trimmed.size() <= 1);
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
        return piece.size();
    }
    // Step 6.4: line break.
    if (const size_t part = line_sized_part(piece); part < piece.size()) {
        piece = piece.substr(0, part);
        measure(piece);
    }
    pic_.CurrentY = pic_.CurrentY + line_height();
    // A definition's first word below the page is printed before the page is shown (its
    // picture keeps what is printed, shown or not), so that the page is painted once with
    // it; an article's page is shown first.
    const bool page_full = page_is_full(pic_.CurrentY);
    const bool show_after_print = page_full && !article();
    if (page_full && !show_after_print) show_first_page(true);
    if (page_full) RT_SKIP(measure_x_ = t_.left_margin + word_width_);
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
    if (show_after_print) show_first_page(true);
    pic_.CurrentY = y0;
    pic_.CurrentX = float(t_.left_margin) + float(word_width_);
    line_end(position_);
    return piece.size();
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

size_t MarkupLayout::measure_piece(std::string_view piece, bool in_link, bool rest) {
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
            return 0;
        }
        if (RenderState == 2) {
            RenderState = 0;
            gave_way_ = true;
            return 0;
        }
        if (RenderState == 4) {
            gave_way_ = true;
            return 0;
        }
    }
    measure(piece);
    bool fits =
        rt::condition_or_true([&] {
            return double(t_.line_width_limit) - (double(measure_x_) + width_of_two()) >= double(word_width_);
        }) ||
        (!rest && piece.size() <= 1 && last_code_ == 'u' && prev_code_ != 0) ||
        (!rest && article() && rtrim_blanks(piece).size() == 1);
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
        return piece.size();
    }
    if (const size_t part = line_sized_part(piece); part < piece.size()) {
        piece = piece.substr(0, part);
        measure(piece);
    }
    RT_SKIP(measure_x_ = t_.left_margin + word_width_);
    line_end(position_);
    link_continuation(piece, in_link, false);
    return piece.size();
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
    if (page_is_full(new_y)) show_first_page(true);
}

bool MarkupLayout::page_is_full(float new_y) {
    // Step 9.
    if (!painting()) return false;
    double height = article() ? double(pic_.Height) : double(pic_.ScaleHeight);
    double bottom = height - t_.top_margin;
    if (new_y < bottom) {
        if (new_y + line_height() < bottom) RT_SKIP(*t_.lines_per_page += 1);
        return false;
    }
    return true;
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

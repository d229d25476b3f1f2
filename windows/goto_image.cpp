#include "windows/goto_image.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "shell/dialog_design.h"
#include "shell/helpers.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

using forms::Screen;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kBlue = RGB(0, 0, 255);

// Draws one icon: `draw` paints its shapes with the colours it is given; the mask gets
// the same shapes in black on white (white stays transparent).
HICON make_icon(const std::function<void(HDC, bool mask)>& draw) {
    HDC screen = CreateCompatibleDC(nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, 32, 32);
    HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, colour);
    PatBlt(dc, 0, 0, 32, 32, BLACKNESS);
    draw(dc, false);
    SelectObject(dc, mask);
    PatBlt(dc, 0, 0, 32, 32, WHITENESS);
    draw(dc, true);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteDC(screen);
    ICONINFO info;
    info.hbmMask = mask;
    info.hbmColor = colour;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

// Shape helpers: on the mask every shape is black.
struct Painter {
    HDC dc;
    bool mask;
    // Runs `shape` with a brush of `fill` and a pen of `edge` (of `width` pixels) selected.
    template <class Shape>
    void with_tools(COLORREF fill, COLORREF edge, int width, Shape shape) {
        HBRUSH br = CreateSolidBrush(mask ? kBlack : fill);
        HPEN pen = CreatePen(PS_SOLID, width, mask ? kBlack : edge);
        HGDIOBJ ob = SelectObject(dc, br), op = SelectObject(dc, pen);
        shape();
        SelectObject(dc, ob);
        SelectObject(dc, op);
        DeleteObject(br);
        DeleteObject(pen);
    }
    void rect(int l, int t, int r, int b, COLORREF fill, COLORREF edge) {
        with_tools(fill, edge, 1, [&] { Rectangle(dc, l, t, r, b); });
    }
    void ellipse(int l, int t, int r, int b, COLORREF fill) {
        with_tools(fill, fill, 1, [&] { Ellipse(dc, l, t, r, b); });
    }
    void polygon(std::initializer_list<POINT> pts, COLORREF fill) {
        with_tools(fill, fill, 1, [&] { Polygon(dc, pts.begin(), static_cast<int>(pts.size())); });
    }
    void line(int x1, int y1, int x2, int y2, COLORREF c, int width = 1) {
        with_tools(c, c, width, [&] {
            MoveToEx(dc, x1, y1, nullptr);
            LineTo(dc, x2, y2);
        });
    }
};

HICON draw_type_icon(int index) {
    return make_icon([index](HDC dc, bool mask) {
        Painter p{dc, mask};
        switch (index) {
            case 0:  // a framed portrait
                p.rect(3, 2, 29, 30, RGB(160, 100, 30), RGB(90, 50, 10));
                p.rect(6, 5, 26, 27, RGB(170, 210, 250), RGB(120, 70, 20));
                p.ellipse(12, 8, 20, 17, RGB(240, 200, 160));
                p.polygon({{9, 26}, {11, 19}, {21, 19}, {23, 26}}, RGB(180, 30, 40));
                break;
            case 1:  // a film strip
                p.rect(2, 6, 30, 26, RGB(30, 30, 30), RGB(0, 0, 0));
                for (int x = 4; x < 28; x += 5) {
                    p.rect(x, 8, x + 3, 11, RGB(255, 255, 255), RGB(255, 255, 255));
                    p.rect(x, 21, x + 3, 24, RGB(255, 255, 255), RGB(255, 255, 255));
                }
                p.rect(5, 12, 15, 20, RGB(120, 180, 230), RGB(120, 180, 230));
                p.rect(17, 12, 27, 20, RGB(120, 180, 230), RGB(120, 180, 230));
                break;
            case 2:  // a loudspeaker with sound waves
                p.rect(4, 12, 10, 20, RGB(90, 90, 90), RGB(40, 40, 40));
                p.polygon({{10, 12}, {18, 5}, {18, 27}, {10, 20}}, RGB(60, 60, 60));
                p.line(21, 12, 23, 16, RGB(0, 0, 160), 2);
                p.line(23, 16, 21, 20, RGB(0, 0, 160), 2);
                p.line(25, 8, 28, 16, RGB(0, 0, 160), 2);
                p.line(28, 16, 25, 24, RGB(0, 0, 160), 2);
                break;
            case 3:  // a column chart
                p.rect(2, 3, 30, 29, RGB(255, 255, 255), RGB(0, 0, 0));
                p.rect(6, 16, 11, 26, RGB(200, 30, 30), RGB(120, 0, 0));
                p.rect(13, 8, 18, 26, RGB(30, 150, 30), RGB(0, 90, 0));
                p.rect(20, 12, 25, 26, RGB(30, 60, 200), RGB(0, 0, 120));
                p.line(5, 26, 28, 26, RGB(0, 0, 0));
                break;
            default:  // a grid
                p.rect(2, 4, 30, 28, RGB(255, 255, 255), RGB(0, 0, 0));
                p.rect(3, 5, 29, 10, RGB(200, 210, 240), RGB(200, 210, 240));
                for (int y = 10; y < 28; y += 6) p.line(2, y, 30, y, RGB(0, 0, 0));
                for (int x = 11; x < 30; x += 9) p.line(x, 4, x, 28, RGB(0, 0, 0));
                break;
        }
    });
}

}  // namespace

namespace windows {

std::string clean_caption(const std::string& caption) {
    std::string text = caption;
    for (const char* code : {"\\H", "\\h", "\\P", "\\p"}) {
        const size_t at = text.find(code);
        if (at != std::string::npos) {
            text.resize(at);
            break;
        }
    }
    for (const char* code : {"\\B", "\\b", "\\I", "\\i", "\\1", "\\2", "\\c"})
        RT_SKIP(text = REPLACE_ALL(text, code, ""));
    return text;
}

int media_type_index(const std::string& file, const std::string& type) {
    const std::string f = rt::LCase(rt::Right(rt::Trim(file), 3)),
                      t = rt::LCase(rt::Right(rt::Trim(type), 3));
    int index = 0;
    if (f == "jpg") index = 0;
    if (t == "avi" || t == "mpg") index = 1;
    if (t == "snd" || t == "wav" || t == "mid") index = 2;
    if (f == "cht") index = 3;
    if (f == "tbl") index = 4;
    return index;
}

HICON media_type_icon(int index) {
    static HICON icons[5] = {};
    index = std::clamp(index, 0, 4);
    if (!icons[index]) icons[index] = draw_type_icon(index);
    return icons[index];
}

}  // namespace windows

imagego_form& imagego() {
    return forms::form<imagego_form>();
}

void imagego_form::design() {
    shell::design_list_dialog(*this, 7275, 5955, "Select an Image:", 6900, 3585);
    BorderStyle = forms::vbFixedSingle;
    KeyPreview = false;
    shell::design_list_box(Picture1, VScroll1, 375, 810, 6480, 3330, 8.25f);
    Picture1.FontTransparent = true;
    shell::design_tip(Label3, Label4,
                      "Did you know that you can play all the elements on the current page in a slide "
                      "show, using the 'Slide Show' button in the toolbar below the picture?",
                      4380, 4725, 6600, 540);
    shell::design_buttons(ok, command2, 2010, 5430);
    List1.set_font({"Arial", 7.5f, false});
    List1.Move(0, 0, 1200, 600);
    shell::hide_until_revealed(*this, Timer1, &VScroll1);

    Timer1.Tick = [this] { Timer1_Timer(); };
    VScroll1.Change = [this] { VScroll1_Change(); };
    VScroll1.Scroll = [this] { VScroll1_Change(); };
    Picture1.MouseDown = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseDown(b, s, x, y); };
    Picture1.MouseMove = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseMove(b, s, x, y); };
    Picture1.DblClick = [this] { OK_click(); };
    List1.DblClick = [this] { OK_click(); };
    ok.Click = [this] { OK_click(); };
    command2.Click = [this] { Command2_Click(); };
}

int32_t imagego_form::rows() const {
    return std::max<int32_t>(VScroll1.LargeChange, 1);
}

void imagego_form::Form_Load() {
    RT_SKIP(Move((Screen.Width - Width) / 2, (Screen.Height - Height) / 3));
    RT_SKIP(DRAW_DIALOG_HEADING(aheading, "Go To Image", nullptr, *this, -1));
    shell::load_dialog_pictures(*this, ok, {&command2});
    shell::load_tip_frames(*this, 4650, 6900, 705);

    const int32_t count = std::max<int32_t>(MediaCount, 0);
    ElementCaptions.assign(static_cast<size_t>(count) + 1, std::string());
    for (int32_t i = 0; i < count; ++i) {
        std::string caption;
        RT_SKIP(caption = MediaItems(i, 2));
        caption = windows::clean_caption(caption);
        RT_SKIP(List1.AddItem(caption));
        ElementCaptions[static_cast<size_t>(i)] = caption;
    }
    RT_SKIP(List1.ListIndex = MediaIndex);
    RT_SKIP(Picture1.FontSize = 8.25f);

    const float th = Picture1.TextHeight("P");
    ListRowHeight = static_cast<int16_t>(std::nearbyint(th + px(4)));
    if (ListRowHeight < px(36)) ListRowHeight = static_cast<int16_t>(px(36));
    const int32_t n_rows =
        std::max<int32_t>(static_cast<int32_t>(std::nearbyint(Picture1.Height / ListRowHeight)), 1);
    RT_SKIP(VScroll1.LargeChange = static_cast<int16_t>(n_rows));
    RowTexts.assign(static_cast<size_t>(n_rows) + 2, std::string());

    const int32_t top_max = std::clamp<int32_t>(count - n_rows, 0, 32767);
    RT_SKIP(VScroll1.Min = 0);
    RT_SKIP(VScroll1.Max = static_cast<int16_t>(top_max));
    RT_SKIP(VScroll1.Tag = std::to_string(count));
    RT_SKIP(VScroll1.Value = static_cast<int16_t>(std::clamp<int32_t>(MediaIndex, 0, top_max)));

    // The shown element starts selected, so that accepting at once chooses nothing.
    if (MediaIndex >= 0 && MediaIndex < count) SelectedElement = MediaIndex;
    BusyFlag = 0;
    VScroll1_Change();
    BusyFlag = -1;

    // The shown element is selected as a click on the middle of its row selects it.
    const int32_t start_row = MediaIndex - VScroll1.Value;
    Picture1_MouseDown(1, 0, 0, static_cast<float>(start_row * ListRowHeight + ListRowHeight / 2));
    BusyFlag = 0;
    shell::set_pointer(forms::vbDefault);
}

void imagego_form::paint_row(int32_t r, int32_t element, bool highlighted) {
    const float rh = ListRowHeight;
    RT_SKIP(Picture1.Line(0, rh * r, Picture1.ScaleWidth, rh * (r + 1) - 1, highlighted ? kBlue : kWhite,
                          forms::Canvas::Box::BF));
    RT_SKIP(Picture1.ForeColor = highlighted ? kWhite : kBlack);
    RT_SKIP(Picture1.FontBold = false);
    const float th = Picture1.TextHeight("P");
    const float text_y = rh * r + (rh - th) / 2;
    std::string file, type;
    if (element >= 0 && element < MediaCount) {
        RT_SKIP(file = MediaItems(element, 0));
        RT_SKIP(type = MediaItems(element, 1));
    }
    const float tpp = static_cast<float>(TwipsPerPixel);
    const int icon_y = static_cast<int>(std::nearbyint(text_y / tpp + (rh / tpp - 36) / 2 - 9));
    RT_SKIP(
        DrawIcon(Picture1.hDC, 2, icon_y, windows::media_type_icon(windows::media_type_index(file, type))));
    if (r >= 0 && r < static_cast<int32_t>(RowTexts.size())) {
        RT_SKIP(Picture1.CurrentX = px(42));
        RT_SKIP(Picture1.CurrentY = text_y);
        RT_SKIP(Picture1.PrintOn(RowTexts[static_cast<size_t>(r)]));
    }
    RT_SKIP(Picture1.Refresh());
}

void imagego_form::VScroll1_Change() {
    if (BusyFlag == -1) return;
    TopElement = VScroll1.Value;
    const int32_t n_rows = rows();
    rows_shown_ = std::clamp<int32_t>(MediaCount - TopElement, 0, n_rows);
    for (int32_t r = rows_shown_; r < n_rows; ++r) RowTexts[static_cast<size_t>(r)].clear();
    RT_SKIP(Picture1.Line(0, 0, Picture1.ScaleWidth, Picture1.ScaleHeight, kWhite, forms::Canvas::Box::BF));
    RT_SKIP(Picture1.ForeColor = kBlack);
    for (int32_t r = 0; r < rows_shown_; ++r) {
        const size_t e = static_cast<size_t>(r + TopElement);
        RowTexts[static_cast<size_t>(r)] = e < ElementCaptions.size() ? ElementCaptions[e] : std::string();
        paint_row(r, r + TopElement, false);
    }
    if (SelectedElement >= TopElement && SelectedElement < TopElement + n_rows &&
        SelectedElement < MediaCount)
        paint_row(SelectedElement - TopElement, SelectedElement, true);
    RT_SKIP(Picture1.SetFocus());
}

void imagego_form::Picture1_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    if (Button == 0) return;
    const float rh = ListRowHeight;
    int32_t hit = -1;
    // Rows hold elements down to the first one whose caption cleans to nothing.
    for (int32_t i = 0; i < rows() && i < rows_shown_; ++i) {
        if (RowTexts[static_cast<size_t>(i)].empty()) return;
        if (Y >= rh * i && Y < rh * (i + 1)) {
            hit = i;
            break;
        }
    }
    if (hit < 0 || VScroll1.Value + hit == SelectedElement) return;
    const int32_t old = SelectedElement - VScroll1.Value;
    if (old >= 0 && old < rows_shown_) paint_row(old, SelectedElement, false);
    if (BusyFlag == 0) RT_SKIP(VScroll1.SetFocus());
    SelectedElement = static_cast<int16_t>(VScroll1.Value + hit);
    paint_row(hit, SelectedElement, true);
}

void imagego_form::Picture1_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    if (Button != 0) Picture1_MouseDown(Button, Shift, X, Y);
}

void imagego_form::OK_click() {
    if (MediaCount == 1 || SelectedElement == MediaIndex || SelectedElement < 0 ||
        SelectedElement >= MediaCount)
        DialogChoice.clear();
    else
        DialogChoice = std::to_string(SelectedElement);
    unload();
}

void imagego_form::Command2_Click() {
    DialogChoice.clear();
    unload();
}

void imagego_form::Timer1_Timer() {
    RT_SKIP(Timer1.Enabled = false);
    RT_SKIP(Refresh());
    REVEAL_CONTROL(frame_header(0));
    shell::reveal_frames(frame1(0), frame2(0));
    if (VScroll1.Max == 0) RT_SKIP(VScroll1.Visible = false);
    REVEAL_CONTROL(Picture1);
    RT_SKIP(Picture1.MouseIcon = chapter().panel3d5.MouseIcon.get());
    RT_SKIP(Picture1.MousePointer = forms::vbCustom);
    shell::reveal_tip(*this, Label3, Label4);
    REVEAL_CONTROL(ok);
    RT_SKIP(aheading.SetFocus());
    REVEAL_CONTROL(command2);
    RT_SKIP(Picture1.SetFocus());
}

// The chart drawing: a grouped column chart of the chart variables, drawn as an 8-bit
// image into chapter.Picbuf2 entirely through the image control: title, wall and floor,
// value axis with dashed gridlines, one group of columns per series, the series names
// (turned on their side when too wide) and a legend of the rows.
#include <algorithm>
#include <cmath>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "charts/pane_area.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/format.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "printing/printing_state.h"
#include "printing/progress_window.h"
#include "shell/dialog_frame.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

namespace charts {

namespace {

// More steps than this on the value axis draw only its top and bottom ticks and labels.
constexpr int32_t MaxAxisSteps = 2000;

// A value stored into a 16-bit property: rounded, halves to even (error 6 beyond).
int16_t i16(double v) {
    return rt::Integer(v);
}

void select(shell::PicbufControl& c, double left, double top, double width, double height) {
    RT_SKIP(c.SelectLeft = i16(left));
    RT_SKIP(c.SelectTop = i16(top));
    RT_SKIP(c.SelectWidth = i16(width));
    RT_SKIP(c.SelectHeight = i16(height));
}

void show_progress_window() {
    auto& pf = printing_form();
    RT_SKIP(pf.Label1.Caption = "Creating Graph. Please wait...");
    RT_SKIP(DRAW_DIALOG_HEADING(pf.aheading, "Creating Graph", nullptr, pf, -1));
    RT_SKIP(pf.command1.Visible = false);
    RT_SKIP(pf.Label1.Top = static_cast<float>((pf.aheading.Height + pf.Height - pf.Label1.Height) / 2));
    RT_SKIP(pf.Label1.FontBold = true);
    RT_SKIP(pf.Show());
    RT_SKIP(pf.Refresh());
    RT_SKIP(pf.Label1.Refresh());
}

}  // namespace

std::string_view trim_number(std::string_view v) {
    const size_t first = v.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return v.substr(first, v.find_last_not_of(" \t\r\n") - first + 1);
}

int16_t row_palette_entry(int row) {
    static constexpr int16_t entries[] = {-1, 250, 251, 253, 254, 83, 40, 244};
    return entries[std::clamp(row, 1, 8) - 1];
}

namespace {

// What the steps of the drawing share: the canvas's size and the plot's geometry in image
// pixels, as the control holds them.
struct ChartLayout {
    double xres = 0, yres = 0;
    double max_label_w = 0;                   // the widest row label
    double x0 = 0, plot_top = 0, wall_w = 0;  // the plot's corner and the wall's width
    double leg_w = 0, leg_h = 0;              // room for the series names
    bool legend = false;
    double plot_h = 0, plot_bottom = 0, plot_w = 0;
    double value_left = 0, value_w = 0;  // the value area right of the wall
    double group_w = 0, bar_w = 0;       // one series' group and one row's column
};

int chart_rows() {
    return std::max<int>(0, ChartRowCount);
}

std::string series_name(int s) {
    const int names = ChartSeriesNames.dimensioned() ? ChartSeriesNames.UBound() + 1 : 0;
    return s < names ? ChartSeriesNames(s) : std::string();
}

COLORREF row_colour(shell::PicbufControl& c, int row) {
    const int16_t entry = row_palette_entry(row);
    if (entry < 0) return COLORREF{0xFF};
    return c.GetPalColor(entry);
}

// 1, 2. Pending messages first; the pane has no click regions while a chart is shown. The
// progress window, unless a print run has it.
void start_drawing() {
    RT_SKIP(user::do_events());
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(PictureRegions.ReDim(0, 8, 0, 25));
    if (PrintRunning != 1) show_progress_window();
}

// 3, 4. The canvas with the picture toolbar's palette, fitted beside the article window.
void prepare_canvas(chapter_form& main, shell::PicbufControl& c, ChartLayout& g) {
    RT_SKIP({
        if (LayoutCode == "e")
            c.Init(8, i16(free_width_pixels()), i16(free_height_pixels(30)), 0x800000);
        else
            c.Init(8, 500, 360, 0x800000);
    });
    RT_SKIP(c.ScaleImage = 10);
    RT_SKIP(c.ScaleScreen = 10);
    RT_SKIP(c.RemapPal(&main.picbar));
    RT_SKIP(main.forqt.Clear());
    RT_SKIP(c.SelectLeft = 0);
    RT_SKIP(c.SelectTop = 0);
    if (fits_beside_text()) {
        fit_canvas_beside_text();
        PaneDrawing = -1;
    } else {
        PaneDrawing = 0;
    }
    RT_SKIP(g.xres = c.Xresolution);
    RT_SKIP(g.yres = c.Yresolution);
}

// 5. Background.
void fill_background(shell::PicbufControl& c, const ChartLayout& g) {
    select(c, 0, 0, g.xres, g.yres);
    RT_SKIP(c.FillStyle = 0);
    RT_SKIP(c.FillColor = 0x800000);
    RT_SKIP(c.Rect());
}

// 6. The widest row label.
void measure_row_labels(shell::PicbufControl& c, ChartLayout& g) {
    RT_SKIP(c.FontName = "Arial");
    RT_SKIP(c.TextMultiLine = false);
    RT_SKIP(c.FontSize = 9);
    const int rows = chart_rows();
    for (int r = 0; r < rows && ChartData.dimensioned(); ++r) {
        if (ChartData(r, 0).empty()) continue;  // measures nothing
        RT_SKIP(c.Text = ChartData(r, 0));
        RT_SKIP(g.max_label_w = std::max<double>(g.max_label_w, c.TextWide));
    }
}

// 7. The title: black shadow, then white.
void draw_title(shell::PicbufControl& c, const ChartLayout& g) {
    select(c, 10, g.yres / 50, g.xres - 20, g.yres / 10);
    RT_SKIP(c.FontName = "Arial");
    RT_SKIP(c.FontSize = 24);
    RT_SKIP(c.FontBold = true);
    RT_SKIP(c.TextAlignment = 2);
    RT_SKIP(c.Text = ChartTitle);
    RT_SKIP(c.TextAutoSize = c.TextWide > c.SelectWidth || c.TextHigh > c.SelectHeight);
    int16_t l = 0, t = 0;
    RT_SKIP(l = c.SelectLeft);
    RT_SKIP(t = c.SelectTop);
    auto draw_at = [&](int dx, int dy, COLORREF colour) {
        RT_SKIP(c.ForeColor = colour);
        RT_SKIP(c.SelectLeft = i16(l + dx));
        RT_SKIP(c.SelectTop = i16(t + dy));
        RT_SKIP(c.TextDraw());
    };
    for (auto [dx, dy] : {std::pair{0, 0}, {-1, 0}, {0, -1}, {-1, -1}, {1, 1}, {1, 1}}) draw_at(dx, dy, 0);
    draw_at(-1, 1, 0xFFFFFF);
    RT_SKIP(c.TextAutoSize = false);
}

// 8, 9. Plot settings; the plot's corner and the wall's width, as the control holds them.
void place_plot(shell::PicbufControl& c, ChartLayout& g) {
    RT_SKIP(c.DrawStyle = 0);
    RT_SKIP(c.ForeColor = 0);
    RT_SKIP(c.FillStyle = 0);
    RT_SKIP(c.FillColor = c.GetPalColor(69));
    RT_SKIP(c.BackColor = 0xFFFFFF);
    RT_SKIP(c.SelectLeft = i16(std::max(g.xres / 12, 65.0)));
    RT_SKIP(c.SelectTop = i16(g.yres / 25 + g.yres / 10));
    RT_SKIP(c.SelectWidth = i16(g.xres / 25));
    RT_SKIP(g.x0 = c.SelectLeft);
    RT_SKIP(g.plot_top = c.SelectTop);
    RT_SKIP(g.wall_w = c.SelectWidth);
}

// 10. Room for the series names.
void measure_series_names(shell::PicbufControl& c, ChartLayout& g) {
    const int n = ChartDrawSeriesCount;
    for (int s = 0; s < n; ++s) {
        RT_SKIP(c.FontSize = 9);
        RT_SKIP(c.FontBold = false);
        RT_SKIP(c.Text = series_name(s));
        RT_SKIP(c.TextMultiLine = true);
        RT_SKIP(if (c.TextWide + 2 > g.leg_w) g.leg_w = c.TextWide + 6);
        RT_SKIP(if (c.TextHigh + 2 > g.leg_h) g.leg_h = c.TextHigh + 6);
    }
}

// 11, 12. A legend unless there is a single unlabelled row (or none), which decides the
// plot's width; flat names or turned ones decide the plot's height.
void decide_legend_and_height(ChartLayout& g) {
    const bool first_label_empty =
        !ChartData.dimensioned() || ChartData.UBound() < 0 || ChartData(0, 0).empty();
    g.legend = !(first_label_empty && ChartRowCount < 2);
    g.plot_w = g.legend ? g.xres - g.x0 - g.max_label_w - 35 : g.xres - g.x0 - 5;
    if (g.leg_h < 40) g.leg_h = 40;
    const int n = ChartDrawSeriesCount;
    RT_SKIP({
        if (n > 0 && (g.plot_w - g.wall_w) / n > g.leg_w)
            g.plot_h = g.yres - g.plot_top - g.leg_h - 10 - g.yres / 27;
        else
            g.plot_h = g.yres - g.plot_top - g.leg_w - 20;
    });
}

// 13, 14. The wall and the floor; the groups' and columns' widths.
void draw_wall_and_floor(shell::PicbufControl& c, ChartLayout& g) {
    select(c, g.x0, g.plot_top, g.wall_w, g.plot_h);
    RT_SKIP(c.Rect());
    RT_SKIP(g.plot_h = c.SelectHeight);
    g.plot_bottom = g.plot_top + g.plot_h;
    RT_SKIP(PictureBarTop = i16(g.plot_top));

    select(c, g.x0, g.plot_bottom, g.plot_w, g.yres / 27);
    RT_SKIP(c.Rect());
    const double inner_w = g.plot_w - g.xres / 25 - 1;
    g.value_left = rt::round_half_even(g.x0 + g.xres / 25);
    g.value_w = rt::round_half_even(g.plot_w - g.xres / 25 - 1);
    const int n = ChartDrawSeriesCount;
    RT_SKIP(g.group_w = rt::divide(inner_w, n));
    RT_SKIP(g.bar_w = rt::divide(g.group_w, ChartRowCount));
}

// A series name too wide to lie flat: drawn into the scratch image `endd`, turned on its
// side and put into the canvas's selection.
void draw_turned_name(shell::PicbufControl& c, shell::PicbufControl& e) {
    RT_SKIP(e.Clear());
    RT_SKIP(e.Init(8, c.SelectHeight, c.SelectWidth, 0x800000));
    RT_SKIP(e.RemapPal(&c));
    RT_SKIP(select(e, 0, 0, e.Xresolution, e.Yresolution));
    RT_SKIP(e.FontName = "Arial");
    RT_SKIP(e.FontBold = false);
    RT_SKIP(e.FontSize = 9);
    RT_SKIP(e.TextMultiLine = true);
    RT_SKIP(e.ForeColor = 0xFFFFFF);
    RT_SKIP(e.TextAlignment = 1);
    RT_SKIP(e.Text = c.Text);
    RT_SKIP(e.TextAutoSize = e.TextWide > e.Xresolution);
    RT_SKIP(e.TextDraw());
    RT_SKIP(e.Rotate(270, 0));
    RT_SKIP(e.TextAutoSize = false);
    RT_SKIP(c.Assign(true, &e, false));
}

// 15. Series names and the dividers between the groups.
void draw_series_names(chapter_form& main, shell::PicbufControl& c, const ChartLayout& g) {
    const int n = ChartDrawSeriesCount;
    for (int s = 0; s < n; ++s) {
        RT_SKIP(c.ForeColor = 0xFFFFFF);
        RT_SKIP(c.TextAutoSize = false);
        RT_SKIP(c.TextMultiLine = true);
        RT_SKIP(c.FontSize = 9);
        RT_SKIP(c.FontBold = false);
        const double cell_top = g.plot_bottom + g.yres / 25;
        const double cell_h = g.yres - cell_top + 8;
        select(c, g.x0 + g.xres / 25 + s * g.group_w, cell_top, g.group_w, cell_h);
        RT_SKIP(c.Text = series_name(s));
        bool flat = true;
        RT_SKIP(flat = c.TextWide < c.SelectWidth);
        if (flat) {
            RT_SKIP(c.TextDraw());
        } else {
            draw_turned_name(c, main.endd);
        }
        RT_SKIP(c.BackColor = 0);
        RT_SKIP(c.ForeColor = 0);
        RT_SKIP(c.FillColor = 0);
        select(c, g.x0 + g.xres / 25 + (s + 1) * g.group_w, g.plot_bottom, 1, g.yres / 27);
        RT_SKIP(c.Rect());
    }
}

// 16. The value axis: labels, ticks and dashed gridlines.
void draw_value_axis(shell::PicbufControl& c, const ChartLayout& g) {
    double step = 0, px_step = 0;
    RT_SKIP(step = rt::divide(double(ChartMaxX) - double(ChartMinX), double(ChartIncrements)));
    RT_SKIP(px_step = rt::divide(g.plot_h, double(ChartIncrements)));
    std::string title_lower = rt::LCase(ChartTitle);
    const bool percent =
        title_lower.find("percent") != std::string::npos || ChartTitle.find('%') != std::string::npos;
    const int32_t last = ChartIncrements;
    // Past MaxAxisSteps only the top and the bottom step are drawn: the loop goes straight
    // from one to the other.
    const bool ends_only = last > MaxAxisSteps;
    for (int64_t k = 0; k <= last; k = ends_only && k == 0 ? last : k + 1) {
        RT_SKIP(c.ForeColor = 0xFFFFFF);
        RT_SKIP(c.TextAutoSize = false);
        RT_SKIP(c.FontSize = 9);
        RT_SKIP(c.FontBold = false);
        select(c, 1, g.plot_top + k * px_step, g.x0 - 2, px_step);
        RT_SKIP({
            const int32_t value = rt::Long(double(ChartMaxX) - step * double(k));
            c.Text = percent ? std::to_string(value) + "%" : rt::Format(value, "###,###,##0");
        });
        RT_SKIP(c.TextDraw());
        RT_SKIP(c.ForeColor = 0);
        const double tick_top = k == last ? g.plot_bottom - 1 : g.plot_top + k * px_step;
        select(c, g.x0, tick_top, g.wall_w, 1);
        RT_SKIP(c.Rect());
        if (k != last) {
            RT_SKIP(c.ForeColor = 0xFFFFFF);
            RT_SKIP(c.BackColor = c.GetPalColor(37));
            RT_SKIP(c.DrawStyle = 1);
            select(c, g.value_left, tick_top + (k == 0 ? 1 : 0), g.value_w, 1);
            RT_SKIP(c.Rect());
            RT_SKIP(c.BackColor = 0);
        }
    }
}

// 17. The legend: a swatch and the label of each row, while they fit the image.
void draw_legend(shell::PicbufControl& c, const ChartLayout& g) {
    RT_SKIP(c.TextAutoSize = false);
    RT_SKIP(c.TextMultiLine = true);
    RT_SKIP(c.FontSize = 9);
    RT_SKIP(c.FontBold = false);
    RT_SKIP(c.FillColor = 0xFFFFFF);
    RT_SKIP(c.BackColor = 0xFFFFFF);
    RT_SKIP(c.TextAlignment = 0);
    if (!g.legend) return;
    const int rows = chart_rows();
    for (int i = 1; i <= rows && g.plot_top + (i - 1) * 34 < g.yres; ++i) {
        if (i <= 8) RT_SKIP(c.FillColor = row_colour(c, i));
        const double top = g.plot_top + (i - 1) * 34;
        select(c, g.x0 + g.plot_w + 4, top, 20, 29);
        RT_SKIP(c.ForeColor = 0xFFFFFF);
        RT_SKIP(c.BackColor = 0xFFFFFF);
        RT_SKIP(c.Rect());
        const double left = g.x0 + g.plot_w + 4 + 28;
        select(c, left, top, g.xres - left - 5, 35);
        RT_SKIP(c.Text = ChartData.dimensioned() ? ChartData(i - 1, 0) : std::string());
        RT_SKIP(c.TextAutoSize = c.TextWide > c.SelectWidth);
        RT_SKIP(c.TextDraw());
        RT_SKIP(c.TextAutoSize = false);
    }
}

// 18. The columns. A group past the block's series, or a value that is not a number,
// draws no column: the chart never shows invented data.
void draw_columns(shell::PicbufControl& c, const ChartLayout& g) {
    RT_SKIP(c.ForeColor = 0);
    double px_per_unit = 0;
    RT_SKIP(px_per_unit = rt::divide(g.plot_h, double(ChartMaxX) - double(ChartMinX)));
    const int rows = chart_rows(), n = ChartDrawSeriesCount, series = ChartSeriesCount;
    for (int r = 0; r < rows && ChartData.dimensioned(); ++r) {
        for (int col = 1; col <= n; ++col) {
            if (r < 8) RT_SKIP(c.FillColor = row_colour(c, r + 1));
            if (col > series) continue;
            const auto number = rt::parse_number(trim_number(ChartData(r, col)));
            if (!number) continue;
            RT_SKIP({
                const double left = g.value_left + (col - 1) * g.group_w + r * g.bar_w;
                const double height = double(rt::Long((*number - double(ChartMinX)) * px_per_unit));
                double top = g.plot_bottom - height;
                if (top < g.plot_top) top = g.plot_top;
                select(c, left, top, g.bar_w + 1, 0);
                c.DrawStyle = 0;
                c.ForeColor = 0;
                c.SelectHeight = i16(g.plot_bottom - top);
                c.Rect();
            });
        }
    }
}

}  // namespace

}  // namespace charts

void DRAW_CHART() {
    using namespace charts;
    chapter_form& main = chapter();
    shell::PicbufControl& c = main.Picbuf2;
    ChartLayout g;
    start_drawing();
    prepare_canvas(main, c, g);
    fill_background(c, g);
    measure_row_labels(c, g);
    draw_title(c, g);
    place_plot(c, g);
    measure_series_names(c, g);
    decide_legend_and_height(g);
    draw_wall_and_floor(c, g);
    draw_series_names(main, c, g);
    draw_value_axis(c, g);
    draw_legend(c, g);
    draw_columns(c, g);
    // 19, 20.
    RT_SKIP(main.endd.Clear());
    shell::set_pointer(forms::vbDefault);
}

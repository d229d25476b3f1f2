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

}  // namespace charts

void DRAW_CHART() {
    using charts::i16;
    using charts::select;
    auto& main = chapter();
    auto& c = main.Picbuf2;

    // 1. Pending messages first; the pane has no click regions while a chart is shown.
    RT_SKIP(user::do_events());
    RT_SKIP(forms::Screen.MousePointer = forms::vbHourglass);
    RT_SKIP(PictureRegions.ReDim(0, 8, 0, 25));

    // 2. The progress window, unless a print run has it.
    if (PrintRunning != 1) charts::show_progress_window();

    // 3. The canvas, with the picture toolbar's palette.
    RT_SKIP({
        if (LayoutCode == "e")
            c.Init(8, i16(charts::free_width_pixels()), i16(charts::free_height_pixels(30)), 0x800000);
        else
            c.Init(8, 500, 360, 0x800000);
    });
    RT_SKIP(c.ScaleImage = 10);
    RT_SKIP(c.ScaleScreen = 10);
    RT_SKIP(c.RemapPal(&main.picbar));
    RT_SKIP(main.forqt.Clear());
    RT_SKIP(c.SelectLeft = 0);
    RT_SKIP(c.SelectTop = 0);

    // 4. Fitted beside the article window.
    if (charts::fits_beside_text()) {
        charts::fit_canvas_beside_text();
        PaneDrawing = -1;
    } else {
        PaneDrawing = 0;
    }
    double xres = 0, yres = 0;
    RT_SKIP(xres = c.Xresolution);
    RT_SKIP(yres = c.Yresolution);

    // 5. Background.
    select(c, 0, 0, xres, yres);
    RT_SKIP(c.FillStyle = 0);
    RT_SKIP(c.FillColor = 0x800000);
    RT_SKIP(c.Rect());

    // 6. The widest row label.
    RT_SKIP(c.FontName = "Arial");
    RT_SKIP(c.TextMultiLine = false);
    RT_SKIP(c.FontSize = 9);
    const int rows = std::max<int>(0, ChartRowCount);
    const bool have_data = ChartData.dimensioned();
    double max_label_w = 0;
    for (int r = 0; r < rows && have_data; ++r) {
        if (ChartData(r, 0).empty()) continue;  // measures nothing
        RT_SKIP(c.Text = ChartData(r, 0));
        RT_SKIP(max_label_w = std::max<double>(max_label_w, c.TextWide));
    }

    // 7. The title: black shadow, then white.
    select(c, 10, yres / 50, xres - 20, yres / 10);
    RT_SKIP(c.FontName = "Arial");
    RT_SKIP(c.FontSize = 24);
    RT_SKIP(c.FontBold = true);
    RT_SKIP(c.TextAlignment = 2);
    RT_SKIP(c.Text = ChartTitle);
    RT_SKIP(c.TextAutoSize = c.TextWide > c.SelectWidth || c.TextHigh > c.SelectHeight);
    {
        int16_t l = 0, t = 0;
        RT_SKIP(l = c.SelectLeft);
        RT_SKIP(t = c.SelectTop);
        auto draw_at = [&](int dx, int dy, COLORREF colour) {
            RT_SKIP(c.ForeColor = colour);
            RT_SKIP(c.SelectLeft = i16(l + dx));
            RT_SKIP(c.SelectTop = i16(t + dy));
            RT_SKIP(c.TextDraw());
        };
        for (auto [dx, dy] : {std::pair{0, 0}, {-1, 0}, {0, -1}, {-1, -1}, {1, 1}, {1, 1}})
            draw_at(dx, dy, 0);
        draw_at(-1, 1, 0xFFFFFF);
    }
    RT_SKIP(c.TextAutoSize = false);

    // 8. Plot settings.
    RT_SKIP(c.DrawStyle = 0);
    RT_SKIP(c.ForeColor = 0);
    RT_SKIP(c.FillStyle = 0);
    RT_SKIP(c.FillColor = c.GetPalColor(69));
    RT_SKIP(c.BackColor = 0xFFFFFF);

    // 9. The plot's corner and the wall's width, as the control holds them.
    RT_SKIP(c.SelectLeft = i16(std::max(xres / 12, 65.0)));
    RT_SKIP(c.SelectTop = i16(yres / 25 + yres / 10));
    RT_SKIP(c.SelectWidth = i16(xres / 25));
    double x0 = 0, plot_top = 0, wall_w = 0;
    RT_SKIP(x0 = c.SelectLeft);
    RT_SKIP(plot_top = c.SelectTop);
    RT_SKIP(wall_w = c.SelectWidth);

    // 10. Room for the series names.
    const int n = ChartDrawSeriesCount;
    const int names = ChartSeriesNames.dimensioned() ? ChartSeriesNames.UBound() + 1 : 0;
    auto series_name = [&](int s) { return s < names ? ChartSeriesNames(s) : std::string(); };
    double leg_w = 0, leg_h = 0;
    for (int s = 0; s < n; ++s) {
        RT_SKIP(c.FontSize = 9);
        RT_SKIP(c.FontBold = false);
        RT_SKIP(c.Text = series_name(s));
        RT_SKIP(c.TextMultiLine = true);
        RT_SKIP(if (c.TextWide + 2 > leg_w) leg_w = c.TextWide + 6);
        RT_SKIP(if (c.TextHigh + 2 > leg_h) leg_h = c.TextHigh + 6);
    }

    // 11. A legend unless there is a single unlabelled row (or none).
    const bool first_label_empty = !have_data || ChartData.UBound() < 0 || ChartData(0, 0).empty();
    const bool legend = !(first_label_empty && ChartRowCount < 2);
    const double available = legend ? xres - 35 - max_label_w - x0 : xres - x0 - 5;
    if (leg_h < 40) leg_h = 40;

    // 12. Flat names or turned ones decide the plot's height.
    double plot_h = 0;
    RT_SKIP({
        if (n > 0 && (available - wall_w) / n > leg_w)
            plot_h = yres - plot_top - leg_h - 10 - yres / 27;
        else
            plot_h = yres - plot_top - leg_w - 20;
    });

    // 13. The wall.
    select(c, x0, plot_top, wall_w, plot_h);
    RT_SKIP(c.Rect());
    RT_SKIP(plot_h = c.SelectHeight);
    const double plot_bottom = plot_top + plot_h;
    RT_SKIP(PictureBarTop = i16(plot_top));

    // 14. The floor.
    const double plot_w = legend ? xres - x0 - max_label_w - 35 : xres - x0 - 5;
    select(c, x0, plot_bottom, plot_w, yres / 27);
    RT_SKIP(c.Rect());
    const double inner_w = plot_w - xres / 25 - 1;
    const double value_left = rt::round_half_even(x0 + xres / 25);
    const double value_w = rt::round_half_even(plot_w - xres / 25 - 1);
    double group_w = 0;
    RT_SKIP(group_w = rt::divide(inner_w, n));
    double bar_w = 0;
    RT_SKIP(bar_w = rt::divide(group_w, ChartRowCount));

    // 15. Series names and the dividers between the groups.
    for (int s = 0; s < n; ++s) {
        RT_SKIP(c.ForeColor = 0xFFFFFF);
        RT_SKIP(c.TextAutoSize = false);
        RT_SKIP(c.TextMultiLine = true);
        RT_SKIP(c.FontSize = 9);
        RT_SKIP(c.FontBold = false);
        const double cell_top = plot_bottom + yres / 25;
        const double cell_h = yres - cell_top + 8;
        select(c, x0 + xres / 25 + s * group_w, cell_top, group_w, cell_h);
        RT_SKIP(c.Text = series_name(s));
        bool flat = true;
        RT_SKIP(flat = c.TextWide < c.SelectWidth);
        if (flat) {
            RT_SKIP(c.TextDraw());
        } else {
            auto& e = main.endd;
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
        RT_SKIP(c.BackColor = 0);
        RT_SKIP(c.ForeColor = 0);
        RT_SKIP(c.FillColor = 0);
        select(c, x0 + xres / 25 + (s + 1) * group_w, plot_bottom, 1, yres / 27);
        RT_SKIP(c.Rect());
    }

    // 16. The value axis: labels, ticks and dashed gridlines.
    double step = 0, px_step = 0;
    RT_SKIP(step = rt::divide(double(ChartMaxX) - double(ChartMinX), double(ChartIncrements)));
    RT_SKIP(px_step = rt::divide(plot_h, double(ChartIncrements)));
    std::string title_lower = rt::LCase(ChartTitle);
    const bool percent =
        title_lower.find("percent") != std::string::npos || ChartTitle.find('%') != std::string::npos;
    const int32_t last = ChartIncrements;
    for (int64_t k = 0; k <= last; ++k) {
        if (last > charts::MaxAxisSteps && k != 0 && k != last) continue;
        RT_SKIP(c.ForeColor = 0xFFFFFF);
        RT_SKIP(c.TextAutoSize = false);
        RT_SKIP(c.FontSize = 9);
        RT_SKIP(c.FontBold = false);
        select(c, 1, plot_top + k * px_step, x0 - 2, px_step);
        RT_SKIP({
            const int32_t value = rt::Long(double(ChartMaxX) - step * double(k));
            c.Text = percent ? std::to_string(value) + "%" : rt::Format(value, "###,###,##0");
        });
        RT_SKIP(c.TextDraw());
        RT_SKIP(c.ForeColor = 0);
        const double tick_top = k == last ? plot_bottom - 1 : plot_top + k * px_step;
        select(c, x0, tick_top, wall_w, 1);
        RT_SKIP(c.Rect());
        if (k != last) {
            RT_SKIP(c.ForeColor = 0xFFFFFF);
            RT_SKIP(c.BackColor = c.GetPalColor(37));
            RT_SKIP(c.DrawStyle = 1);
            select(c, value_left, tick_top + (k == 0 ? 1 : 0), value_w, 1);
            RT_SKIP(c.Rect());
            RT_SKIP(c.BackColor = 0);
        }
    }

    // 17. The legend: a swatch and the label of each row, while they fit the image.
    RT_SKIP(c.TextAutoSize = false);
    RT_SKIP(c.TextMultiLine = true);
    RT_SKIP(c.FontSize = 9);
    RT_SKIP(c.FontBold = false);
    RT_SKIP(c.FillColor = 0xFFFFFF);
    RT_SKIP(c.BackColor = 0xFFFFFF);
    RT_SKIP(c.TextAlignment = 0);
    auto row_colour = [&](int row) {
        const int16_t entry = charts::row_palette_entry(row);
        if (entry < 0) return COLORREF{0xFF};
        return c.GetPalColor(entry);
    };
    if (legend) {
        for (int i = 1; i <= rows && plot_top + (i - 1) * 34 < yres; ++i) {
            if (i <= 8) RT_SKIP(c.FillColor = row_colour(i));
            const double top = plot_top + (i - 1) * 34;
            select(c, x0 + plot_w + 4, top, 20, 29);
            RT_SKIP(c.ForeColor = 0xFFFFFF);
            RT_SKIP(c.BackColor = 0xFFFFFF);
            RT_SKIP(c.Rect());
            const double left = x0 + plot_w + 4 + 28;
            select(c, left, top, xres - left - 5, 35);
            RT_SKIP(c.Text = have_data ? ChartData(i - 1, 0) : std::string());
            RT_SKIP(c.TextAutoSize = c.TextWide > c.SelectWidth);
            RT_SKIP(c.TextDraw());
            RT_SKIP(c.TextAutoSize = false);
        }
    }

    // 18. The columns. A group past the block's series, or a value that is not a number,
    // draws no column: the chart never shows invented data.
    RT_SKIP(c.ForeColor = 0);
    double px_per_unit = 0;
    RT_SKIP(px_per_unit = rt::divide(plot_h, double(ChartMaxX) - double(ChartMinX)));
    const int series = ChartSeriesCount;
    for (int r = 0; r < rows && have_data; ++r) {
        for (int col = 1; col <= n; ++col) {
            if (r < 8) RT_SKIP(c.FillColor = row_colour(r + 1));
            if (col > series) continue;
            const auto number = rt::parse_number(charts::trim_number(ChartData(r, col)));
            if (!number) continue;
            RT_SKIP({
                const double left = value_left + (col - 1) * group_w + r * bar_w;
                const double height = double(rt::Long((*number - double(ChartMinX)) * px_per_unit));
                double top = plot_bottom - height;
                if (top < plot_top) top = plot_top;
                select(c, left, top, bar_w + 1, 0);
                c.DrawStyle = 0;
                c.ForeColor = 0;
                c.SelectHeight = i16(plot_bottom - top);
                c.Rect();
            });
        }
    }

    // 19, 20.
    RT_SKIP(main.endd.Clear());
    RT_SKIP(forms::Screen.MousePointer = forms::vbDefault);
}

// The table's rows, grid and header band: the header measured, banded in blue with 3-D
// edges and painted white over black, then the data rows from TableFirstRow + 1 in black
// or red with a grey grid, until the table ends or the box is full.
#include "charts/charts.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "shell/shell_state.h"

namespace charts {

namespace {

constexpr COLORREF Black = 0x000000, White = 0xFFFFFF, Red = 0x0000FF, Blue = 0xFF0000, Navy = 0x800000,
                   Grey = 0xC0C0C0;

enum class Pass { Measure, PaintHeader, Data };

// A stored cell, empty outside the store.
std::string cell(int r, int c) {
    if (!TableCells.dimensioned() || r < 0 || r > TableLastRow || c < 0 || c > TableLastColumn) return {};
    return TableCells(r, c);
}

class RowDrawing {
  public:
    RowDrawing() : box_(chapter().Picture1), tpp_(TwipsPerPixel) {
        RT_SKIP(w_ = box_.Width / tpp_);
        RT_SKIP(h_ = box_.Height / tpp_);
        RT_SKIP(s_ = chapter().VScroll1.Width / tpp_);
        n_ = TableColumnCount;
        cw_ = TableColumnWidth;
    }

    void run() {
        double y = 2;
        // Measuring the header.
        draw_row(0, y, Pass::Measure);
        const double h0 = PictureBarTop;
        if (!after_row(0, y)) return;
        band(h0);
        // Painting it.
        y = 2;
        draw_row(0, y, Pass::PaintHeader);
        if (!after_row(0, y)) return;
        // The data rows.
        for (int r = TableFirstRow + 1;; ++r) {
            draw_row(r, y, Pass::Data);
            if (!after_row(r, y)) return;
        }
    }

  private:
    // A filled rectangle between two corner pixels, both included.
    void fill(double x1, double y1, double x2, double y2, COLORREF colour) {
        RT_SKIP(box_.Line(static_cast<float>(x1 * tpp_), static_cast<float>(y1 * tpp_),
                          static_cast<float>(x2 * tpp_), static_cast<float>(y2 * tpp_), colour,
                          forms::Canvas::Box::BF));
    }

    // The cell's text with its leading style code and colour codes applied to the box.
    std::string prepare(int r, int c, Pass pass) {
        RT_SKIP(box_.FontBold = false);
        RT_SKIP(box_.FontItalic = false);
        RT_SKIP(box_.FontUnderline = false);
        std::string t = cell(r, c);
        const std::string lead = t.substr(0, 2);
        if (lead == "\\B" || lead == "\\I" || lead == "\\U") {
            if (lead == "\\B") RT_SKIP(box_.FontBold = true);
            if (lead == "\\I") RT_SKIP(box_.FontItalic = true);
            if (lead == "\\U") RT_SKIP(box_.FontUnderline = true);
            t.erase(0, 2);
        }
        COLORREF colour = pass == Pass::PaintHeader ? White : Black;
        t = rt::Replace(t, "\\b", "");
        t = rt::Replace(t, "/", " / ");
        if (t.find("\\1") != std::string::npos || t.find("\\2") != std::string::npos) {
            colour = Red;
            for (const char* code : {"\\1", "\\2", "\\c", "\\B"}) t = rt::Replace(t, code, "");
        }
        if (r == 0) RT_SKIP(box_.FontBold = true);
        RT_SKIP(box_.ForeColor = colour);
        return t;
    }

    bool spanning(int r) const {
        for (int c = 1; c < n_; ++c)
            if (!cell(r, c).empty()) return false;
        return true;
    }

    int16_t twips(double pixels) const { return rt::Integer(pixels * tpp_); }

    void draw_row(int r, double y, Pass pass) {
        PictureBarTop = 0;
        const bool span = spanning(r);
        for (int c = 0; c < n_; ++c) {
            std::string t = prepare(r, c, pass);
            if (span) {
                RT_SKIP(PRINT_TABLE_CELL(twips(w_ - s_ - 10), twips(5), twips(y), box_, t));
                break;
            }
            const double x = c * (cw_ + 5.0) + 5;
            if (pass == Pass::PaintHeader) {
                RT_SKIP(box_.ForeColor = Black);
                RT_SKIP(PRINT_TABLE_CELL(twips(cw_), twips(x + 1), twips(y + 1), box_, t));
                RT_SKIP(box_.ForeColor = White);
            }
            RT_SKIP(PRINT_TABLE_CELL(twips(cw_), twips(x), twips(y), box_, t));
        }
        if (r != 0 && !span) {
            const double h = PictureBarTop;
            for (int k = 1; k < n_; ++k) fill(k * (cw_ + 5.0), y - 1, k * (cw_ + 5.0), y + h + 2, Grey);
        }
    }

    // After a row: the grey line under it; false when the drawing ends.
    bool after_row(int r, double& y) {
        bool more = false;
        for (int c = 0; c < n_ && !more; ++c) more = !cell(r + 1, c).empty() || !cell(r + 2, c).empty();
        y = y + PictureBarTop + 4;
        fill(0, y - 2, w_, y - 2, Grey);
        return more && y <= h_;
    }

    void band(double h0) {
        fill(0, 0, w_, h0 + 4, Blue);
        bool several = false;
        for (int c = 1; c < n_ && !several; ++c) several = !cell(0, c).empty();
        fill(0, 0, w_, 0, White);
        fill(0, h0 + 2, w_, h0 + 4, Navy);
        if (several) {
            for (int c = 0; c < n_; ++c) {
                const double g = c * (cw_ + 5.0);
                fill(g, 0, g, h0 + 3, White);
                fill(g - 3, 0, g - 1, h0 + 4, Navy);
            }
        }
        fill(w_ - s_ - 3, 0, w_ - s_ - 1, h0 + 4, Navy);
        if (!several) fill(0, 0, 0, h0 + 4, White);
    }

    forms::PictureBox& box_;
    double tpp_;
    double w_ = 0, h_ = 0, s_ = 0;
    int n_ = 0;
    double cw_ = 0;
};

}  // namespace

void DRAW_TABLE_ROWS() {
    RowDrawing().run();
}

}  // namespace charts

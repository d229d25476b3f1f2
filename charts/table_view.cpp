// The table view: a [TABLE] block read into the table store by character positions (TABs
// sought across line ends) and drawn into chapter.Picture1, with the scroll bar VScroll1
// choosing the first data row shown.
#include <algorithm>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "charts/pane_area.h"
#include "chrome/chapter_form.h"
#include "media/picture_bar.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

namespace charts {

void LOAD_TABLE_BLOCK(std::string text) {
    // "\p" ends a line anywhere, however long the block.
    text = rt::Replace(text, "\\p", "\r\n");

    // The column line gives the number of columns; its text is not kept.
    const size_t cr = text.find('\r');
    const std::string column_line = cr == std::string::npos ? std::string() : text.substr(0, cr);
    text.erase(0, cr == std::string::npos ? 1 : cr + 2);
    const size_t columns = static_cast<size_t>(std::count(column_line.begin(), column_line.end(), '\t')) + 1;
    // The counts follow what the store holds.
    TableColumnCount = static_cast<int16_t>(std::min<size_t>(columns, TableLastColumn + 1));

    text += "\r\n ";
    TableCells.ReDim(0, TableLastRow, 0, TableLastColumn);

    int r = 1;
    size_t pos = 0;
    while (pos < text.size() && r - 1 <= TableLastRow) {
        size_t start = pos, e = 0;
        bool complete = true;
        for (size_t c = 0; c < columns; ++c) {
            e = text.find(c == columns - 1 ? '\r' : '\t', start);
            if (e == std::string::npos) {
                complete = false;
                break;
            }
            if (c <= TableLastColumn) {
                std::string cell = rt::Trim(std::string_view(text).substr(start, e - start));
                if (cell.ends_with("\\i")) cell.resize(cell.size() - 2);
                if (cell.ends_with("\\b")) cell.resize(cell.size() - 2);
                TableCells(r - 1, static_cast<int32_t>(c)) = std::move(cell);
            }
            start = e + 1;
        }
        if (!complete) break;
        ++r;
        pos = e + 2;
    }
    TableRowCount = static_cast<int16_t>(r + 1);
}

}  // namespace charts

void DRAW_TABLE(int16_t firstRow) {
    auto& main = chapter();
    auto& box = main.Picture1;
    const double tpp = TwipsPerPixel;
    TableFirstRow = firstRow;
    const bool new_display = BusyFlag != 0;

    if (new_display) {
        shell::set_pointer(forms::vbHourglass);
        PictureFile = rt::LCase(PictureFile);
        ShownPictureFile = PictureFile;
        if (LayoutCode == "c" && ChartBlock.empty()) charts::dock_article_window();

        // The drawing area: Picbuf2's new image.
        auto& area = main.Picbuf2;
        RT_SKIP(area.ScaleImage = 10);
        RT_SKIP(area.ScaleScreen = 10);
        RT_SKIP({
            if (LayoutCode == "e" || shell::is(main.maximize.Tag.get(), TextButtonTip::show_text))
                area.Init(8, rt::Integer(charts::free_width_pixels()),
                          rt::Integer(charts::free_height_pixels(60)), 0xFFFFFF);
            else
                area.Init(8, 500, 360, 0xFFFFFF);
        });
        RT_SKIP(area.AutoSize = true);
        RT_SKIP(area.AutoSize = false);
        if (charts::fits_beside_text()) {
            charts::fit_canvas_beside_text();
            PaneDrawing = -1;
        } else {
            RT_SKIP({
                if (box.Width != area.Width - 2 * tpp || box.Height != area.Height - 3 * tpp) {
                    main.hide_picture_pane();
                    main.Shape2.Visible = false;
                }
            });
            PaneDrawing = 0;
        }

        // The block.
        const bool from_topic = !ChartBlock.empty();
        std::string text = charts::block_text(true);
        if (!from_topic) media::close_caption_window();
        charts::LOAD_TABLE_BLOCK(std::move(text));
        RT_SKIP(TableColumnWidth = rt::Integer((area.Xresolution - 30.0) / TableColumnCount - 5));
    }

    // Drawing: the kept drawing dropped, the box filled with its background colour.
    RT_SKIP(box.AutoRedraw = false);
    RT_SKIP(box.AutoRedraw = true);
    if (new_display) {
        RT_SKIP(box.Move(0, 0, static_cast<float>(main.Picbuf2.Width - 2 * tpp),
                         static_cast<float>(main.Picbuf2.Height - 3 * tpp)));
        RT_SKIP(main.Picbuf2.ForeColor = 0);
    }
    RT_SKIP(box.Line(0, 0, box.ScaleWidth, box.ScaleHeight, box.BackColor, forms::Canvas::Box::BF));
    RT_SKIP(box.FontName = "Arial");
    RT_SKIP(box.FontSize = 8.25f);
    RT_SKIP(box.FontBold = false);
    RT_SKIP(box.FontItalic = false);
    RT_SKIP(box.FontUnderline = false);
    charts::DRAW_TABLE_ROWS();

    // The scroll bar: the last data row can become the first one drawn.
    auto& bar = main.VScroll1;
    RT_SKIP(bar.Move(box.Width - bar.Width, static_cast<float>(-tpp), bar.Width,
                     static_cast<float>(box.Height + tpp)));
    RT_SKIP(bar.Visible = true);
    RT_SKIP(bar.Max = rt::Integer(TableRowCount - 4));
    if (new_display) {
        RT_SKIP(bar.Value = 0);
        RT_SKIP(main.Picbuf2.Width = static_cast<float>(box.Width + tpp));
        RT_SKIP(main.Picbuf2.Height = static_cast<float>(box.Height + 2 * tpp));
    }
    RT_SKIP(bar.LargeChange = 5);
    charts::close_progress_window();
    shell::set_pointer(forms::vbDefault);
}

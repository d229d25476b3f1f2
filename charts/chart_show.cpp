// The chart display driver: lays out the article window for a chart page, prepares a
// blank canvas in chapter.Picbuf2, reads the block and has DRAW_CHART draw it.
#include "charts/charts.h"
#include "charts/charts_state.h"
#include "charts/pane_area.h"
#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"

void SHOW_CHART() {
    auto& main = chapter();
    if (LayoutCode == "f") LayoutCode = "c";
    PictureFile = rt::LCase(PictureFile);
    ShownPictureFile = PictureFile;
    shell::set_pointer(forms::vbHourglass);

    if (LayoutCode == "c" && ChartBlock.empty()) charts::dock_article_window();

    // A blank canvas.
    auto& canvas = main.Picbuf2;
    RT_SKIP({
        if (LayoutCode == "e")
            canvas.Init(8, rt::Integer(charts::free_width_pixels()),
                        rt::Integer(charts::free_height_pixels(60)), 0x800000);
        else
            canvas.Init(8, 500, 360, 0x800000);
    });
    RT_SKIP(canvas.ScaleImage = 10);
    RT_SKIP(canvas.ScaleScreen = 10);
    RT_SKIP(canvas.AutoSize = true);
    RT_SKIP(canvas.AutoSize = false);
    RT_SKIP(canvas.RemapPal(&main.sound));
    RT_SKIP(main.forqt.Clear());
    RT_SKIP(canvas.SelectLeft = 0);
    RT_SKIP(canvas.SelectTop = 0);
    if (charts::fits_beside_text()) {
        charts::fit_canvas_beside_text();
        PaneDrawing = -1;
    } else {
        PaneDrawing = 0;
    }
    RT_SKIP(canvas.SelectLeft = 0);
    RT_SKIP(canvas.SelectTop = 0);
    RT_SKIP(canvas.SelectWidth = canvas.Xresolution);
    RT_SKIP(canvas.SelectHeight = canvas.Yresolution);
    RT_SKIP(canvas.FillColor = 0x800000);
    RT_SKIP(canvas.Rect());

    charts::READ_CHART_BLOCK(charts::block_text(false));
    ChartDrawSeriesCount = 5;
    DRAW_CHART();

    if (LayoutCode == "e" && PageShowMode != 5) RT_SKIP(HIDE_TEXT_PANE());
    charts::close_progress_window();
    shell::set_pointer(forms::vbDefault);
}

void CLEAR_CHART_DATA() {
    ChartBlock.clear();
    ChartSeriesNames.Erase();
    ChartData.Erase();
    TableCells.Erase();
}

void EMPTY_HOOK() {}

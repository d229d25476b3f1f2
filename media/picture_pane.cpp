// The picture pane's mouse input: a click steps a presented project, Shift and Ctrl clicks
// zoom in and out towards the pointer, the right or middle button opens the picture menu,
// and in authoring mode the world map belongs to the map-position editor.
#include "media/picture_pane.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "chrome/chapter_form.h"
#include "chrome/tooltip.h"
#include "media/project_step.h"
#include "menus/menu_tree.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "projects/projects_state.h"
#include "search/search_state.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

namespace media {

bool authoring_mode() {
    bool shown = false;
    RT_SKIP(shown = chapter().Panel3D1.Visible);
    return shown;
}

bool map_picture_shown() {
    return rt::LCase(rt::Right(PictureFile, 12)) == "maplwmap.jpg";
}

int16_t nearest16(double v) {
    rt::Integer n;
    RT_SKIP(n = rt::Integer(v));
    return n;
}

}  // namespace media

namespace {

using media::nearest16;

// One zoom step larger, the pointer's picture point scrolled to the pane's top-left
// corner. At or below natural size the picture is shown again at full size instead; the
// reader's chosen picture size is kept.
void zoom_pane_in(float X, float Y) {
    chapter_form& m = chapter();
    auto& pane = m.picbuf1;
    RT_SKIP(pane.ScaleScreen = static_cast<int16_t>(pane.ScaleScreen + 1));
    if (pane.ScaleScreen <= pane.ScaleImage) {
        const rt::Integer saved = SmallPictures;
        SmallPictures = 0;
        shell::set_pointer(forms::vbHourglass);
        PageShowMode = 5;
        std::string file = PictureFile;
        m.SHOW_MEDIA_ITEM(file);
        PageShowMode = 0;
        SmallPictures = saved;
        shell::set_pointer(forms::vbDefault);
        return;
    }
    if (pane.AutoScale) RT_SKIP(pane.AutoScale = false);
    if (pane.AutoSize) RT_SKIP(pane.AutoSize = false);
    if (pane.ScrollBars == 0) RT_SKIP(pane.ScrollBars = 3);
    const double tpp = TwipsPerPixel;
    const double W = pane.Width / tpp, H = pane.Height / tpp;
    const double r = double(pane.ScaleScreen) / double(pane.ScaleImage);
    const int16_t zoomW = nearest16(r * (W - 2)), zoomH = nearest16(r * (H - 2));
    const int16_t spanW = nearest16(zoomW - W - 2), spanH = nearest16(zoomH - H - 2);
    const double fx = X / r / tpp / pane.Xresolution, fy = Y / r / tpp / pane.Yresolution;
    RT_SKIP(pane.RePos(nearest16(std::abs(nearest16(fx * spanW))), nearest16(std::abs(nearest16(fy * spanH))),
                       0, 0));
}

// One zoom step smaller (the image control refuses a ratio below 1), the pointer's point
// scrolled by the picture's own size.
void zoom_pane_out(float X, float Y) {
    auto& pane = chapter().picbuf1;
    if (pane.AutoScale) RT_SKIP(pane.AutoScale = false);
    if (pane.AutoSize) RT_SKIP(pane.AutoSize = false);
    if (pane.ScrollBars == 0) RT_SKIP(pane.ScrollBars = 3);
    RT_SKIP(pane.ScaleScreen = static_cast<int16_t>(pane.ScaleScreen - 1));
    const int16_t xres = pane.Xresolution, yres = pane.Yresolution;
    const int16_t screen = pane.ScaleScreen, image = pane.ScaleImage;
    const double r = double(screen) / double(image);
    // The products are 16-bit: one that overflows leaves its size 0.
    auto zoomed = [&](int16_t size) -> int16_t {
        const int32_t product = int32_t(size) * screen;
        if (product != int16_t(product)) return 0;
        return nearest16(double(product) / image);
    };
    const int16_t spanW = nearest16(double(zoomed(xres)) - xres),
                  spanH = nearest16(double(zoomed(yres)) - yres);
    const double tpp = TwipsPerPixel;
    const double fx = X / r / tpp / xres, fy = Y / r / tpp / yres;
    RT_SKIP(pane.RePos(nearest16(fx * spanW), nearest16(fy * spanH), 0, 0));
}

// The picture menu that offers the other picture size.
void open_picture_menu(float X, float Y) {
    chapter_form& m = chapter();
    ChapterMenuForSearch = 0;
    float x = X, y = Y;
    RT_SKIP(x = m.picbuf1.Left + X);
    RT_SKIP(y = m.picbuf1.Top + Y);
    RT_SKIP(m.ShowMenu(menus::menu_key(SmallPictures == -1 ? 12 : 17), x, y));
}

bool map_editor_owns(int16_t Shift) {
    return Shift == 0 && media::authoring_mode() && media::map_picture_shown();
}

}  // namespace

void chapter_form::PicBuf1_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    if (map_editor_owns(Shift)) {
        media::map_editor_start(X, Y);
        return;
    }
    // The picture bar's selection collapses to the pixel beyond its picture.
    RT_SKIP(picbar.SelectLeft = picbar.Xresolution);
    RT_SKIP(picbar.SelectTop = picbar.Yresolution);
    RT_SKIP(picbar.SelectWidth = 1);
    RT_SKIP(picbar.SelectHeight = 1);
    if (ProjectMode == -1 && !media::step_project(media::ProjectClick::PicturePane)) return;
    if (Button > 1) {
        open_picture_menu(X, Y);
        return;
    }
    if (Shift == 1)
        zoom_pane_in(X, Y);
    else if (Shift == 2)
        zoom_pane_out(X, Y);
}

void chapter_form::PicBuf1_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    if (Button == 1 && map_editor_owns(Shift)) {
        media::map_editor_drag(X, Y);
        return;
    }
    HIDE_TOOLTIP();
}

void chapter_form::picbuf1_MouseUp(int16_t, int16_t Shift, float, float) {
    if (map_editor_owns(Shift)) media::map_editor_store();
}

void chapter_form::picbuf1_DblClick() {}

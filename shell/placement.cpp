#include "shell/placement.h"

#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "shell/shell_state.h"

namespace shell {

void austcont_form::design() {
    // Pixel rectangles of the contents picture, stored at 15 twips per pixel.
    static constexpr int frames[16][4] = {
        {25, 96, 160, 79},   {37, 65, 123, 151},   {452, 95, 160, 79},  {456, 75, 148, 115},
        {238, 94, 160, 96},  {249, 75, 133, 129},  {11, 260, 143, 70},  {6, 245, 155, 99},
        {22, 412, 167, 49},  {0, 349, 110, 131},   {182, 367, 166, 53}, {184, 330, 182, 115},
        {190, 236, 177, 68}, {200, 206, 130, 126}, {389, 202, 212, 53}, {420, 193, 155, 75},
    };
    Move(0, 0, 9600, 7200);
    for (int i = 0; i < 16; ++i) {
        cborder(static_cast<int16_t>(i))
            .Move(frames[i][0] * 15.0f, frames[i][1] * 15.0f, frames[i][2] * 15.0f, frames[i][3] * 15.0f);
        cborder(static_cast<int16_t>(i)).Visible = false;
    }
    cborder(0).Tag = "20";
}

}  // namespace shell

void PLACE_MAIN_WINDOW() {
    using forms::Screen;
    chapter_form& main = chapter();
    shell::austcont_form& tmpl = shell::austcont();

    // Hot-spot frames: copies of frame 0 placed at the template's pixel rectangles.
    RT_SKIP(ContentsAreaCount = rt::Integer(rt::Val(tmpl.cborder(0).Tag.get())));
    const double scale = static_cast<double>(TwipsPerPixel) / 15.0;
    for (int i = 0; i < ContentsAreaCount; ++i) {
        int16_t index = static_cast<int16_t>(i);
        if (i != 0) {
            RT_SKIP({
                forms::Shape& copy = main.cborder.Load(index);
                // A copy starts at element 0's current rectangle.
                copy.Move(main.cborder(0).Left, main.cborder(0).Top, main.cborder(0).Width,
                          main.cborder(0).Height);
            });
        }
        // Frames 16 to 19 are not in the template: they keep element 0's rectangle.
        if (!tmpl.cborder.exists(index)) continue;
        RT_SKIP({
            forms::Shape& t = tmpl.cborder(index);
            main.cborder(index).Move(static_cast<float>(t.Left * scale), static_cast<float>(t.Top * scale),
                                     static_cast<float>(t.Width * scale),
                                     static_cast<float>(t.Height * scale));
        });
    }
    forms::release<shell::austcont_form>();

    // Start size: 800 x 600 pixels, or the whole of a screen less than 601 pixels high.
    BusyFlag = -1;
    RT_SKIP(main.WindowState = forms::vbNormal);
    if (601 * Screen.TwipsPerPixelX > Screen.Height) {
        RT_SKIP(main.Move(0, 0, Screen.Width, Screen.Height));
    } else {
        RT_SKIP(main.Move(0, 0, 800 * Screen.TwipsPerPixelX, 600 * Screen.TwipsPerPixelY));
    }
    BusyFlag = 0;
    RT_SKIP(main.Left = (Screen.Width - main.Width) / 2);
    RT_SKIP(main.Top = (Screen.Height - main.Height) / 2);
}

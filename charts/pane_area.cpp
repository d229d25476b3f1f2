#include "charts/pane_area.h"

#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "printing/printing_state.h"
#include "printing/progress_window.h"
#include "shell/command_channel.h"
#include "shell/named_words.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace charts {

void dock_article_window() {
    RT_SKIP({
        auto& main = chapter();
        auto& text = textarea();
        const double px5 = 5.0 * forms::Screen.TwipsPerPixelX;
        auto left_for = [&](double width) { return main.Left + main.ScaleWidth - width - px5; };
        auto top_for = [&](double height) { return main.Top + main.Height - height - px5; };
        const double w = text.Width, h = text.Height;
        if (w != double(TextAreaWidth) || h != double(TextAreaHeight) || text.Left != left_for(w) ||
            text.Top != top_for(h)) {
            text.Move(static_cast<float>(left_for(TextAreaWidth)),
                      static_cast<float>(top_for(TextAreaHeight)), static_cast<float>(TextAreaWidth.value()),
                      static_cast<float>(TextAreaHeight.value()));
        }
    });
    shell::send_command(shell::Command::redraw_text);
}

bool fits_beside_text() {
    bool fits = false;
    RT_SKIP(fits = LayoutCode != "e" && !shell::is(chapter().maximize.Tag.get(), TextButtonTip::show_text) &&
                   SmallPictures == -1);
    return fits;
}

void fit_canvas_beside_text() {
    auto& main = chapter();
    double w = 0;
    RT_SKIP(w = rt::divide(textarea().Left - main.Left - 10.0 * TwipsPerPixel, TwipsPerPixel));
    RT_SKIP(main.Picbuf2.SelectWidth = rt::Integer(w));
    RT_SKIP(main.Picbuf2.SelectHeight = rt::Integer(0.8 * w));
    RT_SKIP(main.Picbuf2.ScaleScreen = 10);
    RT_SKIP(main.Picbuf2.ScaleImage = 10);
    RT_SKIP(main.endd.Assign(false, &main.Picbuf2, true));
    RT_SKIP(main.Picbuf2.Clear());
    RT_SKIP(main.Picbuf2.Assign(false, &main.endd, false));
    RT_SKIP(main.endd.Clear());
    RT_SKIP(main.Picbuf2.AutoSize = true);
    RT_SKIP(main.Picbuf2.AutoSize = false);
}

int free_height_pixels(int margin) {
    auto& main = chapter();
    return rt::Integer(rt::divide(main.ScaleHeight - main.sound.Height - main.aheading.Height -
                                      main.picbar.Height - main.aheading.Height,
                                  TwipsPerPixel) -
                       margin);
}

int free_width_pixels() {
    return rt::Integer(rt::divide(chapter().ScaleWidth, TwipsPerPixel) - 40);
}

void close_progress_window() {
    if (PrintRunning == 1) return;
    RT_SKIP(forms::Unload(printing_form()));
    RT_SKIP(chapter().SetFocus());
}

}  // namespace charts

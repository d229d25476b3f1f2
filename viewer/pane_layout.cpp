// chapter.LAYOUT_PANES: the page area arranged by the layout letter, the text toggle and
// which of the picture pane and the video window shows: the text window docked or spread,
// the picture element shown again at the size the toggle gives, the video window centred
// with its picture bar and shadow, and the text and caption windows shown or hidden.
#include <cmath>

#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "textengine/textengine_state.h"
#include "viewer/headings.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace viewer {

float on_four_pixel_grid(float left, int twips_per_pixel) {
    const int tpp = twips_per_pixel > 0 ? twips_per_pixel : 15;
    const auto p = static_cast<int64_t>(std::nearbyint(double(left) / tpp));
    // Integer division of a negative p rounds towards zero, as the layout's arithmetic does.
    const int64_t q = p / 4;
    return float((4 * q - 1) * tpp);
}

}  // namespace viewer

namespace {

// The text window docked 5 px in from the main window's right and bottom edges at its
// standard size; a rolled-up window keeps its place and size.
void dock_text_window(chapter_form& c, float px) {
    textarea_form& ta = textarea();
    RT_SKIP({
        const float left = c.Left + c.ScaleWidth - ta.Width - 5 * px;
        const float top = c.Top + c.Height - ta.Height - 5 * px;
        const bool misplaced = ta.Width != float(TextAreaWidth.value()) ||
                               ta.Height != float(TextAreaHeight.value()) || ta.Left != left || ta.Top != top;
        if (misplaced && ta.min.Tag.get().empty()) {
            ta.Width = float(TextAreaWidth.value());
            ta.Height = float(TextAreaHeight.value());
            ta.Move(c.Left + c.ScaleWidth - ta.Width - 5 * px, c.Top + c.Height - ta.Height - 5 * px);
        }
    });
}

// A test whose evaluation fails counts as met.
template <class F>
bool holds(F&& test) {
    bool met = true;
    RT_SKIP(met = test());
    return met;
}

}  // namespace

void chapter_form::LAYOUT_PANES() {
    bool shown = false;
    RT_SKIP(shown = Visible);
    if (!shown) return;
    const float px = viewer::px();
    textarea_form& ta = textarea();
    shell::set_pointer(forms::vbHourglass);
    bool text_shown_on_entry = false;
    RT_SKIP(text_shown_on_entry = ta.Visible);

    std::string saved_letter;
    if (LayoutCode == "n" && holds([&] { return picbuf1.Visible.get(); })) {
        saved_letter = "n";
        LayoutCode = "c";
    }
    float band = 0;
    RT_SKIP(band = aheading.Height + sound.Height + panel3d5.Height - px);
    const bool video_hidden = holds([&] { return !picture7.Visible; });

    if (video_hidden) {
        if (LayoutCode == "c") {
            dock_text_window(*this, px);
        } else if (LayoutCode == "g") {
            RT_SKIP({
                const float g = sound.Height + aheading.Height;
                ta.Width = ScaleWidth - 100 * px;
                ta.Height = ScaleHeight - g - 60 * px;
                ta.Move(Left + 50 * px, Top + (Height - ScaleHeight) + g + panel3d5.Height + 20 * px);
            });
        }
    }

    // The picture element again, at full size while the text is hidden, at the size the
    // small-pictures setting gives while it shows.
    if (holds([&] { return picbuf1.Visible.get(); })) {
        std::string tag;
        RT_SKIP(tag = maximize.Tag);
        const bool drawing_known = PaneDrawing == 0 || PaneDrawing == -1;
        const bool small_known = SmallPictures == 0 || SmallPictures == -1;
        const bool full = shell::is(tag, TextButtonTip::show_text) && drawing_known && small_known;
        const bool beside = shell::is(tag, TextButtonTip::hide_text) && PaneDrawing == 0 && small_known;
        if (full || beside) {
            const rt::Integer small = SmallPictures, text_visible = TextVisible, suspended = LayoutSuspended;
            if (full) SmallPictures = 0;
            LayoutSuspended = 0;
            std::string element;
            RT_SKIP(element = MediaItems(MediaIndex, 0));
            RT_SKIP(SHOW_MEDIA_ITEM(element));
            RT_SKIP(MediaItems(MediaIndex, 0) = element);
            LayoutSuspended = suspended;
            TextVisible = text_visible;
            if (full) {
                RT_SKIP(maximize.Tag = shell::word(TextButtonTip::show_text));
                RT_SKIP(ta.Visible = false);
            }
            SmallPictures = small;
            return;
        }
    }

    // The video window with its picture bar and shadow.
    if (!video_hidden) {
        RT_SKIP({
            float x = 0, y = 0;
            if (LayoutCode != "e" && TextVisible != 0) {
                const float a = aheading.Height + sound.Height + panel3d5.Height;
                x = ((ta.Left - Left) - picture7.Width) / 2;
                y = a + ((Height - a) - (picture7.Height + picbar.Height)) / 2;
                if (x < 2 * px) x = 2 * px;
                if (y < 2 * px) y = 2 * px;
            } else {
                x = (ScaleWidth - picture7.Width) / 2;
                y = band + ((ScaleHeight - band) - (picture7.Height + px + picbar.Height)) / 2;
            }
            picture7.Move(x, y);
        });
        RT_SKIP(picture7.Left = viewer::on_four_pixel_grid(picture7.Left, int(px)));
        RT_SKIP(picbar.Move(picture7.Left, picture7.Top + picture7.Height - px));
        RT_SKIP(shape1.Move(picture7.Left + 4 * px, picture7.Top + 4 * px, picture7.Width,
                            picbar.Height + picture7.Height - px));
        dock_text_window(*this, px);
    }

    if (saved_letter == "n" && holds([&] { return picbuf1.Visible.get(); })) LayoutCode = "n";

    if (TextVisible == 1) {
        RT_SKIP(maximize.Tag = shell::word(TextButtonTip::hide_text));
        if (!PageText.empty() && !holds([&] { return ta.Visible.get(); })) RT_SKIP(ta.Visible = true);
        if (CaptionWindowOpen == -1 && !holds([&] { return ccaption().Visible.get(); })) {
            RT_SKIP(ccaption().unload());
            PressedButton = "caption";
            if (holds([&] { return !shell::is(maximize.Tag.get(), TextButtonTip::show_text); })) {
                RT_SKIP({
                    picbar.SelectLeft = picbar.Xresolution();
                    picbar.SelectTop = picbar.Yresolution();
                    picbar.SelectWidth = 1;
                    picbar.SelectHeight = 1;
                });
                RT_SKIP(picbar_mouseup(1, 0, 0, 0));
            }
        }
    } else {
        RT_SKIP(ta.Visible = text_shown_on_entry);
    }
    shell::set_pointer(forms::vbDefault);
}

// The movie loader, run by every non-empty caption written into chapter.Label4: the page's
// film opened in the movie window, sized by the movie-size choice, placed on the page with
// the picture bar under it and its shadow behind it.
#include <cmath>
#include <string>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "media/media_state.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "printing/printing_state.h"
#include "printing/progress_window.h"
#include "projects/projects_state.h"
#include "shell/dialog_frame.h"
#include "shell/shell_state.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace {

float px() {
    return static_cast<float>(TwipsPerPixel);
}

void show_loading_window() {
    RT_SKIP({
        printing_form_form& f = printing_form();
        f.load();
        f.command1.Visible = false;
        f.Label1.Caption = "Loading High Resolution Movie...";
        f.Label1.FontBold = true;
        f.Height = f.Height - f.command1.Height;
        f.Move(f.Left, (forms::Screen.Height - f.Height) / 2);
        DRAW_DIALOG_HEADING(f.aheading, "Loading Movie", nullptr, f, -1);
        f.Show();
        f.Refresh();
        f.Label1.Refresh();
    });
}

}  // namespace

namespace media {

bool movie_window_size(int16_t movie_size, MovieWindowSize& out) {
    const int32_t p = TwipsPerPixel;
    const int32_t bar = p * 21;
    switch (movie_size) {
        case 0:
        case 3:
            out = {static_cast<float>(p * 322), static_cast<float>(p * 242 + bar), true, true};
            return true;
        case 1:
            out = {static_cast<float>(p * 242), static_cast<float>(p * 182 + bar), false, true};
            return true;
        case 2:
            if (forms::Screen.Width > 640.0f * static_cast<float>(p)) {
                out = {static_cast<float>(p * 482), static_cast<float>(p * 362 + bar), false, true};
            } else {
                chapter_form& m = chapter();
                out = {static_cast<float>(0.65 * m.Width), static_cast<float>(0.65 * m.Height + bar), false,
                       true};
            }
            return true;
        default:
            return false;
    }
}

void apply_movie_size(services::MediaWindow& film, int16_t movie_size) {
    MovieWindowSize size;
    if (!movie_window_size(movie_size, size)) return;
    RT_SKIP(film.MciFitWindow = size.fit_window);
    RT_SKIP(film.MciFitMovie = size.fit_movie);
    RT_SKIP(film.Move(0, 0, size.width, size.height));
}

bool film_without_text_beside() {
    std::string tag;
    RT_SKIP(tag = chapter().maximize.Tag);
    return LayoutCode == "e" || tag == "Show Text" || (TourRunning == 1 && TextVisible == 0);
}

float align_movie_left(float left_twips) {
    const double pixels = std::nearbyint(static_cast<double>(left_twips) / px());
    const auto n = static_cast<int32_t>(pixels) / 4;
    return static_cast<float>((n * 4 - 1) * px());
}

void widen_for_picture_bar(services::MediaWindow& film) {
    const float least = static_cast<float>(viewer::picture_bar_pixels() * px());
    float width = 0;
    if (!RT_SKIP(width = film.Width) || width >= least) return;
    RT_SKIP(film.MciFitWindow = false);
    RT_SKIP(film.MciFitMovie = false);
    RT_SKIP(film.Width = least);
}

}  // namespace media

void chapter_form::Label4_Change() {
    if (PrintRunning != 0) return;
    // The sender's emptying write (and the loader's own) changes nothing: no hourglass,
    // no busy flag.
    std::string caption;
    RT_SKIP(caption = Label4.Caption);
    if (caption.empty()) return;
    RT_SKIP(forms::Screen.MousePointer = forms::vbHourglass);
    if (!PendingTopic.empty()) {
        RT_SKIP(Label4.Caption = "");
        return;
    }
    const rt::Integer kept = BusyFlag;
    BusyFlag = -1;
    // Every write of "trig" is a change again: the channel is emptied once it has run.
    auto finish = [&] {
        RT_SKIP(Label4.Caption = "");
        BusyFlag = kept;
        RT_SKIP(forms::Screen.MousePointer = forms::vbDefault);
    };
    if (MediaFile.empty()) {
        finish();
        return;
    }

    RT_SKIP(picture7.Visible = false);
    RT_SKIP(picture7.MciCommand = "close");
    RT_SKIP(picture7.MciFitMovie = false);
    RT_SKIP(picture7.MciFitWindow = true);
    show_loading_window();

    // A name from content opens only inside the movie or program folder.
    if (media::safe_media_name(MediaFile)) {
        RT_SKIP(picture7.MciFileName = MovieDir + MediaFile);
        if (picture7.MciFileName.get().empty()) RT_SKIP(picture7.MciFileName = AppPath + "\\" + MediaFile);
    }
    RT_SKIP(picture7.MciFitMovie = false);
    RT_SKIP(picture7.MciFitWindow = true);
    const bool standard = picture7.Width / px() == 322.0f;
    if (standard) media::apply_movie_size(picture7, MovieSize);
    RT_SKIP(picture7.set_property(19, true));
    if (!standard) media::widen_for_picture_bar(picture7);
    float H = 0;
    RT_SKIP(H = picture7.Height + (ProjectMode == 0 ? picbar.Height.get() : 0.0f));
    if (VideoSpeed != 1000) RT_SKIP(picture7.MciSpeed = VideoSpeed);

    // Placement: centred when the text is not beside the film, else centred left of it.
    float B = 0, S = 0;
    RT_SKIP(S = aheading.Height + sound.Height + panel3d5.Height);
    B = S - 2 * px();
    const float W = picture7.Width;
    std::string text_tag;
    RT_SKIP(text_tag = maximize.Tag);
    RT_SKIP({
        float left = 0, top = 0;
        if (media::film_without_text_beside()) {
            left = (static_cast<float>(scale_width()) - W) / 2;
            top = B + (static_cast<float>(scale_height()) - B - (H + px())) / 2;
        } else {
            left = std::max((textarea().Left - Left - W) / 2, 2 * px());
            top = std::max(S + (Height - S - H) / 2, 2 * px());
        }
        picture7.Move(left, top);
    });
    RT_SKIP(picture7.Left = media::align_movie_left(picture7.Left));
    RT_SKIP(picbar.Move(picture7.Left, picture7.Top + picture7.Height - px(), picture7.Width));
    RT_SKIP(if (ProjectMode == 0 && picbar.Top + picbar.Height > Height) {
        const float D = std::nearbyint(picbar.Top + picbar.Height - Height);
        picbar.Top = picbar.Top - D;
        picture7.Top = picture7.Top - D;
    });
    if (standard) {
        RT_SKIP(picbar.ZOrder(0));
        RT_SKIP(picture7.ZOrder(0));
    } else {
        RT_SKIP(picture7.ZOrder(1));
        RT_SKIP(picbar.ZOrder(0));
    }
    RT_SKIP(shape1.ZOrder(1));
    RT_SKIP(picbuf1.Clear());
    RT_SKIP(shape1.Move(picture7.Left + 4 * px(), picture7.Top + 4 * px(), W, H));
    RT_SKIP(shape1.ZOrder(1));

    if (auto* f = forms::form_instance<printing_form_form>(); f && f->loaded()) RT_SKIP(f->unload());
    RT_SKIP(Refresh());
    if (auto* t = forms::form_instance<textarea_form>(); t && t->loaded()) {
        RT_SKIP(t->Refresh());
        RT_SKIP(t->Picture1.Refresh());
    }
    RT_SKIP(picbar.Load());
    if (ProjectMode == 0) {
        RT_SKIP(picbar.Visible = true);
        RT_SKIP(picbar.Refresh());
    }
    RT_SKIP(picture7.Visible = true);
    RT_SKIP(shape1.Visible = true);

    auto* cc = forms::form_instance<ccaption_form>();
    const bool caption_shown = cc && cc->loaded() && cc->Visible;
    if (ProjectMode == 0 && CaptionWindowOpen == -1) {
        if (caption_shown) {
            RT_SKIP(MediaCaption = MediaItems(MediaIndex, 2));
        } else {
            if (cc && cc->loaded()) RT_SKIP(cc->unload());
            PressedButton = "caption";
            RT_SKIP(picbar.SelectLeft = picbar.Xresolution);
            RT_SKIP(picbar.SelectTop = picbar.Yresolution);
            picbar_mouseup(1, 0, 0, 0);
        }
    }
    std::string opened;
    RT_SKIP(opened = picture7.MciFileName);
    cc = forms::form_instance<ccaption_form>();
    if (!opened.empty() && CaptionWindowOpen == -1) {
        if (cc && cc->loaded() && cc->Visible) {
            RT_SKIP(MediaCaption = MediaItems(MediaIndex, 2));
            RENDER_CAPTION_TEXT();
        } else {
            if (cc && cc->loaded()) RT_SKIP(cc->unload());
            PressedButton = "caption";
            if (text_tag != "Show Text") {
                RT_SKIP(clipboard_options.SelectLeft = 0);
                RT_SKIP(clipboard_options.SelectHeight = edit_text.Yresolution);
                RT_SKIP(clipboard_options.SelectWidth = 0);
                RT_SKIP(picbar.SelectLeft = clipboard_options.SelectLeft);
                RT_SKIP(picbar.SelectTop = clipboard_options.SelectTop);
                RT_SKIP(picbar.SelectWidth = clipboard_options.SelectWidth);
                RT_SKIP(picbar.SelectHeight = clipboard_options.SelectHeight);
            }
            picbar_mouseup(1, 0, 0, 0);
        }
    }
    finish();
}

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
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "viewer/media_display.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

namespace {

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
    return LayoutCode == "e" || shell::is(tag, TextButtonTip::show_text) ||
           (TourRunning == 1 && TextVisible == 0);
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

namespace {

// Whether the caption written asks for a film: not while printing, not for the emptying
// writes (the sender's and the loader's own change nothing: no hourglass, no busy flag),
// and not while a topic request is parked.
bool movie_requested(chapter_form& f) {
    if (PrintRunning != 0) return false;
    std::string caption;
    RT_SKIP(caption = f.Label4.Caption);
    if (caption.empty()) return false;
    shell::set_pointer(forms::vbHourglass);
    if (!PendingTopic.empty()) {
        RT_SKIP(f.Label4.Caption = "");
        return false;
    }
    return true;
}

// The movie window closed and pointed at the page's film, with the loading note shown.
void open_movie_file(chapter_form& f) {
    services::MediaWindow& film = f.picture7;
    RT_SKIP(film.Visible = false);
    RT_SKIP(film.MciCommand = "close");
    RT_SKIP(film.MciFitMovie = false);
    RT_SKIP(film.MciFitWindow = true);
    show_loading_window();

    // A name from content opens only inside the movie or program folder.
    if (media::safe_media_name(MediaFile)) {
        RT_SKIP(film.MciFileName = MovieDir + MediaFile);
        if (film.MciFileName.get().empty()) RT_SKIP(film.MciFileName = AppPath + "\\" + MediaFile);
    }
}

struct MovieFrame {
    bool standard = false;  // the designed 322-pixel window
    float width = 0;        // of the film
    float height = 0;       // of the film with the picture bar under it, when that shows
};

// The film sized by the movie-size choice (a window of another size is only widened to
// hold the picture bar) and its speed set.
MovieFrame size_movie(chapter_form& f) {
    services::MediaWindow& film = f.picture7;
    MovieFrame frame;
    RT_SKIP(film.MciFitMovie = false);
    RT_SKIP(film.MciFitWindow = true);
    frame.standard = film.Width / px() == 322.0f;
    if (frame.standard) media::apply_movie_size(film, MovieSize);
    RT_SKIP(film.set_property(19, true));
    if (!frame.standard) media::widen_for_picture_bar(film);
    RT_SKIP(frame.height = film.Height + (ProjectMode == 0 ? f.picbar.Height.get() : 0.0f));
    if (VideoSpeed != 1000) RT_SKIP(film.MciSpeed = VideoSpeed);
    frame.width = film.Width;
    return frame;
}

// Placement: centred when the text is not beside the film, else centred left of it; the
// picture bar under the film, both kept inside the window, and the shadow behind.
void place_movie(chapter_form& f, const MovieFrame& frame) {
    services::MediaWindow& film = f.picture7;
    const float W = frame.width;
    const float H = frame.height;
    float B = 0, S = 0;
    RT_SKIP(S = f.aheading.Height + f.sound.Height + f.panel3d5.Height);
    B = S - 2 * px();
    RT_SKIP({
        float left = 0, top = 0;
        if (media::film_without_text_beside()) {
            left = (static_cast<float>(f.scale_width()) - W) / 2;
            top = B + (static_cast<float>(f.scale_height()) - B - (H + px())) / 2;
        } else {
            left = std::max((textarea().Left - f.Left - W) / 2, 2 * px());
            top = std::max(S + (f.Height - S - H) / 2, 2 * px());
        }
        film.Move(left, top);
    });
    RT_SKIP(film.Left = media::align_movie_left(film.Left));
    RT_SKIP(f.picbar.Move(film.Left, film.Top + film.Height - px(), film.Width));
    RT_SKIP(if (ProjectMode == 0 && f.picbar.Top + f.picbar.Height > f.Height) {
        const float D = std::nearbyint(f.picbar.Top + f.picbar.Height - f.Height);
        f.picbar.Top = f.picbar.Top - D;
        film.Top = film.Top - D;
    });
    if (frame.standard) {
        RT_SKIP(f.picbar.ZOrder(0));
        RT_SKIP(film.ZOrder(0));
    } else {
        RT_SKIP(film.ZOrder(1));
        RT_SKIP(f.picbar.ZOrder(0));
    }
    RT_SKIP(f.shape1.ZOrder(1));
    RT_SKIP(f.picbuf1.Clear());
    RT_SKIP(f.shape1.Move(film.Left + 4 * px(), film.Top + 4 * px(), W, H));
    RT_SKIP(f.shape1.ZOrder(1));
}

// The loading note gone, the windows under the film redrawn, and the film, its picture bar
// and its shadow shown.
void show_movie(chapter_form& f) {
    if (auto* p = forms::form_instance<printing_form_form>(); p && p->loaded()) RT_SKIP(p->unload());
    RT_SKIP(f.Refresh());
    if (auto* t = forms::form_instance<textarea_form>(); t && t->loaded()) {
        RT_SKIP(t->Refresh());
        RT_SKIP(t->Picture1.Refresh());
    }
    RT_SKIP(f.picbar.Load());
    if (ProjectMode == 0) {
        RT_SKIP(f.picbar.Visible = true);
        RT_SKIP(f.picbar.Refresh());
    }
    RT_SKIP(f.picture7.Visible = true);
    RT_SKIP(f.shape1.Visible = true);
}

// The caption window, when the reader keeps it open: its text taken up, or the window
// opened through the picture bar's caption button; once more when a film was opened.
void open_movie_caption(chapter_form& f, const std::string& text_tag) {
    auto* cc = forms::form_instance<ccaption_form>();
    const bool caption_shown = cc && cc->loaded() && cc->Visible;
    if (ProjectMode == 0 && CaptionWindowOpen == -1) {
        if (caption_shown) {
            RT_SKIP(MediaCaption = MediaItems(MediaIndex, 2));
        } else {
            if (cc && cc->loaded()) RT_SKIP(cc->unload());
            PressedButton = "caption";
            RT_SKIP(f.picbar.SelectLeft = f.picbar.Xresolution);
            RT_SKIP(f.picbar.SelectTop = f.picbar.Yresolution);
            f.picbar_mouseup(1, 0, 0, 0);
        }
    }
    std::string opened;
    RT_SKIP(opened = f.picture7.MciFileName);
    cc = forms::form_instance<ccaption_form>();
    if (!opened.empty() && CaptionWindowOpen == -1) {
        if (cc && cc->loaded() && cc->Visible) {
            RT_SKIP(MediaCaption = MediaItems(MediaIndex, 2));
            RENDER_CAPTION_TEXT();
        } else {
            if (cc && cc->loaded()) RT_SKIP(cc->unload());
            PressedButton = "caption";
            if (!shell::is(text_tag, TextButtonTip::show_text)) {
                RT_SKIP(f.clipboard_options.SelectLeft = 0);
                RT_SKIP(f.clipboard_options.SelectHeight = f.edit_text.Yresolution);
                RT_SKIP(f.clipboard_options.SelectWidth = 0);
                RT_SKIP(f.picbar.SelectLeft = f.clipboard_options.SelectLeft);
                RT_SKIP(f.picbar.SelectTop = f.clipboard_options.SelectTop);
                RT_SKIP(f.picbar.SelectWidth = f.clipboard_options.SelectWidth);
                RT_SKIP(f.picbar.SelectHeight = f.clipboard_options.SelectHeight);
            }
            f.picbar_mouseup(1, 0, 0, 0);
        }
    }
}

}  // namespace

void chapter_form::Label4_Change() {
    if (!movie_requested(*this)) return;
    const rt::Integer kept = BusyFlag;
    BusyFlag = -1;
    if (!MediaFile.empty()) {
        open_movie_file(*this);
        const MovieFrame frame = size_movie(*this);
        // Read before the caption step, whose picture-bar press may change it.
        std::string text_tag;
        RT_SKIP(text_tag = maximize.Tag);
        place_movie(*this, frame);
        show_movie(*this);
        open_movie_caption(*this, text_tag);
    }
    // Every request is a change again: the channel is emptied once it has run.
    RT_SKIP(Label4.Caption = "");
    BusyFlag = kept;
    shell::set_pointer(forms::vbDefault);
}

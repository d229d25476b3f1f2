// chapter.PREPARE_BARS: the start-up look of the main window's bars, the start video at the
// first run, and the toolbar.
#include "authoring/authoring.h"
#include "chrome/chapter_form.h"
#include "chrome/toolbar.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "media/vidstart.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/user/user.h"
#include "shell/dialog_frame.h"
#include "shell/helpers.h"
#include "shell/pointer.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

using forms::Screen;

namespace shell {

void draw_frame(PicbufControl& c, double left, double top, double width, double height) {
    RT_SKIP(c.FillStyle = 1);
    RT_SKIP(c.SelectLeft = rt::Integer(left));
    RT_SKIP(c.SelectTop = rt::Integer(top));
    RT_SKIP(c.SelectWidth = rt::Integer(width));
    RT_SKIP(c.SelectHeight = rt::Integer(height));
    RT_SKIP(c.ForeColor = 0);
    RT_SKIP(c.DrawStyle = 0);
    RT_SKIP(c.Rect());
}

}  // namespace shell

using shell::draw_frame;

void chapter_form::PREPARE_BARS() {
    const double tpp = TwipsPerPixel;
    const bool wide = Screen.Width > 800 * tpp;
    const double window_px_w = Width / tpp, window_px_h = Height / tpp;

    RT_SKIP(ZOrder());
    RT_SKIP(forqt.Clear());
    RT_SKIP(forqt.Visible = false);
    RT_SKIP(panel3d5.Font.Name = "Arial");
    RT_SKIP(panel3d5.Width = wide ? Width.get() : static_cast<float>(Width + 2 * tpp));
    if (Screen.Width > 640 * tpp) {
        RT_SKIP(panel3d5.Font.Size = 12);
        RT_SKIP(panel3d5.Height = static_cast<float>(24 * tpp));
        RT_SKIP(vidbut2.Picture = eaudio.Picture.get());
    } else {
        RT_SKIP(panel3d5.Font.Size = 12);
        RT_SKIP(panel3d5.Height = static_cast<float>(22 * tpp));
        RT_SKIP(vidbut2.Picture = saudio.Picture.get());
    }
    if (ColorCount > 256) user::do_events();
    RT_SKIP(ScreenWidthPixels = rt::Integer(Screen.Width / tpp));

    if (ColorCount == 256) {
        if (wide) {
            RT_SKIP({
                Texture = shell::read_outlined_bitmap(AppPath + "\\feet.bmp", window_px_w, window_px_h);
                Picture = Texture.get();
            });
            draw_frame(sound, 0, 0, window_px_w, sound.Yresolution());
            draw_frame(aheading, 1, 1, aheading.Width / tpp - 2, aheading.Height / tpp);
        } else {
            RT_SKIP(Picture = shell::load_picture(AppPath + "\\feet.bmp"));
        }
    }

    // The start video plays when no settings file has named a movie folder yet.
    std::string movie_dir_setting;
    RT_SKIP(movie_dir_setting = shell::read_setting("MOVIE_DIR"));
    if (movie_dir_setting.empty()) {
        bool video = false;
        RT_SKIP(video = FILE_EXISTS(MovieDir + "startupi.avi"));
        RT_SKIP(ZOrder());
        RT_SKIP(SetFocus());
        if (video) {
            RT_SKIP(media::vidstart().Show(forms::vbModal));
            forms::release<media::vidstart_form>();
        }
        RT_SKIP(SetFocus());
    }

    RT_SKIP(BUILD_TOOLBAR("yes"));
    if (ColorCount > 256) user::do_events();

    if (wide) {
        draw_frame(aheading, 0, 0, aheading.Width / tpp, aheading.Height / tpp + tpp);
        RT_SKIP(sound.Visible = true);
        draw_frame(sound, 0, 0, window_px_w, sound.Yresolution());
        draw_frame(Picbuf3, 0, 0, window_px_w, Picbuf3.Yresolution());
        draw_frame(next_step, 1, 0, window_px_w + tpp, next_step.Yresolution());
    }

    // The title strip and the chapter bar come up in this order.
    RT_SKIP(helpbutton.Visible = false);
    RT_SKIP(max.Visible = false);
    RT_SKIP(min.Visible = false);
    RT_SKIP(sound.ZOrder());
    RT_SKIP(aheading.Visible = true);
    RT_SKIP(aheading.Refresh());
    RT_SKIP(sound.Visible = true);
    RT_SKIP(sound.ZOrder());
    RT_SKIP(sound.Refresh());
    RT_SKIP(helpbutton.Visible = true);
    RT_SKIP(sound.SetFocus());
    RT_SKIP(min.Visible = true);
    RT_SKIP(sound.SetFocus());
    RT_SKIP(max.Visible = true);
    RT_SKIP(sound.SetFocus());
    RT_SKIP(sound.Refresh());
    RT_SKIP(helpbutton.Refresh());
    RT_SKIP(min.Refresh());
    RT_SKIP(sound.SetFocus());
    RT_SKIP(max.Refresh());
    RT_SKIP(sound.SetFocus());
    RT_SKIP(sound.ZOrder());
    // In authoring mode the developer buttons, which reach over the chapter bar's top edge,
    // stay in front of it.
    RAISE_AUTHORING_BAR();
    RT_SKIP(panel3d5.Visible = true);
    RT_SKIP(panel3d5.Refresh());

    RT_SKIP(forqt.Clear());
    shell::set_pointer(forms::vbDefault);
}

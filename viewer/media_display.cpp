// The media element display: one element of the page's media list (a picture, a table, a
// chart or none) is loaded or drawn into the hidden image control Picbuf2, sized there by
// the picture-size regimes, placed beside the text or centred, handed to the visible pane
// picbuf1 and framed by the drop shadow and the picture toolbar strip; then the page sound
// bar, the movie and the caption strip follow.
#include <cmath>

#include "windows/ccaption.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "media/vidstart.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/media_display.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"

namespace {

bool ends_with(const std::string& s, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

std::string lower_tail(const std::string& s) {
    return rt::LCase(s.size() >= 3 ? s.substr(s.size() - 3) : s);
}

// Rounds twips or pixels to a whole number, halves to even.
float whole(double v) {
    return static_cast<float>(std::nearbyint(v));
}

}  // namespace

namespace viewer {

std::string caption_strip_text(std::string caption) {
    for (const char* code : {"\\I", "\\i", "\\B", "\\b", "\\1", "\\2", "\\c"})
        caption = replace_every(caption, code, "");
    for (const char* cut : {"\\H", "\\h"})
        if (size_t at = caption.find(cut); at != std::string::npos) caption.resize(at);
    return caption;
}

}  // namespace viewer

void chapter_form::SHOW_MEDIA_ITEM(std::string& file) {
    RT_SKIP(MediaFile = MediaItems(MediaIndex, 1));
    if (!PendingTopic.empty() || LayoutSuspended == -1) return;

    const float tpp = TwipsPerPixel > 0 ? float(TwipsPerPixel.value()) : 15.0f;
    auto px = [tpp](double n) { return static_cast<float>(n * tpp); };
    RT_SKIP(forms::Screen.MousePointer = forms::vbHourglass);
    RT_SKIP(picbuf1.AutoScale = false);
    RT_SKIP(picbuf1.AutoSize = false);

    const std::string kind = file.size() >= 3 ? file.substr(file.size() - 3) : file;
    const bool table = kind == "tbl", chart = kind == "cht";
    std::string caption;
    RT_SKIP(caption = MediaItems(MediaIndex, 2));

    if (PageShowMode != 1) {
        RT_SKIP(RELOAD_PICTURE_BAR());
        RT_SKIP(picbuf1.BackColor = 0);
        float top_band = 0, scale_width = 0, scale_height = 0, window_width = 0, window_left = 0;
        RT_SKIP(top_band = aheading.Height + sound.Height + panel3d5.Height - px(1));
        RT_SKIP(scale_width = std::floor(ScaleWidth));
        RT_SKIP(scale_height = ScaleHeight);
        RT_SKIP(window_width = Width);
        RT_SKIP(window_left = Left);
        const float area_height = scale_height - top_band;
        float text_left = 0;
        RT_SKIP(text_left = textarea().Left);
        const bool text_hidden = maximize.Tag == "Show Text";
        const float bar_height = picbar.Height;
        auto hide_movie = [&] {
            RT_SKIP(picture7.Left = window_width);
            RT_SKIP(picture7.Visible = false);
            RT_SKIP(picture7.MciCommand = "close");
        };
        auto hide_pane = [&] {
            for (forms::Widget* w :
                 std::initializer_list<forms::Widget*>{&picbuf1, &Picture1, &picbar, &shape1, &shape3})
                RT_SKIP(w->Visible = false);
            RT_SKIP(Refresh());
        };

        bool placed = false, no_picture = false;
        if (table) {
            hide_movie();
            if (PageText.find("[TABLE]") == std::string::npos) {
                hide_pane();
                std::string topic = file.substr(0, file.size() >= 4 ? file.size() - 4 : 0);
                GOTO_TOPIC(topic, 1);
                // A topic without a table ends as every display ends.
                if (ChartBlock.find("[TABLE]") == std::string::npos) {
                    RT_SKIP(forms::Screen.MousePointer = forms::vbDefault);
                    BusyFlag = 0;
                    return;
                }
            }
            const rt::Integer busy = BusyFlag;
            BusyFlag = -1;
            RT_SKIP(DRAW_TABLE(0));
            BusyFlag = busy;
            placed = true;
        } else if (chart) {
            hide_movie();
            if (PageText.find("[CHART]") == std::string::npos) {
                hide_pane();
                RT_SKIP(forms::Screen.MousePointer = forms::vbDefault);
                BusyFlag = 0;
                return;
            }
            RT_SKIP(SHOW_CHART());
            placed = true;
        } else {
            if (file == "0" && !picture7.Visible) {
                for (forms::Widget* w :
                     std::initializer_list<forms::Widget*>{&picbuf1, &picbar, &shape1, &shape3, &Shape2})
                    RT_SKIP(w->Visible = false);
                RT_SKIP(picbuf1.Clear());
                RT_SKIP(Refresh());
            } else {
                if (picture7.Visible) {
                    RT_SKIP(shape1.Visible = false);
                    RT_SKIP(picture7.Visible = false);
                    RT_SKIP(picbar.Visible = false);
                    RT_SKIP(picture7.MciCommand = "close");
                }
                if (PageShowMode != 5) RT_SKIP(picture7a.MciCommand = "close");
            }
            if (PageShowMode != 5) {
                RT_SKIP(playpausebut.Visible = false);
                RT_SKIP(vidbut2.Visible = false);
            }
            file = rt::LCase(file);
            ShownPictureFile = file;
            RT_SKIP(Picbuf2.AutoSize = true);
            LOAD_PICTURE_FILE();
            no_picture = file == "0";
            if (!no_picture) {
                RT_SKIP(Picbuf2.ScaleScreen = 10);
                RT_SKIP(Picbuf2.ScaleImage = 10);
                PaneDrawing = 0;
                const double xres = Picbuf2.Xresolution, yres = Picbuf2.Yresolution;
                const double window_px = scale_width / tpp;
                double fit_w = 0, fit_h = 0;
                bool fit = false;
                if ((LayoutCode == "e" || text_hidden) && SmallPictures == 0 && window_width > px(640)) {
                    fit_w = 640, fit_h = 440, fit = true;
                } else if (SmallPictures == 0) {
                } else if (LayoutCode == "e" || ends_with(PageTitle, "Map of ") || text_hidden) {
                    fit_w = window_px;
                } else {
                    fit_w = std::max(240.0, double(std::nearbyint((text_left - window_left - px(15)) / tpp)));
                    fit_h = std::nearbyint((area_height - px(8)) / tpp);
                    if (text_left - window_left <= Picbuf2.Width ||
                        (PrintRunning == 0 && Picbuf2.Height > area_height)) {
                        PaneDrawing = -1;
                        fit = true;
                    }
                }
                if (fit && xres > 0 && yres > 0 && !(window_px - 10 >= xres && yres <= 360)) {
                    const double sx = fit_w / xres, sy = fit_h / yres, s = sx > sy ? sy : sx;
                    RT_SKIP(Picbuf2.Move(0, 0, whole(Picbuf2.Width * s), whole(Picbuf2.Height * s)));
                    RT_SKIP(Picbuf2.ScaleScreen = rt::Integer(std::nearbyint(100 * s)));
                    RT_SKIP(Picbuf2.ScaleImage = 100);
                    RT_SKIP(picbuf1.AutoSize = false);
                    RT_SKIP(picbuf1.AutoScale = false);
                }
                // The viewport never passes the window or the area under the top band.
                if (SmallPictures == 0) {
                    RT_SKIP(Picbuf2.AutoSize = false);
                    RT_SKIP(picbuf1.AutoSize = false);
                    if (xres > window_px - 10) RT_SKIP(Picbuf2.Width = px(window_px - 10));
                } else if (Picbuf2.ScaleImage != 0 &&
                           xres * Picbuf2.ScaleScreen / Picbuf2.ScaleImage > fit_w - 2) {
                    RT_SKIP(Picbuf2.Width = px(fit_w + 2));
                }
                if (yres > 370 && yres > (area_height - bar_height - px(10)) / tpp)
                    RT_SKIP(Picbuf2.Height = area_height - bar_height - px(10));
                placed = true;
            }
        }

        if (placed) {
            // The chart code may have docked the text window meanwhile.
            RT_SKIP(text_left = textarea().Left);
            const float w = Picbuf2.Width, h = Picbuf2.Height;
            const float strip = ProjectMode == -1 ? 0 : bar_height;
            float left = 0, top = 0;
            auto centred_top = [&](float room) {
                return h >= area_height ? top_band : top_band + (room - h) / 2;
            };
            if (text_hidden) {
                top = centred_top(area_height - strip);
                left = w < scale_width ? (scale_width - w) / 2 - px(1) : 0;
            } else {
                const float gap = text_left - px(4) - window_left, room = area_height - px(4);
                left = std::max((gap - w) / 2, px(2));
                top = top_band + std::max((room - h - strip) / 2, px(2));
            }
            if (LayoutCode == "e") {
                top = centred_top(area_height - strip);
                if (w < scale_width) left = (scale_width - w) / 2 - px(1);
                if (!table && !chart && MediaCount == 1 && MediaItems(0, 2).empty())
                    top = centred_top(area_height);
            }
            RT_SKIP(Picbuf2.Move(whole(left), whole(top)));

            if (Picbuf2.Width != picbuf1.Width || Picbuf2.Height != picbuf1.Height ||
                Picbuf2.Left != picbuf1.Left || Picbuf2.Top != picbuf1.Top || ColorCount == 256) {
                for (forms::Widget* w2 :
                     std::initializer_list<forms::Widget*>{&shape1, &Shape2, &shape3, &picbar, &picbuf1})
                    RT_SKIP(w2->Visible = false);
                RT_SKIP(Refresh());
                RT_SKIP(picbuf1.Move(Picbuf2.Left, Picbuf2.Top, Picbuf2.Width, Picbuf2.Height));
            }
            if (table) {
                RT_SKIP(picbuf1.Clear());
                RT_SKIP(picbuf1.Assign(false, &Picbuf2, false));
                RT_SKIP(Picture1.Visible = true);
            } else {
                RT_SKIP(picbuf1.Clear());
                RT_SKIP(picbuf1.ScaleImage = Picbuf2.ScaleImage);
                RT_SKIP(picbuf1.ScaleScreen = Picbuf2.ScaleScreen);
                if (Picbuf2.Contents != 0) {
                    RT_SKIP(Picture1.Visible = false);
                    RT_SKIP(Picture1.AutoRedraw = false);
                    RT_SKIP(picbuf1.Assign(false, &Picbuf2, false));
                }
                rt::Err().Clear();
                RT_SKIP(picbuf1.ScrollBars = 0);
                if (picbuf1.ScaleScreen > picbuf1.ScaleImage)
                    RT_SKIP(picbuf1.Move(picbuf1.Left, picbuf1.Top, picbuf1.Width - px(2),
                                         picbuf1.Height - px(2)));
            }
            if (table || chart) {
                RT_SKIP(picbuf1.AutoScale = false);
                RT_SKIP(picbuf1.AutoSize = false);
                RT_SKIP(picbuf1.ScaleImage = 10);
                RT_SKIP(picbuf1.ScaleScreen = 10);
                RT_SKIP(picbuf1.ScrollBars = 0);
            } else if (picbuf1.Xresolution > scale_width / tpp - 10 || picbuf1.Yresolution > 360) {
                // Too big for the viewport: 1:1 with both scroll bars, scrolled to the centre.
                RT_SKIP(picbuf1.AutoScale = false);
                RT_SKIP(picbuf1.AutoSize = false);
                RT_SKIP(picbuf1.ScaleImage = 5);
                RT_SKIP(picbuf1.ScrollBars = 1);
                RT_SKIP(picbuf1.ScrollBars = 0);
                RT_SKIP(picbuf1.ScrollBars = 3);
                RT_SKIP(picbuf1.ScaleScreen = 10);
                RT_SKIP(picbuf1.ScaleImage = 10);
                const double x = std::max(0.0, (picbuf1.Xresolution - double(picbuf1.Width) / tpp) / 2);
                const double y = std::max(0.0, (picbuf1.Yresolution - double(picbuf1.Height) / tpp) / 2);
                RT_SKIP(picbuf1.RePos(int16_t(x), int16_t(y), 0, 0));
            } else {
                RT_SKIP(picbuf1.ScrollBars = 0);
            }
            RT_SKIP(Picbuf2.Clear());
            RT_SKIP(Picbuf2.Visible = false);

            // A table or chart standing in the page text becomes the page's one element.
            if ((table || chart) && ChartBlock.empty()) {
                MediaCount = 1;
                MediaIndex = 0;
                if (table) {
                    const size_t p = PageText.find("[TABLE]");
                    if (p != std::string::npos && p + 9 <= PageText.size()) {
                        const size_t q = PageText.find('\t', p + 9);
                        caption =
                            PageText.substr(p + 9, q == std::string::npos ? std::string::npos : q - p - 9);
                    }
                } else {
                    const size_t p = PageText.find("heading=");
                    const size_t q = p == std::string::npos ? p : PageText.find("\\p", p);
                    if (q != std::string::npos) caption = PageText.substr(p + 8, q - p - 8);
                }
                RT_SKIP(MediaItems.ReDim(0, 1, 0, 3));
                RT_SKIP(MediaItems(0, 0) = rt::LCase(PageTitle) + (table ? ".tbl" : ".cht"));
                RT_SKIP(MediaItems(0, 2) = caption);
            }
            if (LayoutCode == "e") RT_SKIP(textarea().Visible = false);

            // The frame: drop shadow and the picture toolbar strip.
            if (PrintRunning != 1) {
                if (picbuf1.Contents == 0 && !table) {
                    for (forms::Widget* w2 :
                         std::initializer_list<forms::Widget*>{&shape1, &shape3, &picbuf1, &picbar})
                        RT_SKIP(w2->Visible = false);
                    RT_SKIP(Refresh());
                } else {
                    if (table)
                        RT_SKIP(picbuf1.Move(picbuf1.Left, picbuf1.Top, Picbuf2.Width, Picbuf2.Height));
                    if (!(shape1.Visible && shape3.Visible)) {
                        const float L = whole(picbuf1.Left / tpp) * tpp, T = whole(picbuf1.Top / tpp) * tpp;
                        const float W = whole(picbuf1.Width / tpp) * tpp,
                                    H = whole(picbuf1.Height / tpp) * tpp;
                        RT_SKIP(shape1.Move(L + px(4), T + H - px(3) + bar_height, W, px(5)));
                        RT_SKIP(shape3.Move(L + W, T + px(4), px(4), H + bar_height - px(2)));
                        RT_SKIP(picbuf1.ZOrder(0));
                        RT_SKIP(panel3d5.ZOrder(0));
                        RT_SKIP(picbuf1.Visible = true);
                        RT_SKIP(picbuf1.Refresh());
                        RT_SKIP(
                            picbar.Move(picbuf1.Left, picbuf1.Top + picbuf1.Height - px(2), picbuf1.Width));
                        bool lone = false;
                        RT_SKIP(lone = LayoutCode == "e" && MediaCount == 1 && MediaItems(0, 2).empty());
                        if (lone || ProjectMode == -1) {
                            RT_SKIP(picbar.Visible = false);
                            RT_SKIP(shape1.Move(L + px(4), T + H - px(2), W, px(5)));
                            RT_SKIP(shape3.Move(L + W, T + px(4), px(4), H - px(1)));
                            if (CaptionWindowOpen != 0) RT_SKIP(ccaption().unload());
                        } else {
                            RT_SKIP(picbar.Visible = true);
                            RT_SKIP(picbar.Refresh());
                        }
                        RT_SKIP(Picture1.Refresh());
                        RT_SKIP(VScroll1.Refresh());
                        RT_SKIP(shape1.Visible = true);
                        RT_SKIP(shape3.Visible = true);
                    }
                }
            }
        }

        // The page sound bar, the movie and the caption.
        const std::string media_kind = lower_tail(MediaFile);
        if ((media_kind == "wav" || media_kind == "mid") && PageShowMode != 5 && PrintRunning != 1) {
            RT_SKIP(playpausebut.Picture = play.Picture.get());
            // With sounds switched on, or while a slide show or tour runs, the sound starts
            // with the page.
            if (Timer2.Enabled || SoundOn == 1 || TourRunning == 1) {
                RT_SKIP(playpausebut.Picture = pause.Picture.get());
                RT_SKIP(TOGGLE_PAGE_SOUND());
            }
            RT_SKIP(playpausebut.Left = 0);
            RT_SKIP(vidbut2.Left = playpausebut.Width - px(12));
            RT_SKIP(vidbut2.Visible = true);
            RT_SKIP(playpausebut.Visible = true);
            RT_SKIP(playpausebut.Height = panel3d5.Height);
            RT_SKIP(aheading.SetFocus());
            RT_SKIP(playpausebut.Refresh());
            RT_SKIP(vidbut2.Refresh());
        }
        if (media_kind == "avi") {
            for (forms::Widget* w2 : std::initializer_list<forms::Widget*>{&shape1, &Shape2, &shape3})
                RT_SKIP(w2->Visible = false);
            RT_SKIP(picture7a.MciCommand = "close");
            RT_SKIP(picbuf1.Clear());
            RT_SKIP(picbuf1.Visible = false);
            RT_SKIP(Refresh());
            RT_SKIP(TOGGLE_PAGE_SOUND());  // starts the page's film
        }
        RT_SKIP(Label4.Caption = "");
        if (caption.empty()) RT_SKIP(caption = MediaItems(MediaIndex, 2));
        if (ProjectMode != -1) {
            DRAW_CAPTION_STRIP(viewer::caption_strip_text(caption));
            if (picbuf1.Contents != 0 && CaptionWindowOpen == -1) {
                auto& cc = ccaption();
                if (cc.Visible) {
                    RT_SKIP(MediaCaption = MediaItems(MediaIndex, 2));
                    RT_SKIP(RENDER_CAPTION_TEXT());
                }
            }
        }
    }
    if (picture7.Visible && (MovieOn == 1 || TourRunning == 1)) RT_SKIP(picture7.MciCommand = "play");
    RT_SKIP(forms::Screen.MousePointer = forms::vbDefault);
    BusyFlag = 0;
}

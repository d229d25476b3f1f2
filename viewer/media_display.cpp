// The media element display: one element of the page's media list (a picture, a table, a
// chart or none) is loaded or drawn into the hidden image control Picbuf2, sized there by
// the picture-size regimes, placed beside the text or centred, handed to the visible pane
// picbuf1 and framed by the drop shadow and the picture toolbar strip; then the page sound
// bar, the movie and the caption strip follow.
#include <cmath>
#include <optional>

#include "shell/named_words.h"
#include "shell/pointer.h"
#include "windows/ccaption.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "media/picture_bar.h"
#include "media/players.h"
#include "media/vidstart.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/chapter_table.h"
#include "shell/file_faults.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/media_display.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"

namespace {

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

void reopen_caption_window() {
    chapter_form& f = chapter();
    if (auto* c = forms::form_instance<ccaption_form>(); c && c->loaded()) RT_SKIP(c->unload());
    PressedButton = "caption";
    bool text_hidden = false;
    RT_SKIP(text_hidden = shell::is(f.maximize.Tag.get(), TextButtonTip::show_text));
    if (text_hidden) {
        // It stays closed: the text window, shown again, takes the room it had made for it.
        media::give_text_window_its_room();
        return;
    }
    RT_SKIP(f.picbar.SelectLeft = 0);
    RT_SKIP(f.picbar.SelectWidth = 0);
    RT_SKIP(f.picbar_mouseup(1, 0, 0, 0));
}
}  // namespace viewer

namespace {

// The picture area of one call, measured at entry (twips).
struct PaneArea {
    float tpp = 15;          // twips per pixel
    float top_band = 0;      // the title strip, the chapter bar and the info strip, less 1 px
    float scale_width = 0;   // the window's inner width, taken as a whole number
    float area_height = 0;   // the inner height under the top band
    float window_width = 0;  // the window's outer width and left edge
    float window_left = 0;
    float text_left = 0;  // the text window's left edge, where the room for the picture ends
    bool text_hidden = false;
    float bar_height = 0;  // the picture toolbar strip
    float px(double n) const { return static_cast<float>(n * tpp); }
};

// What kind of element the call shows, by the exact end of its name.
struct ElementKind {
    bool table = false, chart = false;
};

PaneArea measure_pane_area(chapter_form& f) {
    PaneArea a;
    a.tpp = viewer::px();
    float scale_height = 0;
    RT_SKIP(a.top_band = f.aheading.Height + f.sound.Height + f.panel3d5.Height - a.px(1));
    RT_SKIP(a.scale_width = std::floor(f.ScaleWidth));
    RT_SKIP(scale_height = f.ScaleHeight);
    RT_SKIP(a.window_width = f.Width);
    RT_SKIP(a.window_left = f.Left);
    a.area_height = scale_height - a.top_band;
    RT_SKIP(a.text_left = textarea().Left);
    a.text_hidden = shell::is(f.maximize.Tag.get(), TextButtonTip::show_text);
    a.bar_height = f.picbar.Height;
    return a;
}

void hide_movie(chapter_form& f, const PaneArea& a) {
    RT_SKIP(f.picture7.Left = a.window_width);
    RT_SKIP(f.picture7.Visible = false);
    RT_SKIP(f.picture7.MciCommand = "close");
}

void hide_pane(chapter_form& f) {
    for (forms::Widget* w :
         std::initializer_list<forms::Widget*>{&f.picbuf1, &f.Picture1, &f.picbar, &f.shape1, &f.shape3})
        RT_SKIP(w->Visible = false);
    RT_SKIP(f.Refresh());
}

// An element whose block is missing ends the call with the pane hidden, as every display ends.
void end_without_block() {
    shell::set_pointer(forms::vbDefault);
    BusyFlag = 0;
}

// An element whose block cannot be read is named as a damaged page element file is. The
// book's table and chart pages hold their block alone, so when the title index has the page
// that the element names, its chapter file is at fault (missing, emptied, other bytes in its
// place, the page's block or its marker damaged); without such a page the page element file
// is, which names a block the book does not hold.
void name_unreadable_block(const std::string& topic) {
    shell::TitleIndex& index = shell::TitleIndex::program_index();
    const std::string key = shell::title_key(topic);
    std::optional<shell::TitleRecord> page;
    RT_SKIP(page = index.record(index.find_title(key)));
    if (page && shell::title_key(page->Title) == key && shell::is_chapter_number(page->Chapter))
        shell::report_unusable_file("chapter file",
                                    DataDir + "\\chap" + std::to_string(page->Chapter) + ".inf");
    else
        shell::report_file_fault("page element file", DataDir + "\\data\\" + ElementFileName,
                                 shell::FileFault::Damaged);
}

// The block of a table or chart element: it stands in the page text (the marker found there),
// or is read from the topic that the element names, whose lines must hold the marker. False
// when neither holds it: the pane is hidden, the file at fault is named and the call ends as
// every display ends.
bool element_block(chapter_form& f, const PaneArea& a, const std::string& file, const char* marker) {
    hide_movie(f, a);
    if (PageText.find(marker) != std::string::npos) return true;
    hide_pane(f);
    std::string topic = file.substr(0, file.size() >= 4 ? file.size() - 4 : 0);
    const std::string asked = topic;
    GOTO_TOPIC(topic, 1);
    if (ChartBlock.find(marker) != std::string::npos) return true;
    name_unreadable_block(asked);
    end_without_block();
    return false;
}

// The table path: the table is drawn into the table view and Picbuf2 takes the pane's size.
// False when no table block was found.
bool draw_table_element(chapter_form& f, const PaneArea& a, const std::string& file) {
    if (!element_block(f, a, file, "[TABLE]")) return false;
    const rt::Integer busy = BusyFlag;
    BusyFlag = -1;
    RT_SKIP(DRAW_TABLE(0));
    BusyFlag = busy;
    return true;
}

// The chart path: the chart is drawn on Picbuf2, from the page text or, like a table, from
// the chart topic that the element names. False when no chart block was found.
bool draw_chart_element(chapter_form& f, const PaneArea& a, const std::string& file) {
    if (!element_block(f, a, file, "[CHART]")) return false;
    RT_SKIP(SHOW_CHART());
    return true;
}

// The picture path: the pane of the element before is taken down, the picture is loaded into
// Picbuf2 and sized by the picture-size regimes. False for the element "0" (no picture).
bool load_and_size_picture(chapter_form& f, const PaneArea& a, std::string& file) {
    if (file == "0" && !f.picture7.Visible) {
        for (forms::Widget* w :
             std::initializer_list<forms::Widget*>{&f.picbuf1, &f.picbar, &f.shape1, &f.shape3, &f.Shape2})
            RT_SKIP(w->Visible = false);
        RT_SKIP(f.picbuf1.Clear());
        RT_SKIP(f.Refresh());
    } else {
        if (f.picture7.Visible) {
            RT_SKIP(f.shape1.Visible = false);
            RT_SKIP(f.picture7.Visible = false);
            RT_SKIP(f.picbar.Visible = false);
            RT_SKIP(f.picture7.MciCommand = "close");
        }
        if (PageShowMode != 5) RT_SKIP(f.picture7a.MciCommand = "close");
    }
    if (PageShowMode != 5) {
        RT_SKIP(f.playpausebut.Visible = false);
        RT_SKIP(f.vidbut2.Visible = false);
    }
    file = rt::LCase(file);
    ShownPictureFile = file;
    RT_SKIP(f.Picbuf2.AutoSize = true);
    LOAD_PICTURE_FILE();
    if (file == "0") return false;

    auto& pb2 = f.Picbuf2;
    RT_SKIP(pb2.ScaleScreen = 10);
    RT_SKIP(pb2.ScaleImage = 10);
    PaneDrawing = 0;
    const double xres = pb2.Xresolution, yres = pb2.Yresolution;
    const double window_px = a.scale_width / a.tpp;
    double fit_w = 0, fit_h = 0;
    bool fit = false;
    if ((LayoutCode == "e" || a.text_hidden) && SmallPictures == 0 && a.window_width > a.px(640)) {
        fit_w = 640, fit_h = 440, fit = true;
    } else if (SmallPictures == 0) {
    } else if (LayoutCode == "e" || PageTitle.ends_with("Map of ") || a.text_hidden) {
        fit_w = window_px;
    } else {
        fit_w = std::max(240.0, double(std::nearbyint((a.text_left - a.window_left - a.px(15)) / a.tpp)));
        fit_h = std::nearbyint((a.area_height - a.px(8)) / a.tpp);
        if (a.text_left - a.window_left <= pb2.Width || (PrintRunning == 0 && pb2.Height > a.area_height)) {
            PaneDrawing = -1;
            fit = true;
        }
    }
    if (fit && xres > 0 && yres > 0 && !(window_px - 10 >= xres && yres <= 360)) {
        const double sx = fit_w / xres, sy = fit_h / yres, s = sx > sy ? sy : sx;
        RT_SKIP(pb2.Move(0, 0, whole(pb2.Width * s), whole(pb2.Height * s)));
        RT_SKIP(pb2.ScaleScreen = rt::Integer(std::nearbyint(100 * s)));
        RT_SKIP(pb2.ScaleImage = 100);
        RT_SKIP(f.picbuf1.AutoSize = false);
        RT_SKIP(f.picbuf1.AutoScale = false);
    }
    // The viewport never passes the window or the area under the top band.
    if (SmallPictures == 0) {
        RT_SKIP(pb2.AutoSize = false);
        RT_SKIP(f.picbuf1.AutoSize = false);
        if (xres > window_px - 10) RT_SKIP(pb2.Width = a.px(window_px - 10));
    } else if (pb2.ScaleImage != 0 && xres * pb2.ScaleScreen / pb2.ScaleImage > fit_w - 2) {
        RT_SKIP(pb2.Width = a.px(fit_w + 2));
    }
    if (yres > 370 && yres > (a.area_height - a.bar_height - a.px(10)) / a.tpp)
        RT_SKIP(pb2.Height = a.area_height - a.bar_height - a.px(10));
    return true;
}

// Placement of Picbuf2: centred in the room left of the text window, in the whole area
// while the text is hidden, or centred in the window in layout "e".
void place_element(chapter_form& f, const PaneArea& a, ElementKind kind) {
    // The chart code may have docked the text window meanwhile.
    float text_left = a.text_left;
    RT_SKIP(text_left = textarea().Left);
    const float w = f.Picbuf2.Width, h = f.Picbuf2.Height;
    const float strip = ProjectMode == -1 ? 0 : a.bar_height;
    float left = 0, top = 0;
    auto centred_top = [&](float room) {
        return h >= a.area_height ? a.top_band : a.top_band + (room - h) / 2;
    };
    if (a.text_hidden) {
        top = centred_top(a.area_height - strip);
        left = w < a.scale_width ? (a.scale_width - w) / 2 - a.px(1) : 0;
    } else {
        const float gap = text_left - a.px(4) - a.window_left, room = a.area_height - a.px(4);
        left = std::max((gap - w) / 2, a.px(2));
        top = a.top_band + std::max((room - h - strip) / 2, a.px(2));
    }
    if (LayoutCode == "e") {
        top = centred_top(a.area_height - strip);
        if (w < a.scale_width) left = (a.scale_width - w) / 2 - a.px(1);
        if (!kind.table && !kind.chart && MediaCount == 1 && MediaItems(0, 2).empty())
            top = centred_top(a.area_height);
    }
    RT_SKIP(f.Picbuf2.Move(whole(left), whole(top)));
}

// Transfer to the visible pane: picbuf1 takes Picbuf2's place, size and image, its zoom and
// scroll bars; Picbuf2 is freed.
void transfer_to_pane(chapter_form& f, const PaneArea& a, ElementKind kind) {
    auto& pb1 = f.picbuf1;
    auto& pb2 = f.Picbuf2;
    if (pb2.Width != pb1.Width || pb2.Height != pb1.Height || pb2.Left != pb1.Left || pb2.Top != pb1.Top ||
        ColorCount == 256) {
        for (forms::Widget* w :
             std::initializer_list<forms::Widget*>{&f.shape1, &f.Shape2, &f.shape3, &f.picbar, &pb1})
            RT_SKIP(w->Visible = false);
        RT_SKIP(f.Refresh());
        RT_SKIP(pb1.Move(pb2.Left, pb2.Top, pb2.Width, pb2.Height));
    }
    if (kind.table) {
        RT_SKIP(pb1.Clear());
        RT_SKIP(pb1.Assign(false, &pb2, false));
        RT_SKIP(f.Picture1.Visible = true);
    } else {
        RT_SKIP(pb1.Clear());
        RT_SKIP(pb1.ScaleImage = pb2.ScaleImage);
        RT_SKIP(pb1.ScaleScreen = pb2.ScaleScreen);
        if (pb2.Contents != 0) {
            RT_SKIP(f.Picture1.Visible = false);
            RT_SKIP(f.Picture1.AutoRedraw = false);
            RT_SKIP(pb1.Assign(false, &pb2, false));
        }
        rt::Err().Clear();
        RT_SKIP(pb1.ScrollBars = 0);
        if (pb1.ScaleScreen > pb1.ScaleImage)
            RT_SKIP(pb1.Move(pb1.Left, pb1.Top, pb1.Width - a.px(2), pb1.Height - a.px(2)));
    }
    if (kind.table || kind.chart) {
        RT_SKIP(pb1.AutoScale = false);
        RT_SKIP(pb1.AutoSize = false);
        RT_SKIP(pb1.ScaleImage = 10);
        RT_SKIP(pb1.ScaleScreen = 10);
        RT_SKIP(pb1.ScrollBars = 0);
    } else if (pb1.Xresolution > a.scale_width / a.tpp - 10 || pb1.Yresolution > 360) {
        // Too big for the viewport: 1:1 with both scroll bars, scrolled to the centre.
        RT_SKIP(pb1.AutoScale = false);
        RT_SKIP(pb1.AutoSize = false);
        RT_SKIP(pb1.ScaleImage = 5);
        RT_SKIP(pb1.ScrollBars = 1);
        RT_SKIP(pb1.ScrollBars = 0);
        RT_SKIP(pb1.ScrollBars = 3);
        RT_SKIP(pb1.ScaleScreen = 10);
        RT_SKIP(pb1.ScaleImage = 10);
        const double x = std::max(0.0, (pb1.Xresolution - double(pb1.Width) / a.tpp) / 2);
        const double y = std::max(0.0, (pb1.Yresolution - double(pb1.Height) / a.tpp) / 2);
        RT_SKIP(pb1.RePos(int16_t(x), int16_t(y), 0, 0));
    } else {
        RT_SKIP(pb1.ScrollBars = 0);
    }
    RT_SKIP(pb2.Clear());
    RT_SKIP(pb2.Visible = false);
}

// A table or chart standing in the page text becomes the page's one element, captioned with
// the table's first cell or the chart's heading; layout "e" hides the text window.
void rebuild_media_list(ElementKind kind, std::string& caption) {
    if ((kind.table || kind.chart) && ChartBlock.empty()) {
        MediaCount = 1;
        MediaIndex = 0;
        if (kind.table) {
            const size_t p = PageText.find("[TABLE]");
            if (p != std::string::npos && p + 9 <= PageText.size()) {
                const size_t q = PageText.find('\t', p + 9);
                caption = PageText.substr(p + 9, q == std::string::npos ? std::string::npos : q - p - 9);
            }
        } else {
            const size_t p = PageText.find("heading=");
            const size_t q = p == std::string::npos ? p : PageText.find("\\p", p);
            if (q != std::string::npos) caption = PageText.substr(p + 8, q - p - 8);
        }
        RT_SKIP(MediaItems.ReDim(0, 1, 0, 3));
        RT_SKIP(MediaItems(0, 0) = rt::LCase(PageTitle) + (kind.table ? ".tbl" : ".cht"));
        RT_SKIP(MediaItems(0, 2) = caption);
    }
    if (LayoutCode == "e") RT_SKIP(textarea().Visible = false);
}

// The frame: the drop shadow and the picture toolbar strip under the pane.
void frame_pane(chapter_form& f, const PaneArea& a, ElementKind kind) {
    if (PrintRunning == 1) return;
    auto& pb1 = f.picbuf1;
    if (pb1.Contents == 0 && !kind.table) {
        for (forms::Widget* w : std::initializer_list<forms::Widget*>{&f.shape1, &f.shape3, &pb1, &f.picbar})
            RT_SKIP(w->Visible = false);
        RT_SKIP(f.Refresh());
        return;
    }
    if (kind.table) RT_SKIP(pb1.Move(pb1.Left, pb1.Top, f.Picbuf2.Width, f.Picbuf2.Height));
    if (f.shape1.Visible && f.shape3.Visible) return;
    const float tpp = a.tpp;
    const float L = whole(pb1.Left / tpp) * tpp, T = whole(pb1.Top / tpp) * tpp;
    const float W = whole(pb1.Width / tpp) * tpp, H = whole(pb1.Height / tpp) * tpp;
    RT_SKIP(f.shape1.Move(L + a.px(4), T + H - a.px(3) + a.bar_height, W, a.px(5)));
    RT_SKIP(f.shape3.Move(L + W, T + a.px(4), a.px(4), H + a.bar_height - a.px(2)));
    RT_SKIP(pb1.ZOrder(0));
    RT_SKIP(f.panel3d5.ZOrder(0));
    RT_SKIP(pb1.Visible = true);
    RT_SKIP(pb1.Refresh());
    RT_SKIP(f.picbar.Move(pb1.Left, pb1.Top + pb1.Height - a.px(2), pb1.Width));
    bool lone = false;
    RT_SKIP(lone = LayoutCode == "e" && MediaCount == 1 && MediaItems(0, 2).empty());
    if (lone || ProjectMode == -1) {
        RT_SKIP(f.picbar.Visible = false);
        RT_SKIP(f.shape1.Move(L + a.px(4), T + H - a.px(2), W, a.px(5)));
        RT_SKIP(f.shape3.Move(L + W, T + a.px(4), a.px(4), H - a.px(1)));
        media::close_caption_window();
    } else {
        RT_SKIP(f.picbar.Visible = true);
        RT_SKIP(f.picbar.Refresh());
    }
    RT_SKIP(f.Picture1.Refresh());
    RT_SKIP(f.VScroll1.Refresh());
    RT_SKIP(f.shape1.Visible = true);
    RT_SKIP(f.shape3.Visible = true);
}

// The media part: the page sound bar, the page movie, the caption strip and the caption
// window.
void sound_movie_and_caption(chapter_form& f, const PaneArea& a, std::string caption) {
    const std::string media_kind = lower_tail(MediaFile);
    if ((media_kind == "wav" || media_kind == "mid") && PageShowMode != 5 && PrintRunning != 1) {
        RT_SKIP(f.playpausebut.Picture = f.play.Picture.get());
        // With sounds switched on, or while a slide show or tour runs, the sound starts
        // with the page.
        if (f.Timer2.Enabled || SoundOn == 1 || TourRunning == 1) {
            RT_SKIP(f.playpausebut.Picture = f.pause.Picture.get());
            RT_SKIP(f.TOGGLE_PAGE_SOUND());
        }
        RT_SKIP(f.playpausebut.Left = 0);
        RT_SKIP(f.vidbut2.Left = f.playpausebut.Width - a.px(12));
        RT_SKIP(f.vidbut2.Visible = true);
        RT_SKIP(f.playpausebut.Visible = true);
        RT_SKIP(f.playpausebut.Height = f.panel3d5.Height);
        RT_SKIP(f.aheading.SetFocus());
        RT_SKIP(f.playpausebut.Refresh());
        RT_SKIP(f.vidbut2.Refresh());
    }
    if (media_kind == "avi") {
        for (forms::Widget* w : std::initializer_list<forms::Widget*>{&f.shape1, &f.Shape2, &f.shape3})
            RT_SKIP(w->Visible = false);
        RT_SKIP(f.picture7a.MciCommand = "close");
        RT_SKIP(f.picbuf1.Clear());
        RT_SKIP(f.picbuf1.Visible = false);
        RT_SKIP(f.Refresh());
        RT_SKIP(f.TOGGLE_PAGE_SOUND());  // starts the page's film
    }
    RT_SKIP(f.Label4.Caption = "");
    if (caption.empty()) RT_SKIP(caption = MediaItems(MediaIndex, 2));
    if (ProjectMode == -1) return;
    DRAW_CAPTION_STRIP(viewer::caption_strip_text(caption));
    if (f.picbuf1.Contents != 0 && CaptionWindowOpen == -1) {
        // The open caption window follows the element; one hidden by a page without
        // pictures comes back with it.
        bool shown = false;
        RT_SKIP(shown = ccaption().Visible);
        if (shown) {
            RT_SKIP(MediaCaption = MediaItems(MediaIndex, 2));
            RT_SKIP(RENDER_CAPTION_TEXT());
        } else {
            BusyFlag = 0;
            viewer::reopen_caption_window();
            BusyFlag = -1;
        }
    }
}

}  // namespace

void chapter_form::SHOW_MEDIA_ITEM(std::string& file) {
    RT_SKIP(MediaFile = MediaItems(MediaIndex, 1));
    if (!PendingTopic.empty() || LayoutSuspended == -1) return;
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(picbuf1.AutoScale = false);
    RT_SKIP(picbuf1.AutoSize = false);

    if (PageShowMode != 1) {
        RT_SKIP(RELOAD_PICTURE_BAR());
        RT_SKIP(picbuf1.BackColor = 0);
        const PaneArea area = measure_pane_area(*this);
        const std::string tail = file.size() >= 3 ? file.substr(file.size() - 3) : file;
        const ElementKind kind{tail == "tbl", tail == "cht"};
        std::string caption;
        RT_SKIP(caption = MediaItems(MediaIndex, 2));

        bool placed = false;
        if (kind.table) {
            if (!draw_table_element(*this, area, file)) return;
            placed = true;
        } else if (kind.chart) {
            if (!draw_chart_element(*this, area, file)) return;
            placed = true;
        } else {
            placed = load_and_size_picture(*this, area, file);
        }
        if (placed) {
            place_element(*this, area, kind);
            transfer_to_pane(*this, area, kind);
            rebuild_media_list(kind, caption);
            frame_pane(*this, area, kind);
        }
        sound_movie_and_caption(*this, area, caption);
    }
    // End steps.
    if (picture7.Visible && (MovieOn == 1 || TourRunning == 1)) RT_SKIP(picture7.MciCommand = "play");
    shell::set_pointer(forms::vbDefault);
    BusyFlag = 0;
}

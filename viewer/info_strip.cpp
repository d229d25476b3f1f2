// The info strip's mouse handling: its link buttons (Internet Update, Go Back, Related
// Topics, Atlas, Return to Timeline) with the hand cursor over them, presses during a
// presentation, and the sound bar that a press or drag moves the page sound along.
#include <cmath>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "chrome/tooltip.h"
#include "menus/menus_state.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"
#include "projects/projects_state.h"
#include "search/search_state.h"
#include "shell/message_box.h"
#include "shell/named_words.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "viewer/navigation.h"
#include "viewer/viewer_state.h"

namespace {

enum class StripButton { None, Update, GoBack, Related, Atlas, Timeline };

struct ButtonRect {
    StripButton button;
    const rt::Long *left, *top, *width, *height;
};

bool hit(const ButtonRect& r, double x, double y) {
    if (*r.left == -1 && *r.top == -1 && *r.width == -1 && *r.height == -1) return false;
    return *r.left <= x && x <= *r.left + *r.width && *r.top <= y && y <= *r.top + *r.height;
}

ButtonRect rect_of(StripButton b) {
    switch (b) {
        case StripButton::Update:
            return {b, &UpdateButtonLeft, &UpdateButtonTop, &UpdateButtonWidth, &UpdateButtonHeight};
        case StripButton::GoBack:
            return {b, &GoBackButtonLeft, &GoBackButtonTop, &GoBackButtonWidth, &GoBackButtonHeight};
        case StripButton::Related:
            return {b, &RelatedButtonLeft, &RelatedButtonTop, &RelatedButtonWidth, &RelatedButtonHeight};
        case StripButton::Atlas:
            return {b, &AtlasButtonLeft, &AtlasButtonTop, &AtlasButtonWidth, &AtlasButtonHeight};
        default:
            return {b, &TimelineButtonLeft, &TimelineButtonTop, &TimelineButtonWidth, &TimelineButtonHeight};
    }
}

// The first button of `order` that the point (pixels of the strip) hits.
StripButton button_at(std::initializer_list<StripButton> order, double x, double y) {
    for (StripButton b : order)
        if (hit(rect_of(b), x, y)) return b;
    return StripButton::None;
}

bool page_sound() {
    const std::string tail = MediaFile.size() >= 3 ? MediaFile.substr(MediaFile.size() - 3) : MediaFile;
    return tail == "wav" || tail == "mid";
}

void seek(chapter_form& c, float X) {
    RT_SKIP({
        const int32_t length = c.picture7a.MciLength();
        c.picture7a.MciPosition = viewer::seek_position(X, c.panel3d5.Width, int(viewer::px()), length);
    });
}

// The played part and the indicator up to X.
void show_played_part(chapter_form& c, float X) {
    const float px = viewer::px();
    RT_SKIP(c.Shape2.Width = X - c.Shape2.Left);
    RT_SKIP(c.vidbut2.Left = c.Shape2.Left + c.Shape2.Width - 12 * px);
}

}  // namespace

namespace viewer {

int32_t seek_position(double x, double strip_width, int twips_per_pixel, int32_t length) {
    const double range = strip_width - 6.0 * twips_per_pixel;
    if (range <= 0 || length <= 0) return 0;
    const double share = x / range * 100;
    const double position = std::floor(std::nearbyint(double(length) * share) / 100);
    // A press near the right end would ask for more than the sound has.
    if (position > length) return length;
    if (position < 0) return 0;
    return int32_t(position);
}

}  // namespace viewer

void chapter_form::Panel3D5_MouseDown(int16_t, int16_t, float X, float Y) {
    const float px = viewer::px();
    const double x = X / px, y = Y / px;
    if (TourRunning != 1) {
        using enum StripButton;
        switch (button_at({Update, GoBack, Related, Atlas, Timeline}, x, y)) {
            case Update:
                MESSAGE_OK(
                    UpdateTextPresent == -1
                        ? "Check the text of this topic for an update from the Internet!"
                        : "An update for this topic is available from the Corvane's World Wide Web site, "
                          "but has not been downloaded. Run the 'Run the Internet Updater' from the "
                          "'Activities' menu (available from the Toolbar) to obtain the updated "
                          "information!",
                    0, ProgramTitle);
                return;
            case GoBack: {
                shell::set_pointer(forms::vbHourglass);
                BackIndex = BackIndex - 2;
                std::string key;
                RT_SKIP(key = BackPages(BackIndex));
                // An empty key would open the page after the current one: open nothing then.
                if (!key.empty()) {
                    HistoryMode = 3;
                    RT_SKIP(GOTO_TOPIC(key, 0));
                    HistoryMode = 0;
                } else {
                    BackIndex = BackIndex + 2;
                }
                shell::set_pointer(forms::vbDefault);
                return;
            }
            case Related:
                NavigationMode = "related";
                ChapterMenuForSearch = 0;
                RT_SKIP(ShowMenu("Hide Menu    ", float((x - 279) * px), float(panel3d5.Top + y * px)));
                ReleaseCapture();
                Panel3D5_MouseUp(1, 0, 0, 0);
                return;
            case Atlas: {
                shell::set_pointer(forms::vbHourglass);
                for (int32_t i = 0; i < RelatedCount; ++i) {
                    std::string entry;
                    if (!RT_SKIP(entry = related_list.List(i))) break;
                    if (rt::InStr(rt::LCase(entry), "(atlas)") > 1) {
                        HistoryMode = -1;
                        RT_SKIP(GOTO_TOPIC(entry, 0));
                        break;
                    }
                }
                // No matching entry must not leave the hourglass up.
                shell::set_pointer(forms::vbDefault);
                return;
            }
            case Timeline:
                // The Activities entry starts its program through the services' starter.
                RT_SKIP(ItemClicked(Prog7Caption));
                return;
            case None:
                break;
        }
        if (ProjectMode == -1) {
            switch (viewer::advance_presentation()) {
                case viewer::PresentationStep::Ended: {
                    int16_t escape = 27;
                    Form_KeyPress(escape);
                    break;
                }
                case viewer::PresentationStep::Looped:
                    break;
                default:
                    return;
            }
        }
    }
    if (!page_sound()) return;
    bool playing = false;
    RT_SKIP(playing = picture7a.MciMode() == "playing");
    if (playing) {
        RT_SKIP(picture7a.MciCommand = "stop");
        ResumeSoundAfterSeek = 1;
    } else {
        ResumeSoundAfterSeek = 0;
    }
    const float at = float(x * px);
    RT_SKIP(vidbut2.Tag = shell::word(shell::PressMark::pressed));
    RT_SKIP(vidbut2.Visible = true);
    show_played_part(*this, at);
    seek(*this, at);
}

void chapter_form::panel3d5_mousemove(int16_t Button, int16_t, float X, float Y) {
    HIDE_TOOLTIP();
    const float px = viewer::px();
    if (TourRunning != 1) {
        using enum StripButton;
        if (button_at({Update, GoBack, Related, Timeline, Atlas}, X / px, Y / px) != None) {
            RT_SKIP(panel3d5.MousePointer = forms::vbCustom);
            return;
        }
    }
    RT_SKIP(panel3d5.MousePointer = forms::vbDefault);
    std::string tag;
    RT_SKIP(tag = vidbut2.Tag);
    if (!page_sound() || Button != 1 || !shell::is(tag, shell::PressMark::pressed)) return;
    float at = X, start = 0, width = 0;
    RT_SKIP(start = Shape2.Left);
    RT_SKIP(width = panel3d5.Width);
    if (at < start) at = start;
    if (at > width - 2 * start) at = width - start;
    show_played_part(*this, at);
    RT_SKIP(vidbut2.Refresh());
    seek(*this, at);
}

void chapter_form::Panel3D5_MouseUp(int16_t, int16_t, float X, float Y) {
    const float px = viewer::px();
    if (TourRunning != 1) {
        using enum StripButton;
        if (button_at({Update, GoBack, Related, Atlas}, X / px, Y / px) != None) return;
    }
    if (!page_sound()) return;
    if (ResumeSoundAfterSeek == 1) RT_SKIP(picture7a.MciCommand = "play");
    RT_SKIP(vidbut2.Tag = "");
}

void chapter_form::panel3d5_DblClick() {}
